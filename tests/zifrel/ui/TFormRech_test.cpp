// Drives the calculator window as a user would: mouse clicks on the keys,
// keyboard keys through the window's routing, the small windows through
// their buttons. German locale pinned.

#include "support/children.h"
#include "zifrel/ui/dialogframe.h"
#include "zifrel/ui/TFormAbout.h"
#include "zifrel/ui/TFormHelp.h"
#include "zifrel/ui/TFormRech.h"
#include "zifrel/ui/TFormSaveRech.h"
#include "zifrel/ui/TFormSelect.h"
#include "zifrel/ui/TFormSumme.h"

#include "common/ui/accessibility.h"
#include "common/core/buildconfig.h"
#include "common/ui/chrome.h"
#include "support/casename.h"
#include "support/eventually.h"
#include "support/fakes.h"
#include "zifrel/ui/keynames.h"
#include "zifrel/ui/keytable.h"
#include "support/qtprint.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using testing_support::child;
using testing_support::FakeDialogs;
using testing_support::FakePlatform;

namespace {

// The circumflex dead key has no ASCII form QTest could derive a text from.
void typeKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Every other key goes through keyClick, which supplies the text itself.
    if (key == Qt::Key_Dead_Circumflex)
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(), modifiers);
    else
        QTest::keyClick(widget, key, modifiers);
}

// One key as X11 with a given keyboard layout reports it: Qt's key code, the
// modifiers, the X key code and keysym, and the text the key produces.
struct LayoutKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;
    quint32 keysym;
    QString text;
};

// The keys that type `character` on the named layout: "de" and "us" (main
// block), "de-numpad" and "us-numpad" (digits and operators of the number
// block, Num Lock on), and "base-code", a German layout whose key codes name
// the key and not the character Shift makes of it.
LayoutKey layoutKey(const QString& layout, QChar character)
{
    // Every main-block operator key in the table below carries the character as its keysym, while
    // number-block keys carry keysyms of their own.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
    const QString text(character);
    // The layouts whose names end in "numpad" send the number block's Enter and the others send
    // Return; the text stays "\r" either way.
    if (character == QLatin1Char('\r'))
        return layout.endsWith(QLatin1String("numpad"))
            ? LayoutKey{Qt::Key_Enter, pad, 104, 0xff8d, text}
            : LayoutKey{Qt::Key_Return, none, 36, 0xff0d, text};
    // Backspace is the same on every layout.
    if (character == QLatin1Char('\b'))
        return {Qt::Key_Backspace, none, 22, 0xff08, text};
    // Digit keys are computed instead of looked up: on the main block the key codes rise from the
    // 1 key and the 0 comes after the 9 (a digit d gives 9+d, and 0 gives 19).
    if (character.isDigit()) {
        const int d = character.digitValue();
        if (layout.endsWith(QLatin1String("numpad"))) {
            // On the number block the key code comes from padCodes indexed by the digit, and the
            // keysym is 0xffb0 plus the digit.
            static const quint32 padCodes[] = {90, 87, 88, 89, 83, 84, 85, 79, 80, 81};
            return {Qt::Key(Qt::Key_0 + d), pad, padCodes[d], quint32(0xffb0 + d), text};
        }
        return {Qt::Key(Qt::Key_0 + d), none, quint32(d == 0 ? 19 : 9 + d), character.unicode(),
                text};
    }
    const quint32 sym = character.unicode();
    // The entries leave text empty; it is filled in from the character below. In "base-code" a
    // character made with Shift keeps the code of its unshifted key, e.g. '*' arrives as Key_Plus
    // with Shift and '/' as Key_7 with Shift.
    static const QHash<QString, QHash<QChar, LayoutKey>> layouts{
        {"de",
         {{'+', {Qt::Key_Plus, none, 35, sym, {}}},
          {'*', {Qt::Key_Asterisk, shift, 35, sym, {}}},
          {'/', {Qt::Key_Slash, shift, 16, sym, {}}},
          {'=', {Qt::Key_Equal, shift, 19, sym, {}}},
          {'%', {Qt::Key_Percent, shift, 14, sym, {}}},
          {'-', {Qt::Key_Minus, none, 61, sym, {}}},
          {',', {Qt::Key_Comma, none, 59, sym, {}}},
          {'.', {Qt::Key_Period, none, 60, sym, {}}},
          {'(', {Qt::Key_ParenLeft, shift, 17, sym, {}}},
          {')', {Qt::Key_ParenRight, shift, 18, sym, {}}}}},
        {"us",
         {{'+', {Qt::Key_Plus, shift, 21, sym, {}}},
          {'*', {Qt::Key_Asterisk, shift, 17, sym, {}}},
          {'/', {Qt::Key_Slash, none, 61, sym, {}}},
          {'=', {Qt::Key_Equal, none, 21, sym, {}}},
          {'%', {Qt::Key_Percent, shift, 14, sym, {}}},
          {'-', {Qt::Key_Minus, none, 20, sym, {}}},
          {',', {Qt::Key_Comma, none, 59, sym, {}}},
          {'.', {Qt::Key_Period, none, 60, sym, {}}}}},
        {"de-numpad",
         {{'+', {Qt::Key_Plus, pad, 86, 0xffab, {}}},
          {'-', {Qt::Key_Minus, pad, 82, 0xffad, {}}},
          {'*', {Qt::Key_Asterisk, pad, 63, 0xffaa, {}}},
          {'/', {Qt::Key_Slash, pad, 106, 0xffaf, {}}},
          {',', {Qt::Key_Comma, pad, 91, 0xffac, {}}}}},
        {"us-numpad",
         {{'+', {Qt::Key_Plus, pad, 86, 0xffab, {}}},
          {'-', {Qt::Key_Minus, pad, 82, 0xffad, {}}},
          {'*', {Qt::Key_Asterisk, pad, 63, 0xffaa, {}}},
          {'/', {Qt::Key_Slash, pad, 106, 0xffaf, {}}},
          {'.', {Qt::Key_Period, pad, 91, 0xffae, {}}}}},
        {"base-code",
         {{'+', {Qt::Key_Plus, none, 35, sym, {}}},
          {'*', {Qt::Key_Plus, shift, 35, sym, {}}},
          {'/', {Qt::Key_7, shift, 16, sym, {}}},
          {'=', {Qt::Key_0, shift, 19, sym, {}}},
          {'%', {Qt::Key_5, shift, 14, sym, {}}}}},
    };
    // An unknown layout or character yields the Key_unknown default, and the test run stops at
    // once with qFatal instead of sending an empty key.
    LayoutKey k = layouts.value(layout).value(character, {Qt::Key_unknown, none, 0, 0, {}});
    if (k.key == Qt::Key_unknown)
        qFatal("no key for %s on %s", qPrintable(text), qPrintable(layout));
    k.text = text;
    return k;
}

// Presses and releases a key on the window, which hands it to the control
// with the focus as the desktop does. Num Lock is on (X modifier Mod2).
void pressOnWindow(QWidget* window, const LayoutKey& k)
{
    // Shift adds 0x1 and Control adds 0x4 to the always-set 0x10; the keypad flag has no native
    // bit.
    const quint32 nativeModifiers = 0x10 | (k.modifiers & Qt::ShiftModifier ? 0x1 : 0)
        | (k.modifiers & Qt::ControlModifier ? 0x4 : 0);
    // Press, then release, each sent to the window handle, so Qt routes the key to the focus
    // widget as it does for platform input.
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, k.key, k.modifiers, k.scanCode, k.keysym, nativeModifiers, k.text);
        QCoreApplication::sendEvent(window->windowHandle(), &event);
    }
}

// Ctrl+C and Ctrl+V as X11 reports them (X modifier Control is 0x4).
const LayoutKey ctrlC{Qt::Key_C, Qt::ControlModifier, 54, 'c', QStringLiteral("\x03")};
const LayoutKey ctrlV{Qt::Key_V, Qt::ControlModifier, 55, 'v', QStringLiteral("\x16")};

void typeOnWindow(QWidget* window, const QString& layout, const QString& text)
{
    // One press per character; layoutKey stops the run on a character the layout lacks.
    for (const QChar c : text)
        pressOnWindow(window, layoutKey(layout, c));
}

// Message boxes that really open: a modal window takes the focus and hands
// it back when it closes, as the desktop's boxes do.
class ModalDialogs : public FakeDialogs {
public:
    // Unlike FakeDialogs alone, each message opens a real modal window that takes the focus away
    // from the calculator and then closes.
    void message(common::MessageKind kind, const QString& text) override
    {
        // Recording first keeps messages() and shown the same as with the plain fake.
        FakeDialogs::message(kind, text);
        // The box is parented to the active window so it sits modally over the calculator.
        QDialog box(QApplication::activeWindow());
        auto* ok = new QPushButton(QStringLiteral("OK"), &box);
        QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
        // The zero-delay timer fires inside box.exec() once the box runs; giving the button the
        // focus before clicking moves the focus away from the calculator, as a real box does.
        QTimer::singleShot(0, ok, [ok] {
            ok->setFocus();
            ok->click();
        });
        // exec returns only after the click has accepted the box, so message() returns once the
        // box has closed again.
        box.exec();
    }
};

// Runs `action` once `dialog` is on screen; for the modal windows, whose
// exec() would otherwise block the test.
void whenShown(QWidget* dialog, std::function<void()> action)
{
    // The timer has no parent. It polls every 5 ms and deletes itself after the first tick that
    // finds the dialog visible, so action runs once.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, dialog, [timer, dialog, action] {
        // Ticks before the dialog is visible do nothing, which lets the wait be set up before the
        // click whose modal exec would otherwise block the test.
        if (!dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        // action runs inside the dialog's own event loop, so it can read the fields and close the
        // dialog to let exec return.
        action();
    });
    timer->start();
}

} // namespace

