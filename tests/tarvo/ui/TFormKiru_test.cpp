/*
 * Drives the TFormKiru main window with QTest key and mouse events and checks its calculated
 * fields, messages, focus order, accessible names and settings file. Each case gets a fresh
 * temporary folder as the fake platform's data folder and a FakeDialogs that records messages and
 * answers text prompts from a queue. The form itself is built by start() and waited for until it
 * is exposed. The settings file is read and written as raw CRLF-separated bytes, so the tests pin
 * its exact layout: calculator path, gas meter number, electricity meter number. ModalDialogs
 * takes the fake's place in one case to run a real modal loop while the window is being shown.
 */
#include "tarvo/ui/energypanel.h"
#include "tarvo/ui/TFormKiru.h"
#include "common/ui/accessibility.h"
#include "support/children.h"
#include "support/fakes.h"
#include "support/qtprint.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using common::MessageKind;
using testing_support::child;
using testing_support::FakeDialogs;
using testing_support::FakePlatform;

namespace {

// Shows each message as a real modal box, closed a moment later. While its
// loop runs, a window manager under X11 hands a window that is being shown
// its default size (640 wide); `shown` gets it here as it would there.
class ModalDialogs : public FakeDialogs {
public:
    // Target of the simulated window-manager resize; left null, the box still opens and blocks but
    // nothing is resized.
    QWidget* shown = nullptr;
    void message(MessageKind kind, const QString& text) override
    {
        // Recording first keeps messages() and shown filled exactly as with the plain fake, so
        // assertions work the same.
        FakeDialogs::message(kind, text);
        QMessageBox box(QMessageBox::Critical, QString(), text, QMessageBox::Ok,
                        QApplication::activeWindow());
        // The box is the timer's context, so the accept is dropped if the box is already gone; 200
        // ms lets the 50 ms resize land while exec() still runs.
        QTimer::singleShot(200, &box, &QMessageBox::accept);
        if (shown)
            QTimer::singleShot(50, shown, [this] { shown->resize(640, shown->height()); });
        // Blocks in a nested event loop until the timer accepts, so pending show and resize events
        // of the main window are handled inside it.
        box.exec();
    }
};

class TFormKiruTest : public ::testing::Test {
protected:
    // Destroyed last among the members, after the form is gone.
    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<FakePlatform> platform;
    // Declared last so it is destroyed first: the form is built on references to *dialogs and
    // *platform, which must outlive it.
    std::unique_ptr<TFormKiru> form;

    // The form is expected to keep its settings in a velmora subfolder of the platform's data
    // folder.
    QString iniPath() const { return tmp->path() + "/velmora/velmora.ini"; }
    // Every saved settings file must start with this path, whatever the first line was when read.
    QString calculatorPath() const { return QCoreApplication::applicationDirPath() + "/zifrel"; }

