/*
 * Checks the number text helpers: fixed-decimal and general formatting in a locale, a byte-buffer
 * form of the general text, and parsing of decimals and integers. Most checks are gtest parameter
 * tables run in German, where the comma is the decimal separator; English shows the point. The
 * general form keeps at most 15 significant digits. Exact binary ties between two 15-digit numbers
 * are pinned to round away from zero. A seeded random test compares the general form against the C
 * library's own rounding to 15 digits.
 */
#include "common/core/numbers.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

using namespace common;

namespace {

// Built once and shared by every test; German gives "1,5", English gives "1.5".
const QLocale de(QLocale::German, QLocale::Germany);
const QLocale en(QLocale::English, QLocale::UnitedStates);

// One row: the value, the number of decimals passed to formatFixed, and the expected German text.
struct FixedCase {
    double value;
    int decimals;
    const char* expected;
};

class FormatFixedTest : public ::testing::TestWithParam<FixedCase> { };

TEST_P(FormatFixedTest, German)
{
    const auto& c = GetParam();
    // The value is streamed on failure, because only the two strings are compared.
    EXPECT_EQ(formatFixed(c.value, c.decimals, de).toStdString(), c.expected)
        << "value " << c.value;
}

// The rows show that halves round away from zero (0,005 gives "0,01" and -0,5 gives "-1"). A
// negative result that rounds to zero loses its minus sign. A carry runs through every digit
// (9,995 gives "10,00"). No group separator appears (1318,25). Beyond 15 significant digits only
// zeros follow (123456789012345678 gives "123456789012346000").
INSTANTIATE_TEST_SUITE_P(
    Table, FormatFixedTest,
    ::testing::Values(
        FixedCase{2.345, 2, "2,35"}, // binary 2.34499.. rounds up after 15 digits
        FixedCase{1318.2463, 2, "1318,25"}, FixedCase{0.004, 2, "0,00"},
        FixedCase{0.005, 2, "0,01"}, FixedCase{-0.005, 2, "-0,01"}, // halves away from zero
        FixedCase{-0.004, 2, "0,00"},                               // no minus on a zero
        FixedCase{-0.0, 0, "0"}, FixedCase{-0.0, 2, "0,00"}, FixedCase{16366.77495, 0, "16367"},
        FixedCase{0.5, 0, "1"}, FixedCase{-0.5, 0, "-1"}, FixedCase{-0.4, 0, "0"},
        FixedCase{1107.7688, 2, "1107,77"}, FixedCase{-537.2463, 2, "-537,25"},
        FixedCase{9.995, 2, "10,00"}, FixedCase{999.99995, 4, "1000,0000"},
        FixedCase{8.50395, 4, "8,5040"}, FixedCase{1e20, 2, "100000000000000000000,00"},
        FixedCase{123456789012345678.0, 0, "123456789012346000"}, FixedCase{0.0, 4, "0,0000"},
        FixedCase{1e-20, 2, "0,00"}, FixedCase{3500, 2, "3500,00"}));

// Dividing in double and storing the result, or dividing in float, gives two different floats.
// Which float is formatted decides the fourth decimal.
TEST(FormatFixed, FloatUsesExactWidenedValue)
{
    // 10,1197 as a float, divided by 1,19 in double and stored as a float.
    const float held = 10.1197f;
    const float result = toSingle(static_cast<double>(held) / 1.19);
    EXPECT_EQ(formatFixed(result, 4, de), QStringLiteral("8,5040"));
    EXPECT_EQ(formatFixed(held / 1.19f, 4, de), QStringLiteral("8,5039"));
}

TEST(FormatFixed, UsesLocaleSeparatorAndNonFinite)
{
    // Infinity gives "INF" whatever the decimals or the locale.
    EXPECT_EQ(formatFixed(1.5, 2, en), QStringLiteral("1.50"));
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::infinity(), 2, de), QStringLiteral("INF"));
}

