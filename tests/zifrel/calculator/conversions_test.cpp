/*
 * Drives FakeWindow through the conversion, rounding, VAT and formula-file keys, then checks the
 * input line, messages and state they leave behind. A table test presses one key on one input
 * string per row. The named tests follow sequences where order matters: a conversion switching the
 * keypad to edit mode, the rounding switch, VAT keys feeding the VAT window figures, and a formula
 * saved to a file and loaded into another window. Each FakeWindow is built fresh, so no state
 * carries from one check to the next.
 */
#include "support/qstringprint.h"
#include "zifrel/calculator/window.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using zifrel::Key;

// One table row: the key pressed, the input line before and after, and the expected messages
// joined by '|', where an empty string means no message at all.
struct Case {
    Key key;
    const char* input;
    const char* shown;   // input line afterwards
    const char* message; // message box, or ""
};

class Conversion : public ::testing::TestWithParam<Case> { };

TEST_P(Conversion, RewritesInputLine)
{
    const Case& c = GetParam();
    FakeWindow w;
    // Each row starts in edit mode, so its input string goes onto the input line as written rather
    // than being typed key by key.
    w.press(Key::Edit);
    w.input = QString::fromUtf8(c.input);
    // Worked rows: HexToInt reads up to eight hex digits as a signed 32-bit value, so FFFFFFFF
    // gives -1 and 80000000 gives -2147483648, while a ninth digit or a non-hex character leaves 0
    // and a conversion error. Integer truncates toward zero (-12,99 to -12), 16777217 comes out as
    // 16777216, and 3000000000 as 3000000000 − 4294967296 = -1294967296.
    w.press(c.key);
    // Blank input for HexToInt, and non-numbers or 1E30 for IntToHex, leave the line as it was
    // with an invalid-input message. Empty IntToHex input and non-numeric Integer input leave it
    // unchanged with no message, and IntToHex drops a fraction (255,9 to FF).
    EXPECT_EQ(w.input, QString::fromUtf8(c.shown)) << c.input;
    // Messages are compared as FakeWindow records them, with their kind in front.
    EXPECT_EQ(w.messages.join(QLatin1Char('|')), QString::fromUtf8(c.message)) << c.input;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Conversion, ::testing::Values(
    Case{Key::HexToInt, "ff", "255", ""}, Case{Key::HexToInt, " FFFFFFFF ", "-1", ""},
    Case{Key::HexToInt, "80000000", "-2147483648", ""}, Case{Key::HexToInt, "000000FF", "255", ""},
    Case{Key::HexToInt, "100000000", "0", "error: Konvertierungsfehler!"},
    Case{Key::HexToInt, "G1", "0", "error: Konvertierungsfehler!"},
    Case{Key::HexToInt, "  ", "  ", "error: Ungültige Eingabe"},
    Case{Key::IntToHex, "255", "FF", ""}, Case{Key::IntToHex, "255,9", "FF", ""},
    Case{Key::IntToHex, "-1", "FFFFFFFF", ""}, Case{Key::IntToHex, "0", "0", ""},
    Case{Key::IntToHex, "abc", "abc", "error: Ungültige Eingabe"}, Case{Key::IntToHex, "", "", ""},
    Case{Key::IntToHex, "1E30", "1E30", "error: Ungültige Eingabe"},
    Case{Key::Integer, "12,99", "12", ""}, Case{Key::Integer, "-12,99", "-12", ""},
    Case{Key::Integer, "16777217", "16777216", ""}, Case{Key::Integer, "3000000000", "-1294967296", ""},
    Case{Key::Integer, "abc", "abc", ""}));
// clang-format on

TEST(HexToInt, SwitchesKeypadToEditMode)
{
    FakeWindow w;
    // Typed on the keypad, 10 is read as hex and becomes 16. The conversion leaves the window in
    // edit mode with a writable input line, and a second conversion there stays in edit mode.
    w.type(QStringLiteral("10")).press(Key::HexToInt);
    EXPECT_EQ(w.input, QStringLiteral("16"));
    EXPECT_EQ(w.calc.inputMode(), zifrel::InputMode::Edit);
    EXPECT_FALSE(w.readOnly);
    w.input = QStringLiteral("ff");
    w.press(Key::HexToInt);
    EXPECT_EQ(w.input, QStringLiteral("255"));
    EXPECT_EQ(w.calc.inputMode(), zifrel::InputMode::Edit);
}

