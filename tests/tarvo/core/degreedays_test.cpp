/*
 * Checks the fixed monthly degree-day weights. The twelve months sum to 1000, a day carries its
 * month's share divided by the month's length, and a date span adds up every day it covers, both
 * ends included.
 */
#include "tarvo/core/degreedays.h"

#include <gtest/gtest.h>

using namespace tarvo;

TEST(DegreeDays, MonthsAddUpToAThousandAndDaysToTheirMonth)
{
    double year = 0.0;
    for (int m = 1; m <= 12; ++m)
        year += monthDegreeDays(m);
    EXPECT_DOUBLE_EQ(year, 1000.0);
    EXPECT_DOUBLE_EQ(degreeWeight(QDate(2023, 1, 1), QDate(2023, 12, 31)), 1000.0);
    // February of a leap year: 150 over 29 days.
    EXPECT_DOUBLE_EQ(dayDegreeWeight(QDate(2024, 2, 10)), 150.0 / 29.0);
    EXPECT_DOUBLE_EQ(dayDegreeWeight(QDate(2023, 7, 31)), 40.0 / 3.0 / 31.0);
}

TEST(DegreeDays, SpansCutMonthsByDays)
{
    // 22.12. to 10.1.: 10 December days (160/31 each) and 10 January days (170/31 each).
    EXPECT_DOUBLE_EQ(degreeWeight(QDate(2023, 12, 22), QDate(2024, 1, 10)),
                     10 * 160.0 / 31 + 10 * 170.0 / 31);
    EXPECT_DOUBLE_EQ(degreeWeight(QDate(2024, 3, 5), QDate(2024, 3, 5)), 130.0 / 31);
    // A start after the end covers no day, so the span weighs 0.
    EXPECT_DOUBLE_EQ(degreeWeight(QDate(2024, 3, 6), QDate(2024, 3, 5)), 0.0);
}