// One row: a value and the text formatGeneral gives for it in German.
struct GeneralCase {
    double value;
    const char* expected;
};

class FormatGeneralTest : public ::testing::TestWithParam<GeneralCase> { };

TEST_P(FormatGeneralTest, German)
{
    EXPECT_EQ(formatGeneral(GetParam().value, de).toStdString(), GetParam().expected);
}

// Whole values drop the separator, and trailing zeros go. E notation has no plus sign and no
// leading exponent zeros. 0,00001 stays plain but 0,0000099 becomes "9,9E-6"; 999999999999999
// stays plain but 1E15 does not. Rounding to 15 digits hides the binary error of 0.1 + 0.2, but
// not the error of the widened float 1.21f.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatGeneralTest,
    ::testing::Values(GeneralCase{1500, "1500"}, GeneralCase{1500.3, "1500,3"},
                      GeneralCase{-0.0, "0"}, GeneralCase{0, "0"}, GeneralCase{1e20, "1E20"},
                      GeneralCase{1.5e-7, "1,5E-7"}, GeneralCase{0.00001, "0,00001"},
                      GeneralCase{0.0000099, "9,9E-6"}, GeneralCase{1e15, "1E15"},
                      GeneralCase{999999999999999.0, "999999999999999"},
                      GeneralCase{0.1 + 0.2, "0,3"}, GeneralCase{double(1.21f), "1,21000003814697"},
                      GeneralCase{1.0 / 3.0, "0,333333333333333"}, GeneralCase{-2.5, "-2,5"},
                      GeneralCase{9999999999.0 * 9999999999.0, "9,999999998E19"}));

TEST(FormatGeneral, ExtendedExponent)
{
    // A long double exponent beyond the double range still gives the same form.
    EXPECT_EQ(formatGeneral(-2.5e400L, de), QStringLiteral("-2,5E400"));
    // sqrt(2) rounds at 15 digits to 1,41421356237310, and the trailing zero is dropped.
    EXPECT_EQ(formatGeneral(std::sqrt(2.0L), de), QStringLiteral("1,4142135623731"));
}

// The same kind of row for the long double overload.
struct ExtendedCase {
    long double value;
    const char* expected;
};

class FormatGeneralExtendedTest : public ::testing::TestWithParam<ExtendedCase> { };

TEST_P(FormatGeneralExtendedTest, German)
{
    EXPECT_EQ(formatGeneral(GetParam().value, de).toStdString(), GetParam().expected);
}

// Whole numbers take a short way; it must meet the digit conversion at the
// 15-digit boundary and leave fractions to it.
INSTANTIATE_TEST_SUITE_P(WholeNumbers, FormatGeneralExtendedTest,
                         ::testing::Values(ExtendedCase{1024.0L, "1024"},
                                           ExtendedCase{-9999800001.0L, "-9999800001"},
                                           ExtendedCase{-2147483648.0L, "-2147483648"},
                                           ExtendedCase{999999999999999.0L, "999999999999999"},
                                           ExtendedCase{-999999999999999.0L, "-999999999999999"},
                                           ExtendedCase{1e15L, "1E15"},
                                           ExtendedCase{1e15L + 1, "1E15"},
                                           ExtendedCase{999999999999999.5L, "1E15"},
                                           ExtendedCase{123456789012345.25L, "123456789012345"},
                                           ExtendedCase{12345678901234.5L, "12345678901234,5"},
                                           ExtendedCase{-0.5L, "-0,5"}));

// Values exactly halfway between two 15-digit numbers, at several
// magnitudes: the 15-digit step takes the one away from zero, where the C
// library's even neighbour would be one lower. Beside each, the double just
// below the tie, which is no tie and rounds down.
struct TieCase {
    // An exact binary tie; the negative of the value is checked too.
    double value;
    // The expected text for the positive value.
    const char* general;
};

class ExactTieTest : public ::testing::TestWithParam<TieCase> { };