TEST(RoundingSwitch, ReformatsOnlyWhenSwitchedOn)
{
    FakeWindow w;
    w.input = QStringLiteral("3,14159");
    // Switching rounding on reformats the number to two decimals (3,14159 to 3,14; 2,345 to 2,35).
    // Switching it off leaves the rounded text as it stands.
    w.toggleRounding(true);
    EXPECT_EQ(w.input, QStringLiteral("3,14"));
    w.toggleRounding(false);
    EXPECT_EQ(w.input, QStringLiteral("3,14"));
    w.input = QStringLiteral("2,345");
    w.toggleRounding(true);
    EXPECT_EQ(w.input, QStringLiteral("2,35"));
    w.toggleRounding(false);
    w.input = QStringLiteral("1.5"); // a full stop is no decimal separator in German
    w.toggleRounding(true);
    EXPECT_EQ(w.input, QStringLiteral("1.5"));

    w.input = QStringLiteral("12,99");
    // Besides truncating 12,99 to 12, the Integer key switches rounding off in both the window's
    // switch and the calculator.
    w.press(Key::Integer);
    EXPECT_FALSE(w.rounding);
    EXPECT_FALSE(w.calc.rounding());
    EXPECT_EQ(w.input, QStringLiteral("12"));
}

TEST(VatKeys, GrossNetAndTax)
{
    FakeWindow w;
    // 100 with VatPlus at 19 percent gives 119,00 and turns rounding on, so the result shows two
    // decimals.
    w.type(QStringLiteral("100")).press(Key::VatPlus);
    EXPECT_TRUE(w.rounding);
    EXPECT_EQ(w.input, QStringLiteral("119,00"));
    ASSERT_TRUE(w.vat);
    EXPECT_EQ(w.vat->brutto, QStringLiteral("119,00"));
    EXPECT_EQ(w.vat->tax, QStringLiteral("19,00"));
    EXPECT_EQ(w.vat->taxLabel, QStringLiteral("Umsatzsteuer"));
    EXPECT_EQ(w.vat->netto, QString());
    EXPECT_EQ(w.subtotalCaption, QStringLiteral("Zwischensumme")); // set by every evaluation
    // The window gets gross and tax with netto left empty; vatWindowFigures is expected to fill
    // netto in as 100,00 without a conversion error.
    const zifrel::VatWindowFigures shown = zifrel::vatWindowFigures(w.vat->netto, w.vat->tax,
                                                                    w.vat->brutto, w.calc.locale());
    EXPECT_EQ(shown.netto, QStringLiteral("100,00"));
    EXPECT_EQ(shown.brutto, QStringLiteral("119,00"));
    EXPECT_EQ(shown.conversionErrors, 0);
    // Closing the VAT window clears the formula text, and the next + 1 = carries on from 119,00 to
    // 120,00.
    w.calc.vatWindowClosed();
    EXPECT_EQ(w.calc.formulaText(), QString());
    w.press(Key::Plus).type(QStringLiteral("1")).press(Key::Equals); // continues with the amount
    EXPECT_EQ(w.input, QStringLiteral("120,00"));

    FakeWindow minus;
    minus.type(QStringLiteral("119")).press(Key::VatMinus);
    EXPECT_EQ(minus.input, QStringLiteral("100,00"));
    ASSERT_TRUE(minus.vat);
    EXPECT_EQ(minus.vat->netto, QStringLiteral("100,00"));
    EXPECT_EQ(minus.vat->tax, QStringLiteral("19,00"));
    // VatMinus takes 119 back to 100,00 with 19,00 tax, and labels the tax UST where VatPlus wrote
    // Umsatzsteuer.
    EXPECT_EQ(minus.vat->taxLabel, QStringLiteral("UST"));
    FakeWindow english;
    // The language decides the subtotal caption that each evaluation sets.
    english.calc.setLanguage(zifrel::Language::English);
    english.type(QStringLiteral("119")).press(Key::VatMinus);
    EXPECT_EQ(english.subtotalCaption, QStringLiteral("Subtotal"));
    const zifrel::VatWindowFigures m = zifrel::vatWindowFigures(
        minus.vat->netto, minus.vat->tax, minus.vat->brutto, minus.calc.locale());
    EXPECT_EQ(m.brutto, QStringLiteral("119,00"));

    FakeWindow point;
    // A full stop typed on the keypad counts as the decimal point: 12,5 × 1,19 = 14,875, shown
    // rounded as 14,88.
    point.type(QStringLiteral("12.5")).press(Key::VatPlus);
    EXPECT_EQ(point.input, QStringLiteral("14,88"));

    FakeWindow formula;
    formula.press(Key::Edit);
    formula.input = QStringLiteral("3+4");
    // VAT refuses a formula in edit mode with an invalid-input message and opens no VAT window,
    // yet the rounding switch is still turned on.
    formula.press(Key::VatPlus);
    EXPECT_EQ(formula.messages, QStringList{QStringLiteral("error: Ungültige Eingabe")});
    EXPECT_FALSE(formula.vat);
    EXPECT_TRUE(formula.rounding);
}

