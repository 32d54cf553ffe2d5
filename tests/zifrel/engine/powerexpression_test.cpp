/*
 * Tests evaluateExpression, which reads a power expression into a long double or a failure, and
 * powerOfSingles, which raises one float to another. The table fixes precedence and grouping of ^,
 * where blanks end the input, number forms and failure messages. Further tests compare powers with
 * the C library across the long double range, show that a bracketed group is rounded to double,
 * check that an overlong digit string fails with its own text, and check that very deep nesting
 * reports overflow while 500 balanced levels still evaluate.
 */
#include "zifrel/engine/evalerror.h"
#include "common/core/numbers.h"
#include "zifrel/engine/powerexpression.h"
#include "support/qstringprint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Used only to format results; evaluateExpression takes no locale, so the formulas in the table
// use a full stop.
const QLocale german(QLocale::German, QLocale::Germany);

// The value as the calculator shows it, or the failure message.
QString shown(const QString& formula)
{
    const zifrel::EvalOutcome<long double> r = zifrel::evaluateExpression(formula);
    // Only the message is shown, after "! ", so the expected failures in the table carry no error
    // number.
    if (const zifrel::EvalFailure* failure = r.failureIf())
        return QStringLiteral("! ") + failure->message;
    // Successful values are formatted like the calculator's display, e.g. "0,5" for 2^-1 and
    // "1E400" for 10^400.
    return common::formatGeneral(*r, german);
}

// gtest compares std::string here, so the table's const char* expectations can be used directly
// with EXPECT_EQ.
std::string shownStd(const QString& formula) { return shown(formula).toStdString(); }

struct Case {
    const char* formula;
    const char* expected;
};

// The Table rows show ^ grouping from the left, (2^3)^2 = 64, and taking the power of the signed
// base, so -2^2 and 0^2 fail while -(2^2) is -4. A blank right after an operand ends the input: "2
// ^ 3" shows 2 and "(2^3 )" misses its ')'. A trailing line break is accepted but a leading one is
// a syntax error.
class PowerExpression : public ::testing::TestWithParam<Case> { };

TEST_P(PowerExpression, ShowsValueOrMessage)
{
    const Case& c = GetParam();
    // Each row's formula is repeated in the failure output so the failing row can be found.
    EXPECT_EQ(shownStd(QString::fromUtf8(c.formula)), c.expected) << c.formula;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PowerExpression, ::testing::Values(
    // precedence and associativity
    Case{"2^3^2", "64"}, Case{"2*3^2", "18"}, Case{"2^-1", "0,5"}, Case{"2^0", "1"},
    Case{"1+2*3-4/2", "5"}, Case{"(1+2)*3", "9"}, Case{"-(2^2)", "-4"},
    Case{"--2", "2"}, Case{"-+-2", "2"}, Case{"2^(1/2)", "1,4142135623731"},
    // blanks only where an operand is expected
    Case{"2 ^ 3", "2"}, Case{"2^ 3", "8"}, Case{" 2^3 ", "8"}, Case{"( 2^3)", "8"},
    Case{"2^3)", "8"}, Case{"2^3abc", "8"},
    // numbers: full stop whatever the locale, trailing point, second point ends
    Case{"2.5^2", "6,25"}, Case{"12.^1", "12"}, Case{"1.2.3^2", "1,2"},
    // extended range, groups rounded to double
    Case{"10^400", "1E400"},
    // failures
    Case{"-2^2", "! Ungültige Gleitkommaoperation"}, Case{"0^2", "! Gleitkommadivision durch Null"},
    Case{"(2^3 )", "! Missing ')' in expression"}, Case{"(10^400)", "! Gleitkommaüberlauf"},
    Case{".5^2", "! Syntax error in expression"}, Case{"2^", "! Syntax error in expression"},
    Case{"", "! Syntax error in expression"}, Case{"1/0+2^2", "! Gleitkommadivision durch Null"},
    Case{"0/0+2^2", "! Ungültige Gleitkommaoperation"}, Case{"10^4000^4000", "! Gleitkommaüberlauf"},
    Case{"2^3\n", "8"}, Case{"\n2^3", "! Syntax error in expression"}));
// clang-format on

TEST(PowerExpressionPrecision, KeepsExtendedPrecision)
{
    // The result must lie within 1e-17 of sqrt(2) in long double, well under the spacing of
    // doubles near 1.41, so the power must not be rounded to double.
    const long double r = zifrel::evaluateExpression(u"2^(1/2)").value();
    EXPECT_NEAR(static_cast<double>(r - std::sqrt(2.0L)), 0.0, 1e-17);
    // The group is rounded to double, the bare power is not.
    EXPECT_EQ(zifrel::evaluateExpression(u"(1/3)").value(), static_cast<long double>(1.0 / 3.0));
    // Without brackets 1/3 keeps the full long double mantissa and differs from the double-rounded
    // value of the group above.
    EXPECT_EQ(zifrel::evaluateExpression(u"1/3").value(), 1.0L / 3.0L);
}