// Each tie is checked positive, negated (same text with a leading minus) and widened to long
// double. The nearest double toward zero must then give a different text.
TEST_P(ExactTieTest, HalvesGoAwayFromZero)
{
    const auto& c = GetParam();
    const std::string expected = c.general;
    EXPECT_EQ(formatGeneral(c.value, de).toStdString(), expected);
    EXPECT_EQ(formatGeneral(-c.value, de).toStdString(), "-" + expected);
    EXPECT_EQ(formatGeneral(static_cast<long double>(c.value), de).toStdString(), expected);
    // Just below the tie the last digit stays.
    const std::string below = formatGeneral(std::nextafter(c.value, 0.0), de).toStdString();
    // This only checks that the text differs from the tie's, not what it is.
    EXPECT_NE(below, expected);
}

// For example, 1,000030517578125 has 16 significant digits ending in an exact 5, so it shows as
// ...813 rather than ...812. The rows reach into both E forms, below 1E-5 and from 1E15 up.
INSTANTIATE_TEST_SUITE_P(Table, ExactTieTest,
                         ::testing::Values(TieCase{2.384185791015625e-07, "2,38418579101563E-7"},
                                           TieCase{1.239776611328125e-05, "0,0000123977661132813"},
                                           TieCase{0.001010894775390625, "0,00101089477539063"},
                                           TieCase{0.1000518798828125, "0,100051879882813"},
                                           TieCase{1.000030517578125, "1,00003051757813"},
                                           TieCase{166.6739501953125, "166,673950195313"},
                                           TieCase{2166.800048828125, "2166,80004882813"},
                                           TieCase{100000.0009765625, "100000,000976563"},
                                           TieCase{10000000000000.25, "10000000000000,3"},
                                           TieCase{100000000000004.5, "100000000000005"},
                                           TieCase{1000000000000005.0, "1,00000000000001E15"},
                                           TieCase{1.000000000000005e16, "1,00000000000001E16"}));

// formatFixed rounds ties the same way. With 12 decimals, 166,6739501953125 is cut at 15
// significant digits, so its 16th digit, an exact 5, carries up.
TEST(ExactTie, FixedPatternsRoundFromTheTieUp)
{
    EXPECT_EQ(formatFixed(166.6739501953125, 12, de), QStringLiteral("166,673950195313"));
    EXPECT_EQ(formatFixed(-100000000000004.5, 0, de), QStringLiteral("-100000000000005"));
    // 15 significant digits are used up before the decimals, so the decimals show as zeros.
    EXPECT_EQ(formatFixed(100000000000004.5, 2, de), QStringLiteral("100000000000005,00"));
    // Only exact ties: the double nearest 2,000000000000005 lies below it.
    EXPECT_EQ(formatGeneral(2.000000000000005, de), QStringLiteral("2"));
    // Ties that need the 64-bit significand of the extended format.
    EXPECT_EQ(formatGeneral(1000000000000005e3L, de), QStringLiteral("1,00000000000001E18"));
    EXPECT_EQ(formatGeneral(1000000000000005e6L, de), QStringLiteral("1,00000000000001E21"));
    // The next long double below the tie is not a tie and rounds down.
    EXPECT_EQ(formatGeneral(std::nextafter(1000000000000005e6L, 0.0L), de), QStringLiteral("1E21"));
}

