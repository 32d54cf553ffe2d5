/*
 * Drives the calculator key by key through a FakeWindow and checks what a user would see after
 * each sequence: the input line, the subtotal window, message and error boxes, the read-only
 * state, the edit indicator and the calculator's mode. Each press hands the key and the current
 * line text to Calculator::press, and the window applies the returned effect. Pending formula,
 * mode, power base and memory all carry over between presses of one window. Each scenario
 * therefore starts from its own fresh window, which opens in the German locale, so results are
 * written with a decimal comma.
 */
#include "support/qstringprint.h"
#include "zifrel/calculator/window.h"

#include <gtest/gtest.h>

namespace {

using zifrel::Key;

TEST(KeypadSequences, OperatorsAndEquals)
{
    FakeWindow w;
    // Plus moves the typed 12 into the pending formula and empties the line, so the next digits
    // start the right operand.
    w.type(QStringLiteral("12")).press(Key::Plus);
    EXPECT_EQ(w.input, QString());
    EXPECT_EQ(w.calc.formulaText(), QStringLiteral("12+"));
    // Equals evaluates the pending "12+" with the line's 5, giving 17, and clears the formula.
    w.type(QStringLiteral("5")).press(Key::Equals);
    EXPECT_EQ(w.input, QStringLiteral("17"));
    EXPECT_EQ(w.calc.formulaText(), QString());
    w.type(QStringLiteral("5")); // a digit extends the result
    EXPECT_EQ(w.input, QStringLiteral("175"));

    FakeWindow sub;
    // Equals right after Plus leaves a formula that ends in an operator. Such a formula is shown
    // as a subtotal with two decimals and the German caption, and both the line and the formula
    // are emptied.
    sub.type(QStringLiteral("12")).press({Key::Plus, Key::Equals});
    EXPECT_EQ(sub.subtotal, QStringLiteral("12,00"));
    EXPECT_EQ(sub.subtotalCaption, QStringLiteral("Zwischensumme"));
    EXPECT_EQ(sub.input, QString());
    EXPECT_EQ(sub.calc.formulaText(), QString());

    FakeWindow point;
    // The full stop is typed with the Point key. The formula accepts it, so 2.5*2 gives 5.
    point.type(QStringLiteral("2.5"))
        .press(Key::Multiply)
        .type(QStringLiteral("2"))
        .press(Key::Equals);
    EXPECT_EQ(point.input, QStringLiteral("5"));
    // The shown result is the left operand of the next operator: 5*2 gives 10.
    point.press(Key::Multiply).type(QStringLiteral("2")).press(Key::Equals);
    EXPECT_EQ(point.input, QStringLiteral("10"));

    FakeWindow twice;
    // Operators pressed with an empty line are each appended, so duplicates are not collapsed.
    twice.press({Key::Plus, Key::Plus});
    EXPECT_EQ(twice.calc.formulaText(), QStringLiteral("++"));
}

TEST(KeypadSequences, ResultWithCommaContinues)
{
    FakeWindow w;
    // 5/2 is shown with the German comma as "2,5".
    w.type(QStringLiteral("5")).press(Key::Divide).type(QStringLiteral("2")).press(Key::Equals);
    EXPECT_EQ(w.input, QStringLiteral("2,5"));
    // A result written with a comma must read back as a number when it continues: 2,5*2 gives 5.
    w.press(Key::Multiply).type(QStringLiteral("2")).press(Key::Equals);
    EXPECT_EQ(w.input, QStringLiteral("5"));
}

TEST(PercentKey, PendingOperators)
{
    FakeWindow w;
    // After 200+, Percent takes 15 % of the base 200, which is 30, and adds it, giving 230. The
    // formula is consumed, so 230 continues normally: 230+5 gives 235.
    w.type(QStringLiteral("200")).press(Key::Plus).type(QStringLiteral("15")).press(Key::Percent);
    EXPECT_EQ(w.input, QStringLiteral("230"));
    EXPECT_EQ(w.calc.formulaText(), QString());
    w.press(Key::Plus).type(QStringLiteral("5")).press(Key::Equals);
    EXPECT_EQ(w.input, QStringLiteral("235"));

    FakeWindow times;
    times.type(QStringLiteral("200"))
        .press(Key::Multiply)
        .type(QStringLiteral("15"))
        .press(Key::Percent);
    // After Multiply, the percentage itself is the result: 15 % of 200 is 30.
    EXPECT_EQ(times.input, QStringLiteral("30"));

    FakeWindow minus;
    minus.type(QStringLiteral("200"))
        .press(Key::Minus)
        .type(QStringLiteral("15"))
        .press(Key::Percent);
    // After Minus, the percentage is subtracted: 200-30 gives 170.
    EXPECT_EQ(minus.input, QStringLiteral("170"));

    FakeWindow nothing;
    // With no pending formula, the percentage formula has nothing in front of "/100". It fails
    // with the interpreter's raw error text, and that formula stays behind.
    nothing.type(QStringLiteral("15")).press(Key::Percent);
    EXPECT_EQ(nothing.errorBox, QStringLiteral("Internal interpreter error: "));
    EXPECT_EQ(nothing.calc.formulaText(), QStringLiteral("(/100 *15)"));

    // In edit mode the operator key put the pending formula into the line;
    // only what was typed after it is the percentage.
    FakeWindow edit;
    edit.press(Key::Edit).type(QStringLiteral("200")).press(Key::Plus);
    edit.type(QStringLiteral("15")).press(Key::Percent);
    // Edit mode gives the same 230 as keypad mode, so the pending 200 is not counted twice.
    EXPECT_EQ(edit.input, QStringLiteral("230"));
    EXPECT_EQ(edit.calc.formulaText(), QString());

    // A pending chain is the base as a whole: 150 + 10 % of 150.
    FakeWindow chain;
    chain.type(QStringLiteral("100")).press(Key::Plus).type(QStringLiteral("50")).press(Key::Plus);
    chain.type(QStringLiteral("10")).press(Key::Percent);
    EXPECT_EQ(chain.input, QStringLiteral("165"));
}

TEST(PowerKey, ThirtyTwoBitRule)
{
    FakeWindow w;
    // Power stores the line as the base and switches to Power mode. Equals raises the base to the
    // typed exponent, 2^10 = 1024, and returns to Keypad mode.
    w.type(QStringLiteral("2")).press(Key::Power);
    EXPECT_EQ(w.calc.inputMode(), zifrel::InputMode::Power);
    EXPECT_EQ(w.calc.powerBase(), QStringLiteral("2"));
    w.type(QStringLiteral("10")).press(Key::Equals);
    EXPECT_EQ(w.input, QStringLiteral("1024"));
    EXPECT_EQ(w.calc.inputMode(), zifrel::InputMode::Keypad);

    FakeWindow single;
    // The line is set directly to a comma value, bypassing the digit keys.
    single.input = QStringLiteral("1,1");
    single.press(Key::Power).type(QStringLiteral("2")).press(Key::Equals);
    // The power works on 32-bit floats, so the inexact single-precision 1,1 shows in the 15 digits
    // displayed instead of 1,21.
    EXPECT_EQ(single.input, QStringLiteral("1,21000003814697"));

    // "CE" keeps the pending power.
    FakeWindow ce;
    ce.type(QStringLiteral("2"))
        .press({Key::Power, Key::ClearEntry})
        .type(QStringLiteral("3"))
        .press(Key::Equals);
    EXPECT_EQ(ce.input, QStringLiteral("8"));

    FakeWindow empty;
    empty.press(Key::Power).type(QStringLiteral("3")).press(Key::Equals);
    EXPECT_EQ(empty.input, QStringLiteral("3")); // nothing happens without a base

    FakeWindow point;
    // The Point key puts a full stop into the base. When Equals parses the base under the German
    // locale, it rejects that text, and the calculator stays in Power mode.
    point.type(QStringLiteral("1.5"))
        .press(Key::Power)
        .type(QStringLiteral("2"))
        .press(Key::Equals);
    EXPECT_EQ(point.errorBox, QStringLiteral("'1.5' ist kein gültiger Gleitkommawert"));
    EXPECT_EQ(point.calc.inputMode(), zifrel::InputMode::Power);

    FakeWindow negative;
    negative.input = QStringLiteral("-2");
    // The base is set before Power and the exponent after it, so no digit keys are involved.
    negative.press(Key::Power);
    negative.input = QStringLiteral("0,5");
    negative.press(Key::Equals);
    // A negative base with a fractional exponent has no real result, so the float operation fails.
    EXPECT_EQ(negative.errorBox, QStringLiteral("Ungültige Gleitkommaoperation"));
}

TEST(FunctionKeys, RootSignReciprocal)
{
    FakeWindow w;
    // The reciprocal of 4 is 0,25, and it continues like any result: 0,25+1 gives 1,25.
    w.type(QStringLiteral("4")).press(Key::Reciprocal);
    EXPECT_EQ(w.input, QStringLiteral("0,25"));
    w.press(Key::Plus).type(QStringLiteral("1")).press(Key::Equals);
    EXPECT_EQ(w.input, QStringLiteral("1,25"));

    FakeWindow sign;
    // The sign change shows -5, and -5+3 gives -2.
    sign.type(QStringLiteral("5")).press(Key::ChangeSign);
    EXPECT_EQ(sign.input, QStringLiteral("-5"));
    sign.press(Key::Plus).type(QStringLiteral("3")).press(Key::Equals);
    EXPECT_EQ(sign.input, QStringLiteral("-2"));

    FakeWindow root;
    root.type(QStringLiteral("2")).press(Key::SquareRoot);
    // The root also runs in single precision, which is why these digits differ from the
    // double-precision root of 2.
    EXPECT_EQ(root.input, QStringLiteral("1,41421353816986"));
    root.input = QStringLiteral("16");
    root.press(Key::SquareRoot);
    EXPECT_EQ(root.input, QStringLiteral("4"));
    root.input = QStringLiteral("-4");
    // A negative root is refused in a message box, and the line keeps its -4.
    root.press(Key::SquareRoot);
    EXPECT_EQ(root.messages, QStringList{QStringLiteral("error: Ungültige Eingabe")});
    EXPECT_EQ(root.input, QStringLiteral("-4"));

    FakeWindow discard;
    // A function key with a pending "3+" discards that formula and works on the line alone: the
    // root of 9 is 3.
    discard.type(QStringLiteral("3"))
        .press(Key::Plus)
        .type(QStringLiteral("9"))
        .press(Key::SquareRoot);
    EXPECT_EQ(discard.input, QStringLiteral("3"));
    EXPECT_EQ(discard.calc.formulaText(), QString());

    FakeWindow emptyReciprocal;
    // With an empty line, the key's formula ends in its operator, so it is shown as a subtotal of
    // 1.
    emptyReciprocal.press(Key::Reciprocal);
    EXPECT_EQ(emptyReciprocal.subtotal, QStringLiteral("1,00"));

    FakeWindow english;
    english.calc.setLanguage(zifrel::Language::English);
    english.input = QStringLiteral("abc");
    english.press(Key::SquareRoot);
    // The language setting chooses the message text; the message kind prefix stays the same.
    EXPECT_EQ(english.messages, QStringList{QStringLiteral("error: Invalid input")});
}

TEST(MemoryKeys, StoreRecallClear)
{
    FakeWindow w;
    w.press(Key::MemoryOut);
    EXPECT_EQ(w.input, QString()); // empty memory: nothing
    // MemoryIn stores the line "42", and ClearEntry then empties the line.
    w.type(QStringLiteral("42")).press(Key::MemoryIn).press(Key::ClearEntry);
    EXPECT_EQ(w.calc.memVal(), QStringLiteral("42"));
    w.type(QStringLiteral("7")).press(Key::MemoryOut);
    EXPECT_EQ(w.input, QStringLiteral("42")); // keypad mode replaces
    // MemoryClear empties the memory and ClearInput the line, so the final MemoryOut leaves the
    // line empty.
    w.press(Key::MemoryClear).press(Key::ClearInput).press(Key::MemoryOut);
    EXPECT_EQ(w.input, QString());

    FakeWindow empty;
    empty.press(Key::MemoryIn); // stores the empty text
    // A stored empty text is recalled like any value and wipes the typed 5.
    empty.type(QStringLiteral("5")).press(Key::MemoryOut);
    EXPECT_EQ(empty.input, QString());

    FakeWindow edit;
    // copyVatField fills the memory. The recall below shows the value without its surrounding
    // blanks.
    edit.calc.copyVatField(QStringLiteral(" 12,5 "));
    edit.press(Key::Edit);
    edit.input = QStringLiteral("3+");
    edit.press(Key::MemoryOut);
    EXPECT_EQ(edit.input, QStringLiteral("3+12,5")); // edit mode appends
}

TEST(Modes, EditKeyAndEditModeOperators)
{
    FakeWindow w;
    // Edit makes the line writable, shows the indicator and empties the line, while the pending
    // "12+" is kept.
    w.type(QStringLiteral("12")).press(Key::Plus).press(Key::Edit);
    EXPECT_FALSE(w.readOnly);
    EXPECT_TRUE(w.indicator);
    EXPECT_EQ(w.calc.inputMode(), zifrel::InputMode::Edit);
    EXPECT_EQ(w.input, QString());
    w.type(QStringLiteral("3")).press(Key::Multiply); // the pending 12+ is carried in
    EXPECT_EQ(w.input, QStringLiteral("12+3*"));
    w.type(QStringLiteral("2")).press(Key::Minus); // not counted twice
    EXPECT_EQ(w.input, QStringLiteral("12+3*2-"));
    w.type(QStringLiteral("1")).press(Key::Equals);
    // The whole line is evaluated with operator precedence: 12+6-1 gives 17.
    EXPECT_EQ(w.input, QStringLiteral("17"));
    // After an edit-mode evaluation, the formula keeps the text that was evaluated.
    EXPECT_EQ(w.calc.formulaText(), QStringLiteral("12+3*2-1"));
    // The shown result starts the next formula; the evaluated one is not glued in front.
    w.press(Key::Plus);
    EXPECT_EQ(w.input, QStringLiteral("17+"));
    w.type(QStringLiteral("3")).press(Key::Equals);
    EXPECT_EQ(w.input, QStringLiteral("20"));
    // So does a key's formula left behind by a failure.
    w.input = QStringLiteral("0");
    // The reciprocal of 0 fails and leaves "1/0" as the formula.
    w.press(Key::Reciprocal);
    ASSERT_EQ(w.calc.formulaText(), QStringLiteral("1/0"));
    w.input = QStringLiteral("4");
    w.press(Key::Multiply);
    EXPECT_EQ(w.input, QStringLiteral("4*"));
    // A second Edit leaves edit mode: the line is read-only again and the mode is Keypad.
    w.press(Key::Edit);
    EXPECT_TRUE(w.readOnly);
    EXPECT_EQ(w.calc.inputMode(), zifrel::InputMode::Keypad);

    // x to the power n from edit mode keeps the line editable.
    FakeWindow p;
    p.press(Key::Edit).type(QStringLiteral("2")).press(Key::Power);
    EXPECT_FALSE(p.readOnly);
    // Equals returns the mode to Keypad, but the line stays writable because Power was entered
    // from edit mode.
    p.type(QStringLiteral("3")).press(Key::Equals);
    EXPECT_EQ(p.input, QStringLiteral("8"));
    EXPECT_EQ(p.calc.inputMode(), zifrel::InputMode::Keypad);
    EXPECT_FALSE(p.readOnly);
}

TEST(Modes, ClearEntryAndFormShow)
{
    FakeWindow w;
    w.type(QStringLiteral("3")).press(Key::Plus).type(QStringLiteral("4")).press(Key::ClearInput);
    EXPECT_EQ(w.calc.formulaText(), QStringLiteral("3+")); // Delete keeps the formula
    // ClearEntry drops the pending formula and resets the temporary-sum flag.
    w.press(Key::ClearEntry);
    EXPECT_EQ(w.calc.formulaText(), QString());
    EXPECT_FALSE(w.calc.tempSum());

    w.calc.setLanguage(zifrel::Language::English);
    EXPECT_EQ(w.calc.textInvalidInput(), QStringLiteral("Invalid input"));
    // Showing the form resets the language to German, whatever was set before.
    w.apply(w.calc.formShow());
    EXPECT_EQ(w.calc.language(), zifrel::Language::German);
    EXPECT_EQ(w.calc.textConvertError(), QStringLiteral("Konvertierungsfehler!"));

    // A showing in edit mode returns to keypad mode with a read-only line,
    // so the next "Edit" key enters edit mode again.
    w.press(Key::Edit);
    ASSERT_FALSE(w.readOnly);
    // Showing the form again in edit mode resets the line to read-only and hides the indicator.
    w.apply(w.calc.formShow());
    EXPECT_TRUE(w.readOnly);
    EXPECT_TRUE(w.calc.inputReadOnly());
    EXPECT_FALSE(w.indicator);
    w.press(Key::Edit);
    EXPECT_EQ(w.calc.inputMode(), zifrel::InputMode::Edit);
    EXPECT_FALSE(w.readOnly);
}

TEST(LanguageTable, HintsPerLanguage)
{
    // Each hint entry pairs a widget object name with its tooltip. The German hints carry the
    // function-key shortcut, and the English ones do not.
    const zifrel::LanguageTexts de = zifrel::languageTexts(zifrel::Language::German);
    const zifrel::LanguageTexts en = zifrel::languageTexts(zifrel::Language::English);
    EXPECT_STREQ(de.hints[0].objectName, "BitBtn13");
    EXPECT_EQ(de.hints[0].hint, QStringLiteral("Prozent [F8]"));
    EXPECT_EQ(en.hints[0].hint, QStringLiteral("Percent"));
    EXPECT_EQ(de.hints[2].hint, QStringLiteral("Eingabe löschen [F9]"));
    EXPECT_EQ(en.textNoCalculation,
              QStringLiteral("No calculation found! Activate edit mode and enter a calculation"));
    // A language value outside the enum falls back to the English texts.
    EXPECT_EQ(zifrel::languageTexts(static_cast<zifrel::Language>(7)).textInvalidInput,
              QStringLiteral("Invalid input"));
    EXPECT_EQ(zifrel::subtotalCaption(zifrel::Language::English), QStringLiteral("Subtotal"));
}

} // namespace
