// The cost calculator put together as its program entry does, driven on a
// real desktop session (run under Wayland by wayland_smoke.sh): start
// screen, the worked gas example, every window opened and closed once, and
// not a single warning of ours.
#include "support/children.h"
#include "support/testmain.h"
#include "desktop/smoke.h"

#include "tarvo/ui/energypanel.h"
#include "tarvo/ui/TFormFreeware.h"
#include "tarvo/ui/TFormKiru.h"
#include "common/ui/chrome.h"
#include "common/ui/errorreport.h"
#include "support/fakes.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

using testing_support::child;
using testing_support::FakeDialogs;
using testing_support::FakePlatform;

class TarvoSmoke : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    FakeDialogs dialogs;
    FakePlatform platform;
    std::unique_ptr<TFormFreeware> startScreen;
    std::unique_ptr<TFormKiru> form;

    // Texts are set, not typed: no key events, so the run does not depend on
    // the compositor's seat (see wayland_smoke.sh).
    static void put(QLineEdit* edit, const QString& text) { edit->setText(text); }

private slots:
    // Installed before anything is built, so warnings printed while the windows are created also
    // reach the log that printedNoWarning checks in the last slot.
    void initTestCase()
    {
        smoke::WarningLog::instance().install();
        QVERIFY(tmp.isValid());
        // Whatever the program stores goes into a directory that QTemporaryDir removes when the
        // test object is destroyed.
        platform.dataFolder = tmp.path();
        platform.online = false; // no update request leaves the machine
        // Printed because which warnings WarningLog lets through depends on the platform plugin
        // name.
        qInfo("platform: %s", qPrintable(QGuiApplication::platformName()));
    }

    void startsBehindTheStartScreen()
    {
        common::applyVisualStyle();
        // The main window is built only inside the callback given to showFirst, so `form` stays
        // null until the start screen hands over; the waits below cover that gap.
        startScreen = std::make_unique<TFormFreeware>(platform);
        startScreen->setTitle(QStringLiteral("Tarvo"));
        startScreen->setLanguage(0);
        startScreen->showFirst([this] {
            form = std::make_unique<TFormKiru>(dialogs, platform);
            form->useWindows({.FormFreeware = startScreen.get()});
            form->createWindowsWhenNeeded();
            form->show();
        });
        // The `form &&` check comes first, so the condition is only evaluated on the window once
        // the callback has created it; the wait allows up to 20 s.
        QTRY_VERIFY2_WITH_TIMEOUT(form && form->windowHandle() && form->windowHandle()->isExposed(),
                                  "the main window did not come on screen", 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(!startScreen->isVisible(), "the start screen stayed open", 20000);
    }

    void gasWorkedExample()
    {
        QVERIFY(form);
        // The expected figures below belong to the gas section, so it must be the one on show.
        QVERIFY(form->gasVisible());
        // Readings 10000 and 11500 give a consumption of 11500 - 10000 = 1500, the value expected
        // in Edit3.
        put(child<QLineEdit>(*form, "Edit1"), QStringLiteral("10000"));
        put(child<QLineEdit>(*form, "Edit2"), QStringLiteral("11500"));
        QTest::mouseClick(child<QPushButton>(*form, "Button1"), Qt::LeftButton);
        // Results are compared as text, so the decimal comma and the number of places are checked
        // along with the values.
        QCOMPARE(child<QLineEdit>(*form, "Edit3")->text(), QStringLiteral("1500"));
        QCOMPARE(child<QLineEdit>(*form, "EditKwh")->text(), QStringLiteral("16367"));
        QCOMPARE(child<QLineEdit>(*form, "EditKosten1")->text(), QStringLiteral("1107,77"));
        QCOMPARE(child<QLineEdit>(*form, "EditTotal")->text(), QStringLiteral("1437,25"));
        QCOMPARE(child<QLineEdit>(*form, "EditSaldo")->text(), QStringLiteral("-537,25"));
        QCOMPARE(child<QLabel>(*form, "LabelSaldo")->text(), QStringLiteral("Nachzahlung"));
        // Nothing may have been shown through the fake dialogs during the calculation; on failure
        // their messages are printed.
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.messages().join('\n')));
    }

    void everyWindowOpensAndCloses_data()
    {
        // The row name is only a label; the command is either an action's object name or a slot of
        // the main window invoked by name.
        QTest::addColumn<QString>("command");
        QTest::newRow("menu") << "ButtonMenuClick";
        QTest::newRow("help") << "SpeedButtonHelpClick";
        QTest::newRow("about") << "Info2Click";
        QTest::newRow("consumption estimate") << "ButtonCalcHochClick";
        QTest::newRow("instalments") << "ButtonAbClick";
        QTest::newRow("meter numbers") << "Zhlernummern1Click";
        QTest::newRow("cost distribution") << "Button3Click";
        QTest::newRow("interim sums") << "ButtonMemClick";
        // Menu entries that are actions of their own, not handlers of the window.
        QTest::newRow("bill check") << "AbrechnungPruefen1";
        QTest::newRow("reading log") << "Zaehlerstaende1";
    }

    void everyWindowOpensAndCloses()
    {
        QFETCH(QString, command);
        QVERIFY(form);
        const QStringList seen = smoke::openAndClose([&] {
            // An action with that object name is triggered; otherwise the name must be an
            // invokable method, and invokeMethod returns false when there is none.
            if (auto* action = form->findChild<QAction*>(command))
                action->trigger();
            else
                QVERIFY(QMetaObject::invokeMethod(form.get(), command.toLatin1().constData()));
        });
        qInfo("%s opened: %s", qPrintable(command), qPrintable(seen.join(", ")));
        // A bracketed last entry means a window would not close, and "without owner" is appended
        // by smoke::describe to a window that has no transient parent.
        QVERIFY2(!seen.isEmpty(), qPrintable(command + " opened no window"));
        QVERIFY2(!seen.last().startsWith('('), qPrintable(command + ": " + seen.join(", ")));
        for (const QString& s : seen)
            QVERIFY2(!s.endsWith(QLatin1String("without owner")), qPrintable(command + ": " + s));
        // Closing the opened window must not take the main window with it.
        QVERIFY2(form->isVisible(), "the main window went away");
    }

    void closesCleanly()
    {
        QVERIFY(form);
        // Invoked by name rather than through close(), so the close button's own handler is what
        // gets checked.
        QVERIFY(QMetaObject::invokeMethod(form.get(), "SpeedButton1Click"));
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 10000);
        // Closing ends the calculators of the user (faked here).
        QCOMPARE(platform.killed, QStringList{QStringLiteral("zifrel")});
        // form was given startScreen's raw pointer through useWindows, so it is destroyed first.
        form.reset();
        startScreen.reset();
    }

    void printedNoWarning()
    {
        // Runs after every other slot, so the list covers the whole run.
        const QStringList unexpected = smoke::WarningLog::instance().unexpected();
        QVERIFY2(unexpected.isEmpty(), qPrintable("warnings: " + unexpected.join(" | ")));
    }
};

int testing_support::runQtTests(int argc, char** argv)
{
    // Set before the test object and any window exist, so everything built in the slots sees these
    // names.
    QCoreApplication::setApplicationName(QStringLiteral("tarvo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tarvo"));
    TarvoSmoke test;
    return QTest::qExec(&test, argc, argv);
}

#include "tarvo_smoke.moc"