class FormRechTest : public ::testing::Test {
protected:
    // The calculator's own look, as its main sets it: once for the program,
    // though every table of cases is a suite of its own.
    static void SetUpTestSuite()
    {
        // A function-local static runs applyVisualStyle on the first suite setup only; later
        // suites find it already initialised.
        static const bool styled = (common::applyVisualStyle(), true);
        (void)styled;
    }
    void SetUp() override;
    void TearDown() override;

    // Looked up on each call because some tests replace form.
    QLineEdit* edit() const { return form->findChild<QLineEdit*>(QStringLiteral("Edit1")); }
    QAbstractButton* button(const QString& name) const
    {
        // A missing key stops the run with its name instead of handing a null button to QTest.
        auto* b = form->findChild<QAbstractButton*>(name);
        if (!b)
            qFatal("no key %s", qPrintable(name));
        return b;
    }
    QAction* action(const QString& name) const { return form->findChild<QAction*>(name); }
    // Clicks the keys named by their captions, separated by blanks.
    void clickKeys(const QString& sequence);
    void copyFromVatWindow(const QString& choice, const QString& chooserButton);
    QStringList saveThroughWindow(const QString& path);
    static QByteArray fileBytes(const QString& path);

    // These objects are passed to TFormRech by reference, so they must outlive form; TearDown
    // resets form first.
    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<FakePlatform> platform;
    // The temporary folder serves as the platform's data folder, so saved files land inside it and
    // vanish with it.
    std::unique_ptr<QTemporaryDir> temp;
    std::unique_ptr<TFormRech> form;
};

void FormRechTest::SetUp()
{
    dialogs = std::make_unique<FakeDialogs>();
    platform = std::make_unique<FakePlatform>();
    temp = std::make_unique<QTemporaryDir>();
    platform->dataFolder = temp->path();
    // The German locale matches the commas in every expected value.
    form = std::make_unique<TFormRech>(*dialogs, *platform, nullptr,
                                       QLocale(QLocale::German, QLocale::Germany));
    form->show();
    // The window is exposed and activated before any key is sent, so keyboard events reach the
    // focus widget.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    // A known clipboard text shows whether a copy happened; "vorher" is still there when nothing
    // was copied, as in the blanks row of ClipboardKey.
    QApplication::clipboard()->setText(QStringLiteral("vorher"));
}

void FormRechTest::TearDown()
{
    // form goes first because it refers to dialogs and platform; the temporary folder is removed
    // after it.
    form.reset();
    temp.reset();
}

void FormRechTest::clickKeys(const QString& sequence)
{
    // Captions are split at blanks, with empty parts skipped, and mapped to object names by
    // keyName, so "1 2 +" clicks three keys.
    for (const QString& caption : sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = keyName(caption);
        // A failed ASSERT here returns only from clickKeys; the calling test goes on with the
        // following steps.
        ASSERT_TRUE(!name.isEmpty()) << qPrintable(caption);
        QTest::mouseClick(button(name), Qt::LeftButton);
    }
}

// tag is the row's description; keys are captions for clickKeys and shown is the line's text
// afterwards.
struct KeypadSequencesRow {
    const char* tag;
    QString keys;
    QString shown;
};

// After "=" a digit extends the result shown (17, then 5, gives 175). "%" after "+" adds the
// percentage of the first operand (200+15% = 230) but after "*" gives the percentage alone (30).
// "3 + 9 √" shows 3, so the root drops the pending sum. √2 shows single-precision digits, and M-
// after MC leaves the line empty.
std::vector<KeypadSequencesRow> keypadSequencesRows()
{
    return {
        // clang-format off
        {"sum", "1 2 + 5 =", "17"},
        {"next digit extends the result", "1 2 + 5 = 5", "175"},
        {"power", "2 x^n 1 0 =", "1024"},
        {"CE keeps power mode", "2 x^n CE 3 =", "8"},
        {"percent of a sum", "2 0 0 + 1 5 %", "230"},
        {"percent result continues", "2 0 0 + 1 5 % + 5 =", "235"},
        {"percent of a product", "2 0 0 * 1 5 %", "30"},
        {"reciprocal", "4 1/x", "0,25"},
        {"reciprocal continues", "4 1/x + 1 =", "1,25"},
        {"sign change continues", "5 +/- + 3 =", "-2"},
        {"square root in single precision", "2 √", "1,41421353816986"},
        {"square root drops the pending sum", "3 + 9 √", "3"},
        {"full stops accepted at entry", "1 2 . .", "12.."},
        {"keypad point is a decimal point", "2 . 5 * 2 =", "5"},
        {"memory recall", "7 M+ CE M-", "7"},
        {"memory cleared", "7 M+ CE MC M-", ""},
        // clang-format on
    };
}

class KeypadSequencesTest : public FormRechTest,
                            public ::testing::WithParamInterface<KeypadSequencesRow> { };

TEST_P(KeypadSequencesTest, KeypadSequences)
{
    const QString& keys = GetParam().keys;
    const QString& shown = GetParam().shown;
    // Keys are clicked with the mouse one by one in the order written.
    clickKeys(keys);
    ASSERT_EQ(edit()->text(), shown);
    // No message box may appear; on failure the messages shown are joined into the report.
    ASSERT_TRUE(dialogs->shown.isEmpty()) << qPrintable(dialogs->messages().join(QLatin1Char('|')));
}

INSTANTIATE_TEST_SUITE_P(FormRech, KeypadSequencesTest, ::testing::ValuesIn(keypadSequencesRows()),
                         testing_support::CaseName());

struct KeyboardSequencesRow {
    const char* tag;
    QList<int> keys;
    QList<int> modifiers;
    QString shown;
};

// keys and modifiers are parallel lists of equal length: each key is sent with the modifier at the
// same index.
std::vector<KeyboardSequencesRow> keyboardSequencesRows()
{
    using L = QList<int>;
    const int none = Qt::NoModifier;
    const int pad = Qt::KeypadModifier;
    return {
        {"digits and plus, Enter", L{Qt::Key_1, Qt::Key_2, Qt::Key_Plus, Qt::Key_5, Qt::Key_Return},
         L{none, none, none, none, none}, "17"},
        {"numeric keypad",
         L{Qt::Key_9, Qt::Key_Slash, Qt::Key_4, Qt::Key_Asterisk, Qt::Key_2, Qt::Key_Enter},
         L{pad, pad, pad, pad, pad, pad}, "4,5"},
        {"comma types the decimal point",
         L{Qt::Key_1, Qt::Key_Comma, Qt::Key_5, Qt::Key_Minus, Qt::Key_1, Qt::Key_Return},
         L{none, none, none, none, none, none}, "0,5"},
        {"a digit with Shift does nothing", L{Qt::Key_7}, L{int(Qt::ShiftModifier)}, ""},
        {"slash outside the keypad divides", L{Qt::Key_8, Qt::Key_Slash, Qt::Key_2, Qt::Key_Return},
         L{none, none, none, none}, "4"},
        {"circumflex key is x to the power n",
         L{Qt::Key_3, Qt::Key_Dead_Circumflex, Qt::Key_2, Qt::Key_Return},
         L{none, none, none, none}, "9"},
        {"Backspace clears the line, formula stays",
         L{Qt::Key_1, Qt::Key_Plus, Qt::Key_7, Qt::Key_Backspace, Qt::Key_2, Qt::Key_Return},
         L{none, none, none, none, none, none}, "3"},
        {"F8 is percent", L{Qt::Key_5, Qt::Key_0, Qt::Key_Minus, Qt::Key_1, Qt::Key_0, Qt::Key_F8},
         L{none, none, none, none, none, none}, "45"},
    };
}

class KeyboardSequencesTest : public FormRechTest,
                              public ::testing::WithParamInterface<KeyboardSequencesRow> { };

TEST_P(KeyboardSequencesTest, KeyboardSequences)
{
    const QList<int>& keys = GetParam().keys;
    const QList<int>& modifiers = GetParam().modifiers;
    const QString& shown = GetParam().shown;
    // Keys go straight to the input line through QTest rather than through the window as
    // typeOnWindow sends them.
    for (int i = 0; i < keys.size(); ++i)
        typeKey(edit(), Qt::Key(keys[i]), Qt::KeyboardModifiers(modifiers[i]));
    ASSERT_EQ(edit()->text(), shown);
}

INSTANTIATE_TEST_SUITE_P(FormRech, KeyboardSequencesTest,
                         ::testing::ValuesIn(keyboardSequencesRows()), testing_support::CaseName());

struct TypedOperatorsOnEachLayoutRow {
    const char* tag;
    QString layout;
    QString typed;
    QString shown;
};

// typed holds characters, not keys: layoutKey turns each one into what the named layout sends, and
// "\r" is Enter or Return. Every row shows the same result whatever code or Shift a layout needs
// for the character.
std::vector<TypedOperatorsOnEachLayoutRow> typedOperatorsOnEachLayoutRows()
{
    return {
        // clang-format off
        {"de: Shift+ for the star, Enter", "de", "12*3\r", "36"},
        {"de: Shift+7 for the slash", "de", "12/3\r", "4"},
        {"de: Shift+0 for equals", "de", "12/3=", "4"},
        {"de: Shift+5 for percent", "de", "200+15%", "230"},
        {"de: minus", "de", "7-2=", "5"},
        {"de: comma", "de", "1,5*2=", "3"},
        {"de: full stop", "de", "1.5*2=", "3"},
        {"us: Shift+8 for the star", "us", "12*3=", "36"},
        {"us: slash and Enter", "us", "12/3\r", "4"},
        {"us: Shift+= for plus, Shift+5", "us", "200+15%", "230"},
        {"us: full stop", "us", "1.5+1=", "2,5"},
        {"us: minus", "us", "7-2=", "5"},
        {"de number block", "de-numpad", "9/4*2\r", "4,5"},
        {"de number block, decimal key", "de-numpad", "1,5+1-2\r", "0,5"},
        {"us number block, decimal key", "us-numpad", "1.5*3\r", "4,5"},
        {"key codes of the unshifted keys", "base-code", "12*3=", "36"},
        {"key code of the 7, character slash", "base-code", "12/3=", "4"},
        {"key code of the 5, character percent", "base-code", "200+15%", "230"},
        // clang-format on
    };
}