TEST(PowerExpressionPrecision, PowersAreAsAccurateAsTheCLibrary)
{
    // a^b against e^(b ln a) from the C library, across the extended range:
    // a few units in the last of 64 bits at most.
    struct PowerCase {
        const char16_t* text;
        long double base;
        long double exponent;
    };
    // Each case gives the text together with the same base and exponent as numbers, so the
    // reference can be computed on its own. The cases reach both ends of the range: 2^16383 lies
    // near the largest finite long double and 2^-16440 among the denormals.
    const PowerCase cases[] = {
        // clang-format off
        {u"2^10", 2, 10}, {u"3^0.5", 3, 0.5L}, {u"1.0000001^1000000", 1.0000001L, 1000000},
        {u"7.25^-3", 7.25L, -3}, {u"10^4000", 10, 4000}, {u"1.5^-27000", 1.5L, -27000},
        {u"2^16383", 2, 16383}, {u"2^-16440", 2, -16440}, {u"123456789^123", 123456789, 123},
        // clang-format on
    };
    for (const auto& c : cases) {
        // The reference exp(b·ln a) is computed in long double; its own rounding is covered by the
        // tolerance.
        const long double expected = std::exp(std::log(c.base) * c.exponent);
        const long double r = zifrel::evaluateExpression(c.text).value();
        // Denormals keep fewer bits; compare them absolutely.
        const long double tolerance = std::max(std::fabs(expected) * 0x1p-61L,
                                               0x1p-16440L * 0x1p-3L);
        // The bound is the expected value times 2^-61, a few units in the last of 64 mantissa
        // bits, or 2^-16443 at least, which is a few steps of the smallest denormal. For 2^10 =
        // 1024 the error may be up to 1024·2^-61 ≈ 4.4e-16.
        EXPECT_LE(std::fabs(r - expected), tolerance) << QString::fromUtf16(c.text).toStdString();
    }
    // Past the range: overflow is reported, underflow gives zero.
    EXPECT_EQ(shown(QStringLiteral("2^16384")), QStringLiteral("! Gleitkommaüberlauf"));
    // 2^-16500 lies below the smallest denormal, so the result is zero and no failure is reported.
    EXPECT_EQ(zifrel::evaluateExpression(u"2^-16500").value(), 0.0L);
}

TEST(PowerExpressionPrecision, HugeNumberTextFailsWithItsText)
{
    // 5000 nines exceed any long double, and the message quotes the whole digit string back.
    const QString digits(5000, QLatin1Char('9'));
    EXPECT_EQ(shown(digits + QStringLiteral("^1")),
              QStringLiteral("! '%1' ist kein gültiger Gleitkommawert").arg(digits));
}

TEST(PowerExpressionDepth, DeepNestingFailsClearly)
{
    // The opening brackets are never closed, yet the overflow report is expected rather than the
    // missing-')' syntax error.
    const QString deep = QString(100000, QLatin1Char('(')) + QStringLiteral("2^2");
    EXPECT_EQ(shown(deep), QStringLiteral("! Expression is too complex - overflow"));
    EXPECT_EQ(shown(QString(100000, QLatin1Char('-')) + QStringLiteral("2")),
              QStringLiteral("! Expression is too complex - overflow"));
    // 500 balanced levels stay within the limit and evaluate to 4.
    EXPECT_EQ(shown(QString(500, QLatin1Char('(')) + QStringLiteral("2^2")
                    + QString(500, QLatin1Char(')'))),
              QStringLiteral("4"));
}

TEST(SinglePower, WholeAndFractionalExponents)
{
    using zifrel::powerOfSingles;
    // 1.1f is not exactly 1.1, and its square rounded to float shows the difference in 15 digits:
    // 1,21000003814697.
    EXPECT_EQ(common::formatGeneral(powerOfSingles(1.1f, 2.0f).value(), german),
              QStringLiteral("1,21000003814697"));
    EXPECT_EQ(powerOfSingles(2.0f, 10.0f).value(), 1024.0f);
    // 0^0 gives 1 for a whole exponent, while 0^-1 below fails as a division by zero.
    EXPECT_EQ(powerOfSingles(0.0f, 0.0f).value(), 1.0f);
    EXPECT_EQ(powerOfSingles(2.0f, -2.0f).value(), 0.25f);
    // A negative base works with a whole exponent (-2^3 is -8) but fails with 0.5, as the messages
    // below show.
    EXPECT_EQ(powerOfSingles(-2.0f, 3.0f).value(), -8.0f);
    // A zero base with a positive fractional exponent gives 0 and not a failure.
    EXPECT_EQ(powerOfSingles(0.0f, 0.5f).value(), 0.0f);
    EXPECT_FLOAT_EQ(powerOfSingles(4.0f, 0.5f).value(), 2.0f);
    // Returns an empty string on success, so a power that unexpectedly succeeds fails the
    // comparison against a message.
    auto message = [](float b, float e) {
        const zifrel::EvalOutcome<float> r = zifrel::powerOfSingles(b, e);
        return r ? QString() : r.failure().message;
    };
    EXPECT_EQ(message(-2.0f, 0.5f), QStringLiteral("Ungültige Gleitkommaoperation"));
    EXPECT_EQ(message(0.0f, -1.0f), QStringLiteral("Gleitkommadivision durch Null"));
    // 10^39 is beyond the float maximum of about 3.4e38, so it overflows here although it would
    // fit a double.
    EXPECT_EQ(message(10.0f, 39.0f), QStringLiteral("Gleitkommaüberlauf"));
}

} // namespace
