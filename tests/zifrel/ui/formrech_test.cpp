// Drives the calculator window as a user would: mouse clicks on the keys,
// keyboard keys through the window's routing, the small windows through
// their buttons. German locale pinned.

#include "dialogframe.h"
#include "formabout.h"
#include "formhelp.h"
#include "formrech.h"
#include "formsaverech.h"
#include "formselect.h"
#include "formsumme.h"

#include "buildconfig.h"
#include "chrome.h"
#include "fakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using testing_support::FakeDialogs;
using testing_support::FakePlatform;

namespace {

// The circumflex dead key has no ASCII form QTest could derive a text from.
void typeKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Every other key goes through keyClick, which presses and releases the key with the text
    // QTest works out for it; only the dead circumflex needs the empty text given here.
    if (key == Qt::Key_Dead_Circumflex)
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(), modifiers);
    else
        QTest::keyClick(widget, key, modifiers);
}

// Runs `action` once `dialog` is on screen; for the modal windows, whose
// exec() would otherwise block the test.
void whenShown(QWidget* dialog, std::function<void()> action)
{
    // The timer has no parent; it deletes itself through deleteLater once the dialog has been seen
    // and the action has run.
    auto* timer = new QTimer;
    timer->setInterval(5);
    // The dialog is the context object, so the connection is dropped with the dialog. `action` is
    // copied into the lambda and outlives this call. Callers capture their locals by reference,
    // which holds because the modal exec() that the action ends runs inside the caller's own click
    // or trigger, before the caller returns.
    QObject::connect(timer, &QTimer::timeout, dialog, [timer, dialog, action] {
        // Ticks come every 5 ms and do nothing until exec() has shown the dialog, so the action
        // can be armed before the click that opens it.
        if (!dialog->isVisible())
            return;
        // Stopping before the action matters when the action opens a further modal window, as
        // copyFromVatWindow does. Its nested event loop would otherwise keep firing this timer
        // while the first dialog is still visible and run the action again.
        timer->stop();
        timer->deleteLater();
        // The action runs inside the dialog's own event loop. It must close the dialog, or the
        // caller's click never returns.
        action();
    });
    timer->start();
}

} // namespace

// qExec runs each private slot as a test function, with init before it and cleanup after it. A
// slot named X_data supplies the rows that X then reads with QFETCH.
class FormRechTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keypadSequences_data();
    void keypadSequences();
    void keyboardSequences_data();
    void keyboardSequences();
    void pendingOperatorShowsSubtotal();
    void enterRunsEqualsOnce_data();
    void enterRunsEqualsOnce();
    void escapeStoresInMemoryInEveryMode();
    void circumflexInEditModeAppearsAtOnce();
    void functionKeysDoNothingInEditMode();
    void powerFromEditModeTypesDigitsOnce();
    void hexToIntSwitchesToEditMode();
    void conversionsInEditMode_data();
    void conversionsInEditMode();
    void roundingSwitch();
    void vatWindowShowsTheThreeAmounts_data();
    void vatWindowShowsTheThreeAmounts();
    void vatCopyFillsClipboardAndMemory();
    void vatWindowMovesDownOnActivation();
    void saveAndLoadFormulaFile();
    void saveWhileSubtotalWindowIsOpen();
    void saveWithNothingToSave();
    void clipboardKey_data();
    void clipboardKey();
    void showAndCloseHandling();
    void languageSwitches();
    void menuOpensAtFixedPlace();
    void aboutLinkOpensConfiguredAddress_data();
    void aboutLinkOpensConfiguredAddress();
    void everyControlIsThere();
    void screenReaderNamesFollowTheTexts();
    void standardDialogsSpeakTheUsersLanguage();
    void screenshots();

private:
    // Looked up by object name on every call, so it gives null if no child has that name.
    QLineEdit* edit() const { return form->findChild<QLineEdit*>(QStringLiteral("Edit1")); }
    QAbstractButton* button(const QString& name) const
    {
        // A missing key stops the whole run with qFatal, so a renamed key is reported by its name
        // rather than as a null dereference.
        auto* b = form->findChild<QAbstractButton*>(name);
        if (!b)
            qFatal("no key %s", qPrintable(name));
        return b;
    }
    // Gives null for an unknown name, and callers call trigger() on it directly.
    QAction* action(const QString& name) const { return form->findChild<QAction*>(name); }
    // Clicks the keys named by their captions, separated by blanks.
    void clickKeys(const QString& sequence);
    void copyFromVatWindow(const QString& choice, const QString& chooserButton);
    QStringList saveThroughWindow(const QString& path);
    // Gives the text "(missing)" when the file can't be opened, so a comparison against the
    // expected contents fails and shows that marker.
    static QByteArray fileBytes(const QString& path);

    // The form is declared last and so destroyed first. The fakes and the temporary folder it was
    // built with stay alive while it is torn down.
    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<FakePlatform> platform;
    // Serves as the platform's data folder. Files saved and loaded by the tests go under it and
    // are removed when it is reset.
    std::unique_ptr<QTemporaryDir> temp;
    std::unique_ptr<TFormRech> form;
};

void FormRechTest::init()
{
    // Each test function gets new fakes and a new form, so recorded messages, memory and mode
    // never carry over from one test to the next.
    dialogs = std::make_unique<FakeDialogs>();
    platform = std::make_unique<FakePlatform>();
    temp = std::make_unique<QTemporaryDir>();
    // Set before the form is built. showAndCloseHandling expects the form's DatenPfad to be this
    // folder plus "/velmora/".
    platform->dataFolder = temp->path();
    form = std::make_unique<TFormRech>(*dialogs, *platform, nullptr,
                                       QLocale(QLocale::German, QLocale::Germany));
    form->show();
    // Waiting for the window to be exposed makes the mouse clicks land on mapped keys. Activation
    // gives the window keyboard focus for the key tests.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    // Gives a known clipboard text, so tests can tell when a copy left the clipboard untouched, as
    // the "only blanks" row does.
    QApplication::clipboard()->setText(QStringLiteral("vorher"));
}

