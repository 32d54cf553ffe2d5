// Locales whose decimal separator is neither "," nor "." (Arabic, Persian),
// and one whose separator is the full stop (Swiss German): every number the
// calculator writes must read back, in the formula and in the keys.

#include "support/qstringprint.h"
#include "zifrel/calculator/window.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

using zifrel::Key;

// Runs blank-separated steps: digits and "." typed, "edit:text" typed into
// the line in edit mode, everything else a key by its caption.
void run(FakeWindow& w, const QString& steps)
{
    // Maps each key caption used in the step strings to its key. The German captions "Ganzzahl"
    // and "Ust+" are used as they appear on the window.
    static const QHash<QString, Key> keys{
        {"+", Key::Plus},         {"-", Key::Minus},           {"*", Key::Multiply},
        {"/", Key::Divide},       {"=", Key::Equals},          {"%", Key::Percent},
        {"1/x", Key::Reciprocal}, {"+/-", Key::ChangeSign},    {"√", Key::SquareRoot},
        {"x^n", Key::Power},      {"Edit", Key::Edit},         {"Ust+", Key::VatPlus},
        {"Ust-", Key::VatMinus},  {"Int->Hex", Key::IntToHex}, {"Ganzzahl", Key::Integer},
    };
    // Empty parts are skipped, so repeated blanks between steps do no harm.
    for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step.startsWith(QLatin1String("edit:"))) {
            // Text after "edit:" is appended to the line as it is, without pressing keys. A step
            // string must press Edit first for this to match what a user could type.
            w.input += step.mid(5);
        } else if (step == QLatin1String("round")) {
            w.toggleRounding(true);
        } else if (keys.contains(step)) {
            w.press(keys.value(step));
        } else {
            // Any other step goes through type(). In keypad mode that presses a digit or Point key
            // for each character.
            w.type(step);
        }
    }
}

// The name labels the generated test, steps are run by run(), and shown is the expected input
// line.
struct LocaleCase {
    const char* name;
    const char* steps;
    const char* shown;
};

// GoogleTest prints a case by its steps instead of its raw bytes.
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.steps; }

class NonCommaLocale : public ::testing::TestWithParam<std::tuple<const char*, LocaleCase>> { };

TEST_P(NonCommaLocale, NumbersReadBack)
{
    const auto& [localeName, c] = GetParam();
    FakeWindow w{QLocale(QString::fromLatin1(localeName))};
    run(w, QString::fromUtf8(c.steps));
    // Every case must land on the expected line without any error box or message, which proves
    // that each intermediate number read back.
    EXPECT_EQ(w.input, QString::fromUtf8(c.shown)) << c.steps;
    EXPECT_EQ(w.errorBox, QString());
    EXPECT_EQ(w.messages, QStringList());
}

// With a separator of "." the results read the same in all three locales.
const LocaleCase cases[] = {
    {"quotient", "5 / 2 =", "2.5"},
    {"quotient continues", "5 / 2 = * 2 =", "5"},
    {"reciprocal continues", "8 1/x + 1 =", "1.125"},
    {"sign change continues", "2.5 +/- + 3 =", "0.5"},
    {"percent of a decimal", "2.5 * 4 0 %", "1"},
    {"square root", "2 √", "1.41421353816986"},
    {"square root of a result", "5 / 2 = √", "1.58113884925842"},
    {"power of a result", "5 / 2 = x^n 2 =", "6.25"},
    {"rounding switch", "1 / 3 = round", "0.33"},
    {"rounded result continues", "round 1 / 3 = + 1 =", "1.33"},
    {"integer of a result", "5 / 2 = Ganzzahl", "2"},
    {"hex of a result", "5 1 1 / 2 = Int->Hex", "FF"},
    {"Ust+ of keypad decimals", "1 2 . 5 Ust+", "14.88"},
    {"Ust+ of a typed comma", "Edit edit:12,5 Ust+", "14.88"},
    {"Ust- of a result", "2 3 8 / 2 = Ust-", "100.00"},
    {"edit mode formula with a comma", "Edit edit:1,5*2 =", "3"},
};

// Runs every case in every locale. The name generator replaces each character outside letters and
// digits with '_', because GoogleTest test names allow only those and underscores; for example
// "de_CH" with "Ust+ of a result" becomes "de_CH_Ust__of_a_result".
INSTANTIATE_TEST_SUITE_P(Table, NonCommaLocale,
                         ::testing::Combine(::testing::Values("ar_EG", "fa_IR", "de_CH"),
                                            ::testing::ValuesIn(cases)),
                         [](const auto& info) {
                             std::string name = std::string(std::get<0>(info.param)) + "_"
                                 + std::get<1>(info.param).name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(NonCommaLocale, VatWindowFiguresReadBack)
{
    for (const char* name : {"ar_EG", "fa_IR", "de_CH"}) {
        FakeWindow w{QLocale(QString::fromLatin1(name))};
        run(w, QStringLiteral("1 0 0 Ust+"));
        // Ust+ must have opened the VAT window, or the checks below would dereference an empty
        // optional.
        ASSERT_TRUE(w.vat) << name;
        EXPECT_EQ(w.vat->brutto, QStringLiteral("119.00")) << name;
        EXPECT_EQ(w.vat->tax, QStringLiteral("19.00")) << name;
        // The window's own texts are parsed back under the calculator's locale. Zero conversion
        // errors shows that its full-stop figures read back.
        const zifrel::VatWindowFigures shown = zifrel::vatWindowFigures(
            w.vat->netto, w.vat->tax, w.vat->brutto, w.calc.locale());
        EXPECT_EQ(shown.netto, QStringLiteral("100.00")) << name;
        EXPECT_EQ(shown.brutto, QStringLiteral("119.00")) << name;
        EXPECT_EQ(shown.conversionErrors, 0) << name;
    }
}

// The German calculator keeps its comma, and Ust+ reads a typed full stop
// as it always did.
TEST(NonCommaLocale, GermanKeepsItsComma)
{
    FakeWindow w;
    run(w, QStringLiteral("5 / 2 = * 3 ="));
    EXPECT_EQ(w.input, QStringLiteral("7,5"));
    FakeWindow vat;
    run(vat, QStringLiteral("Edit edit:12.5 Ust+"));
    EXPECT_EQ(vat.input, QStringLiteral("14,88"));
    // numberLocale leaves the German decimal comma untouched.
    EXPECT_EQ(zifrel::numberLocale(QLocale(QLocale::German, QLocale::Germany)).decimalPoint(),
              QStringLiteral(","));
}

} // namespace
