#pragma once

#include "common/core/dialogs.h"
#include "common/core/outcome.h"
#include "tarvo/core/panelfields.h"
#include "common/core/userfiles.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The meter-reading log: per meter, dated readings, checked on entry, with
// the consumption between them computed through meter exchanges and
// roll-overs. Qt Core only; the window shows what these functions return.
namespace tarvo {

enum class MeterKind { Gas, Electricity, Other };

// What happened between the reading before and this one.
enum class ReadingEvent {
    None,
    Exchange, // the meter was replaced: oldFinal on the old, newStart on the new one
    Rollover  // a meter with `digits` digits passed its highest value
};

struct Reading {
    QDate date;
    double value = 0.0;
    QString note;
    ReadingEvent event = ReadingEvent::None;
    double oldFinal = 0.0;
    double newStart = 0.0;
    bool operator==(const Reading&) const = default;
};

} // namespace tarvo

// Its members move in memory without harm, so long lists grow by moving bytes.
Q_DECLARE_TYPEINFO(tarvo::Reading, Q_RELOCATABLE_TYPE);

namespace tarvo {

struct Meter {
    MeterKind kind = MeterKind::Other;
    // Gas and electricity take their names from the meter numbers at the
    // time they are shown; this is the name of an added meter.
    QString name;
    QString unit;
    std::optional<double> price; // euro per unit, added meters only
    int digits = 0;              // 0: no fixed count, so no roll-over
    // Ascending by date; one per date, but a file edited by hand or by two
    // programs at once may hold two on a date until the user picks one.
    QList<Reading> readings;

    bool operator==(const Meter&) const = default;

    // Consumption from the reading before index i (> 0) to reading i.
    double consumptionTo(qsizetype i) const;
    // Consumption from `previous` to `r`, as if they were neighbours.
    double consumption(const Reading& previous, const Reading& r) const;
    // The roll-over span: 10^digits, 0 without digits.
    double rolloverSpan() const;
    // Index of the (first) reading on `date`, or -1.
    qsizetype indexOf(const QDate& date) const;
    // Where a reading of `date` goes to keep the order.
    qsizetype insertPosition(const QDate& date) const;
};

struct ReadingLog {
    QList<Meter> meters; // gas first, electricity second, added meters after

    bool operator==(const ReadingLog&) const = default;
};

// A fresh log: the gas meter in m³ and the electricity meter in kWh.
ReadingLog defaultLog();

// Shown name of a meter: "Gas 4711" / "Strom 0815" from the meter numbers
// (just "Gas" / "Strom" without one), the given name for added meters.
QString meterTitle(const Meter& meter, const QString& gasNumber, const QString& electricityNumber);

// Median of the daily consumptions between neighbouring readings; nullopt
// with fewer than three intervals (too little to judge an outlier).
std::optional<double> medianDailyConsumption(const Meter& meter);

// Runs the checks on a new reading and asks the user through `dialogs`
// where a decision is needed; stores the reading (possibly as an exchange
// or roll-over) only when every question is answered so. Returns whether it
// was stored. Order: date already present (replace?), falling reading
// (exchange? otherwise roll-over?), a reading higher than the next one,
// then a daily consumption above three times the median (typing slip?).
bool enterReading(Meter& meter, Reading reading, common::Dialogs& dialogs, const QLocale& locale);

// Removes the reading at index i, unless the reading after it would then
// fall below the one before (an exchange there computes through): then the
// message why, and nothing removed.
QString removeReading(Meter& meter, qsizetype i, const QLocale& locale);

// --- The log's file in the data folder: one line per meter or reading,
// locale-free (ISO dates, "." decimals), so it reads the same everywhere.
inline constexpr const char* kReadingLogFile = common::kReadingLogFile;

QStringList logToLines(const ReadingLog& log);
// Fails naming the line when the file is not a log. Two readings of a meter
// on one date are both kept (an exact copy is dropped).
common::Outcome<ReadingLog> logFromLines(const QStringList& lines);
common::Outcome<ReadingLog> logFromBytes(const QByteArray& bytes);
// A missing file gives the default log; fails when it can't be read.
common::Outcome<ReadingLog> readLog(const QString& path);
// Gas and electricity, which the main window calculates with, put in front
// when the file has none.
void addMainMeters(ReadingLog& log);
// Crash-safe: the old file stays intact on any failure.
common::Status writeLog(const QString& path, const ReadingLog& log);

// "Es gibt zwei Stände am …" for the meter's first date with two readings,
// empty when it has none: such a meter's forecast, chart and hand-overs wait
// until the user has picked one.
QString twoReadingsRefusal(const Meter& meter, const QLocale& locale);

// --- Hand-over to the other windows.

// The main window takes the first and last reading of a period of one meter;
// it knows one meter only, so an exchange or roll-over between them refuses.
struct MainWindowHandOver {
    EnergyType energy = EnergyType::Gas;
    QString oldReading; // texts in the user's locale, as a user would type them
    QString newReading;
    QString refusal; // empty: hand over; otherwise the message, nothing handed
};
// Readings of `meter` (gas or electricity) within [from, to].
MainWindowHandOver handOverToMainWindow(const Meter& meter, const QDate& from, const QDate& to,
                                        const QLocale& locale);

// The readings of `meter` within [from, to], in date order.
struct PeriodReadings {
    MeterKind kind = MeterKind::Other;
    QString unit;
    QList<Reading> readings;
};
PeriodReadings readingsInPeriod(const Meter& meter, const QDate& from, const QDate& to);

// The bill check takes every reading of the period, dated, over one meter as
// well: an exchange or roll-over between them refuses like the main window.
struct BillCheckHandOver {
    EnergyType energy = EnergyType::Gas;
    QDate from, to;                            // the first and the last reading's date
    QList<std::pair<QDate, QString>> readings; // values in the user's locale
    QString refusal; // empty: hand over; otherwise the message, nothing handed
};
BillCheckHandOver handOverToBillCheck(const Meter& meter, const QDate& from, const QDate& to,
                                      const QLocale& locale);

} // namespace tarvo
