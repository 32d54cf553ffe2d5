#include "TFormAbout.h"
#include "TFormFreeware.h"
#include "TFormHilfe.h"
#include "TFormKiru.h"
#include "TFormProz.h"
#include "updatechecker.h"

#include "chrome.h"
#include "dialogs.h"
#include "errorreport.h"
#include "platform.h"

int main(int argc, char** argv)
{
    common::Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tarvo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.tarvo.tarvo"));
    common::applyVisualStyle();

    common::QtDialogs dialogs;
    common::LinuxPlatform platform;
    app.setDialogs(&dialogs);

    // The main window first; the other windows of the program follow it.
    TFormKiru formKiru(dialogs, platform);
    TFormHilfe formHilfe;
    TFormAbout formAbout(platform, &formKiru); // centred on the main window
    TFormFreeware formFreeware(platform);
    TFormProz formProz(dialogs);
    tarvo::UpdateChecker updateCheck(dialogs, platform);
    formKiru.FormHilfe = &formHilfe;
    formKiru.FormAbout = &formAbout;
    formKiru.FormFreeware = &formFreeware;
    formKiru.FormProz = &formProz;
    formKiru.HttpClient1 = &updateCheck;
    formKiru.show();
    return app.exec();
}
