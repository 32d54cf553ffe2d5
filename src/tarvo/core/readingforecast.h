#pragma once

#include "tarvo/core/calculation.h"
#include "tarvo/core/readinglog.h"

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

// Consumption of a meter per period and the forecast of the billing year,
// from the readings of the log. Between two readings the consumption is
// spread by days, or for gas by degree-day weights (more in winter).
namespace tarvo {

enum class Spread { Days, DegreeDays };

// The consumption from the first reading up to each day, built once per
// meter so that any period costs a binary search.
class ConsumptionCurve {
public:
    ConsumptionCurve(const Meter& meter, Spread spread);
    // Fewer than two readings: nothing can be spread.
    bool empty() const { return days_.size() < 2; }
    QDate first() const;
    QDate last() const;
    // Consumption on the days [from, to), counting only days between the
    // first and the last reading.
    double between(const QDate& from, const QDate& to) const;
    // Days of [from, to) between the first and the last reading.
    qint64 coveredDays(const QDate& from, const QDate& to) const;
    // Weight of the days [from, to): their count, or their degree-day sum.
    double weight(const QDate& from, const QDate& to) const;

private:
    double upTo(qint64 day) const;

    Spread spread_;
    std::vector<qint64> days_;  // julian day of each reading
    std::vector<double> total_; // consumption from the first reading
};

// Start of the billing year that holds `today`, the year starting on
// day.month each year (29.02. counts as 28.02. in other years).
QDate billingYearStart(const QDate& today, int day, int month);

// The billing year a log opens on, starting on day.month: the one holding
// `today` when it has a reading, otherwise the last one before it that has
// readings (a household typing in an old bill), otherwise the current one.
QDate defaultBillingYear(const Meter& meter, const QDate& today, int day, int month);

struct MonthFigure {
    QDate start; // first day of the month of the billing year
    double value = 0.0;
    qint64 coveredDays = 0; // days of the month that lie between readings
    qint64 days = 0;
};

// Twelve months of the billing year from `yearStart` (each from the same
// day of its calendar month).
QList<MonthFigure> monthlyConsumption(const ConsumptionCurve& curve, const QDate& yearStart);

// What the chart shows: the months of the current billing year against the
// year before, and the readings of both years as points.
struct ChartData {
    QStringList months; // "Jan.", ... (the years are the series' names)
    QList<MonthFigure> current;
    QList<MonthFigure> previous;
    QList<std::pair<QDate, double>> readings;
};
ChartData chartData(const Meter& meter, const QDate& yearStart, Spread spread);

struct Forecast {
    QString error; // empty when the forecast could be made
    QDate yearStart;
    QDate yearEnd;          // exclusive
    double measured = 0.0;  // between readings within the year
    double estimated = 0.0; // the rest of the year, at the recent rate
    double total = 0.0;
    // Cost through the main window's calculation with its tariff fields.
    QString totalText;                 // "Gesamtkosten brutto"
    QString saldoText;                 // balance against the instalments
    QString saldoCaption;              // "Guthaben" / "Nachzahlung"
    QList<CalcMessage> tariffMessages; // the calculation's complaints about the tariff
};

// The rate is the consumption over the last year of readings (at most 365
// days before the last one) per unit of weight.
Forecast forecastYear(const Meter& meter, const QDate& yearStart, Spread spread);

// Cost and balance of the forecast's total with the tariff texts of the main
// window's panel (readings ignored); gas units are m³, electricity kWh.
void costWithTariff(Forecast& f, EnergyType energy, const PanelTexts& tariff,
                    const QLocale& locale);

} // namespace tarvo
