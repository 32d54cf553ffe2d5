/*
 * Spreads heating weight over days. Each month has a fixed weight split evenly over its days, and
 * a date range adds up its days' shares month by month.
 */
#include "tarvo/core/degreedays.h"

namespace tarvo {

double monthDegreeDays(int month)
{
    static constexpr double kWeights[12] = {170.0,      150.0,      130.0, 80.0, 40.0,  40.0 / 3.0,
                                            40.0 / 3.0, 40.0 / 3.0, 30.0,  80.0, 120.0, 160.0};
    // Index 0 is month 1. Months outside 1..12 weigh 0.
    return month >= 1 && month <= 12 ? kWeights[month - 1] : 0.0;
}

double dayDegreeWeight(const QDate& day)
{
    return monthDegreeDays(day.month()) / day.daysInMonth();
}

double degreeWeight(const QDate& first, const QDate& last)
{
    double sum = 0.0;
    // Each pass takes a whole or partial month. The last 12 days of January plus the first 10 of
    // February give 170 × 12 / 31 + 150 × 10 / February's day count. An invalid start, or a start
    // after last, gives 0.
    for (QDate d = first; d.isValid() && d <= last;) {
        const QDate monthEnd(d.year(), d.month(), d.daysInMonth());
        const QDate end = monthEnd < last ? monthEnd : last;
        // Days taken from this month, each weighing g(m) / days(m).
        const qint64 days = d.daysTo(end) + 1;
        sum += monthDegreeDays(d.month()) * double(days) / d.daysInMonth();
        d = end.addDays(1);
    }
    return sum;
}

} // namespace tarvo
