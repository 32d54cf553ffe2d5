/*
 * Checks that common::parseDateText accepts or refuses typed dates as a whole, and how
 * formatDateText writes them back.
 */
#include "common/core/datetext.h"

#include <gtest/gtest.h>

using common::parseDateText;

namespace {

struct DateCase {
    const char* typed;
    QDate expected; // invalid: refused
};

class ParseDateText : public ::testing::TestWithParam<DateCase> { };

// Accepted forms are day.month.year with one- or two-digit day and month, eight or six bare
// digits, a two-digit year read as 20yy, surrounding spaces, and ISO year-month-day. Impossible
// dates, a missing or three-digit year, seven digits, slashes, words, empty text and the year 1700
// give no value.
TEST_P(ParseDateText, ReadsTheWholeText)
{
    const DateCase& c = GetParam();
    const auto d = parseDateText(QString::fromUtf8(c.typed));
    if (c.expected.isValid()) {
        ASSERT_TRUE(d.has_value()) << c.typed;
        EXPECT_EQ(*d, c.expected) << c.typed;
    } else {
        EXPECT_FALSE(d.has_value()) << c.typed << " read as " << qPrintable(d->toString());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ParseDateText, ::testing::Values(
    DateCase{"31.03.2023", QDate(2023, 3, 31)},
    DateCase{"31.3.2023",  QDate(2023, 3, 31)},
    DateCase{"1.4.2023",   QDate(2023, 4, 1)},
    DateCase{"31032023",   QDate(2023, 3, 31)},
    DateCase{"310323",     QDate(2023, 3, 31)},
    DateCase{"31.03.23",   QDate(2023, 3, 31)},  // a two-digit year is 20yy
    DateCase{" 01.10.2023 ", QDate(2023, 10, 1)},
    DateCase{"2023-03-31", QDate(2023, 3, 31)},
    DateCase{"29.02.2024", QDate(2024, 2, 29)},
    DateCase{"31.12.2023", QDate(2023, 12, 31)},
    // Impossible or unreadable: refused, never another date.
    DateCase{"31.04.2023", QDate()},
    DateCase{"29.02.2023", QDate()},
    DateCase{"31.13.2023", QDate()},
    DateCase{"00.01.2023", QDate()},
    DateCase{"31.03.",     QDate()},
    DateCase{"31.03.202",  QDate()},
    DateCase{"3103202",    QDate()},
    DateCase{"31/03/2023", QDate()},
    DateCase{"heute",      QDate()},
    DateCase{"",           QDate()},
    DateCase{"01.01.1700", QDate()}));
// clang-format on

TEST(FormatDateText, FourDigitYearAndBlankForNone)
{
    // Day and month are padded to two digits, so 1 March 2023 becomes 01.03.2023; an invalid date
    // gives an empty string.
    EXPECT_EQ(common::formatDateText(QDate(2023, 3, 1)), QStringLiteral("01.03.2023"));
    EXPECT_EQ(common::formatDateText(QDate()), QString());
}

} // namespace
