// The calculator put together as its program entry does, driven on a real
// desktop session (run under Wayland by wayland_smoke.sh): a sum on the
// keypad, every window opened and closed once, and not a single warning of
// ours.
#include "support/testmain.h"
#include "desktop/smoke.h"

#include "common/ui/chrome.h"
#include "zifrel/ui/dialogframe.h"
#include "common/ui/errorreport.h"
#include "support/fakes.h"
#include "zifrel/ui/TFormRech.h"

#include <QAbstractButton>
#include <QAction>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <memory>

using testing_support::FakeDialogs;
using testing_support::FakePlatform;

// Qt Test runs the private slots in declaration order: starts builds `form`, the later slots reuse
// it, and each begins with QVERIFY(form) so that a failed start fails them instead of
// dereferencing null.
class ZifrelSmoke : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    FakeDialogs dialogs;
    FakePlatform platform;
    std::unique_ptr<TFormRech> form;

    QAbstractButton* key(const char* name) const
    {
        // A missing key is reported through qWarning, which also lands in WarningLog, so
        // printedNoWarning fails as well.
        auto* k = form->findChild<QAbstractButton*>(QLatin1String(name));
        if (!k)
            qWarning("no key %s", name);
        return k;
    }

    // Keys are clicked with the mouse: no key events, so the run does not
    // depend on the compositor's seat (see wayland_smoke.sh).
    void press(const QStringList& names)
    {
        // Keys are clicked in the order given; a name with no key fails the test and stops the
        // sequence there.
        for (const QString& name : names) {
            QAbstractButton* k = key(name.toLatin1().constData());
            QVERIFY2(k, qPrintable(name));
            QTest::mouseClick(k, Qt::LeftButton);
        }
    }

    // Edit1 holds the calculator's display text; this needs `form` to be built.
    QString input() const { return form->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(); }

    QStringList open(const std::function<void()>& how,
                     const std::function<void(QWidget*)>& whileOpen = {})
    {
        // Uses openAndClose's default 20 s timeout and logs every window that came up.
        const QStringList seen = smoke::openAndClose(how, whileOpen);
        qInfo("opened: %s", qPrintable(seen.join(", ")));
        return seen;
    }

    static QString problem(const QStringList& seen)
    {
        // An empty result means no problem. Otherwise the first problem found is returned: no
        // window, a window that stayed open (the whole list is returned), or the first window
        // without an owner.
        if (seen.isEmpty())
            return QStringLiteral("no window opened");
        if (seen.last().startsWith('('))
            return seen.join(", ");
        for (const QString& s : seen)
            if (s.endsWith(QLatin1String("without owner")))
                return s;
        return {};
    }

    void trigger(const char* action)
    {
        // Looked up by object name; a missing action fails the test.
        auto* a = form->findChild<QAction*>(QLatin1String(action));
        QVERIFY2(a, action);
        a->trigger();
    }

private slots:
    void initTestCase()
    {
        smoke::WarningLog::instance().install();
        QVERIFY(tmp.isValid());
        platform.dataFolder = tmp.path();
        platform.online = false;
        qInfo("platform: %s", qPrintable(QGuiApplication::platformName()));
    }

    void starts()
    {
        common::applyVisualStyle();
        form = std::make_unique<TFormRech>(dialogs, platform);
        // The layout is activated before centring, so the size used for centring is the laid-out
        // one.
        form->layout()->activate();
        zifrel::ui::centreOn(form.get(), nullptr);
        form->show();
        QVERIFY2(QTest::qWaitForWindowExposed(form.get(), 20000),
                 "the calculator did not come on screen");
    }

    void multipliesOnTheKeypad()
    {
        QVERIFY(form);
        // 12,5 * 1,19 =
        press({"BitBtn1", "BitBtn2", "BitBtn23", "BitBtn5", "BitBtn15", "BitBtn1", "BitBtn23",
               "BitBtn1", "BitBtn9", "BitBtn19"});
        // 12,5 × 1,19 = 14,875, shown with a decimal comma.
        QCOMPARE(input(), QStringLiteral("14,875"));
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.messages().join('\n')));
    }

    void vatWindowAndItsChoice()
    {
        QVERIFY(form);
        QStringList inner;
        const QStringList seen = open(
            [&] {
                press({"BitBtn1", "BitBtn10", "BitBtn10", "BitBtnUst"});
            },
            [&](QWidget* vat) {
                // This runs inside the outer poll. The nested openAndClose raises its depth, so
                // the outer poll skips its rounds until the choice window is closed, and only then
                // rejects or closes the VAT window.
                auto* choose = vat->findChild<QAbstractButton*>(QStringLiteral("Button2"));
                QVERIFY(choose);
                inner = open([&] { choose->click(); });
            });
        // Each level is checked on its own, so a failure message says which window went wrong.
        QVERIFY2(problem(seen).isEmpty(), qPrintable("VAT window: " + problem(seen)));
        QVERIFY2(problem(inner).isEmpty(), qPrintable("choice of field: " + problem(inner)));
    }

    void everyOtherWindowOpensAndCloses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("menu") << "ButtonMenu";
        QTest::newRow("help") << "SpeedButtonHelp";
        QTest::newRow("about") << "Info2";
        QTest::newRow("save formula") << "Speichern";
    }

    void everyOtherWindowOpensAndCloses()
    {
        QFETCH(QString, how);
        QVERIFY(form);
        // The form persists across rows, so every row enters another short product before opening
        // its window.
        press({"BitBtn2", "BitBtn15", "BitBtn3", "BitBtn19"}); // something to save
        // Kept outside the lambda so that constData() stays valid while trigger runs.
        const QByteArray name = how.toLatin1();
        const QStringList seen = open([&] {
            // A row whose name matches an action's object name is triggered; any other name is
            // clicked as a key button.
            if (form->findChild<QAction*>(how))
                trigger(name.constData());
            else
                press({how});
        });
        QVERIFY2(problem(seen).isEmpty(), qPrintable(how + ": " + problem(seen)));
        QVERIFY2(form->isVisible(), "the calculator went away");
    }

    void closesCleanly()
    {
        QVERIFY(form);
        // A plain close(), with no handler invoked by name and no check of ended processes.
        form->close();
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 10000);
        form.reset();
    }

    void printedNoWarning()
    {
        const QStringList unexpected = smoke::WarningLog::instance().unexpected();
        // Runs last, so it covers the warnings of every earlier slot.
        QVERIFY2(unexpected.isEmpty(), qPrintable("warnings: " + unexpected.join(" | ")));
    }
};

int testing_support::runQtTests(int argc, char** argv)
{
    // Set before the test object is built, so every window created in the slots sees these names.
    QCoreApplication::setApplicationName(QStringLiteral("zifrel"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zifrel"));
    ZifrelSmoke test;
    return QTest::qExec(&test, argc, argv);
}

#include "zifrel_smoke.moc"