TEST(VatWindow, BadFieldReportsAndGoesOn)
{
    const QLocale de(QLocale::German, QLocale::Germany);
    // One field that doesn't parse counts one conversion error and leaves netto empty, and the
    // figures still come back.
    const zifrel::VatWindowFigures f = zifrel::vatWindowFigures(QString(), QStringLiteral("x"),
                                                                QStringLiteral("119,00"), de);
    EXPECT_EQ(f.conversionErrors, 1);
    EXPECT_EQ(f.netto, QString());
    EXPECT_EQ(zifrel::vatFieldForChoice(1), zifrel::VatField::Netto);
    // A choice number outside the known fields maps to no field.
    EXPECT_FALSE(zifrel::vatFieldForChoice(-1));

    FakeWindow w;
    // Copying a VAT field trims its blanks and reports the copy, and MemoryOut then brings the
    // value back onto the input line.
    w.apply(w.calc.copyVatField(QStringLiteral(" 100,00 ")));
    EXPECT_EQ(w.messages, QStringList{QStringLiteral("plain: Wert kopiert: 100,00")});
    w.press(Key::MemoryOut);
    EXPECT_EQ(w.input, QStringLiteral("100,00"));
}

TEST(FormulaFiles, SaveAndLoad)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("f.zrx"));

    FakeWindow w;
    zifrel::Effect none;
    // With nothing entered there is no proposal, and the effect passed in carries an information
    // message instead.
    EXPECT_FALSE(w.calc.saveProposal(w.input, &none));
    ASSERT_TRUE(none.message);
    EXPECT_EQ(none.message->kind, common::MessageKind::Information);

    w.press(Key::Edit);
    w.input = QStringLiteral("3*(4+5)");
    w.press(Key::Equals);
    EXPECT_EQ(w.input, QStringLiteral("27"));
    // After evaluation, the proposal is the formula that produced 27, not the result on the input
    // line.
    const std::optional<QString> proposal = w.calc.saveProposal(w.input, nullptr);
    EXPECT_EQ(proposal, QStringLiteral("3*(4+5)"));
    EXPECT_TRUE(w.calc.saveFormulaFile(path, *proposal).ok());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds the formula as one line ending in CR LF.
    EXPECT_EQ(file.readAll(), QByteArray("3*(4+5)\r\n"));

    FakeWindow pending;
    pending.type(QStringLiteral("3")).press(Key::Plus).type(QStringLiteral("4"));
    // With 3 + pending and 4 still being typed, only the pending 3+ is proposed.
    EXPECT_EQ(pending.calc.saveProposal(pending.input, nullptr), QStringLiteral("3+"));

    ASSERT_TRUE(w.calc.saveFormulaFile(path, QStringLiteral("3+")).ok());
    FakeWindow load;
    // loadBegin switches to edit mode before the file's formula is put on the input line.
    load.apply(load.calc.loadBegin());
    EXPECT_EQ(load.calc.inputMode(), zifrel::InputMode::Edit);
    load.apply(load.calc.loadFormulaFile(path));
    EXPECT_EQ(load.input, QStringLiteral("3+"));
    // A loaded formula ending in an operator evaluates as a subtotal with two decimals.
    load.press(Key::Equals);
    EXPECT_EQ(load.subtotal, QStringLiteral("3,00"));

    FakeWindow missing;
    missing.apply(missing.calc.loadFormulaFile(dir.filePath(QStringLiteral("none.zrx"))));
    // A missing file is reported through the error box, and saving into a folder that doesn't
    // exist fails.
    EXPECT_FALSE(missing.errorBox.isEmpty());
    EXPECT_FALSE(
        w.calc
            .saveFormulaFile(dir.filePath(QStringLiteral("no/such/dir/x.zrx")), QStringLiteral("1"))
            .ok());
}

} // namespace