// Doubles take a way of their own to the 15 digits, in integer arithmetic
// from 1E-13 to 1E37 and by the C library elsewhere; both must agree with
// the C library's rounding except at exact ties (ExactTieTest). Read back,
// the text is the value rounded to 15 digits.
TEST(FormatGeneral, DoublesMatchTheLibraryRounding)
{
    // A fixed seed makes a failing value turn up again on every run.
    std::uint64_t state = 20261213;
    auto random = [&state] {
        // One 64-bit linear congruential step; unsigned arithmetic wraps modulo 2^64. The top 53
        // bits are returned.
        state = state * 6364136223846793005u + 1442695040888963407u;
        return state >> 11;
    };
    // Leaves out exact ties, then compares the value read back from formatGeneral with the
    // library's 15-digit rounding.
    auto check = [](double value) {
        char rounded[64];
        // %.15e prints 16 significant digits. The digit 15 places after the point is the 16th, the
        // first one dropped at 15 digits.
        std::snprintf(rounded, sizeof rounded, "%.15e", value);
        const char* sixteenth = std::strchr(rounded, '.') + 15;
        if (*sixteenth == '5') {
            // Every digit of a double, to leave out exact ties.
            static char exact[1200];
            std::snprintf(exact, sizeof exact, "%.1100e", value);
            const char* rest = std::strchr(exact, '.') + 16;
            // rest starts at the 17th significant digit. If every digit up to the 'e' is zero, the
            // value is an exact tie and is skipped.
            if (std::strspn(rest, "0") == std::size_t(std::strchr(rest, 'e') - rest))
                return;
        }
        // %.14e is 15 significant digits, rounded by the C library.
        std::snprintf(rounded, sizeof rounded, "%.14e", value);
        std::string text = formatGeneral(value, de).toStdString();
        // Puts back the point so that strtod can read the German text.
        std::replace(text.begin(), text.end(), ',', '.');
        // The comparison is by value, because formatGeneral drops trailing zeros and picks plain
        // or E form.
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), std::strtod(rounded, nullptr))
            << rounded << " shown as " << text;
    };
    for (int i = 0; i < 30000; ++i) {
        // 53 random bits shifted left by 11, plus the top 11 bits of another draw, make any 64-bit
        // pattern. NaNs and infinities are filtered out after the copy.
        std::uint64_t bits = random() << 11 | random() >> 42;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value))
            check(value);
        // Quotients and products as formulas make them, over the magnitudes
        // where the integer way ends (1E-13, 1E37) and the subnormals.
        const double a = double(random() % 1000000) / 100, b = double(random() % 99999 + 1) / 10;
        check(a / b);
        check(a * b * 1e12);
        check(std::ldexp(a / b, int(random() % 200) - 100));
        check(a / b * 1e-13);
        check(a / b * 1e37);
        // Scaling by 2^-1060 puts the quotient into the subnormal range, or to zero.
        check(std::ldexp(a / b, -1060));
    }
}

// Where the integer way ends, and a carry past the last 9.
INSTANTIATE_TEST_SUITE_P(
    EdgesOfTheIntegerWay, FormatGeneralTest,
    ::testing::Values(GeneralCase{std::numeric_limits<double>::denorm_min(),
                                  "4,94065645841247E-324"},
                      GeneralCase{std::numeric_limits<double>::min(), "2,2250738585072E-308"},
                      GeneralCase{std::numeric_limits<double>::max(), "1,79769313486232E308"},
                      GeneralCase{9.9999999999999995e-14, "1E-13"},
                      GeneralCase{9.99999999999999e36, "9,99999999999999E36"},
                      GeneralCase{9.9999999999999995e36, "1E37"},
                      GeneralCase{-99999.99999999999, "-100000"}, GeneralCase{0.1, "0,1"}));

// The byte form for writers of bytes: the same text with the given separator.
TEST(FormatGeneral, AsciiTextMatches)
{
    // Signed zeros, infinities, NaN and exponents outside the double range must all match too.
    for (const long double value : {0.0L, -0.0L, 1500.3L, -1.5e-7L, 1e15L, 1.0L / 3, -2.5e400L,
                                    std::sqrt(2.0L), std::numeric_limits<long double>::infinity(),
                                    -std::numeric_limits<long double>::infinity(),
                                    std::numeric_limits<long double>::quiet_NaN(), 1e-320L,
                                    -9223372036854775808.0L, 999999999999999.0L}) {
        for (const QLocale& locale : {de, en}) {
            // The buffer is sized by maxGeneralText. The text is taken up to the returned end
            // pointer, with no terminator relied on.
            char text[maxGeneralText];
            // The separator is the locale's decimal point as one Latin-1 byte.
            const char* end = formatGeneral(value, locale.decimalPoint().front().toLatin1(), text);
            EXPECT_EQ(QString::fromLatin1(text, end - text), formatGeneral(value, locale));
        }
    }
}

