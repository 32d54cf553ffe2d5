// Every window of zifrel, with a few calculations on its tape, saved as PNG
// pictures.
#include "zifrel/ui/TFormRech.h"
#include "zifrel/ui/TFormSaveRech.h"
#include "zifrel/ui/TFormSelect.h"
#include "zifrel/ui/TFormSumme.h"

#include "common/ui/chrome.h"
#include "common/ui/errorreport.h"
#include "support/fakes.h"
#include "tools/grabwindows/grab.h"
#include "zifrel/ui/keynames.h"
#include "support/keyboard.h"

#include <QAbstractButton>
#include <QAction>
#include <QPushButton>
#include <memory>

namespace {

// Presses the keys named by their captions, separated by blanks.
void pressKeys(const QWidget& form, const QString& captions)
{
    // Empty parts are skipped, so several blanks in a row still name one key each.
    for (const QString& caption : captions.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        auto* key = form.findChild<QAbstractButton*>(keyName(caption));
        // A key that cannot be found ends the run at once with exit code 1, since every later
        // picture would show a wrong tape.
        if (!key) {
            std::fprintf(stderr, "no key %s\n", qPrintable(caption));
            std::exit(1);
        }
        key->click();
    }
}

} // namespace

int main(int argc, char** argv)
{
    common::Application app(argc, argv);
    const char* out = grab::outputFolder(argc, argv);
    if (!out)
        return 2;
    QCoreApplication::setApplicationName(QStringLiteral("zifrel"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zifrel"));
    common::applyVisualStyle();
    grab::Shots shots(QString::fromLocal8Bit(out));

    testing_support::FakeDialogs dialogs;
    testing_support::FakePlatform platform;
    platform.online = false;
    platform.dataFolder = QDir::homePath() + QStringLiteral("/.local/share/zifrel");
    QDir().mkpath(platform.dataFolder);

    // The form gets a German locale of its own, which sets how its numbers are written.
    auto form = std::make_unique<TFormRech>(dialogs, platform, nullptr,
                                            QLocale(QLocale::German, QLocale::Germany));
    form->show();
    form->activateWindow();
    // The keys of edit mode go to the focused field of the active window.
    if (!QTest::qWaitForWindowActive(form.get())) {
        std::fprintf(stderr, "zifrel: window not active\n");
        return 1;
    }
    // Looks up a menu action by object name, yielding null when there is none.
    const auto action = [&](const char* name) {
        return form->findChild<QAction*>(QString::fromLatin1(name));
    };

    // The tape shows 125 + 7 = 132 when the first picture is taken.
    pressKeys(*form, QStringLiteral("1 2 5 + 7 ="));
    shots.save(form.get(), QStringLiteral("zifrel"));

    // Each CE clears the current entry, so the tape collects four calculations, the last being 12
    // + 30 = 42.
    pressKeys(*form, QStringLiteral("CE 2 0 0 + 1 5 % CE 2 √ CE 1 2 + 3 0 ="));
    action("Verlauf")->trigger();
    shots.save(form.get(), QStringLiteral("zifrel-history"));
    // The same action is triggered again once the picture is taken.
    action("Verlauf")->trigger();

    // The VAT window on 100, and the chooser its "Kopieren" opens.
    pressKeys(*form, QStringLiteral("CE 1 0 0"));
    // The chooser opens while the VAT window's own loop runs; its timer takes the VAT window as
    // `before`, so it waits for a different modal window, and the outer timer is already stopped.
    shots.modal(
        QStringLiteral("zifrel-vat"), [&] { pressKeys(*form, QStringLiteral("Ust+")); },
        [&](QWidget* vat) {
            // `vat` is captured by value because the inner call runs inside the outer callback
            // that received it.
            shots.modal(QStringLiteral("zifrel-vat-choice"), [vat] {
                vat->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
            });
        });

    // A formula typed in edit mode, then "Speichern".
    pressKeys(*form, QStringLiteral("CE Edit"));
    // Clicking the keys may leave another window active, so activation and a focused field are
    // checked again before any typing.
    QApplication::setActiveWindow(form.get());
    if (!QTest::qWaitForWindowActive(form.get()) || !testing_support::focused()) {
        std::fprintf(stderr, "zifrel: no field to type into\n");
        return 1;
    }
    // The typed formula has the value 27, and it is what the save window is opened on.
    testing_support::type(QStringLiteral("3*(4+5)"));
    shots.modal(QStringLiteral("zifrel-save"), [&] { action("Speichern")->trigger(); });

    shots.modal(QStringLiteral("zifrel-about"), [&] { action("Info2")->trigger(); });
    shots.modal(QStringLiteral("zifrel-help"), [&] { action("Hilfe2")->trigger(); });

    form.reset();
    std::printf("%d pictures of zifrel\n", shots.saved());
    // Exits with 0 only when no picture failed.
    return shots.failures() == 0 ? 0 : 1;
}