void FormRechTest::cleanup()
{
    // The form goes before the temporary folder it writes into. dialogs and platform stay until
    // the next init replaces them.
    form.reset();
    temp.reset();
}

void FormRechTest::clickKeys(const QString& sequence)
{
    // Maps key captions to the buttons' object names. It is built once for all calls. "Ust+" and
    // "Ust-" are missing, so the VAT test strips them off and clicks those keys by object name.
    static const QHash<QString, QString> names{
        {"0", "BitBtn10"}, {"1", "BitBtn1"},   {"2", "BitBtn2"},    {"3", "BitBtn3"},
        {"4", "BitBtn4"},  {"5", "BitBtn5"},   {"6", "BitBtn6"},    {"7", "BitBtn7"},
        {"8", "BitBtn8"},  {"9", "BitBtn9"},   {".", "BitBtn23"},   {"+", "BitBtn11"},
        {"-", "BitBtn12"}, {"/", "BitBtn14"},  {"*", "BitBtn15"},   {"%", "BitBtn13"},
        {"CE", "BitBtn16"}, {"x^n", "BitBtn17"}, {"√", "BitBtn18"}, {"=", "BitBtn19"},
        {"+/-", "BitBtn20"}, {"Edit", "BitBtn22"}, {"1/x", "BitBtn24"}, {"M+", "BitBtn25"},
        {"M-", "BitBtn26"}, {"MC", "BitBtn27"}, {"Hex->Int", "ButtonHex"},
        {"Int->Hex", "ButtonInt"}, {"Ganzzahl", "ButtonGanz"},
    };
    // SkipEmptyParts makes repeated blanks harmless, and an empty sequence clicks nothing.
    for (const QString& caption : sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // An unknown caption fails the check and returns from clickKeys only. The remaining keys
        // are not clicked, and the calling test keeps running.
        QVERIFY2(names.contains(caption), qPrintable(caption));
        QTest::mouseClick(button(names.value(caption)), Qt::LeftButton);
    }
}

void FormRechTest::keypadSequences_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    // Each row holds the captions clicked in order and the text the line must show afterwards, in
    // German number format.
    QTest::newRow("sum") << "1 2 + 5 =" << "17";
    // After "=", a further digit is appended to the result: 17 becomes 175 instead of starting a
    // new number.
    QTest::newRow("next digit extends the result") << "1 2 + 5 = 5" << "175";
    QTest::newRow("power") << "2 x^n 1 0 =" << "1024";
    QTest::newRow("CE keeps power mode") << "2 x^n CE 3 =" << "8";
    // 15 % of 200 is 30. With a pending sum it is added, giving 230; with a pending product it is
    // the result itself, giving 30 two rows below.
    QTest::newRow("percent of a sum") << "2 0 0 + 1 5 %" << "230";
    QTest::newRow("percent result continues") << "2 0 0 + 1 5 % + 5 =" << "235";
    QTest::newRow("percent of a product") << "2 0 0 * 1 5 %" << "30";
    QTest::newRow("reciprocal") << "4 1/x" << "0,25";
    QTest::newRow("reciprocal continues") << "4 1/x + 1 =" << "1,25";
    QTest::newRow("sign change continues") << "5 +/- + 3 =" << "-2";
    // The shown digits are the square root of 2 as a single-precision value, printed with more
    // places than that precision holds.
    QTest::newRow("square root in single precision") << "2 √" << "1,41421353816986";
    // The root of 9 is 3, and the pending "3 +" is not added to it.
    QTest::newRow("square root drops the pending sum") << "3 + 9 √" << "3";
    // Repeated full stops are kept as typed in the line.
    QTest::newRow("full stops accepted at entry") << "1 2 . ." << "12..";
    QTest::newRow("keypad point is a decimal point") << "2 . 5 * 2 =" << "5";
    // M+ stores 7, CE clears the line and M- puts the stored value back. After MC the same recall
    // shows an empty line.
    QTest::newRow("memory recall") << "7 M+ CE M-" << "7";
    QTest::newRow("memory cleared") << "7 M+ CE MC M-" << "";
}

void FormRechTest::keypadSequences()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    clickKeys(keys);
    QCOMPARE(edit()->text(), shown);
    // Every keypad row must also finish without any message. On failure, the messages are listed
    // joined by '|'.
    QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->messages().join(QLatin1Char('|'))));
}

void FormRechTest::keyboardSequences_data()
{
    // keys and modifiers are parallel lists and must have the same length in every row, since
    // keyboardSequences indexes both by the same i.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("modifiers");
    QTest::addColumn<QString>("shown");
    using L = QList<int>;
    const int none = Qt::NoModifier;
    const int pad = Qt::KeypadModifier;
    QTest::newRow("digits and plus, Enter")
        << L{Qt::Key_1, Qt::Key_2, Qt::Key_Plus, Qt::Key_5, Qt::Key_Return}
        << L{none, none, none, none, none} << "17";
    // Keys sent with the keypad modifier: 9 / 4 = 2,25, times 2 gives 4,5. Keypad Enter runs "="
    // as Return does.
    QTest::newRow("numeric keypad")
        << L{Qt::Key_9, Qt::Key_Slash, Qt::Key_4, Qt::Key_Asterisk, Qt::Key_2, Qt::Key_Enter}
        << L{pad, pad, pad, pad, pad, pad} << "4,5";
    // The comma key types the decimal point: 1,5 - 1 = 0,5.
    QTest::newRow("comma types the decimal point")
        << L{Qt::Key_1, Qt::Key_Comma, Qt::Key_5, Qt::Key_Minus, Qt::Key_1, Qt::Key_Return}
        << L{none, none, none, none, none, none} << "0,5";
    // With Shift held, neither 7 nor slash reaches the line, so it stays empty.
    QTest::newRow("Shift+7 does nothing")
        << L{Qt::Key_7, Qt::Key_Slash} << L{int(Qt::ShiftModifier), int(Qt::ShiftModifier)} << "";
    // Slash is only accepted with the keypad modifier, so the 8 and 2 join into 82 and Return has
    // no operator to apply.
    QTest::newRow("slash outside the keypad does nothing")
        << L{Qt::Key_8, Qt::Key_Slash, Qt::Key_2, Qt::Key_Return} << L{none, none, none, none}
        << "82";
    QTest::newRow("circumflex key is x to the power n")
        << L{Qt::Key_3, Qt::Key_Dead_Circumflex, Qt::Key_2, Qt::Key_Return}
        << L{none, none, none, none} << "9";
    // Backspace clears the line holding 7 but keeps "1 +", so 2 completes 1 + 2 = 3.
    QTest::newRow("Backspace clears the line, formula stays")
        << L{Qt::Key_1, Qt::Key_Plus, Qt::Key_7, Qt::Key_Backspace, Qt::Key_2, Qt::Key_Return}
        << L{none, none, none, none, none, none} << "3";
    // F8 acts as the percent key: 10 % of 50 is 5, taken away gives 45.
    QTest::newRow("F8 is percent")
        << L{Qt::Key_5, Qt::Key_0, Qt::Key_Minus, Qt::Key_1, Qt::Key_0, Qt::Key_F8}
        << L{none, none, none, none, none, none} << "45";
}

