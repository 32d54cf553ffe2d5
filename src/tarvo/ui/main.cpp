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
    QGuiApplication::setDesktopFileName(QStringLiteral("example.tarvo.tarvo"));
    common::applyVisualStyle();

    common::QtDialogs dialogs;
    common::LinuxPlatform platform;
    app.setDialogs(&dialogs);

    // The main window makes the program's other windows when they are first needed.
    TFormKiru formKiru(dialogs, platform);
    formKiru.createWindowsWhenNeeded();
    formKiru.show();
    return app.exec();
}