class TypedOperatorsOnEachLayoutTest
    : public FormRechTest,
      public ::testing::WithParamInterface<TypedOperatorsOnEachLayoutRow> { };

// The character a key produces decides which key it acts as, not its code
// and not the Shift it needed.
TEST_P(TypedOperatorsOnEachLayoutTest, TypedOperatorsOnEachLayout)
{
    const QString& layout = GetParam().layout;
    const QString& typed = GetParam().typed;
    const QString& shown = GetParam().shown;
    // Typed through the window handle so the key routing sees each layout's codes and keysyms.
    typeOnWindow(form.get(), layout, typed);
    ASSERT_EQ(edit()->text(), shown);
    ASSERT_TRUE(dialogs->shown.isEmpty()) << qPrintable(dialogs->messages().join(QLatin1Char('|')));
    // After "=" or Enter nothing stays pending.
    ASSERT_EQ(form->calculator().formulaText(), QString());
}

INSTANTIATE_TEST_SUITE_P(FormRech, TypedOperatorsOnEachLayoutTest,
                         ::testing::ValuesIn(typedOperatorsOnEachLayoutRows()),
                         testing_support::CaseName());

struct KeyboardFollowsClicksRow {
    const char* tag;
    QString before;
    QString click;
    QString message;
    QString after;
    QString shown;
};

std::vector<KeyboardFollowsClicksRow> keyboardFollowsClicksRows()
{
    // click is an object name rather than a caption, message is the single box expected (empty for
    // none), and after is typed once the calculator is active again. In the last row "1/0" fails,
    // Backspace clears the line while "1/" stays pending, and 2 with Enter gives 1/2 = 0,5.
    return {
        // clang-format off
        {"=", "2*3", "BitBtn19", "", "+1\r", "7"},
        {"rounding switch", "2,5", "CheckBoxRunden", "", "+1\r", "3,50"},
        {"clipboard key, then its message", "12", "ButtonCipboard", "Daten kopiert. Einfügen mit STRG+V", "+1\r", "13"},
        {"M+ selects nothing", "4", "BitBtn25", "", "+1\r", "5"},
        {"error message of a key", "-4", "BitBtn18", "Ungültige Eingabe", "*-1\r", "4"},
        {"error report of =", "1/0", "BitBtn19", "Gleitkommadivision durch Null.", "\b2\r", "0,5"},
        // clang-format on
    };
}

class KeyboardFollowsClicksTest : public FormRechTest,
                                  public ::testing::WithParamInterface<KeyboardFollowsClicksRow> {
};

// Edit mode: after a mouse click on a key or the switch, and after the
// message box it showed, typing goes on at the end of the formula.
TEST_P(KeyboardFollowsClicksTest, KeyboardFollowsClicks)
{
    const QString& before = GetParam().before;
    const QString& click = GetParam().click;
    const QString& message = GetParam().message;
    const QString& after = GetParam().after;
    const QString& shown = GetParam().shown;
    // The fixture's form is rebuilt with ModalDialogs so that boxes really take and return the
    // focus; the old form goes before dialogs is replaced because it refers to it.
    form.reset();
    dialogs = std::make_unique<ModalDialogs>();
    form = std::make_unique<TFormRech>(*dialogs, *platform, nullptr,
                                       QLocale(QLocale::German, QLocale::Germany));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    // Keys sent to the window only reach the line once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    // Edit switches to edit mode, where the characters typed are written into the line.
    clickKeys(QStringLiteral("Edit"));
    typeOnWindow(form.get(), QStringLiteral("de"), before);
    auto* target = form->findChild<QAbstractButton*>(click);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(6, target->height() / 2));
    // The desktop activates the calculator again when a box has closed.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The focus is on the line, nothing is selected and the caret is at the end; otherwise after
    // would replace the text or land inside it.
    ASSERT_EQ(dialogs->messages(), message.isEmpty() ? QStringList() : QStringList{message});
    ASSERT_EQ(QApplication::focusWidget(), edit());
    ASSERT_TRUE(!edit()->hasSelectedText());
    ASSERT_EQ(edit()->cursorPosition(), edit()->text().size());
    typeOnWindow(form.get(), QStringLiteral("de"), after);
    ASSERT_EQ(edit()->text(), shown);
    // The keys still take the focus from the keyboard.
    ASSERT_TRUE(target->focusPolicy() & Qt::TabFocus);
}

INSTANTIATE_TEST_SUITE_P(FormRech, KeyboardFollowsClicksTest,
                         ::testing::ValuesIn(keyboardFollowsClicksRows()),
                         testing_support::CaseName());

// A key the keyboard is routed to must have its button on the keypad: a
// route to one without would end the program on that key.
TEST_F(FormRechTest, EveryKeyboardRouteReachesAButton)
{
    using zifrel::ui::KeyDef;
    // Looks through the whole key table for a definition with the given key.
    const auto hasButton = [](zifrel::Key key) {
        const std::span<const KeyDef> table = zifrel::ui::keyTable();
        return std::any_of(table.begin(), table.end(),
                           [key](const KeyDef& def) { return def.key == key; });
    };
    // Every keyboard route, and the key of each operator character, must name a key with a table
    // entry; a failure prints the route's key sequence.
    for (const zifrel::ui::KeyRoute& route : zifrel::ui::keyRoutes())
        ASSERT_TRUE(hasButton(route.key)) << qPrintable(QKeySequence(route.code).toString());
    for (const QChar c : QStringLiteral("+-*/%=,.")) {
        const std::optional<zifrel::Key> key = zifrel::ui::keyForCharacter(QString(c));
        ASSERT_TRUE(key && hasButton(*key)) << qPrintable(QString(c));
    }
    // A letter maps to no key at all.
    ASSERT_TRUE(!zifrel::ui::keyForCharacter(QStringLiteral("a")));
}

struct PasteWithCtrlVRow {
    const char* tag;
    QString keys;
    QString typed;
    QString clipboard;
    QString shown;
    QString message;
};

// keys has one to three words, handled as the test shows. In keypad mode a pasted number replaces
// the line after blanks and line breaks are trimmed; words, a formula, a grouped "1.234,5" or two
// lines leave the line as it was and show the refusal. An empty clipboard changes nothing and
// shows nothing, and edit mode inserts a one-line formula at the caret.
std::vector<PasteWithCtrlVRow> pasteWithCtrlVRows()
{
    const QString refused = QStringLiteral("Ungültige Eingabe");
    return {
        // clang-format off
        {"keypad: a number replaces the line", "9", "", "12,5", "12,5", ""},
        {"keypad: with a full stop", "9", "", "12.5", "12.5", ""},
        {"keypad: blanks and a line break around", "9", "", " -7\r\n", "-7", ""},
        {"keypad: words refused", "9", "", "abc", "9", refused},
        {"keypad: a formula refused", "9", "", "3+4", "9", refused},
        {"keypad: thousands refused", "9", "", "1.234,5", "9", refused},
        {"keypad: two lines refused", "9", "", "1\n2", "9", refused},
        {"keypad: empty clipboard", "9", "", "", "9", ""},
        {"edit: a formula at the caret", "Edit", "2*", "(1+2)", "2*(1+2)", ""},
        {"edit: two lines refused", "Edit", "2*", "(1+\n2)", "2*", refused},
        {"power: the exponent", "2 x^n", "", "10", "10", ""},
        {"power: words refused", "2 x^n", "", "zehn", "", refused},
        {"power from edit mode: inserted", "Edit 2 x^n", "", "1,5", "1,5", ""},
        {"power from edit mode: a formula refused", "Edit 2 x^n", "", "1+1", "", refused},
        // clang-format on
    };
}

class PasteWithCtrlVTest : public FormRechTest,
                           public ::testing::WithParamInterface<PasteWithCtrlVRow> { };

TEST_P(PasteWithCtrlVTest, PasteWithCtrlV)
{
    const QString& keys = GetParam().keys;
    const QString& typed = GetParam().typed;
    const QString& clipboard = GetParam().clipboard;
    const QString& shown = GetParam().shown;
    const QString& message = GetParam().message;
    const QStringList steps = keys.split(QLatin1Char(' '));
    // "Edit 2 x^n": 2 typed into the editable line before the power key.
    clickKeys(steps.first());
    // Three words are click, type, click; two are clicked in turn; a single word was clicked
    // above.
    if (steps.size() == 3) {
        typeOnWindow(form.get(), QStringLiteral("de"), steps.at(1));
        clickKeys(steps.at(2));
    } else if (steps.size() == 2) {
        clickKeys(steps.at(1));
    }
    typeOnWindow(form.get(), QStringLiteral("de"), typed);
    QApplication::clipboard()->setText(clipboard);
    pressOnWindow(form.get(), ctrlV);
    ASSERT_EQ(edit()->text(), shown);
    ASSERT_EQ(dialogs->messages(), message.isEmpty() ? QStringList() : QStringList{message});
    // A refusal is an Error box; messages() held exactly one, so checking the first is enough.
    if (!message.isEmpty()) {
        ASSERT_EQ(dialogs->shown.first().kind, common::MessageKind::Error);
    }
}

INSTANTIATE_TEST_SUITE_P(FormRech, PasteWithCtrlVTest, ::testing::ValuesIn(pasteWithCtrlVRows()),
                         testing_support::CaseName());