struct ParseCase {
    const char* text;
    // nullopt means the text must be refused.
    std::optional<double> expected;
};

class ParseDecimalTest : public ::testing::TestWithParam<ParseCase> { };

TEST_P(ParseDecimalTest, German)
{
    const auto r = parseDecimal(QString::fromUtf8(GetParam().text), de);
    // has_value is compared first, so the dereference below is reached only when both sides hold a
    // value.
    ASSERT_EQ(r.has_value(), GetParam().expected.has_value()) << GetParam().text;
    if (r) {
        // EXPECT_DOUBLE_EQ allows a few units in the last place, not exact equality.
        EXPECT_DOUBLE_EQ(*r, *GetParam().expected);
    }
}

// Blanks around the number are allowed, but not inside it. A sign is optional. The separator may
// stand at either end of the digits, but not alone. An exponent needs digits. Infinity and
// overflow are refused, while underflow, even from a huge negative exponent, reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseDecimalTest,
    ::testing::Values(
        ParseCase{"6,7684", 6.7684}, ParseCase{"  10000 ", 10000}, ParseCase{"-3,5", -3.5},
        ParseCase{"+2", 2}, ParseCase{",5", 0.5}, ParseCase{"5,", 5}, ParseCase{"1,5E3", 1500},
        ParseCase{"6.7684", std::nullopt}, // a point is no decimal separator in German
        ParseCase{"1.234", std::nullopt},  // nor a group separator
        ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt}, ParseCase{"abc", std::nullopt},
        ParseCase{"1 2", std::nullopt}, ParseCase{"1E", std::nullopt},
        ParseCase{"inf", std::nullopt}, ParseCase{"1E400", std::nullopt},
        // Too small for a double is 0, as the arithmetic's underflow; subnormals read.
        ParseCase{"1E-400", 0}, ParseCase{"-0,0001E-320", 0}, ParseCase{"1E-310", 1e-310},
        ParseCase{"0,001E-99999999999999999999", 0}, ParseCase{"1000E306", std::nullopt},
        ParseCase{"-", std::nullopt}, ParseCase{",", std::nullopt}));

TEST(ParseDecimal, EnglishLocale)
{
    // In English the point is the separator and the comma is refused.
    EXPECT_EQ(parseDecimal(QStringLiteral("6.7684"), en), 6.7684);
    EXPECT_FALSE(parseDecimal(QStringLiteral("6,7684"), en).has_value());
}

TEST(ParseInteger, Table)
{
    // Blanks are trimmed and a minus is allowed. 2147483648, one past the int maximum, is refused,
    // as is any decimal separator, even one followed by a zero.
    EXPECT_EQ(parseInteger(QStringLiteral("19")), 19);
    EXPECT_EQ(parseInteger(QStringLiteral(" -7 ")), -7);
    EXPECT_EQ(parseInteger(QStringLiteral("2147483647")), 2147483647);
    EXPECT_FALSE(parseInteger(QStringLiteral("2147483648")));
    EXPECT_FALSE(parseInteger(QStringLiteral("19,0")));
    EXPECT_FALSE(parseInteger(QStringLiteral("7,5")));
    EXPECT_FALSE(parseInteger(QStringLiteral("")));
    EXPECT_FALSE(parseInteger(QStringLiteral("-")));
}

TEST(Trimmed, RemovesBlanksAndControls)
{
    // Tabs, CR and LF go as well as spaces; an all-blank string ends empty.
    EXPECT_EQ(trimmed(QStringLiteral("\t 12\r\n")), QStringLiteral("12"));
    EXPECT_EQ(trimmed(QStringLiteral("   ")), QString());
}

} // namespace
