// The shortcut conversion of number texts must give exactly what a full
// conversion gives, in double and in extended.

#include "zifrel/engine/decimaltext.h"

#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <string>

namespace {

// exactValue may decline a text by returning false. Only when it accepts one must its value equal
// from_chars bit for bit, so EXPECT_EQ compares the floating values exactly.
template <typename T> void expectSameAsFullConversion(const std::string& text)
{
    // The texts are ASCII digits and points, so widening each char to a UTF-16 unit is enough.
    const std::u16string wide(text.begin(), text.end());
    T fast = 0;
    if (!zifrel::decimal::exactValue(wide.data(), wide.data() + wide.size(), fast))
        return; // the caller converts these the slow way
    T full = 0;
    // from_chars serves as the full conversion, for double and long double alike.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), full);
    ASSERT_EQ(ec, std::errc()) << text;
    EXPECT_EQ(fast, full) << text;
}

void expectBoth(const std::string& text)
{
    expectSameAsFullConversion<double>(text);
    expectSameAsFullConversion<long double>(text);
}

TEST(DecimalText, EdgesOfTheShortcut)
{
    // clang-format off
    for (const char* text : {"0", "0.", "12.", "12.5", "1.19", "0.1", "0.3", "4.0625", "99999",
                             "9007199254740992", "9007199254740993", "9007199254740993.0",
                             "18446744073709551615", "9999999999999999999", "1.7976931348623157",
                             "0.0000000000000000000001", "0.00000000000000000000001",
                             "123456789.123456789", "1.000000000000000000000000001",
                             "0000000000000000001.5", "2.2250738585072014"})
        expectBoth(text);
    // clang-format on
}

TEST(DecimalText, RandomTextsAgree)
{
    // The fixed seed makes every run test the same texts.
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> length(1, 24), digit(0, 9);
    for (int i = 0; i < 20000; ++i) {
        const int n = length(random);
        std::string text;
        for (int k = 0; k < n; ++k)
            text.push_back(char('0' + digit(random)));
        // Three in four texts get one point at a position from 1 to n. A text may therefore end
        // with a point, as in "12.", but never starts with one.
        if (i % 4 != 0)
            text.insert(text.begin() + std::uniform_int_distribution<int>(1, n)(random), '.');
        expectBoth(text);
    }
}

TEST(DecimalText, ShortTextsTakeTheShortcut)
{
    double d = 0;
    const std::u16string text = u"12.5";
    // Checks that a short text actually takes the shortcut, not just that it agrees when it does.
    EXPECT_TRUE(zifrel::decimal::exactValue(text.data(), text.data() + text.size(), d));
    EXPECT_EQ(d, 12.5);
}

} // namespace