TEST_F(FormRechTest, CopyWithCtrlC)
{
    // The whole line without a message; a power exponent pasted goes on.
    clickKeys(QStringLiteral("1 2 5 + 7 ="));
    // 125+7 gives 132, and Ctrl+C copies the whole line.
    pressOnWindow(form.get(), ctrlC);
    ASSERT_EQ(QApplication::clipboard()->text(), QStringLiteral("132"));
    ASSERT_TRUE(dialogs->shown.isEmpty());

    // An empty line copies nothing and says nothing.
    clickKeys(QStringLiteral("CE"));
    pressOnWindow(form.get(), ctrlC);
    // The clipboard still holds 132 from the previous copy.
    ASSERT_EQ(QApplication::clipboard()->text(), QStringLiteral("132"));
    ASSERT_TRUE(dialogs->shown.isEmpty());

    // A selection is copied as it is; English messages for a refused paste.
    clickKeys(QStringLiteral("Edit"));
    typeOnWindow(form.get(), QStringLiteral("de"), QStringLiteral("3*(4+5)"));
    // Selects the three characters from position 3 of "3*(4+5)", which are "4+5".
    edit()->setSelection(3, 3);
    pressOnWindow(form.get(), ctrlC);
    ASSERT_EQ(QApplication::clipboard()->text(), QStringLiteral("4+5"));
    // After the switch to English the refusal comes in English, and the two-line paste leaves the
    // line as it was.
    action(QStringLiteral("Englisch"))->trigger();
    QApplication::clipboard()->setText(QStringLiteral("1\n2"));
    pressOnWindow(form.get(), ctrlV);
    ASSERT_EQ(dialogs->messages(), QStringList{QStringLiteral("Invalid input")});
    ASSERT_EQ(edit()->text(), QStringLiteral("3*(4+5)"));
}

struct PendingFormulaIsShownRow {
    const char* tag;
    QString keys;
    QString typed;
    QString shown;
    QString formula;
};

// formula is what formulaText and the label must both hold. "1 / 0 =" fails, shows 0 and keeps
// "1/0"; a following "5 =" then computes 1/5 = 0,2 and empties it, while CE or the x^n key empties
// it at once. In edit mode Enter on "1+" shows "1+" as the subtotal and keeps it pending.
std::vector<PendingFormulaIsShownRow> pendingFormulaIsShownRows()
{
    return {
        // clang-format off
        {"keypad: operator pending", "1 2 +", "", "", "12+"},
        {"keypad: a failed = keeps its formula", "1 / 0 =", "", "0", "1/0"},
        {"keypad: and the next = uses it", "1 / 0 = 5 =", "", "0,2", ""},
        {"keypad: CE empties it", "1 / 0 = CE", "", "", ""},
        {"edit mode: subtotal", "Edit", "1+\r", "1+", "1+"},
        {"edit mode: the evaluated formula", "Edit", "3*(4+5)\r", "27", "3*(4+5)"},
        {"carried into keypad mode", "Edit", "1+\r", "", "1+"},
        {"power mode empties it", "1 2 + 2 x^n", "", "", ""},
        // clang-format on
    };
}

class PendingFormulaIsShownTest : public FormRechTest,
                                  public ::testing::WithParamInterface<PendingFormulaIsShownRow> {
};

// Whenever FormulaText holds something, in every mode, the line beside the
// input line shows it; the figures shown stay as they are.
TEST_P(PendingFormulaIsShownTest, PendingFormulaIsShown)
{
    const QString& keys = GetParam().keys;
    const QString& typed = GetParam().typed;
    const QString& shown = GetParam().shown;
    const QString& formula = GetParam().formula;
    clickKeys(keys);
    typeOnWindow(form.get(), QStringLiteral("de"), typed);
    // The carried row clicks Edit again to leave edit mode; the read-only line confirms keypad
    // mode before the checks.
    if (QByteArray(GetParam().tag).startsWith("carried")) {
        clickKeys(QStringLiteral("Edit"));
        ASSERT_TRUE(edit()->isReadOnly());
    }
    auto* line = form->findChild<QLabel*>(QStringLiteral("LabelFormel"));
    ASSERT_TRUE(line);
    ASSERT_EQ(edit()->text(), shown);
    ASSERT_EQ(form->calculator().formulaText(), formula);
    ASSERT_EQ(line->text(), formula);
    ASSERT_TRUE(line->isVisible());
    // The accessible name is "Formel" alone while the formula is empty, otherwise the formula
    // follows after a colon.
    ASSERT_EQ(line->accessibleName(),
              formula.isEmpty() ? QStringLiteral("Formel") : QStringLiteral("Formel: ") + formula);
}

INSTANTIATE_TEST_SUITE_P(FormRech, PendingFormulaIsShownTest,
                         ::testing::ValuesIn(pendingFormulaIsShownRows()),
                         testing_support::CaseName());

// The line's text is not clipped, reads clearly against its background and
// keeps the end of a long formula in sight, in German and English; the test
// also runs at 200 % scaling.
TEST_F(FormRechTest, FormulaLineIsReadable)
{
    auto* line = form->findChild<QLabel*>(QStringLiteral("LabelFormel"));
    // Relative luminance: each channel is linearised with the sRGB curve, then weighted with green
    // heaviest and blue lightest.
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF())
            + 0.0722 * channel(c.blueF());
    };
    for (const QString& language : {QStringLiteral("Deutsch"), QStringLiteral("Englisch")}) {
        action(language)->trigger();
        clickKeys(QStringLiteral("CE 1 2 3 4 5 + 6 7 8 9 0 *"));
        ASSERT_EQ(line->text(), QStringLiteral("12345+67890*"));
        ASSERT_TRUE(line->height() >= line->fontMetrics().height());
        ASSERT_TRUE(line->font().pixelSize() >= 11);
        const QRect inWindow(line->mapTo(form.get(), QPoint(0, 0)), line->size());
        ASSERT_TRUE(form->rect().contains(inWindow));
        // The text's width fits the label's content area, so this 12-character formula is not cut
        // off.
        ASSERT_TRUE(line->fontMetrics().horizontalAdvance(line->text())
                    <= line->contentsRect().width());
        const double a = luminance(line->palette().color(QPalette::WindowText));
        const double b = luminance(line->parentWidget()->palette().color(QPalette::Window));
        // The contrast ratio (lighter + 0.05)/(darker + 0.05) must reach 4.5; black on white would
        // give 1.05/0.05 = 21.
        ASSERT_TRUE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) >= 4.5)
            << "contrast below 4.5:1";
        // It sits beside the input line, above it, and takes nothing of its width.
        ASSERT_TRUE(inWindow.bottom() <= edit()->mapTo(form.get(), QPoint(0, 0)).y());
    }
    // Twelve rounds of "987654+" make a formula far wider than the label, which then shows its
    // end.
    for (int i = 0; i < 12; ++i)
        clickKeys(QStringLiteral("9 8 7 6 5 4 +"));
    ASSERT_TRUE(line->text().endsWith(QStringLiteral("987654+")));
    // The cut start is marked with the ellipsis character, while the accessible name and tooltip
    // keep the whole formula.
    ASSERT_TRUE(line->text().startsWith(QChar(0x2026)));
    ASSERT_TRUE(line->accessibleName().endsWith(form->calculator().formulaText()));
    ASSERT_EQ(line->toolTip(), form->calculator().formulaText());
}

TEST_F(FormRechTest, PendingOperatorShowsSubtotal)
{
    // "12 + =" has no second operand, so "=" opens the modeless save window with the subtotal
    // 12,00 and empties both the line and the pending formula.
    clickKeys(QStringLiteral("1 2 + ="));
    ASSERT_TRUE(form->windows().FormSaveRech->isVisible());
    ASSERT_TRUE(!form->windows().FormSaveRech->isModal());
    ASSERT_EQ(child<QLineEdit>(*form->windows().FormSaveRech, "EditFormel")->text(),
              QStringLiteral("12,00"));
    ASSERT_EQ(child<QLabel>(*form->windows().FormSaveRech, "Label1")->text(),
              QStringLiteral("Zwischensumme"));
    ASSERT_EQ(edit()->text(), QString());
    ASSERT_EQ(form->calculator().formulaText(), QString());
    // later subtotals go into the open window
    clickKeys(QStringLiteral("3 * ="));
    ASSERT_EQ(child<QLineEdit>(*form->windows().FormSaveRech, "EditFormel")->text(),
              QStringLiteral("3,00"));
}

struct EnterRunsEqualsOnceRow {
    const char* tag;
    bool editMode;
};

std::vector<EnterRunsEqualsOnceRow> enterRunsEqualsOnceRows()
{
    return {
        {"keypad mode", false},
        {"edit mode", true},
    };
}

class EnterRunsEqualsOnceTest : public FormRechTest,
                                public ::testing::WithParamInterface<EnterRunsEqualsOnceRow> { };

// A failing "=" leaves its formula behind, so a second run would report a
// second error.
TEST_P(EnterRunsEqualsOnceTest, EnterRunsEqualsOnce)
{
    const bool& editMode = GetParam().editMode;
    if (editMode) {
        clickKeys(QStringLiteral("Edit"));
        QTest::keyClicks(edit(), QStringLiteral("1/0"));
    } else {
        clickKeys(QStringLiteral("1 / 0"));
    }
    // Return goes to the line once, in either mode; a single Failure box shows that "=" ran once.
    QTest::keyClick(edit(), Qt::Key_Return);
    ASSERT_EQ(dialogs->messages().size(), 1);
    ASSERT_EQ(dialogs->shown.first().kind, common::MessageKind::Failure);
}

INSTANTIATE_TEST_SUITE_P(FormRech, EnterRunsEqualsOnceTest,
                         ::testing::ValuesIn(enterRunsEqualsOnceRows()),
                         testing_support::CaseName());

TEST_F(FormRechTest, EscapeStoresInMemoryInEveryMode)
{
    clickKeys(QStringLiteral("4 2"));
    // Escape stores the line's text in memory: "42" in keypad mode, and below the unfinished "3+"
    // as text, leaving the line unchanged.
    QTest::keyClick(edit(), Qt::Key_Escape);
    ASSERT_EQ(form->calculator().memVal(), std::optional<QString>(QStringLiteral("42")));

    clickKeys(QStringLiteral("Edit"));
    QTest::keyClicks(edit(), QStringLiteral("3+"));
    QTest::keyClick(edit(), Qt::Key_Escape);
    ASSERT_EQ(form->calculator().memVal(), std::optional<QString>(QStringLiteral("3+")));
    ASSERT_EQ(edit()->text(), QStringLiteral("3+"));
}