    void start()
    {
        // The form reads the settings and makes its folder when built, so cases that prepare a
        // file call writeSettings before start.
        form = std::make_unique<TFormKiru>(*dialogs, *platform);
        form->show();
        // Focus, visibility and clicks need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // What a user does to replace a field's text.
    static void retype(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        // Deleting the selection first means an empty text clears the field, as the failure steps
        // rely on.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    static void enter(QLineEdit* edit) { QTest::keyClick(edit, Qt::Key_Return); }

    QByteArray settingsBytes() const
    {
        QFile f(iniPath());
        // A missing or unreadable file yields a marker that never equals an expected settings
        // text, so it cannot pass as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    void writeSettings(const QByteArray& bytes)
    {
        // A fresh temporary folder has no velmora subfolder yet.
        QDir().mkpath(tmp->path() + "/velmora");
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Written byte for byte, so a case controls line endings and a missing last newline.
        f.write(bytes);
    }

    void SetUp() override
    {
        // Each case gets its own folder, so nothing one case writes is read by the next.
        tmp = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(tmp->isValid());
        dialogs = std::make_unique<FakeDialogs>();
        platform = std::make_unique<FakePlatform>();
        // The form's folder and files are made under the temporary folder, never in a real user
        // folder.
        platform->dataFolder = tmp->path();
    }

    void TearDown() override
    {
        // Destroys the form while the fakes it refers to still exist.
        form.reset();
        // Restores the German locale whose comma-formatted texts the other cases expect after
        // DefaultsFollowTheDecimalSeparator switched to English.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
};

} // namespace

TEST_F(TFormKiruTest, GasWorkedExample)
{
    start();
    ASSERT_TRUE(form->gasVisible());
    QTest::keyClicks(child<QLineEdit>(*form, "Edit1"), "10000");
    QTest::keyClicks(child<QLineEdit>(*form, "Edit2"), "11500");
    enter(child<QLineEdit>(*form, "Edit2"));

    // With the defaults: 11500 - 10000 = 1500; 1500 × 0,9599 × 11,3670 ≈ 16366,8, shown rounded as
    // 16367; at 6,7684 ct that costs 1107,77 net.
    ASSERT_EQ(child<QLineEdit>(*form, "Edit3")->text(), "1500");
    ASSERT_EQ(child<QLineEdit>(*form, "EditKwh")->text(), "16367");
    ASSERT_EQ(child<QLineEdit>(*form, "EditKosten1")->text(), "1107,77");
    // The base price 100 plus 19 % is 119,00; 1107,77 plus 19 % is 1318,25; together they make
    // 1437,25.
    ASSERT_EQ(child<QLineEdit>(*form, "EditBasisBrutto")->text(), "119,00");
    ASSERT_EQ(child<QLineEdit>(*form, "EditVbBrutto")->text(), "1318,25");
    ASSERT_EQ(child<QLineEdit>(*form, "EditTotal")->text(), "1437,25");
    // The default advance 900 minus 1437,25 gives -537,25, and a negative balance takes the
    // back-payment label.
    ASSERT_EQ(child<QLineEdit>(*form, "EditSaldo")->text(), "-537,25");
    ASSERT_EQ(child<QLabel>(*form, "LabelSaldo")->text(), "Nachzahlung");
    ASSERT_TRUE(dialogs->shown.isEmpty());

    // Raising the advance to 1500 leaves 1500 - 1437,25 = 62,75, and the label turns to Guthaben.
    retype(child<QLineEdit>(*form, "EditAbschlag"), "1500");
    // Button1 runs the same calculation as Enter.
    QTest::mouseClick(child<QPushButton>(*form, "Button1"), Qt::LeftButton);
    ASSERT_EQ(child<QLineEdit>(*form, "EditSaldo")->text(), "62,75");
    ASSERT_EQ(child<QLabel>(*form, "LabelSaldo")->text(), "Guthaben");
    ASSERT_TRUE(dialogs->shown.isEmpty());
}

TEST_F(TFormKiruTest, ElectricityWorkedExampleAfterSwitch)
{
    start();
    // The radio button swaps both the panels and the two images.
    QTest::mouseClick(form->findChild<QRadioButton*>("RadioGroup1Strom"), Qt::LeftButton);
    ASSERT_FALSE(form->gasVisible());
    ASSERT_TRUE(child<EnergyPanel>(*form, "PanelStrom")->isVisible());
    ASSERT_FALSE(child<EnergyPanel>(*form, "PanelGas")->isVisible());
    ASSERT_TRUE(child<QLabel>(*form, "Image2")->isVisible());
    ASSERT_FALSE(child<QLabel>(*form, "Image1")->isVisible());

    QTest::keyClicks(child<QLineEdit>(*form, "EditStrom1"), "5000");
    QTest::keyClicks(child<QLineEdit>(*form, "EditStrom2"), "8500");
    QTest::mouseClick(child<QPushButton>(*form, "Button1"), Qt::LeftButton);
    // 8500 - 5000 = 3500 at 26,46 ct is 926,10 net; 926,10 plus 19 % is 1102,06; with 71,40 the
    // total is 1173,46, so the balance -373,46 means an advance of 800.
    ASSERT_EQ(child<QLineEdit>(*form, "EditStromKW")->text(), "3500,00");
    ASSERT_EQ(child<QLineEdit>(*form, "EditStromNetto")->text(), "926,10");
    ASSERT_EQ(child<QLineEdit>(*form, "EditStromBasisb")->text(), "71,40");
    ASSERT_EQ(child<QLineEdit>(*form, "EditStromVbBrutto")->text(), "1102,06");
    ASSERT_EQ(child<QLineEdit>(*form, "EditStromTotal")->text(), "1173,46");
    ASSERT_EQ(child<QLineEdit>(*form, "EditStromSaldo")->text(), "-373,46");
    ASSERT_EQ(child<QLabel>(*form, "LabelStSaldo")->text(), "Nachzahlung");
    // The gas panel was not calculated.
    ASSERT_EQ(child<QLineEdit>(*form, "EditSaldo")->text(), "");
    // The gas result label keeps its initial text.
    ASSERT_EQ(child<QLabel>(*form, "LabelSaldo")->text(), "Ergebnis");
}

// Mending one fault after the other brings up the messages in the order of
// the calculation's steps, each with its icon.
TEST_F(TFormKiruTest, FailureMessagesInStepOrder)
{
    start();
    // Each pair is typed over its field and entered. Each of the ten invalid entries brings up one
    // message, and the seven valid ones bring up none. Under the German locale "6.7684" is
    // rejected for its full stop, and the tax fields take "19" but reject "7,5" and "19,0".
    const QList<QPair<QLineEdit*, QString>> steps{
        {child<QLineEdit>(*form, "Edit1"), "10000"}, // Edit2 still empty
        {child<QLineEdit>(*form, "Edit2"), "11500x"},
        {child<QLineEdit>(*form, "Edit2"), "11500"},
        {child<QLineEdit>(*form, "EditZahl"), "x"},
        {child<QLineEdit>(*form, "EditZahl"), "0,9599"},
        {child<QLineEdit>(*form, "EditCent"), ""},
        {child<QLineEdit>(*form, "EditCent"), "6.7684"},
        {child<QLineEdit>(*form, "EditCent"), "6,7684"},
        {child<QLineEdit>(*form, "EditBasis"), ""},
        {child<QLineEdit>(*form, "EditBasis"), "100"},
        {child<QLineEdit>(*form, "EditUstBasis"), "7,5"},
        {child<QLineEdit>(*form, "EditUstBasis"), "19"},
        {child<QLineEdit>(*form, "EditUstCent"), "19,0"},
        {child<QLineEdit>(*form, "EditUstCent"), "19"},
        {child<QLineEdit>(*form, "EditAbschlag"), ""},
        {child<QLineEdit>(*form, "EditAbschlag"), "neun"},
        {child<QLineEdit>(*form, "EditAbschlag"), "900"},
    };
    for (const auto& [edit, text] : steps) {
        retype(edit, text);
        enter(edit);
    }
    // The failure table, each message once, in its order.
    const QList<QPair<MessageKind, QString>> expected{
        {MessageKind::Error, "Bitte Zählerstände eingeben!"},
        {MessageKind::Error, "Ungültige Zahlenangaben!"},
        {MessageKind::Error, "Ungültige Zzahl oder Brennwert!"},
        {MessageKind::Warning, "Cent/KW oder UST fehlt!"},
        {MessageKind::Error, "Ungültige Cent/KW oder GrundPreis!"},
        {MessageKind::Warning, "Grundpreis oder UST fehlt!"},
        {MessageKind::Error, "Ungültige Grundpreisangabe!"},
        {MessageKind::Error, "Ungültige Verbrauchspreisangabe!"},
        {MessageKind::Warning, "Abschlag fehlt!"},
        {MessageKind::Error, "Ungültige Abschlagsangabe!"},
    };
    QList<QPair<MessageKind, QString>> shown;
    for (const auto& s : dialogs->shown)
        shown.append({s.kind, s.text});
    // Compared as one list, so an extra, missing or reordered message, or a wrong icon kind,
    // fails.
    ASSERT_EQ(shown, expected);
    // After the last step every input equals its default again, so the balance is that of the gas
    // worked example.
    ASSERT_EQ(child<QLineEdit>(*form, "EditSaldo")->text(), "-537,25");
}

TEST_F(TFormKiruTest, EnterInEveryFieldCalculates)
{
    start();
    int fields = 0;
    for (EnergyPanel* panel :
         {child<EnergyPanel>(*form, "PanelGas"), child<EnergyPanel>(*form, "PanelStrom")}) {
        // Each panel is made the visible one before its fields are tried.
        form->setEnergyItem(panel == child<EnergyPanel>(*form, "PanelGas")
                                ? tarvo::EnergyType::Gas
                                : tarvo::EnergyType::Strom);
        for (QLineEdit* edit : panel->edits()) {
            dialogs->clear();
            enter(edit);
            // The readings are empty, so each Enter stops at the first check with exactly one
            // message.
            ASSERT_EQ(dialogs->messages(), QStringList{"Bitte Zählerstände eingeben!"});
            ++fields;
        }
    }
    // Pins the number of input fields of both panels together: adding or dropping one changes the
    // count.
    ASSERT_EQ(fields, 29);
    // Enter elsewhere calculates nothing.
    dialogs->clear();
    // Return on a command button must not start a calculation.
    QTest::keyClick(child<QPushButton>(*form, "Button2"), Qt::Key_Return);
    ASSERT_TRUE(dialogs->shown.isEmpty());
}

TEST_F(TFormKiruTest, TabSkipsResultFields)
{
    start();
    // focusWidget() reports keyboard focus only inside the active window; without this it could be
    // null.
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    child<QLineEdit>(*form, "Edit1")->setFocus();
    QStringList order;
    // 23 stops: 22 distinct widgets and then Edit1 again, which shows that the chain closes on
    // itself.
    for (int i = 0; i < 23; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The fields first, in their fixed order; then the commands, the small
    // buttons beside the fields and the header, all reachable by keyboard.
    ASSERT_EQ(order, (QStringList{"Edit1",           "Edit2",        "EditZahl",   "EditBrenn",
                                  "EditCent",        "EditUstCent",  "EditBasis",  "EditUstBasis",
                                  "EditTotal",       "EditSaldo",    "Button1",    "ButtonCalcHoch",
                                  "Button2",         "ButtonCalc",   "ButtomAdd",  "ButtonNetB",
                                  "ButtonMem",       "ButtonAb",     "ButtonMenu", "RadioGroup1Gas",
                                  "SpeedButtonInfo", "SpeedButton1", "Edit1"}));
}

TEST_F(TFormKiruTest, FieldsHaveDistinctSpokenNames)
{
    start();
    ASSERT_EQ(child<QLineEdit>(*form, "Edit1")->accessibleName(), QString("Zählerstand alt"));
    // clang-format off
    ASSERT_EQ(child<QLineEdit>(*form, "EditUstCent")->accessibleName(), QString("Ust Verbrauch"));
    ASSERT_EQ(child<QLineEdit>(*form, "EditUstBasis")->accessibleName(), QString("Ust Grundpreis"));
    ASSERT_EQ(child<QLineEdit>(*form, "EditStromUst1")->accessibleName(), QString("Ust Verbrauch"));
    ASSERT_EQ(child<QLineEdit>(*form, "EditStromUst2")->accessibleName(), QString("Ust Grundpreis"));
    ASSERT_EQ(child<QToolButton>(*form, "ButtonMem")->accessibleName(), QString("Summe zwischenspeichern"));
    ASSERT_EQ(child<QToolButton>(*form, "ButtonAb")->accessibleName(), QString("Neue Abschlagszahlung berechnen"));
    // clang-format on
    // The two net-price keys of a panel say which field they convert.
    ASSERT_EQ(child<QToolButton>(*form, "ButtomAdd")->accessibleName(),
              QString("Brutto in Nettopreis umrechnen: KWh-Preis netto"));
    ASSERT_EQ(child<QToolButton>(*form, "ButtonNetB")->accessibleName(),
              QString("Brutto in Nettopreis umrechnen: Grundpreis/Jahr € netto"));
}

// Fields the calculation fills say so; fields the user fills say nothing of it.
TEST_F(TFormKiruTest, ResultFieldsDescribeThemselves)
{
    start();
    // Compared with common::resultFieldDescription(false), so the test follows whatever wording
    // that helper returns.
    for (const char* result :
         {"Edit3", "EditKwh", "EditKosten1", "EditTotal", "EditSaldo", "EditStromSaldo"})
        ASSERT_EQ(child<QLineEdit>(*form, result)->accessibleDescription(),
                  common::resultFieldDescription(false));
    for (const char* input : {"Edit1", "EditCent", "EditAbschlag"})
        ASSERT_EQ(child<QLineEdit>(*form, input)->accessibleDescription(), QString());
}

TEST_F(TFormKiruTest, NewClearsReadingsAndResultsOnly)
{
    start();
    QTest::keyClicks(child<QLineEdit>(*form, "Edit1"), "10000");
    QTest::keyClicks(child<QLineEdit>(*form, "Edit2"), "11500");
    enter(child<QLineEdit>(*form, "Edit2"));
    QTest::keyClicks(child<QLineEdit>(*form, "EditStrom1"), "5000");
    // replacedPrice hands out a writable text, set here as if a price had been converted earlier.
    form->host().replacedPrice(tarvo::FieldRole::Price) = "7";
    form->host().replacedPrice(tarvo::FieldRole::BasePrice) = "120";
    // Button2 starts a new calculation.
    QTest::mouseClick(child<QPushButton>(*form, "Button2"), Qt::LeftButton);

    for (QLineEdit* e :
         {child<QLineEdit>(*form, "Edit1"), child<QLineEdit>(*form, "Edit2"),
          child<QLineEdit>(*form, "Edit3"), child<QLineEdit>(*form, "EditKwh"),
          child<QLineEdit>(*form, "EditKosten1"), child<QLineEdit>(*form, "EditBasisBrutto"),
          child<QLineEdit>(*form, "EditVbBrutto"), child<QLineEdit>(*form, "EditTotal"),
          child<QLineEdit>(*form, "EditAbschlag"), child<QLineEdit>(*form, "EditSaldo")})
        ASSERT_TRUE(e->text().isEmpty()) << qPrintable(e->objectName());
    // Factors, prices and taxes keep their default texts.
    ASSERT_EQ(child<QLineEdit>(*form, "EditZahl")->text(), "0,9599");
    ASSERT_EQ(child<QLineEdit>(*form, "EditBrenn")->text(), "11,3670");
    ASSERT_EQ(child<QLineEdit>(*form, "EditCent")->text(), "6,7684");
    ASSERT_EQ(child<QLineEdit>(*form, "EditUstCent")->text(), "19");
    ASSERT_EQ(child<QLineEdit>(*form, "EditBasis")->text(), "100");
    ASSERT_EQ(child<QLineEdit>(*form, "EditUstBasis")->text(), "19");
    // The label keeps the last result's wording although the balance field is now empty.
    ASSERT_EQ(child<QLabel>(*form, "LabelSaldo")->text(), "Nachzahlung");
    ASSERT_EQ(child<QLineEdit>(*form, "EditStrom1")->text(),
              "5000"); // the hidden panel is untouched
    // New drops only the price's restore text; the base price's survives.
    ASSERT_EQ(form->host().replacedPrice(tarvo::FieldRole::Price), "");
    ASSERT_EQ(form->host().replacedPrice(tarvo::FieldRole::BasePrice), "120");
}

TEST_F(TFormKiruTest, SwitchKeepsFieldsAndForgetsRestoreTexts)
{
    // Three lines: calculator path, gas meter number, electricity meter number.
    writeSettings("/somewhere/zifrel\r\n4711\r\n0815\r\n");
    start();
    // Without a meter-number file the label stays bare at start.
    ASSERT_EQ(child<QLabel>(*form, "LabelNum")->text(), "Zählernummer:");
    ASSERT_EQ(form->host().meterNumber(tarvo::EnergyType::Gas), "4711");
    QTest::keyClicks(child<QLineEdit>(*form, "Edit1"), "123");
    QTest::keyClicks(child<QLineEdit>(*form, "EditStrom1"), "456");
    // Set directly so the switch has a file name to clear.
    child<QLabel>(*form, "StatusFilePanel")->setText("/data/gas.dat");
    form->host().replacedPrice(tarvo::FieldRole::Price) = "7";
    form->host().replacedPrice(tarvo::FieldRole::BasePrice) = "120";

    form->setEnergyItem(tarvo::EnergyType::Strom);
    // The label now shows the number of the visible type.
    ASSERT_EQ(child<QLabel>(*form, "LabelNum")->text(), "Zählernummer:0815");
    ASSERT_EQ(child<QLabel>(*form, "StatusFilePanel")->text(), "");
    ASSERT_EQ(form->host().replacedPrice(tarvo::FieldRole::Price), "");
    // Both restore texts are dropped, so Ctrl+Z after a switch cannot put a gas price into the
    // electricity fields.
    ASSERT_EQ(form->host().replacedPrice(tarvo::FieldRole::BasePrice), "");
    form->setEnergyItem(tarvo::EnergyType::Gas);
    ASSERT_EQ(child<QLabel>(*form, "LabelNum")->text(), "Zählernummer:4711");
    ASSERT_EQ(child<QLineEdit>(*form, "Edit1")->text(), "123");
    ASSERT_EQ(child<QLineEdit>(*form, "EditStrom1")->text(), "456");
    // The gas picture is shown again with its panel.
    ASSERT_TRUE(child<QLabel>(*form, "Image1")->isVisible());
}

TEST_F(TFormKiruTest, CtrlZRestoresPriceThenBasePrice)
{
    start();
    child<QLineEdit>(*form, "EditCent")->setText("5,6877");
    child<QLineEdit>(*form, "EditBasis")->setText("84,03");
    form->host().replacedPrice(tarvo::FieldRole::Price) = "6,7684";
    form->host().replacedPrice(tarvo::FieldRole::BasePrice) = "100";

    // Ctrl+Shift+Z is not the restore key and leaves the price as it is.
    QTest::keyClick(child<QLineEdit>(*form, "Edit1"), Qt::Key_Z,
                    Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(child<QLineEdit>(*form, "EditCent")->text(), "5,6877");
    // The first Ctrl+Z restores only the price; the base price waits for the next press.
    QTest::keyClick(child<QLineEdit>(*form, "Edit1"), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(child<QLineEdit>(*form, "EditCent")->text(), "6,7684");
    ASSERT_EQ(child<QLineEdit>(*form, "EditBasis")->text(), "84,03");
    QTest::keyClick(child<QLineEdit>(*form, "Edit1"), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(child<QLineEdit>(*form, "EditBasis")->text(), "100");
    // Each restore text is used once: after both were used, a changed price stays.
    child<QLineEdit>(*form, "EditCent")->setText("1");
    QTest::keyClick(child<QLineEdit>(*form, "Edit1"), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(child<QLineEdit>(*form, "EditCent")->text(), "1");
    ASSERT_EQ(child<QLineEdit>(*form, "EditBasis")->text(), "100");

    // On the electricity panel its own fields are restored.
    form->setEnergyItem(tarvo::EnergyType::Strom);
    // On the electricity panel the price's restore text goes to its own field, and the gas field
    // keeps "1".
    form->host().replacedPrice(tarvo::FieldRole::Price) = "30";
    QTest::keyClick(child<QLineEdit>(*form, "EditStrom1"), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(child<QLineEdit>(*form, "EditStromCent")->text(), "30");
    ASSERT_EQ(child<QLineEdit>(*form, "EditCent")->text(), "1");
}

// The restore takes the whole key: the focused field's own undo must
// not reset what was typed there. With nothing to restore it runs.
TEST_F(TFormKiruTest, CtrlZRestoresOnlyThePrice)
{
    start();
    QTest::keyClicks(child<QLineEdit>(*form, "Edit1"), "12345");
    // ButtomAdd turns the gross price into net: 6,7684 / 1,19 = 5,6877.
    QTest::mouseClick(child<QToolButton>(*form, "ButtomAdd"), Qt::LeftButton);
    ASSERT_EQ(child<QLineEdit>(*form, "EditCent")->text(), "5,6877");
    child<QLineEdit>(*form, "Edit1")->setFocus();
    QTest::keyClick(child<QLineEdit>(*form, "Edit1"), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(child<QLineEdit>(*form, "EditCent")->text(), "6,7684");
    ASSERT_EQ(child<QLineEdit>(*form, "Edit1")->text(), "12345");
    // With nothing left to restore, the key reaches the line edit's own undo, which takes back the
    // whole typed "12345".
    QTest::keyClick(child<QLineEdit>(*form, "Edit1"), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(child<QLineEdit>(*form, "Edit1")->text(), "");
    ASSERT_TRUE(dialogs->shown.isEmpty());
}

TEST_F(TFormKiruTest, CommandsAndMenuAreInPlace)
{
    start();
    // Button3 exists but is not shown.
    ASSERT_FALSE(child<QPushButton>(*form, "Button3")->isVisible());
    ASSERT_TRUE(child<QPushButton>(*form, "Button1")->isVisible());
    ASSERT_EQ(child<QToolButton>(*form, "ButtonAb")->text(), "Σ");
    ASSERT_EQ(child<QToolButton>(*form, "Button4")->text(), "Σ");
    QStringList entries;
    // Separators become "-" so the expected list shows the menu's grouping.
    for (QAction* a : child<QMenu>(*form, "Popup2")->actions())
        entries << (a->isSeparator() ? QString("-") : a->text());
    ASSERT_EQ(entries,
              (QStringList{"Berechnung speichern", "Berechnung laden", "Abrechnung prüfen…", "-",
                           "Zählernummer", "Zählerstände…", "Stand ins Protokoll…", "-", "Updates",
                           "Hilfe", "Info", "-", "Beenden"}));
    // Compared by pointer: the context menu holds the very same Updates action as the form.
    ASSERT_EQ(child<QMenu>(*form, "PopupMenu1")->actions(),
              QList<QAction*>{child<QAction>(*form, "Updates1")});
}

// A machine whose locale writes a full stop gets defaults it can calculate.
TEST_F(TFormKiruTest, DefaultsFollowTheDecimalSeparator)
{
    // Set before start, as the default texts are filled in when the form is built.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    start();
    ASSERT_EQ(child<QLineEdit>(*form, "EditZahl")->text(), "0.9599");
    ASSERT_EQ(child<QLineEdit>(*form, "EditBrenn")->text(), "11.3670");
    ASSERT_EQ(child<QLineEdit>(*form, "EditCent")->text(), "6.7684");
    ASSERT_EQ(child<QLineEdit>(*form, "EditStromCent")->text(), "26.46");
    QTest::keyClicks(child<QLineEdit>(*form, "Edit1"), "10000");
    QTest::keyClicks(child<QLineEdit>(*form, "Edit2"), "11500");
    enter(child<QLineEdit>(*form, "Edit2"));
    ASSERT_TRUE(dialogs->shown.isEmpty());
    // The gas worked example again, now written with a full stop.
    ASSERT_EQ(child<QLineEdit>(*form, "EditSaldo")->text(), "-537.25");
}

TEST_F(TFormKiruTest, FirstStartCreatesFolderAndWritesThreeLines)
{
    start();
    // The first start makes the missing folder.
    ASSERT_TRUE(QFileInfo(tmp->path() + "/velmora").isDir());
    // The data folder path ends with a slash, and the files sit directly in it.
    ASSERT_EQ(form->host().dataFolder(), tmp->path() + "/velmora/");
    ASSERT_EQ(form->host().settingsFile(), iniPath());
    ASSERT_EQ(form->host().meterNumberFile(), tmp->path() + "/velmora/znum.dat");
    ASSERT_EQ(form->host().calculatorFile(), calculatorPath());
    ASSERT_EQ(form->host().meterNumber(tarvo::EnergyType::Gas), "");
    // SpeedButton1 closes the window, and closing saves the settings.
    QTest::mouseClick(form->findChild<QToolButton*>("SpeedButton1"), Qt::LeftButton);
    ASSERT_FALSE(form->isVisible());
    // Three CRLF-ended lines: the calculator path and two empty meter numbers.
    ASSERT_EQ(settingsBytes(), calculatorPath().toUtf8() + "\r\n\r\n\r\n");
    ASSERT_TRUE(dialogs->shown.isEmpty());
}

TEST_F(TFormKiruTest, MeterNumberInFilePanelIsSavedForVisibleType)
{
    // Only the first three lines count: the fourth is gone after saving, and the first is replaced
    // by the current calculator path.
    writeSettings("/old/zifrel\r\n4711\r\n0815\r\nignored\r\n");
    start();
    form->setEnergyItem(tarvo::EnergyType::Strom);
    // The fake answers the next text prompt from this queue.
    dialogs->textAnswers.enqueue(QString("  99 88 ")); // typed through the status bar
    // Clicking the status bar asks for the meter number of the visible type.
    QTest::mouseClick(child<QStatusBar>(*form, "StatusBar1"), Qt::LeftButton);
    ASSERT_EQ(child<QLabel>(*form, "StatusFilePanel")->text(), "  99 88 ");
    form->close();
    // The electricity line is saved without the outer spaces but with the inner one; the gas
    // number is kept.
    ASSERT_EQ(settingsBytes(), calculatorPath().toUtf8() + "\r\n4711\r\n99 88\r\n");
}

TEST_F(TFormKiruTest, ShortSettingsFileStillStarts)
{
    // No newline after the second line and no third line at all.
    writeSettings("/old/zifrel\r\n4711");
    start();
    ASSERT_EQ(form->host().meterNumber(tarvo::EnergyType::Gas), "4711");
    // A missing line gives an empty number.
    ASSERT_EQ(form->host().meterNumber(tarvo::EnergyType::Strom), "");
    form->close();
    // Saving writes the full three-line layout again.
    ASSERT_EQ(settingsBytes(), calculatorPath().toUtf8() + "\r\n4711\r\n\r\n");
}

TEST_F(TFormKiruTest, DataFolderCannotBeCreated)
{
    // A plain file named velmora makes creating the folder fail.
    QFile blocker(tmp->path() + "/velmora");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    start();
    ASSERT_EQ(dialogs->shown.size(), 1);
    ASSERT_EQ(dialogs->shown[0].kind, MessageKind::Error);
    ASSERT_EQ(dialogs->shown[0].text,
              "Systemfehler! Kann Verzeichnis " + tmp->path()
                  + "/velmora/ nicht anlegen. Starten Sie die "
                    "Anwendung als Administrator!");
    // Without a folder both file paths stay empty, while the window still opens.
    ASSERT_EQ(form->host().settingsFile(), "");
    ASSERT_EQ(form->host().meterNumberFile(), "");
    ASSERT_TRUE(form->isVisible());

    dialogs->clear();
    form->close();
    ASSERT_EQ(dialogs->shown.size(), 1);
    // Closing then reports the failed save as a plain message in English.
    ASSERT_EQ(dialogs->shown[0].kind, MessageKind::Plain);
    ASSERT_EQ(dialogs->shown[0].text, "Access denied. Could not save INI");
}

// The start-up's error is a real modal window: its event loop runs
// while the main window is being shown. The window keeps its size.
TEST_F(TFormKiruTest, StartUpErrorKeepsTheWindowSize)
{
    start();
    // The size of a normal start, taken before this form goes away.
    const QSize normal = form->size();
    form.reset();

    // The first start made the folder; it must be removed before a file can take its name.
    ASSERT_TRUE(QDir(tmp->path() + "/velmora").removeRecursively());
    QFile blocker(tmp->path() + "/velmora");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ModalDialogs modal;
    form = std::make_unique<TFormKiru>(modal, *platform);
    // Set after construction and before show(), so the resize applies to a message raised once
    // showing has begun.
    modal.shown = form.get();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_EQ(modal.messages(),
              QStringList{"Systemfehler! Kann Verzeichnis " + tmp->path()
                          + "/velmora/ nicht anlegen. Starten Sie die "
                            "Anwendung als Administrator!"});
    // The size must equal the normal one although the modal loop forced the width to 640.
    ASSERT_EQ(form->size(), normal);
    form.reset();
}

TEST_F(TFormKiruTest, SessionEndWritesSettings)
{
    start();
    form->host().setMeterNumber(tarvo::EnergyType::Gas, "4711");
    // Ending the session saves the settings the way closing does, without a message.
    form->EndSession();
    ASSERT_EQ(settingsBytes(), calculatorPath().toUtf8() + "\r\n4711\r\n\r\n");
    ASSERT_TRUE(dialogs->shown.isEmpty());
}

// Last (the cases run in the order written): "Beenden" asks the application
// to leave its event loop.
TEST_F(TFormKiruTest, QuitWritesNothing)
{
    start();
    form->host().setMeterNumber(tarvo::EnergyType::Gas, "4711");
    child<QAction>(*form, "Beenden1")->trigger();
    // The close after Beenden writes no settings file, unlike a plain close.
    form->close();
    ASSERT_FALSE(QFile::exists(iniPath()));
    ASSERT_TRUE(dialogs->shown.isEmpty());
}
