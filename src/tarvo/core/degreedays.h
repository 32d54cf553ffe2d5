#pragma once

#include <QDate>

namespace tarvo {

// Heating weight of a month (Gradtagzahlen share, per mille of a year):
// Jan 170, Feb 150, Mar 130, Apr 80, May 40, Jun-Aug 40/3 each, Sep 30,
// Oct 80, Nov 120, Dec 160; together 1000. month is 1..12.
double monthDegreeDays(int month);

// Weight of one day when gas is split "nach Gradtagzahlen": its month's
// weight spread evenly over that month's days.
double dayDegreeWeight(const QDate& day);

// Sum of the day weights over [first, last] (inclusive), by whole months
// where possible so that long spans stay cheap. Empty span: 0.
double degreeWeight(const QDate& first, const QDate& last);

} // namespace tarvo