TEST_F(FormRechTest, CircumflexInEditModeAppearsAtOnce)
{
    clickKeys(QStringLiteral("Edit"));
    ASSERT_TRUE(!edit()->isReadOnly());
    // Image1 is visible only in edit mode, as the ShowAndCloseHandling test also checks.
    ASSERT_TRUE(form->findChild<QLabel*>(QStringLiteral("Image1"))->isVisible());
    QTest::keyClicks(edit(), QStringLiteral("2"));
    // The dead circumflex writes "^" at once, without waiting for a following key.
    typeKey(edit(), Qt::Key_Dead_Circumflex);
    ASSERT_EQ(edit()->text(), QStringLiteral("2^"));
    // 2^3+1 gives 9, so ^ is applied before +.
    QTest::keyClicks(edit(), QStringLiteral("3+1"));
    QTest::keyClick(edit(), Qt::Key_Return);
    ASSERT_EQ(edit()->text(), QStringLiteral("9"));
}

TEST_F(FormRechTest, FunctionKeysDoNothingInEditMode)
{
    clickKeys(QStringLiteral("Edit"));
    QTest::keyClicks(edit(), QStringLiteral("12"));
    // F8 is percent in keypad mode, as the keyboard rows show; in edit mode none of these keys
    // changes the line, shows a box or opens the VAT window.
    for (Qt::Key k : {Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F1})
        QTest::keyClick(edit(), k);
    ASSERT_EQ(edit()->text(), QStringLiteral("12"));
    ASSERT_TRUE(dialogs->shown.isEmpty());
    ASSERT_TRUE(!form->windows().FormSumme->isVisible());
}

// x to the power n in edit mode routes the keyboard again while the line
// stays editable; a digit must still be entered once, not by both.
TEST_F(FormRechTest, PowerFromEditModeTypesDigitsOnce)
{
    clickKeys(QStringLiteral("Edit"));
    QTest::keyClicks(edit(), QStringLiteral("2"));
    // After x^n the line is empty and waits for the exponent; "10" typed once shows 10 and Return
    // gives 2^10 = 1024.
    clickKeys(QStringLiteral("x^n"));
    ASSERT_TRUE(!edit()->isReadOnly());
    QTest::keyClicks(edit(), QStringLiteral("10"));
    ASSERT_EQ(edit()->text(), QStringLiteral("10"));
    QTest::keyClick(edit(), Qt::Key_Return);
    ASSERT_EQ(edit()->text(), QStringLiteral("1024"));
}

TEST_F(FormRechTest, HexToIntSwitchesToEditMode)
{
    // "10" read as hexadecimal gives 16, and the line becomes editable.
    clickKeys(QStringLiteral("1 0 Hex->Int"));
    ASSERT_EQ(edit()->text(), QStringLiteral("16"));
    ASSERT_TRUE(!edit()->isReadOnly());
    // Nine hex digits do not fit the conversion, so it fails with "Konvertierungsfehler!" and
    // shows 0.
    edit()->setText(QStringLiteral("100000000"));
    clickKeys(QStringLiteral("Hex->Int"));
    ASSERT_EQ(dialogs->messages(), QStringList{QStringLiteral("Konvertierungsfehler!")});
    ASSERT_EQ(edit()->text(), QStringLiteral("0"));
}

struct ConversionsInEditModeRow {
    const char* tag;
    QString typed;
    QString keys;
    QString shown;
};

std::vector<ConversionsInEditModeRow> conversionsInEditModeRows()
{
    // Hex->Int reads 32-bit two's complement (FFFFFFFF is -1), and Int->Hex writes -1 back as
    // FFFFFFFF and drops decimals (255,9 becomes FF). Ganzzahl cuts towards zero, so -12,99
    // becomes -12; every conversion leaves edit mode on and shows no box.
    return {
        // clang-format off
        {"hex, lower case", "ff", "Hex->Int", "255"},
        {"hex, two's complement", "FFFFFFFF", "Hex->Int", "-1"},
        {"negative to hex", "-1", "Int->Hex", "FFFFFFFF"},
        {"decimals cut to hex", "255,9", "Int->Hex", "FF"},
        {"integer part", "12,99", "Ganzzahl", "12"},
        {"negative integer part", "-12,99", "Ganzzahl", "-12"},
        // clang-format on
    };
}

class ConversionsInEditModeTest : public FormRechTest,
                                  public ::testing::WithParamInterface<ConversionsInEditModeRow> {
};

