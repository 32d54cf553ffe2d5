#include "zifrel/ui/dialogframe.h"
#include "zifrel/ui/TFormRech.h"

#include "common/ui/chrome.h"
#include "common/ui/errorreport.h"
#include "common/ui/linuxplatform.h"
#include "common/ui/qtdialogs.h"

#include <QLayout>

int main(int argc, char** argv)
{
    common::Application app(argc, argv);
    // The error report's caption is the program's name with a capital.
    QCoreApplication::setApplicationName(QStringLiteral("zifrel"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zifrel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.tarvo.zifrel"));
    common::applyVisualStyle();

    common::QtDialogs dialogs;
    app.setDialogs(&dialogs);
    common::LinuxPlatform platform;

    TFormRech form(dialogs, platform);
    form.layout()->activate(); // final size first, then the middle of the screen
    zifrel::ui::centreOn(&form, nullptr);
    form.show();
    return app.exec();
}
