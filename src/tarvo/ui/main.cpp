#include "TFormKiru.h"

#include "chrome.h"
#include "dialogs.h"
#include "errorreport.h"
#include "platform.h"

int main(int argc, char** argv)
{
    common::Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tarvo"));
    common::applyVisualStyle();

    common::QtDialogs dialogs;
    common::LinuxPlatform platform;
    app.setDialogs(&dialogs);

    // The main window first; the other windows of the program follow it.
    TFormKiru formKiru(dialogs, platform);
    formKiru.show();
    return app.exec();
}