TEST_P(ConversionsInEditModeTest, ConversionsInEditMode)
{
    const QString& typed = GetParam().typed;
    const QString& keys = GetParam().keys;
    const QString& shown = GetParam().shown;
    clickKeys(QStringLiteral("Edit"));
    QTest::keyClicks(edit(), typed);
    clickKeys(keys);
    ASSERT_EQ(edit()->text(), shown);
    ASSERT_TRUE(!edit()->isReadOnly());
    ASSERT_TRUE(dialogs->shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(FormRech, ConversionsInEditModeTest,
                         ::testing::ValuesIn(conversionsInEditModeRows()),
                         testing_support::CaseName());

TEST_F(FormRechTest, RoundingSwitch)
{
    auto* rounding = form->findChild<QCheckBox*>(QStringLiteral("CheckBoxRunden"));
    clickKeys(QStringLiteral("Edit"));
    QTest::keyClicks(edit(), QStringLiteral("3,14159"));
    QTest::mouseClick(rounding, Qt::LeftButton, {}, QPoint(5, rounding->height() / 2));
    ASSERT_TRUE(rounding->isChecked());
    // Switching on rounds the line to two decimals; switching off again leaves the rounded text.
    ASSERT_EQ(edit()->text(), QStringLiteral("3,14"));
    QTest::mouseClick(rounding, Qt::LeftButton, {}, QPoint(5, rounding->height() / 2));
    ASSERT_EQ(edit()->text(), QStringLiteral("3,14"));

    // "Ganzzahl" switches it off again without rewriting the line.
    QTest::mouseClick(rounding, Qt::LeftButton, {}, QPoint(5, rounding->height() / 2));
    edit()->setText(QStringLiteral("7,5"));
    // The switch was turned on by the click above so that Ganzzahl has something to turn off; 7,5
    // becomes 7.
    clickKeys(QStringLiteral("Ganzzahl"));
    ASSERT_TRUE(!rounding->isChecked());
    ASSERT_EQ(edit()->text(), QStringLiteral("7"));
}

struct VatWindowShowsTheThreeAmountsRow {
    const char* tag;
    QString keys;
    QString netto;
    QString taxLabel;
    QString tax;
    QString brutto;
    QString shown;
    QString formula;
};

std::vector<VatWindowShowsTheThreeAmountsRow> vatWindowShowsTheThreeAmountsRows()
{
    // The rate is 1.19. Ust+ on 100 gives 19 tax and 119 gross and shows the gross, while Ust- on
    // 119 divides back to 100 and shows the net. 12,5 gives 2,375, rounded to 2,38 tax, and
    // 14,875, rounded to 14,88 gross. formula uses full stops, and the tax label differs between
    // the two keys.
    return {
        // clang-format off
        {"Ust+", "1 0 0 Ust+", "100,00", "Umsatzsteuer", "19,00", "119,00", "119,00", "100.00*1.19"},
        {"Ust-", "1 1 9 Ust-", "100,00", "UST", "19,00", "119,00", "100,00", "119.00/1.19"},
        {"keypad point", "1 2 . 5 Ust+", "12,50", "Umsatzsteuer", "2,38", "14,88", "14,88", "12.5*1.19"},
        // clang-format on
    };
}

class VatWindowShowsTheThreeAmountsTest
    : public FormRechTest,
      public ::testing::WithParamInterface<VatWindowShowsTheThreeAmountsRow> { };

TEST_P(VatWindowShowsTheThreeAmountsTest, VatWindowShowsTheThreeAmounts)
{
    const QString& keys = GetParam().keys;
    QStringList parts = keys.split(QLatin1Char(' '));
    // The last word picks the key by object name, BitBtnUst for "Ust+" and ButtonNetto otherwise;
    // the words before it are clicked as captions.
    const QString vatKey = parts.takeLast() == QLatin1String("Ust+")
        ? QStringLiteral("BitBtnUst")
        : QStringLiteral("ButtonNetto");
    clickKeys(parts.join(QLatin1Char(' ')));

    QStringList seen;
    // Set up before the click because the VAT window's exec blocks; the lambda collects the fields
    // while the window is open and closes it with Button1.
    whenShown(form->windows().FormSumme, [&] {
        // clang-format off
        seen << child<QLineEdit>(*form->windows().FormSumme, "EditNetto")->text() << child<QLabel>(*form->windows().FormSumme, "LabelTax")->text()
             << child<QLineEdit>(*form->windows().FormSumme, "EditTax")->text() << child<QLineEdit>(*form->windows().FormSumme, "EditBrutto")->text()
             << form->windows().FormSumme->findChild<QPushButton*>(QStringLiteral("Button1"))->text()
             << form->findChild<QLabel*>(QStringLiteral("LabelFormel"))->text();
        QTest::mouseClick(form->windows().FormSumme->findChild<QPushButton*>(QStringLiteral("Button1")),
                          Qt::LeftButton);
        // clang-format on
    });
    QTest::mouseClick(button(vatKey), Qt::LeftButton);

    const QString& netto = GetParam().netto;
    const QString& taxLabel = GetParam().taxLabel;
    const QString& tax = GetParam().tax;
    const QString& brutto = GetParam().brutto;
    const QString& shown = GetParam().shown;
    const QString& formula = GetParam().formula;
    // While the VAT window is open the line shows the key's formula, not
    // the one it replaced; afterwards nothing is pending.
    ASSERT_EQ(seen,
              (QStringList{netto, taxLabel, tax, brutto, QStringLiteral("Schliessen"), formula}));
    ASSERT_EQ(form->findChild<QLabel*>(QStringLiteral("LabelFormel"))->text(), QString());
    ASSERT_EQ(edit()->text(), shown);
    // After the VAT window the rounding switch is on and its net field is emptied.
    ASSERT_TRUE(form->findChild<QCheckBox*>(QStringLiteral("CheckBoxRunden"))->isChecked());
    ASSERT_TRUE(child<QLineEdit>(*form->windows().FormSumme, "EditNetto")->text().isEmpty());
    ASSERT_EQ(form->calculator().formulaText(), QString());
}

INSTANTIATE_TEST_SUITE_P(FormRech, VatWindowShowsTheThreeAmountsTest,
                         ::testing::ValuesIn(vatWindowShowsTheThreeAmountsRows()),
                         testing_support::CaseName());

// "Ust+", then "Kopieren" in the VAT window, then in the chooser the item
// `choice` (empty: keep) and its button `chooserButton`.
void FormRechTest::copyFromVatWindow(const QString& choice, const QString& chooserButton)
{
    // Nested waits: once the VAT window shows, a wait is set for the chooser and then Button2
    // opens it. In the chooser the radio named "RadioGroup1_" plus choice is checked, unless
    // choice is empty, and chooserButton is clicked. Both lambdas run while the final click is
    // blocked in the VAT window's exec, so they run before the function returns.
    whenShown(form->windows().FormSumme, [&] {
        whenShown(form->windows().FormSelect, [&] {
            if (!choice.isEmpty())
                form->windows()
                    .FormSelect->findChild<QRadioButton*>(QStringLiteral("RadioGroup1_") + choice)
                    ->setChecked(true);
            QTest::mouseClick(form->windows().FormSelect->findChild<QPushButton*>(chooserButton),
                              Qt::LeftButton);
        });
        QTest::mouseClick(
            form->windows().FormSumme->findChild<QPushButton*>(QStringLiteral("Button2")),
            Qt::LeftButton);
    });
    QTest::mouseClick(button(QStringLiteral("BitBtnUst")), Qt::LeftButton);
    // Whatever the chooser ends with, the VAT window is closed afterwards.
    ASSERT_TRUE(!form->windows().FormSumme->isVisible());
}

TEST_F(FormRechTest, VatCopyFillsClipboardAndMemory)
{
    clickKeys(QStringLiteral("1 0 0"));
    copyFromVatWindow(QStringLiteral("Netto"), QStringLiteral("Button2"));
    // The net amount goes to the clipboard with a Plain box.
    ASSERT_EQ(QApplication::clipboard()->text(), QStringLiteral("100,00"));
    ASSERT_EQ(dialogs->messages(), QStringList{QStringLiteral("Wert kopiert: 100,00")});
    ASSERT_EQ(dialogs->shown.first().kind, common::MessageKind::Plain);
    // CE then M- recalls 100,00, so the copy also went into memory.
    clickKeys(QStringLiteral("CE M-"));
    ASSERT_EQ(edit()->text(), QStringLiteral("100,00"));

    // Cancelling the chooser copies nothing but still closes the VAT window.
    dialogs->clear();
    // Empty choice keeps the default item, and Button1 cancels.
    copyFromVatWindow(QString(), QStringLiteral("Button1"));
    ASSERT_TRUE(dialogs->shown.isEmpty());
    ASSERT_EQ(QApplication::clipboard()->text(), QStringLiteral("100,00"));
}

TEST_F(FormRechTest, VatWindowMovesDownOnActivation)
{
    clickKeys(QStringLiteral("1 0 0"));
    QList<int> offsets;
    // Two openings of the window must show the same offset, so the move does not add up.
    for (int run = 0; run < 2; ++run) {
        whenShown(form->windows().FormSumme, [&] {
            TFormSumme* vat = form->windows().FormSumme;
            ASSERT_TRUE(QTest::qWaitForWindowActive(vat));
            QRect centred = vat->frameGeometry();
            // The reference is the VAT window's frame centred on the calculator's frame; the
            // window must end up 30 pixels lower.
            centred.moveCenter(form->frameGeometry().center());
            // the platform applies the move a moment after the activation
            ASSERT_TRUE_SOON(vat->y() != centred.y());
            offsets << vat->y() - centred.y();
            vat->reject();
        });
        QTest::mouseClick(button(QStringLiteral("BitBtnUst")), Qt::LeftButton);
    }
    ASSERT_EQ(offsets, (QList<int>{30, 30}));
}

// "Berechnung speichern", "Speichern" in the save window and `path` in the
// file dialog. Returns how the save window showed itself: modal, caption, text.
QStringList FormRechTest::saveThroughWindow(const QString& path)
{
    QStringList seen;
    whenShown(form->windows().FormSaveRech, [&] {
        seen << (form->windows().FormSaveRech->isModal() ? "modal" : "modeless")
             << child<QLabel>(*form->windows().FormSaveRech, "Label1")->text()
             << child<QLineEdit>(*form->windows().FormSaveRech, "EditFormel")->text();
        QTest::mouseClick(
            form->windows().FormSaveRech->findChild<QPushButton*>(QStringLiteral("Button2")),
            Qt::LeftButton);
    });
    // The file dialog's answer is queued before the trigger because the dialog is asked while the
    // action runs.
    dialogs->textAnswers.enqueue(path);
    action(QStringLiteral("Speichern"))->trigger();
    return seen;
}

QByteArray FormRechTest::fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be read compares as "(missing)", so the failure output says so instead of
    // showing an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

TEST_F(FormRechTest, SaveAndLoadFormulaFile)
{
    clickKeys(QStringLiteral("Edit"));
    QTest::keyClicks(edit(), QStringLiteral("3*(4+5)"));
    QTest::keyClick(edit(), Qt::Key_Return);
    ASSERT_EQ(edit()->text(), QStringLiteral("27"));

    const QString target = temp->filePath(QStringLiteral("rechnung"));
    // The window is modal, with the caption "Formula" and the formula as typed.
    ASSERT_EQ(saveThroughWindow(target), (QStringList{"modal", "Formula", "3*(4+5)"}));
    ASSERT_EQ(dialogs->shown.last().what, QStringLiteral("saveFile"));
    // The file dialog opens at the form's data folder, the same path ShowAndCloseHandling finds in
    // DatenPfad.
    ASSERT_EQ(dialogs->shown.last().text, temp->path() + QStringLiteral("/velmora/"));
    // ".zrx" is added to the chosen name and the formula is written with CR LF.
    ASSERT_EQ(fileBytes(target + QStringLiteral(".zrx")), QByteArray("3*(4+5)\r\n"));

    // The dialog checked "rechnung"; replacing "rechnung.zrx" is asked for.
    clickKeys(QStringLiteral("CE"));
    QTest::keyClicks(edit(), QStringLiteral("1+1"));
    // Answering no to the replace question leaves the first file's contents untouched.
    dialogs->questionAnswers.enqueue(false);
    saveThroughWindow(target);
    ASSERT_EQ(dialogs->shown.last().what, QStringLiteral("question"));
    // The question names the file with the ".zrx" added, not the name entered.
    ASSERT_EQ(dialogs->shown.last().text, TFormRech::replaceQuestion("rechnung.zrx"));
    ASSERT_EQ(fileBytes(target + QStringLiteral(".zrx")), QByteArray("3*(4+5)\r\n"));

    // A formula ending in an operator loads into edit mode and gives a subtotal.
    QFile pending(temp->filePath(QStringLiteral("offen.zrx")));
    ASSERT_TRUE(pending.open(QIODevice::WriteOnly));
    // A formula ending in an operator, written with the same CR LF ending.
    pending.write("3+\r\n");
    pending.close();
    clickKeys(QStringLiteral("Edit")); // back to keypad mode first
    ASSERT_TRUE(edit()->isReadOnly());
    dialogs->textAnswers.enqueue(pending.fileName());
    action(QStringLiteral("Laden"))->trigger();
    ASSERT_EQ(dialogs->shown.last().text, temp->path() + QStringLiteral("/velmora/"));
    ASSERT_TRUE(!edit()->isReadOnly());
    ASSERT_EQ(edit()->text(), QStringLiteral("3+"));
    // The loaded "3+" ends in an operator, so "=" gives the subtotal 3,00 in the save window.
    clickKeys(QStringLiteral("="));
    ASSERT_TRUE(form->windows().FormSaveRech->isVisible());
    ASSERT_EQ(child<QLineEdit>(*form->windows().FormSaveRech, "EditFormel")->text(),
              QStringLiteral("3,00"));
}

// The subtotal window is open beside the calculator; saving must still show
// the save window modally and write the file.
TEST_F(FormRechTest, SaveWhileSubtotalWindowIsOpen)
{
    clickKeys(QStringLiteral("1 2 + ="));
    // The subtotal has left the modeless save window open; saving must still show it modally.
    ASSERT_TRUE(form->windows().FormSaveRech->isVisible());
    clickKeys(QStringLiteral("5"));
    const QString target = temp->filePath(QStringLiteral("fuenf.zrx"));
    ASSERT_EQ(saveThroughWindow(target), (QStringList{"modal", "Formula", "5"}));
    ASSERT_TRUE(dialogs->messages().isEmpty());
    // The file holds the keypad line "5" with CR LF, and no message was shown.
    ASSERT_EQ(fileBytes(target), QByteArray("5\r\n"));
}

TEST_F(FormRechTest, SaveWithNothingToSave)
{
    action(QStringLiteral("Speichern"))->trigger();
    // With nothing entered, saving shows an Information box and the save window stays hidden.
    ASSERT_EQ(dialogs->messages(),
              QStringList{QStringLiteral("Keine Berechnung vorhanden! Aktivieren Sie den "
                                         "Bearbeitungsmodus und geben Sie eine Berechnung ein")});
    ASSERT_EQ(dialogs->shown.first().kind, common::MessageKind::Information);
    ASSERT_TRUE(!form->windows().FormSaveRech->isVisible());

    // "Schliessen" in the save window: no file dialog, nothing saved.
    dialogs->clear();
    clickKeys(QStringLiteral("7"));
    // Button1 closes the save window, so no file dialog is asked and nothing is shown.
    whenShown(form->windows().FormSaveRech, [&] {
        QTest::mouseClick(
            form->windows().FormSaveRech->findChild<QPushButton*>(QStringLiteral("Button1")),
            Qt::LeftButton);
    });
    action(QStringLiteral("Speichern"))->trigger();
    ASSERT_TRUE(dialogs->shown.isEmpty());
}

struct ClipboardKeyRow {
    const char* tag;
    QString line;
    QString clipboard;
    int kind;
    QString message;
};

std::vector<ClipboardKeyRow> clipboardKeyRows()
{
    // A line of blanks counts as empty: an Error box appears and the clipboard keeps "vorher".
    return {
        {"number", "12,5", "12,5", int(common::MessageKind::Information),
         "Daten kopiert. Einfügen mit STRG+V"},
        {"only blanks", "   ", "vorher", int(common::MessageKind::Error), "Ergebnisfeld ist leer!"},
    };
}

class ClipboardKeyTest : public FormRechTest,
                         public ::testing::WithParamInterface<ClipboardKeyRow> { };

TEST_P(ClipboardKeyTest, ClipboardKey)
{
    const QString& line = GetParam().line;
    clickKeys(QStringLiteral("Edit"));
    QTest::keyClicks(edit(), line);
    // The clipboard key is clicked in edit mode on the typed line.
    QTest::mouseClick(button(QStringLiteral("ButtonCipboard")), Qt::LeftButton);
    const QString& clipboard = GetParam().clipboard;
    const int& kind = GetParam().kind;
    const QString& message = GetParam().message;
    ASSERT_EQ(QApplication::clipboard()->text(), clipboard);
    ASSERT_EQ(dialogs->messages(), QStringList{message});
    ASSERT_EQ(int(dialogs->shown.first().kind), kind);
}

INSTANTIATE_TEST_SUITE_P(FormRech, ClipboardKeyTest, ::testing::ValuesIn(clipboardKeyRows()),
                         testing_support::CaseName());

TEST_F(FormRechTest, ShowAndCloseHandling)
{
    // Showing the form turned the platform's beep setting off once and forced Num Lock once.
    ASSERT_EQ(platform->beepSettings, QList<bool>{false});
    ASSERT_EQ(platform->numLockForced, 1);
    // The data folder is a subfolder of the platform's data folder, ending in a slash.
    ASSERT_EQ(form->DatenPfad, temp->path() + QStringLiteral("/velmora/"));
    ASSERT_TRUE(edit()->isReadOnly());
    ASSERT_TRUE(!form->findChild<QLabel*>(QStringLiteral("Image1"))->isVisible());

    // A new showing resets the mode and the language, not the memory.
    clickKeys(QStringLiteral("4 M+ Edit"));
    action(QStringLiteral("Englisch"))->trigger();
    form->hide();
    form->show();
    ASSERT_EQ(form->calculator().inputMode(), zifrel::InputMode::Keypad);
    ASSERT_TRUE(edit()->isReadOnly());
    ASSERT_TRUE(!form->findChild<QLabel*>(QStringLiteral("Image1"))->isVisible());
    ASSERT_EQ(form->calculator().language(), zifrel::Language::German);
    ASSERT_EQ(form->calculator().memVal(), std::optional<QString>(QStringLiteral("4")));
    // Keypad mode again: a typed digit is entered once.
    QTest::keyClick(edit(), Qt::Key_7);
    ASSERT_EQ(edit()->text(), QStringLiteral("7"));

    // Beenden2 hides the window and turns the beep back on.
    action(QStringLiteral("Beenden2"))->trigger();
    ASSERT_TRUE(!form->isVisible());
    ASSERT_EQ(platform->beepSettings.last(), true);
}

TEST_F(FormRechTest, LanguageSwitches)
{
    // The German percent tooltip names its F8 key and the English one does not; the division
    // tooltip is the same in both.
    ASSERT_EQ(button(QStringLiteral("BitBtn13"))->toolTip(), QStringLiteral("Prozent [F8]"));
    ASSERT_EQ(button(QStringLiteral("BitBtn14"))->toolTip(), QStringLiteral("Division"));
    // These two menu entries are hidden.
    ASSERT_TRUE(!action(QStringLiteral("Sprache2"))->isVisible());
    ASSERT_TRUE(!action(QStringLiteral("Hilfe2"))->isVisible());

    action(QStringLiteral("Englisch"))->trigger();
    ASSERT_EQ(button(QStringLiteral("BitBtn13"))->toolTip(), QStringLiteral("Percent"));
    ASSERT_EQ(button(QStringLiteral("BitBtn14"))->toolTip(), QStringLiteral("Division"));
    clickKeys(QStringLiteral("Edit"));
    QTest::keyClicks(edit(), QStringLiteral("abc"));
    // √ on "abc" is refused with the English message.
    clickKeys(QStringLiteral("√"));
    ASSERT_EQ(dialogs->messages(), QStringList{QStringLiteral("Invalid input")});

    QString helpText;
    whenShown(form->windows().FormHelp, [&] {
        helpText = form->windows().FormHelp->findChild<QLabel*>(QStringLiteral("Label2"))->text();
        form->windows().FormHelp->accept();
    });
    // The help window's Label2 carries the help text, English while the language is English.
    QTest::mouseClick(button(QStringLiteral("SpeedButtonHelp")), Qt::LeftButton);
    ASSERT_TRUE(helpText.endsWith(
        QStringLiteral("RETURN to get the result.\r\nThese formulas can be saved to reloaded it "
                       "later on.")));

    action(QStringLiteral("Deutsch"))->trigger();
    ASSERT_EQ(button(QStringLiteral("BitBtn13"))->toolTip(), QStringLiteral("Prozent [F8]"));
    whenShown(form->windows().FormHelp, [&] {
        helpText = form->windows().FormHelp->findChild<QLabel*>(QStringLiteral("Label2"))->text();
        form->windows().FormHelp->accept();
    });
    QTest::mouseClick(button(QStringLiteral("SpeedButtonHelp")), Qt::LeftButton);
    ASSERT_TRUE(helpText.startsWith(QStringLiteral("Die Bedienung entspricht")));
}

TEST_F(FormRechTest, MenuOpensAtFixedPlace)
{
    auto* menu = form->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    auto* menuKey = button(QStringLiteral("ButtonMenu"));
    // Clicks at two different points open the menu at the same place, 10,50 from the frame's top
    // left.
    for (QPoint where : {QPoint(3, 3), QPoint(20, 20)}) {
        QTest::mouseClick(menuKey, Qt::LeftButton, {}, where);
        ASSERT_TRUE_SOON(menu->isVisible());
        // The menu's position is fixed by the form's frame, not by where the click fell.
        ASSERT_EQ(menu->pos(), form->frameGeometry().topLeft() + QPoint(10, 50));
        menu->close();
    }
}

struct AboutLinkOpensConfiguredAddressRow {
    const char* tag;
    QString language;
    QString address;
};

std::vector<AboutLinkOpensConfiguredAddressRow> aboutLinkOpensConfiguredAddressRows()
{
    // The addresses come from build-time macros, one for each language form.
    return {
        {"German form", "Deutsch", ZIFREL_HOME_URL},
        {"international form", "Englisch", TARVO_HOME_URL_INTL},
    };
}

class AboutLinkOpensConfiguredAddressTest
    : public FormRechTest,
      public ::testing::WithParamInterface<AboutLinkOpensConfiguredAddressRow> { };

TEST_P(AboutLinkOpensConfiguredAddressTest, AboutLinkOpensConfiguredAddress)
{
    const QString& language = GetParam().language;
    const QString& address = GetParam().address;
    action(language)->trigger();
    QString link;
    whenShown(form->windows().FormAbout, [&] {
        link = child<QLabel>(*form->windows().FormAbout, "LabelUrl")->text();
        QTest::mouseClick(child<QLabel>(*form->windows().FormAbout, "LabelUrl"), Qt::LeftButton);
        form->windows().FormAbout->accept();
    });
    action(QStringLiteral("Info2"))->trigger();
    // The label shows only the host of the address, while the click asks the platform to open the
    // full address once.
    ASSERT_EQ(link, QUrl(address).host());
    ASSERT_EQ(platform->openedUrls, QStringList{address});
}

INSTANTIATE_TEST_SUITE_P(FormRech, AboutLinkOpensConfiguredAddressTest,
                         ::testing::ValuesIn(aboutLinkOpensConfiguredAddressRows()),
                         testing_support::CaseName());

// Window managers put their buttons on any frame they draw: the small
// windows draw none but a border of their own, and move by their background.
TEST_F(FormRechTest, AuxiliaryWindowsHaveNoSystemButtons)
{
    // The border drawn by each small window uses the palette's highlight colour.
    const QColor border = form->palette().color(QPalette::Highlight);
    const QList<QDialog*> windows{form->windows().FormSumme, form->windows().FormSelect,
                                  form->windows().FormSaveRech, form->windows().FormHelp,
                                  form->windows().FormAbout};
    for (QDialog* window : windows) {
        const Qt::WindowFlags flags = window->windowFlags();
        ASSERT_TRUE(flags & Qt::FramelessWindowHint) << qPrintable(window->objectName());
        ASSERT_TRUE(!(flags
                      & (Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                         | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)));
        ASSERT_EQ(window->windowTitle(), QString());

        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The middle of each edge must be the border colour and a pixel 4 rows below the top
        // middle must not, so the border is less than 4 pixels thick.
        const QImage picture = window->grab().toImage();
        const int w = picture.width(), h = picture.height();
        // The middle of each edge is the border, the inside is not.
        for (QPoint edge :
             {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h - 1)})
            ASSERT_TRUE(picture.pixelColor(edge) == border) << qPrintable(
                window->objectName() + QStringLiteral(" at %1,%2").arg(edge.x()).arg(edge.y()));
        ASSERT_TRUE(picture.pixelColor(w / 2, 4) != border);

        if (window == form->windows().FormAbout) {
            // Rounded: the corners are cut away.
            const QRegion shape = window->mask();
            // The About window has a mask that leaves out the corners, including points 3 pixels
            // in from them.
            ASSERT_TRUE(!shape.isEmpty());
            for (QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1),
                                  QPoint(w - 1, h - 1), QPoint(3, 3), QPoint(w - 4, h - 4)})
                ASSERT_TRUE(!shape.contains(corner));
        } else {
            // Dragging the background moves the window.
            const QPoint start = window->pos();
            const QPoint grip(4, 4);
            // The grip point must hit no child widget, so the press reaches the window's
            // background.
            ASSERT_TRUE(!window->childAt(grip));
            QTest::mousePress(window, Qt::LeftButton, {}, grip);
            // The move is sent directly with its global position; moving 20,30 further must move
            // the window by exactly that.
            QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(20, 30)),
                             window->mapToGlobal(QPointF(grip + QPoint(20, 30))), Qt::LeftButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &move);
            QTest::mouseRelease(window, Qt::LeftButton, {}, grip + QPoint(20, 30));
            ASSERT_EQ(window->pos(), start + QPoint(20, 30));
        }
        window->hide();
    }
}

