/*
 * Turns a meter's readings into a running total of consumption that can be read at any day, then
 * derives from it the twelve months of a billing year, chart data and a forecast for a whole year.
 * A ConsumptionCurve is built once per call and queried many times; each value between two
 * readings is spread over that interval's days, either evenly or by degree-day weight.
 * forecastYear fills the days no readings enclose at the rate of the last year of readings, and
 * costWithTariff then prices that total with the gas or power calculation.
 */
#include "tarvo/core/readingforecast.h"

#include "tarvo/core/degreedays.h"
#include "common/core/numbers.h"

#include <algorithm>

namespace tarvo {

namespace {

QDate fromDay(qint64 jd) { return QDate::fromJulianDay(jd); }

} // namespace

// Keeps the readings' Julian days beside the consumption summed up to each reading, so that both
// lists are sorted by day as long as the readings are, and upTo can search them by bisection.
ConsumptionCurve::ConsumptionCurve(const Meter& meter, Spread spread) : spread_(spread)
{
    const auto n = size_t(meter.readings.size());
    days_.reserve(n);
    total_.reserve(n);
    double sum = 0.0;
    for (qsizetype i = 0; i < meter.readings.size(); ++i) {
        if (i > 0)
            sum += meter.consumptionTo(i);
        days_.push_back(meter.readings.at(i).date.toJulianDay());
        total_.push_back(sum);
    }
}

QDate ConsumptionCurve::first() const { return days_.empty() ? QDate() : fromDay(days_.front()); }
QDate ConsumptionCurve::last() const { return days_.empty() ? QDate() : fromDay(days_.back()); }

double ConsumptionCurve::weight(const QDate& from, const QDate& to) const
{
    if (!(from < to))
        return 0.0;
    if (spread_ == Spread::Days)
        return double(from.daysTo(to));
    // The day before `to` is passed, so that an interval weighs its days from `from` up to, but
    // not including, `to`, as with Spread::Days.
    return degreeWeight(from, to.addDays(-1));
}

// Consumption from the first reading up to the start of `day`: a reading
// is taken at the start of its day, the interval's consumption spread over
// its days by their weight.
double ConsumptionCurve::upTo(qint64 day) const
{
    if (empty() || day <= days_.front())
        return 0.0;
    if (day >= days_.back())
        return total_.back();
    // upper_bound finds the first reading after `day`, and the one before it starts the interval;
    // e.g. readings on days 100 and 110 with totals 0 and 50 give day 104 the value 50 × 4/10 = 20
    // under Spread::Days.
    const auto it = std::upper_bound(days_.begin(), days_.end(), day);
    const auto i = size_t(it - days_.begin()) - 1; // days_[i] <= day < days_[i + 1]
    const double whole = total_[i + 1] - total_[i];
    // A zero interval is returned before the division, so the weight quotient below is only needed
    // when there is consumption to share out.
    if (day == days_[i] || whole == 0.0)
        return total_[i];
    const QDate a = fromDay(days_[i]);
    const double part = weight(a, fromDay(day)) / weight(a, fromDay(days_[i + 1]));
    return total_[i] + whole * part;
}

double ConsumptionCurve::between(const QDate& from, const QDate& to) const
{
    return upTo(to.toJulianDay()) - upTo(from.toJulianDay());
}

qint64 ConsumptionCurve::coveredDays(const QDate& from, const QDate& to) const
{
    if (empty())
        return 0;
    const qint64 a = std::max(from.toJulianDay(), days_.front());
    const qint64 b = std::min(to.toJulianDay(), days_.back());
    // Counts only the days inside both the range and the readings' span, so a month wholly outside
    // the readings counts 0 rather than a negative number.
    return std::max<qint64>(0, b - a);
}

QDate billingYearStart(const QDate& today, int day, int month)
{
    const auto startIn = [day, month](int year) {
        const QDate firstOfMonth(year, month, 1);
        // A start day the month lacks falls on its last day: day 31 in February gives the 28th or
        // 29th.
        return QDate(year, month, std::min(day, firstOfMonth.daysInMonth()));
    };
    const QDate s = startIn(today.year());
    return s <= today ? s : startIn(today.year() - 1);
}

QDate defaultBillingYear(const Meter& meter, const QDate& today, int day, int month)
{
    const QDate current = billingYearStart(today, day, month);
    const qsizetype next = meter.insertPosition(current);
    // The current billing year is kept when a reading falls at or after its start and before its
    // end; otherwise the year of the latest reading before it is taken, and with no such reading
    // the current one.
    if (next < meter.readings.size() && meter.readings.at(next).date < current.addYears(1))
        return current;
    if (next > 0)
        return billingYearStart(meter.readings.at(next - 1).date, day, month);
    return current;
}

QList<MonthFigure> monthlyConsumption(const ConsumptionCurve& curve, const QDate& yearStart)
{
    QList<MonthFigure> out;
    out.reserve(12);
    for (int k = 0; k < 12; ++k) {
        const QDate a = yearStart.addMonths(k);
        const QDate b = yearStart.addMonths(k + 1);
        out.append({a, curve.between(a, b), curve.coveredDays(a, b), a.daysTo(b)});
    }
    return out;
}

ChartData chartData(const Meter& meter, const QDate& yearStart, Spread spread)
{
    const ConsumptionCurve curve(meter, spread);
    ChartData d;
    const QLocale de(QLocale::German, QLocale::Germany);
    const QDate before = yearStart.addYears(-1);
    d.current = monthlyConsumption(curve, yearStart);
    d.previous = monthlyConsumption(curve, before);
    for (const MonthFigure& m : d.current)
        d.months << de.toString(m.start, QStringLiteral("MMM"));
    const QDate end = yearStart.addYears(1);
    // Readings are listed from the previous year's start to the current year's end, matching the
    // two series of months.
    for (qsizetype i = meter.insertPosition(before);
         i < meter.readings.size() && meter.readings.at(i).date < end; ++i)
        d.readings.append({meter.readings.at(i).date, meter.readings.at(i).value});
    return d;
}

Forecast forecastYear(const Meter& meter, const QDate& yearStart, Spread spread)
{
    Forecast f;
    f.yearStart = yearStart;
    f.yearEnd = yearStart.addYears(1);
    const ConsumptionCurve curve(meter, spread);
    if (curve.empty()) {
        f.error = QStringLiteral("Für eine Prognose braucht es mindestens zwei Stände.");
        return f;
    }
    const QDate last = curve.last();
    // The rate is taken over at most the last 365 days before the last reading, in consumption per
    // unit of weight.
    const QDate rateFrom = std::max(curve.first(), last.addDays(-365));
    const double rateWeight = curve.weight(rateFrom, last);
    const double rate = rateWeight > 0 ? curve.between(rateFrom, last) / rateWeight : 0.0;
    f.measured = curve.between(yearStart, f.yearEnd);
    // The days of the year that no two readings enclose, at the recent rate.
    const QDate coveredFrom = std::clamp(curve.first(), yearStart, f.yearEnd);
    const QDate coveredTo = std::clamp(last, yearStart, f.yearEnd);
    if (coveredFrom < coveredTo) {
        f.estimated = rate
            * (curve.weight(yearStart, coveredFrom) + curve.weight(coveredTo, f.yearEnd));
    } else {
        // With no overlap between the readings and the year, the whole year is estimated.
        f.estimated = rate * curve.weight(yearStart, f.yearEnd);
    }
    f.total = f.measured + f.estimated;
    return f;
}

void costWithTariff(Forecast& f, EnergyType energy, const PanelTexts& tariff, const QLocale& locale)
{
    PanelTexts in = tariff;
    // Old reading 0 and the forecast as new reading make the tariff's consumption equal to the
    // total.
    in[FieldRole::OldReading] = QStringLiteral("0");
    in[FieldRole::NewReading] = common::formatGeneral(f.total, locale);
    const CalcResult r = energy == EnergyType::Gas ? CalcGas(in, locale) : CalcStrom(in, locale);
    f.tariffMessages = r.messages;
    f.saldoCaption = r.saldoCaption;
    // An empty saldo caption leaves the total and balance texts empty, so only the tariff's
    // messages remain.
    const bool reached = !r.saldoCaption.isEmpty();
    f.totalText = reached ? r.fields[FieldRole::Total] : QString();
    f.saldoText = reached ? r.fields[FieldRole::Balance] : QString();
}

} // namespace tarvo
