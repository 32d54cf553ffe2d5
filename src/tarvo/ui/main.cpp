#include "tarvo/ui/TFormFreeware.h"
#include "tarvo/ui/TFormKiru.h"

#include "common/ui/chrome.h"
#include "common/ui/errorreport.h"
#include "common/ui/linuxplatform.h"
#include "common/ui/qtdialogs.h"
#include "common/ui/qttranslations.h"

#include <memory>

int main(int argc, char** argv)
{
    common::Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tarvo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.tarvo.tarvo"));
    common::applyVisualStyle();
    // The program speaks German, so Qt's own dialogs do too, whatever the system's language.
    common::setQtLanguage(QLocale::German);

    common::QtDialogs dialogs;
    common::LinuxPlatform platform;
    app.setDialogs(&dialogs);

    // The start screen is up before the main window, which stays hidden
    // behind it, is made; its bar runs once the start-up reaches it.
    TFormFreeware startScreen(platform);
    startScreen.setTitle(QStringLiteral("Tarvo"));
    startScreen.setLanguage(0);
    std::unique_ptr<TFormKiru> formKiru;
    startScreen.showFirst([&] {
        formKiru = std::make_unique<TFormKiru>(dialogs, platform);
        formKiru->useWindows({.FormFreeware = &startScreen});
        // The main window makes the program's other windows when they are first needed.
        formKiru->createWindowsWhenNeeded();
        formKiru->show();
    });
    return app.exec();
}