void FormRechTest::keyboardSequences()
{
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, modifiers);
    QFETCH(QString, shown);
    // Keys go to the input line one at a time, each with the modifier at the same index.
    for (int i = 0; i < keys.size(); ++i)
        typeKey(edit(), Qt::Key(keys[i]), Qt::KeyboardModifiers(modifiers[i]));
    QCOMPARE(edit()->text(), shown);
}

void FormRechTest::pendingOperatorShowsSubtotal()
{
    // "=" with an operator still open and no second operand opens the subtotal window instead of
    // calculating.
    clickKeys(QStringLiteral("1 2 + ="));
    QVERIFY(form->FormSaveRech->isVisible());
    // The subtotal window is modeless, so the clicks that follow still reach the calculator while
    // it is open.
    QVERIFY(!form->FormSaveRech->isModal());
    QCOMPARE(form->FormSaveRech->EditFormel->text(), QStringLiteral("12,00"));
    QCOMPARE(form->FormSaveRech->Label1->text(), QStringLiteral("Zwischensumme"));
    // The line and the formula are both cleared, so the next number starts a new calculation.
    QCOMPARE(edit()->text(), QString());
    QCOMPARE(form->calculator().formulaText(), QString());
    // later subtotals go into the open window
    clickKeys(QStringLiteral("3 * ="));
    // A later subtotal replaces the text in the window already open, here 3 from "3 * =".
    QCOMPARE(form->FormSaveRech->EditFormel->text(), QStringLiteral("3,00"));
}

void FormRechTest::enterRunsEqualsOnce_data()
{
    QTest::addColumn<bool>("editMode");
    QTest::newRow("keypad mode") << false;
    QTest::newRow("edit mode") << true;
}

// A failing "=" leaves its formula behind, so a second run would report a
// second error.
void FormRechTest::enterRunsEqualsOnce()
{
    QFETCH(bool, editMode);
    // In edit mode the formula is typed as text into the writable line. In keypad mode the same
    // division is built from key clicks.
    if (editMode) {
        clickKeys(QStringLiteral("Edit"));
        QTest::keyClicks(edit(), QStringLiteral("1/0"));
    } else {
        clickKeys(QStringLiteral("1 / 0"));
    }
    QTest::keyClick(edit(), Qt::Key_Return);
    // Exactly one message must appear, and it must be a failure.
    QCOMPARE(dialogs->messages().size(), 1);
    QCOMPARE(dialogs->shown.first().kind, common::MessageKind::Failure);
}

void FormRechTest::escapeStoresInMemoryInEveryMode()
{
    clickKeys(QStringLiteral("4 2"));
    // In keypad mode, Escape stores the line's number in memory.
    QTest::keyClick(edit(), Qt::Key_Escape);
    QCOMPARE(form->calculator().memVal(), std::optional<QString>(QStringLiteral("42")));

    clickKeys(QStringLiteral("Edit"));
    QTest::keyClicks(edit(), QStringLiteral("3+"));
    // In edit mode the raw text "3+" is stored even though it isn't a complete number, and the
    // line keeps it.
    QTest::keyClick(edit(), Qt::Key_Escape);
    QCOMPARE(form->calculator().memVal(), std::optional<QString>(QStringLiteral("3+")));
    QCOMPARE(edit()->text(), QStringLiteral("3+"));
}

void FormRechTest::circumflexInEditModeAppearsAtOnce()
{
    clickKeys(QStringLiteral("Edit"));
    // The Edit key makes the line writable and shows Image1, which keypad mode keeps hidden (see
    // showAndCloseHandling).
    QVERIFY(!edit()->isReadOnly());
    QVERIFY(form->findChild<QLabel*>(QStringLiteral("Image1"))->isVisible());
    QTest::keyClicks(edit(), QStringLiteral("2"));
    // The dead circumflex must put "^" in the line at once, without waiting for a following key.
    typeKey(edit(), Qt::Key_Dead_Circumflex);
    QCOMPARE(edit()->text(), QStringLiteral("2^"));
    QTest::keyClicks(edit(), QStringLiteral("3+1"));
    QTest::keyClick(edit(), Qt::Key_Return);
    // 2^3 + 1 = 9.
    QCOMPARE(edit()->text(), QStringLiteral("9"));
}

void FormRechTest::functionKeysDoNothingInEditMode()
{
    clickKeys(QStringLiteral("Edit"));
    QTest::keyClicks(edit(), QStringLiteral("12"));
    // F7, F8, F9 and F1 are pressed in edit mode. None of them may change the line, show a message
    // or open the VAT window.
    for (Qt::Key k : {Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F1})
        QTest::keyClick(edit(), k);
    QCOMPARE(edit()->text(), QStringLiteral("12"));
    QVERIFY(dialogs->shown.isEmpty());
    QVERIFY(!form->FormSumme->isVisible());
}