TEST_F(FormRechTest, EveryControlIsThere)
{
    // Each of these object names must exist among the form's descendants.
    const QStringList names{
        "Panel4",      "ButtonMenu",     "Label4",    "SpeedButtonHelp", "ButtoniMini",
        "ButtonClose", "CheckBoxRunden", "Edit1",     "ButtonCipboard",  "BitBtn16",
        "BitBtn13",    "BitBtn17",       "BitBtn25",  "BitBtn14",        "BitBtn18",
        "BitBtn26",    "BitBtn15",       "BitBtn23",  "BitBtn27",        "BitBtn10",
        "BitBtn11",    "BitBtn12",       "BitBtn24",  "BitBtn20",        "ButtonHex",
        "ButtonInt",   "ButtonNetto",    "BitBtnUst", "ButtonGanz",      "BitBtn22",
        "PanelImage",  "Image1",         "BitBtn19"};
    for (const QString& name : names)
        ASSERT_TRUE(form->findChild<QWidget*>(name)) << qPrintable(name);
    // Keys BitBtn1 to BitBtn9 show their own digit as caption.
    for (int digit = 1; digit <= 9; ++digit)
        ASSERT_EQ(button(QStringLiteral("BitBtn%1").arg(digit))->text(), QString::number(digit));
    // The input line is first in the tab order, then the check box and the keys.
    QWidget* next = edit()->nextInFocusChain();
    // Widgets that take no Tab focus are skipped until the next one that does.
    while (!(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    ASSERT_EQ(next, form->findChild<QWidget*>(QStringLiteral("CheckBoxRunden")));
    ASSERT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    ASSERT_EQ(button(QStringLiteral("ButtonClose"))->toolTip(), QString());
    // The keys of one row share a line, in the table's order from left to right.
    const QStringList row{"BitBtn16", "BitBtn1", "BitBtn2", "BitBtn3", "BitBtn13", "BitBtn17"};
    // Each key of the row lies at the first key's height and to the right of the one before.
    for (int i = 1; i < row.size(); ++i) {
        ASSERT_EQ(button(row[i])->y(), button(row[0])->y());
        ASSERT_TRUE(button(row[i])->x() > button(row[i - 1])->x());
    }
    ASSERT_TRUE(button(QStringLiteral("BitBtn25"))->y() > button(QStringLiteral("BitBtn16"))->y());
    // A column's keys line up, the picture key of x to the power n included.
    for (const char* below : {"BitBtn18", "BitBtn23", "BitBtn20"}) {
        // Keys in the column of BitBtn17 share its x position and width.
        ASSERT_EQ(button(QStringLiteral("BitBtn17"))->x(), button(below)->x());
        ASSERT_EQ(button(QStringLiteral("BitBtn17"))->width(), button(below)->width());
    }
}

// Picture keys, symbol keys and windows are named for screen readers in the
// calculator's language, fields by the label beside them, and the names
// follow the language and the labels.
TEST_F(FormRechTest, ScreenReaderNamesFollowTheTexts)
{
    struct Case {
        const char* objectName;
        const char* german;
        const char* english;
    };
    // The expected spoken names in German and English; a digit key is named by its caption.
    const Case cases[] = {
        {"BitBtn17", "x hoch n", "x to the power of n"},
        {"BitBtn15", "Multiplikation", "Multiplication"},
        {"BitBtn11", "Addition", "Addition"},
        {"BitBtn16", "Eingabe löschen", "Clear input"},
        {"ButtonCipboard", "In die Zwischenablage kopieren", "Copy to clipboard"},
        {"ButtonClose", "Beenden", "Quit"},
        {"BitBtn5", "5", "5"},
        {"Edit1", "Eingabe und Ergebnis", "Input and result"},
        {"FormSumme", "Umsatzsteuer", "Sales taxes"},
    };
    auto check = [&](bool english) {
        for (const Case& c : cases) {
            // Screen readers get the name through the accessible interface, not the objectName
            // used to find the widget.
            auto* w = form->findChild<QWidget*>(QString::fromLatin1(c.objectName));
            ASSERT_TRUE(w) << c.objectName;
            // What the screen reader gets: for a digit, its caption.
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(w);
            ASSERT_TRUE(spoken) << c.objectName;
            ASSERT_EQ(spoken->text(QAccessible::Name),
                      QString::fromUtf8(english ? c.english : c.german));
        }
        // The input line's description follows the language as well.
        ASSERT_EQ(edit()->accessibleDescription(), common::resultFieldDescription(english));
    };
    check(false);
    action(QStringLiteral("Englisch"))->trigger();
    check(true);

    QString taxName, netDescription, grossDescription;
    // The VAT window's fields are read while it is open; net and gross are described like the main
    // result field.
    whenShown(form->windows().FormSumme, [&] {
        auto* summe = form->windows().FormSumme;
        taxName = child<QLineEdit>(*summe, "EditTax")->accessibleName();
        netDescription = child<QLineEdit>(*summe, "EditNetto")->accessibleDescription();
        grossDescription = child<QLineEdit>(*summe, "EditBrutto")->accessibleDescription();
        summe->reject();
    });
    clickKeys(QStringLiteral("1 0 0"));
    QTest::mouseClick(button(QStringLiteral("BitBtnUst")), Qt::LeftButton);
    ASSERT_EQ(taxName, QStringLiteral("Sales taxes"));
    ASSERT_EQ(netDescription, common::resultFieldDescription(true));
    ASSERT_EQ(grossDescription, common::resultFieldDescription(true));

    clickKeys(QStringLiteral("CE 1 2 + ="));
    // In English the subtotal field of the save window is named "Subtotal".
    ASSERT_EQ(child<QLineEdit>(*form->windows().FormSaveRech, "EditFormel")->accessibleName(),
              QStringLiteral("Subtotal"));
}

// The file dialogs and message buttons come from Qt; they speak the
// calculator's language, German after every showing, English while it is
// English.
TEST_F(FormRechTest, StandardDialogsSpeakTheUsersLanguage)
{
    // The translations installed for Qt's own dialogs decide these texts; German is expected at
    // start.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    ASSERT_EQ(cancel(), QStringLiteral("Abbrechen"));
    ASSERT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"),
              QStringLiteral("Datei&name:"));
    action(QStringLiteral("Englisch"))->trigger();
    ASSERT_EQ(cancel(), QStringLiteral("Cancel"));
    action(QStringLiteral("Deutsch"))->trigger();
    ASSERT_EQ(cancel(), QStringLiteral("Abbrechen"));
    action(QStringLiteral("Englisch"))->trigger();
    form->hide();
    form->show();
    // Hiding and showing resets the language to German, and the Qt translations with it.
    ASSERT_EQ(cancel(), QStringLiteral("Abbrechen"));
}

// Writes the pictures of the windows into $ZIFREL_SCREENSHOTS when set.
TEST_F(FormRechTest, Screenshots)
{
    // Without the variable the test is skipped, so ordinary runs write no files.
    const QString dir = qEnvironmentVariable("ZIFREL_SCREENSHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "ZIFREL_SCREENSHOTS not set";
    clickKeys(QStringLiteral("1 2 5 + 7 ="));
    ASSERT_TRUE(form->grab().save(dir + QStringLiteral("/zifrel.png")));

    clickKeys(QStringLiteral("CE 1 0 0"));
    whenShown(form->windows().FormSumme, [&] {
        ASSERT_TRUE(
            form->windows().FormSumme->grab().save(dir + QStringLiteral("/zifrel-vat.png")));
        form->windows().FormSumme->reject();
    });
    QTest::mouseClick(button(QStringLiteral("BitBtnUst")), Qt::LeftButton);

    clickKeys(QStringLiteral("Edit"));
    QTest::keyClicks(edit(), QStringLiteral("3*(4+5)"));
    whenShown(form->windows().FormSaveRech, [&] {
        ASSERT_TRUE(
            form->windows().FormSaveRech->grab().save(dir + QStringLiteral("/zifrel-save.png")));
        form->windows().FormSaveRech->reject();
    });
    action(QStringLiteral("Speichern"))->trigger();

    // About and help pictures are written only when ZIFREL_SCREENSHOTS_ALL is set as well.
    if (qEnvironmentVariableIsSet("ZIFREL_SCREENSHOTS_ALL")) {
        whenShown(form->windows().FormAbout, [&] {
            ASSERT_TRUE(form->windows().FormAbout->grab().save(dir + QStringLiteral("/about.png")));
            form->windows().FormAbout->reject();
        });
        action(QStringLiteral("Info2"))->trigger();
        whenShown(form->windows().FormHelp, [&] {
            ASSERT_TRUE(form->windows().FormHelp->grab().save(dir + QStringLiteral("/help.png")));
            form->windows().FormHelp->reject();
        });
        action(QStringLiteral("Hilfe2"))->trigger();
    }
}