// x to the power n in edit mode routes the keyboard again while the line
// stays editable; a digit must still be entered once, not by both.
void FormRechTest::powerFromEditModeTypesDigitsOnce()
{
    clickKeys(QStringLiteral("Edit"));
    QTest::keyClicks(edit(), QStringLiteral("2"));
    clickKeys(QStringLiteral("x^n"));
    QVERIFY(!edit()->isReadOnly());
    // "10" replaces the 2 already shown instead of being appended, and each digit appears once.
    QTest::keyClicks(edit(), QStringLiteral("10"));
    QCOMPARE(edit()->text(), QStringLiteral("10"));
    QTest::keyClick(edit(), Qt::Key_Return);
    // 2 to the power 10 is 1024.
    QCOMPARE(edit()->text(), QStringLiteral("1024"));
}

void FormRechTest::hexToIntSwitchesToEditMode()
{
    // "10" read as hex is 16. The conversion also leaves the line writable.
    clickKeys(QStringLiteral("1 0 Hex->Int"));
    QCOMPARE(edit()->text(), QStringLiteral("16"));
    QVERIFY(!edit()->isReadOnly());
    // Nine hex digits are more than the eight that "FFFFFFFF" shows to be the limit in
    // conversionsInEditMode. The conversion fails with one message and the line becomes 0.
    edit()->setText(QStringLiteral("100000000"));
    clickKeys(QStringLiteral("Hex->Int"));
    QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("Konvertierungsfehler!")});
    QCOMPARE(edit()->text(), QStringLiteral("0"));
}

void FormRechTest::conversionsInEditMode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("hex, lower case") << "ff" << "Hex->Int" << "255";
    // Eight F digits are read as a signed 32-bit value, -1. The next row goes the other way, from
    // -1 back to "FFFFFFFF".
    QTest::newRow("hex, two's complement") << "FFFFFFFF" << "Hex->Int" << "-1";
    QTest::newRow("negative to hex") << "-1" << "Int->Hex" << "FFFFFFFF";
    // Decimals are cut off before converting: 255,9 becomes 255, shown as FF.
    QTest::newRow("decimals cut to hex") << "255,9" << "Int->Hex" << "FF";
    QTest::newRow("integer part") << "12,99" << "Ganzzahl" << "12";
    // The integer part is cut toward zero, so -12,99 gives -12, not -13.
    QTest::newRow("negative integer part") << "-12,99" << "Ganzzahl" << "-12";
}

void FormRechTest::conversionsInEditMode()
{
    QFETCH(QString, typed);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    clickKeys(QStringLiteral("Edit"));
    QTest::keyClicks(edit(), typed);
    clickKeys(keys);
    QCOMPARE(edit()->text(), shown);
    // Every conversion leaves the line writable, so edit mode persists, and shows no message.
    QVERIFY(!edit()->isReadOnly());
    QVERIFY(dialogs->shown.isEmpty());
}

void FormRechTest::roundingSwitch()
{
    auto* rounding = form->findChild<QCheckBox*>(QStringLiteral("CheckBoxRunden"));
    clickKeys(QStringLiteral("Edit"));
    QTest::keyClicks(edit(), QStringLiteral("3,14159"));
    // The click lands 5 pixels from the left edge at half height, on the box itself. Checking it
    // rounds the line to two places: 3,14159 becomes 3,14.
    QTest::mouseClick(rounding, Qt::LeftButton, {}, QPoint(5, rounding->height() / 2));
    QVERIFY(rounding->isChecked());
    QCOMPARE(edit()->text(), QStringLiteral("3,14"));
    // Unchecking leaves the already rounded text as it is.
    QTest::mouseClick(rounding, Qt::LeftButton, {}, QPoint(5, rounding->height() / 2));
    QCOMPARE(edit()->text(), QStringLiteral("3,14"));

    // "Ganzzahl" switches it off again without rewriting the line.
    QTest::mouseClick(rounding, Qt::LeftButton, {}, QPoint(5, rounding->height() / 2));
    edit()->setText(QStringLiteral("7,5"));
    // With rounding checked again, "Ganzzahl" cuts 7,5 to 7 and unchecks the box.
    clickKeys(QStringLiteral("Ganzzahl"));
    QVERIFY(!rounding->isChecked());
    QCOMPARE(edit()->text(), QStringLiteral("7"));
}

void FormRechTest::vatWindowShowsTheThreeAmounts_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("netto");
    QTest::addColumn<QString>("taxLabel");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("brutto");
    QTest::addColumn<QString>("shown");
    // Together the rows imply 19 % tax: 100 gives 19 and 119. Ust- starts from 119 gross and
    // leaves the net 100 in the line, and its tax caption differs.
    QTest::newRow("Ust+") << "1 0 0 Ust+" << "100,00" << "Umsatzsteuer" << "19,00" << "119,00"
                          << "119,00";
    QTest::newRow("Ust-") << "1 1 9 Ust-" << "100,00" << "UST" << "19,00" << "119,00" << "100,00";
    // 12,50 × 0,19 = 2,375, shown as 2,38, and the gross as 14,88.
    QTest::newRow("keypad point") << "1 2 . 5 Ust+" << "12,50" << "Umsatzsteuer" << "2,38"
                                  << "14,88" << "14,88";
}

void FormRechTest::vatWindowShowsTheThreeAmounts()
{
    QFETCH(QString, keys);
    QStringList parts = keys.split(QLatin1Char(' '));
    // The last caption picks the VAT key: "Ust+" is BitBtnUst, anything else is ButtonNetto. The
    // captions before it are clicked as ordinary keys.
    const QString vatKey = parts.takeLast() == QLatin1String("Ust+") ? QStringLiteral("BitBtnUst")
                                                                       : QStringLiteral("ButtonNetto");
    clickKeys(parts.join(QLatin1Char(' ')));

    QStringList seen;
    // Armed before the click, because the click blocks in the VAT window's exec() until Button1
    // closes it.
    whenShown(form->FormSumme, [&] {
        seen << form->FormSumme->EditNetto->text() << form->FormSumme->LabelTax->text()
             << form->FormSumme->EditTax->text() << form->FormSumme->EditBrutto->text()
             << form->FormSumme->findChild<QPushButton*>(QStringLiteral("Button1"))->text();
        QTest::mouseClick(form->FormSumme->findChild<QPushButton*>(QStringLiteral("Button1")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(button(vatKey), Qt::LeftButton);

    QFETCH(QString, netto);
    QFETCH(QString, taxLabel);
    QFETCH(QString, tax);
    QFETCH(QString, brutto);
    QFETCH(QString, shown);
    // Button1's caption, "Schliessen", is checked along with the four amounts.
    QCOMPARE(seen, (QStringList{netto, taxLabel, tax, brutto, QStringLiteral("Schliessen")}));
    QCOMPARE(edit()->text(), shown);
    // Afterwards rounding is switched on, the VAT window's net field is cleared for the next
    // opening and no formula is left open.
    QVERIFY(form->findChild<QCheckBox*>(QStringLiteral("CheckBoxRunden"))->isChecked());
    QVERIFY(form->FormSumme->EditNetto->text().isEmpty());
    QCOMPARE(form->calculator().formulaText(), QString());
}

// "Ust+", then "Kopieren" in the VAT window, then in the chooser the item
// `choice` (empty: keep) and its button `chooserButton`.
void FormRechTest::copyFromVatWindow(const QString& choice, const QString& chooserButton)
{
    whenShown(form->FormSumme, [&] {
        // The inner watcher is armed inside the VAT window's loop, before Button2 opens the
        // chooser. Clicking Button2 blocks until the chooser's own action has closed it.
        whenShown(form->FormSelect, [&] {
            if (!choice.isEmpty())
                form->FormSelect->findChild<QRadioButton*>(QStringLiteral("RadioGroup1_") + choice)
                    ->setChecked(true);
            QTest::mouseClick(form->FormSelect->findChild<QPushButton*>(chooserButton),
                              Qt::LeftButton);
        });
        QTest::mouseClick(form->FormSumme->findChild<QPushButton*>(QStringLiteral("Button2")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(button(QStringLiteral("BitBtnUst")), Qt::LeftButton);
    // Whichever chooser button was pressed, the VAT window must have closed itself for this click
    // to return.
    QVERIFY(!form->FormSumme->isVisible());
}

void FormRechTest::vatCopyFillsClipboardAndMemory()
{
    clickKeys(QStringLiteral("1 0 0"));
    copyFromVatWindow(QStringLiteral("Netto"), QStringLiteral("Button2"));
    // Copying the net amount puts "100,00" on the clipboard and shows a plain message naming the
    // value.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("100,00"));
    QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("Wert kopiert: 100,00")});
    QCOMPARE(dialogs->shown.first().kind, common::MessageKind::Plain);
    // The copied value also went into memory: after CE, M- recalls "100,00".
    clickKeys(QStringLiteral("CE M-"));
    QCOMPARE(edit()->text(), QStringLiteral("100,00"));

    // Cancelling the chooser copies nothing but still closes the VAT window.
    dialogs->clear();
    // Button1 in the chooser cancels. No message appears, and the clipboard keeps the earlier
    // copy.
    copyFromVatWindow(QString(), QStringLiteral("Button1"));
    QVERIFY(dialogs->shown.isEmpty());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("100,00"));
}

void FormRechTest::vatWindowMovesDownOnActivation()
{
    clickKeys(QStringLiteral("1 0 0"));
    QList<int> offsets;
    // Two openings in a row both must show the same 30-pixel drop below the window centred on the
    // calculator, so the move is not added up across activations.
    for (int run = 0; run < 2; ++run) {
        whenShown(form->FormSumme, [&] {
            TFormSumme* vat = form->FormSumme;
            QVERIFY(QTest::qWaitForWindowActive(vat));
            QRect centred = vat->frameGeometry();
            centred.moveCenter(form->frameGeometry().center());
            // the platform applies the move a moment after the activation
            QTRY_VERIFY(vat->y() != centred.y());
            offsets << vat->y() - centred.y();
            // reject() ends the VAT window's exec(), so the click below returns and the loop can
            // open it again.
            vat->reject();
        });
        QTest::mouseClick(button(QStringLiteral("BitBtnUst")), Qt::LeftButton);
    }
    QCOMPARE(offsets, (QList<int>{30, 30}));
}

// "Berechnung speichern", "Speichern" in the save window and `path` in the
// file dialog. Returns how the save window showed itself: modal, caption, text.
QStringList FormRechTest::saveThroughWindow(const QString& path)
{
    QStringList seen;
    whenShown(form->FormSaveRech, [&] {
        // The window's state is recorded before Button2 ("Speichern") goes on to the file dialog.
        seen << (form->FormSaveRech->isModal() ? "modal" : "modeless")
             << form->FormSaveRech->Label1->text() << form->FormSaveRech->EditFormel->text();
        QTest::mouseClick(form->FormSaveRech->findChild<QPushButton*>(QStringLiteral("Button2")),
                          Qt::LeftButton);
    });
    // The path is queued before the trigger, because trigger() blocks until the whole save has
    // run, file dialog included.
    dialogs->textAnswers.enqueue(path);
    // If the save window never showed, `seen` stays empty and the caller's comparison fails.
    action(QStringLiteral("Speichern"))->trigger();
    return seen;
}

QByteArray FormRechTest::fileBytes(const QString& path)
{
    QFile file(path);
    // Reads the whole file as raw bytes, so line endings are compared exactly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void FormRechTest::saveAndLoadFormulaFile()
{
    clickKeys(QStringLiteral("Edit"));
    QTest::keyClicks(edit(), QStringLiteral("3*(4+5)"));
    QTest::keyClick(edit(), Qt::Key_Return);
    // 3 * (4 + 5) = 27. The formula text stays with the calculator for saving.
    QCOMPARE(edit()->text(), QStringLiteral("27"));

    const QString target = temp->filePath(QStringLiteral("rechnung"));
    // The save window is modal and shows the formula as typed, not its result.
    QCOMPARE(saveThroughWindow(target), (QStringList{"modal", "Formula", "3*(4+5)"}));
    QCOMPARE(dialogs->shown.last().what, QStringLiteral("saveFile"));
    // The file dialog opens in the data folder. ".zrx" is added to the chosen name, and the
    // formula is written with a CR LF line end.
    QCOMPARE(dialogs->shown.last().text, temp->path() + QStringLiteral("/velmora/"));
    QCOMPARE(fileBytes(target + QStringLiteral(".zrx")), QByteArray("3*(4+5)\r\n"));

    // The dialog checked "rechnung"; replacing "rechnung.zrx" is asked for.
    clickKeys(QStringLiteral("CE"));
    QTest::keyClicks(edit(), QStringLiteral("1+1"));
    // Answering no to the replace question leaves the first file's contents unchanged.
    dialogs->questionAnswers.enqueue(false);
    saveThroughWindow(target);
    QCOMPARE(dialogs->shown.last().what, QStringLiteral("question"));
    QCOMPARE(dialogs->shown.last().text, TFormRech::replaceQuestion("rechnung.zrx"));
    QCOMPARE(fileBytes(target + QStringLiteral(".zrx")), QByteArray("3*(4+5)\r\n"));

    // A formula ending in an operator loads into edit mode and gives a subtotal.
    QFile pending(temp->filePath(QStringLiteral("offen.zrx")));
    QVERIFY(pending.open(QIODevice::WriteOnly));
    pending.write("3+\r\n");
    pending.close();
    // The Edit key toggles, so a second press returns to keypad mode. The check confirms the load
    // starts from a read-only line.
    clickKeys(QStringLiteral("Edit")); // back to keypad mode first
    QVERIFY(edit()->isReadOnly());
    // The loaded file is already named with ".zrx". The load dialog also starts in the data
    // folder.
    dialogs->textAnswers.enqueue(pending.fileName());
    action(QStringLiteral("Laden"))->trigger();
    QCOMPARE(dialogs->shown.last().text, temp->path() + QStringLiteral("/velmora/"));
    QVERIFY(!edit()->isReadOnly());
    QCOMPARE(edit()->text(), QStringLiteral("3+"));
    // A loaded formula ending in an operator gives the subtotal 3,00 in the subtotal window.
    clickKeys(QStringLiteral("="));
    QVERIFY(form->FormSaveRech->isVisible());
    QCOMPARE(form->FormSaveRech->EditFormel->text(), QStringLiteral("3,00"));
}

// The subtotal window is open beside the calculator; saving must still show
// the save window modally and write the file.
void FormRechTest::saveWhileSubtotalWindowIsOpen()
{
    clickKeys(QStringLiteral("1 2 + ="));
    QVERIFY(form->FormSaveRech->isVisible());
    clickKeys(QStringLiteral("5"));
    // The name already ends in ".zrx", and the file is read back under exactly this name.
    const QString target = temp->filePath(QStringLiteral("fuenf.zrx"));
    QCOMPARE(saveThroughWindow(target), (QStringList{"modal", "Formula", "5"}));
    // No message may appear, even though the subtotal window is still open.
    QVERIFY(dialogs->messages().isEmpty());
    QCOMPARE(fileBytes(target), QByteArray("5\r\n"));
}

void FormRechTest::saveWithNothingToSave()
{
    // Right after init the line is empty. Saving then shows only an Information message, and the
    // save window never opens.
    action(QStringLiteral("Speichern"))->trigger();
    QCOMPARE(dialogs->messages(),
             QStringList{QStringLiteral("Keine Berechnung vorhanden! Aktivieren Sie den "
                                        "Bearbeitungsmodus und geben Sie eine Berechnung ein")});
    QCOMPARE(dialogs->shown.first().kind, common::MessageKind::Information);
    QVERIFY(!form->FormSaveRech->isVisible());

    // "Schliessen" in the save window: no file dialog, nothing saved.
    dialogs->clear();
    // A digit gives the save something to work with, so the save window opens this time.
    clickKeys(QStringLiteral("7"));
    whenShown(form->FormSaveRech, [&] {
        // Button1 closes the save window before any file dialog. No dialog or message is recorded
        // at all.
        QTest::mouseClick(form->FormSaveRech->findChild<QPushButton*>(QStringLiteral("Button1")),
                          Qt::LeftButton);
    });
    action(QStringLiteral("Speichern"))->trigger();
    QVERIFY(dialogs->shown.isEmpty());
}

void FormRechTest::clipboardKey_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    // A number is copied as shown, with an Information message.
    QTest::newRow("number") << "12,5" << "12,5" << int(common::MessageKind::Information)
                            << "Daten kopiert. Einfügen mit STRG+V";
    // A line of blanks counts as empty: the clipboard keeps "vorher" from init and an Error
    // message appears.
    QTest::newRow("only blanks") << "   " << "vorher" << int(common::MessageKind::Error)
                                 << "Ergebnisfeld ist leer!";
}

void FormRechTest::clipboardKey()
{
    QFETCH(QString, line);
    clickKeys(QStringLiteral("Edit"));
    QTest::keyClicks(edit(), line);
    // The copy key's object name is used as it stands.
    QTest::mouseClick(button(QStringLiteral("ButtonCipboard")), Qt::LeftButton);
    QFETCH(QString, clipboard);
    QFETCH(int, kind);
    QFETCH(QString, message);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    QCOMPARE(dialogs->messages(), QStringList{message});
    QCOMPARE(int(dialogs->shown.first().kind), kind);
}

void FormRechTest::showAndCloseHandling()
{
    // Showing the form in init set the beep setting off once and forced Num Lock once.
    QCOMPARE(platform->beepSettings, QList<bool>{false});
    QCOMPARE(platform->numLockForced, 1);
    QCOMPARE(form->DatenPfad, temp->path() + QStringLiteral("/velmora/"));
    QVERIFY(edit()->isReadOnly());
    QVERIFY(!form->findChild<QLabel*>(QStringLiteral("Image1"))->isVisible());

    // A new showing resets the mode and the language, not the memory.
    clickKeys(QStringLiteral("4 M+ Edit"));
    action(QStringLiteral("Englisch"))->trigger();
    form->hide();
    form->show();
    // After hiding and showing again, the mode is empty and keypad mode is back. The language
    // index is 0, while memory still holds 4.
    QCOMPARE(form->calculator().inputMode(), QString());
    QVERIFY(edit()->isReadOnly());
    QVERIFY(!form->findChild<QLabel*>(QStringLiteral("Image1"))->isVisible());
    QCOMPARE(form->calculator().language(), 0);
    QCOMPARE(form->calculator().memVal(), std::optional<QString>(QStringLiteral("4")));
    // Keypad mode again: a typed digit is entered once.
    QTest::keyClick(edit(), Qt::Key_7);
    QCOMPARE(edit()->text(), QStringLiteral("7"));

    // Beenden2 hides the form and turns the beep setting back on, as the last recorded value.
    action(QStringLiteral("Beenden2"))->trigger();
    QVERIFY(!form->isVisible());
    QCOMPARE(platform->beepSettings.last(), true);
}

void FormRechTest::languageSwitches()
{
    // Only the German percent tip names F8. The division tip reads the same in both languages.
    QCOMPARE(button(QStringLiteral("BitBtn13"))->toolTip(), QStringLiteral("Prozent [F8]"));
    QCOMPARE(button(QStringLiteral("BitBtn14"))->toolTip(), QStringLiteral("Division"));
    // These two menu actions are hidden from the start of the test.
    QVERIFY(!action(QStringLiteral("Sprache2"))->isVisible());
    QVERIFY(!action(QStringLiteral("Hilfe2"))->isVisible());

    action(QStringLiteral("Englisch"))->trigger();
    QCOMPARE(button(QStringLiteral("BitBtn13"))->toolTip(), QStringLiteral("Percent"));
    QCOMPARE(button(QStringLiteral("BitBtn14"))->toolTip(), QStringLiteral("Division"));
    clickKeys(QStringLiteral("Edit"));
    QTest::keyClicks(edit(), QStringLiteral("abc"));
    // Square root of "abc" fails with a message in the current language, here English.
    clickKeys(QStringLiteral("√"));
    QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("Invalid input")});

    QString helpText;
    // The help window is modal, so it is read and closed from inside its own loop before the click
    // returns.
    whenShown(form->FormHelp, [&] {
        helpText = form->FormHelp->findChild<QLabel*>(QStringLiteral("Label2"))->text();
        form->FormHelp->accept();
    });
    QTest::mouseClick(button(QStringLiteral("SpeedButtonHelp")), Qt::LeftButton);
    QVERIFY(helpText.endsWith(
        QStringLiteral("RETURN to get the result.\r\nThese formulas can be saved to reloaded it "
                       "later on.")));

    // Switching back to German changes the tips and the help text again.
    action(QStringLiteral("Deutsch"))->trigger();
    QCOMPARE(button(QStringLiteral("BitBtn13"))->toolTip(), QStringLiteral("Prozent [F8]"));
    whenShown(form->FormHelp, [&] {
        helpText = form->FormHelp->findChild<QLabel*>(QStringLiteral("Label2"))->text();
        form->FormHelp->accept();
    });
    QTest::mouseClick(button(QStringLiteral("SpeedButtonHelp")), Qt::LeftButton);
    QVERIFY(helpText.startsWith(QStringLiteral("Die Bedienung entspricht")));
}

void FormRechTest::menuOpensAtFixedPlace()
{
    auto* menu = form->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    auto* menuKey = button(QStringLiteral("ButtonMenu"));
    // Clicks near the corner and further in must both open the menu at the same place, 10 and 50
    // pixels from the window's top left, whatever the click point.
    for (QPoint where : {QPoint(3, 3), QPoint(20, 20)}) {
        QTest::mouseClick(menuKey, Qt::LeftButton, {}, where);
        // The menu is opened after the click returns, so its visibility is polled.
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->pos(), form->frameGeometry().topLeft() + QPoint(10, 50));
        menu->close();
    }
}

void FormRechTest::aboutLinkOpensConfiguredAddress_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("address");
    // The addresses are the macros from buildconfig.h. German uses one, and English the
    // international one.
    QTest::newRow("German form") << "Deutsch" << ZIFREL_HOME_URL;
    QTest::newRow("international form") << "Englisch" << TARVO_HOME_URL_INTL;
}

void FormRechTest::aboutLinkOpensConfiguredAddress()
{
    QFETCH(QString, language);
    QFETCH(QString, address);
    action(language)->trigger();
    QString link;
    whenShown(form->FormAbout, [&] {
        link = form->FormAbout->LabelUrl->text();
        QTest::mouseClick(form->FormAbout->LabelUrl, Qt::LeftButton);
        form->FormAbout->accept();
    });
    action(QStringLiteral("Info2"))->trigger();
    // The label shows only the address's host. Clicking it hands the full address to the platform
    // to open, once.
    QCOMPARE(link, QUrl(address).host());
    QCOMPARE(platform->openedUrls, QStringList{address});
}

void FormRechTest::everyControlIsThere()
{
    const QStringList names{
        "Panel4",    "ButtonMenu", "Label4",    "SpeedButtonHelp", "ButtoniMini", "ButtonClose",
        "CheckBoxRunden", "Edit1", "ButtonCipboard", "BitBtn16", "BitBtn13", "BitBtn17",
        "BitBtn25",  "BitBtn14",   "BitBtn18",  "BitBtn26",   "BitBtn15",   "BitBtn23",
        "BitBtn27",  "BitBtn10",   "BitBtn11",  "BitBtn12",   "BitBtn24",   "BitBtn20",
        "ButtonHex", "ButtonInt",  "ButtonNetto", "BitBtnUst", "ButtonGanz", "BitBtn22",
        "PanelImage", "Image1",    "BitBtn19"};
    // Every named control must exist somewhere below the form.
    for (const QString& name : names)
        QVERIFY2(form->findChild<QWidget*>(name), qPrintable(name));
    // Digit keys 1 to 9 carry their digit as caption. 0 is BitBtn10 and is not checked here.
    for (int digit = 1; digit <= 9; ++digit)
        QCOMPARE(button(QStringLiteral("BitBtn%1").arg(digit))->text(), QString::number(digit));
    // The input line is first in the tab order, then the check box and the keys.
    QWidget* next = edit()->nextInFocusChain();
    // Widgets that take no Tab focus are skipped, so the first one reached after the line is the
    // check box.
    while (!(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    QCOMPARE(next, form->findChild<QWidget*>(QStringLiteral("CheckBoxRunden")));
    QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(button(QStringLiteral("ButtonClose"))->toolTip(), QString());
    // The keys of one row share a line, in the table's order from left to right.
    const QStringList row{"BitBtn16", "BitBtn1", "BitBtn2", "BitBtn3", "BitBtn13", "BitBtn17"};
    for (int i = 1; i < row.size(); ++i) {
        QCOMPARE(button(row[i])->y(), button(row[0])->y());
        QVERIFY(button(row[i])->x() > button(row[i - 1])->x());
    }
    // The memory key sits on a lower row than CE.
    QVERIFY(button(QStringLiteral("BitBtn25"))->y() > button(QStringLiteral("BitBtn16"))->y());
    // A column's keys line up, the picture key of x to the power n included.
    for (const char* below : {"BitBtn18", "BitBtn23", "BitBtn20"}) {
        QCOMPARE(button(QStringLiteral("BitBtn17"))->x(), button(below)->x());
        QCOMPARE(button(QStringLiteral("BitBtn17"))->width(), button(below)->width());
    }
}

// Picture keys and symbol keys are named by their hints, fields by the
// label beside them, and the names follow the language and the labels.
void FormRechTest::screenReaderNamesFollowTheTexts()
{
    // In German the x^n key is named by its German hint. The close key is named "Quit" in both
    // languages.
    QCOMPARE(button(QStringLiteral("BitBtn17"))->accessibleName(), QStringLiteral("x hoch n"));
    QCOMPARE(button(QStringLiteral("ButtonCipboard"))->accessibleName(),
             QStringLiteral("In Zwischewnablage kopieren"));
    QCOMPARE(button(QStringLiteral("ButtonClose"))->accessibleName(), QStringLiteral("Quit"));
    // After the switch to English, the x^n key takes the English hint.
    action(QStringLiteral("Englisch"))->trigger();
    QCOMPARE(button(QStringLiteral("BitBtn17"))->accessibleName(),
             QStringLiteral("x to the power of n"));

    QString taxName;
    // The VAT window's tax field takes its name from the English label beside it.
    whenShown(form->FormSumme, [&] {
        taxName = form->FormSumme->EditTax->accessibleName();
        form->FormSumme->reject();
    });
    clickKeys(QStringLiteral("1 0 0"));
    QTest::mouseClick(button(QStringLiteral("BitBtnUst")), Qt::LeftButton);
    QCOMPARE(taxName, QStringLiteral("Sales taxes"));

    // The subtotal window is modeless and stays open, so its field is read directly after the
    // click.
    clickKeys(QStringLiteral("CE 1 2 + ="));
    QCOMPARE(form->FormSaveRech->EditFormel->accessibleName(), QStringLiteral("Subtotal"));
}

// The file dialogs and message buttons come from Qt; they speak the
// calculator's language, German after every showing, English while it is
// English.
void FormRechTest::standardDialogsSpeakTheUsersLanguage()
{
    // "Cancel" in the QPlatformTheme context is what Qt's standard dialog buttons show, so the
    // installed translation decides this text.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    QCOMPARE(cancel(), QStringLiteral("Abbrechen"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("Datei&name:"));
    action(QStringLiteral("Englisch"))->trigger();
    QCOMPARE(cancel(), QStringLiteral("Cancel"));
    action(QStringLiteral("Deutsch"))->trigger();
    QCOMPARE(cancel(), QStringLiteral("Abbrechen"));
    action(QStringLiteral("Englisch"))->trigger();
    // A new showing goes back to German even though English was chosen last.
    form->hide();
    form->show();
    QCOMPARE(cancel(), QStringLiteral("Abbrechen"));
}

// Writes the pictures of the windows into $ZIFREL_SCREENSHOTS when set.
void FormRechTest::screenshots()
{
    const QString dir = qEnvironmentVariable("ZIFREL_SCREENSHOTS");
    // Without the variable the test is skipped, not failed.
    if (dir.isEmpty())
        QSKIP("ZIFREL_SCREENSHOTS not set");
    // 125 + 7 = 132 is on screen for the main picture.
    clickKeys(QStringLiteral("1 2 5 + 7 ="));
    QVERIFY(form->grab().save(dir + QStringLiteral("/zifrel.png")));

    clickKeys(QStringLiteral("CE 1 0 0"));
    whenShown(form->FormSumme, [&] {
        QVERIFY(form->FormSumme->grab().save(dir + QStringLiteral("/zifrel-vat.png")));
        form->FormSumme->reject();
    });
    QTest::mouseClick(button(QStringLiteral("BitBtnUst")), Qt::LeftButton);

    clickKeys(QStringLiteral("Edit"));
    QTest::keyClicks(edit(), QStringLiteral("3*(4+5)"));
    whenShown(form->FormSaveRech, [&] {
        QVERIFY(form->FormSaveRech->grab().save(dir + QStringLiteral("/zifrel-save.png")));
        form->FormSaveRech->reject();
    });
    // With a formula typed, the save window opens. It is closed by reject(), so no file dialog
    // follows.
    action(QStringLiteral("Speichern"))->trigger();

    // The about and help windows are pictured only when ZIFREL_SCREENSHOTS_ALL is also set.
    if (qEnvironmentVariableIsSet("ZIFREL_SCREENSHOTS_ALL")) {
        whenShown(form->FormAbout, [&] {
            QVERIFY(form->FormAbout->grab().save(dir + QStringLiteral("/about.png")));
            form->FormAbout->reject();
        });
        action(QStringLiteral("Info2"))->trigger();
        whenShown(form->FormHelp, [&] {
            QVERIFY(form->FormHelp->grab().save(dir + QStringLiteral("/help.png")));
            form->FormHelp->reject();
        });
        action(QStringLiteral("Hilfe2"))->trigger();
    }
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The default locale is German, the same as the form's, so number text built outside the form
    // matches the expected German strings.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    common::applyVisualStyle();
    FormRechTest test;
    // Runs all test slots with the command-line options, and gives a non-zero exit code if any
    // fail.
    return QTest::qExec(&test, argc, argv);
}

#include "formrech_test.moc"
