#pragma once

#include "tarvo/core/figuretext.h"
#include "tarvo/core/panelfields.h"
#include "common/core/outcome.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>
#include <optional>

// The check of a real energy bill over a period with changing tariffs, VAT
// rates and readings: the inputs as texts, their validation, and the result
// per segment and in total, computed in doubles in a fixed order and rounded
// to the cent at fixed points so that it can be compared with a bill.
namespace tarvo::billcheck {

enum class Split { Days, DegreeDays }; // gas only: "nach Tagen", "nach Gradtagzahlen"

// Number texts are held as typed; the check's `numbers` says in which locale.
struct Reading {
    QDate date;
    QString value;
    bool operator==(const Reading&) const = default;
};

// A tariff valid from `from`; an empty text means "as the row before".
struct TariffRow {
    QDate from;
    QString price; // Arbeitspreis ct/kWh net
    QString base;  // Grundpreis EUR/year net
    QString vat;   // whole percent
    QString levy;  // per-kWh levy ct/kWh net; empty in the first row: 0
    QString z;     // gas: Z-Zahl
    QString hs;    // gas: Brennwert
    bool operator==(const TariffRow&) const = default;
};

struct Credit {
    QString text;
    QString eur;
    bool operator==(const Credit&) const = default;
};

// The 2023 price brake: cap in ct/kWh gross, the supplier's annual forecast.
struct Brake {
    QString capCt;
    QString forecastKwh;
    bool operator==(const Brake&) const = default;
};

struct Check {
    EnergyType energy = EnergyType::Gas;
    QDate from, to; // inclusive
    QList<Reading> readings;
    Split split = Split::Days;
    QList<TariffRow> tariffs;
    QString paid; // empty: 0
    QList<Credit> credits;
    std::optional<Brake> brake;
    // The bill's figures typed "laut Rechnung", by line key (Line::key).
    QMap<QString, QString> billFigures;
    QString notes;
    // The locale of every number text above: QLocale::c() as in a file
    // ("1234.5"), the user's in the window, where texts stay as typed so that
    // messages quote them and a text the user's locale refuses stays refused.
    QLocale numbers = QLocale::c();
    bool operator==(const Check&) const = default;
};

// --- The result.

struct Segment {
    QDate from, to; // to: its last day
    int days = 0;
    double consumption = 0; // m³ or kWh, unrounded, for information
    double kwh = 0;         // whole kWh
    double work = 0, levy = 0, base = 0;
    int vatRate = 0;
    double vat = 0, gross = 0, relief = 0;
    // The tariff in force, as numbers.
    double price = 0, levyCt = 0, baseYear = 0, z = 0, hs = 0;
};

struct Totals {
    double kwh = 0, work = 0, levy = 0, base = 0, vat = 0, gross = 0, relief = 0;
    double credits = 0, toPay = 0, paid = 0, balance = 0;
    QString label; // "Guthaben" or "Nachzahlung"
};

// A month of 2023 whose first day lies in the period, under the price brake:
// its gross price averaged over its days and its relief, both unrounded.
struct BrakeMonth {
    QDate month; // its first day
    double price = 0, relief = 0;
};

struct Result {
    QList<Segment> segments;
    Totals totals;
    QList<BrakeMonth> brakeMonths; // in date order; empty without the brake
};

// Where a bad input is, so that the window can mark it.
struct Where {
    enum Area { Nothing, From, To, Reading, Tariff, Paid, Credit, BrakeCap, BrakeForecast };
    Area area = Nothing;
    int row = -1;    // Reading, Tariff, Credit: the index in the check's list
    int column = -1; // Reading: 0 date, 1 value; Tariff: TariffRow's order (0 from); Credit: 1
    bool operator==(const Where&) const = default;
};

// Bad input: the message names the field; nothing is computed.
struct Error {
    explicit Error(QString text = {}, Where field = {}) : message(std::move(text)), where(field) { }
    QString message;
    Where where;
};

// A value, or the message naming the bad input.
template <class T> using Outcome = common::Outcome<T, Error>;

// Dates in messages are written as dd.MM.yyyy.
Outcome<Result> calculate(const Check& check);

// Rounds half away from zero after bringing the value to 15 significant digits,
// as every figure the programs show.
double roundTo(double value, int decimals);

// --- Rows the window offers when the period crosses a change of the VAT rate.

struct VatChange {
    QDate date;
    int from = 0, to = 0; // percent before and after
    bool operator==(const VatChange&) const = default;
};

// Every change inside the period (after its first day) for this energy type,
// in date order, that has no tariff row starting on its date yet.
QList<VatChange> offeredVatChanges(const Check& check);

// Inserts a row for the change (only the VAT set) at its place in date order.
void addVatChangeRow(Check& check, const VatChange& change);

// --- Lines of the result and their "laut Rechnung" figures.

enum class LineKind { Kwh, Money };

struct Line {
    QString key;     // "2023-10-01/work", "total/gross"
    QString caption; // "Arbeitspreis", "Umsatzsteuer 19 %", ...
    LineKind kind = LineKind::Money;
    double value = 0;
    int segment = -1; // index, -1 for the totals
    QDate from, to;   // the segment's days
};

// The lines shown below the inputs: per segment, then the totals. Levy lines
// only when a row has a levy, relief lines only with the price brake.
QList<Line> resultLines(const Check& check, const Result& result);

struct Difference {
    // bill - calculated, rounded to the cent; for the balance taken as
    // amounts in the direction of the calculated word (Guthaben/Nachzahlung)
    double amount = 0;
    bool marked = false; // more than 0.01 EUR or more than 1 kWh
};

// What a "laut Rechnung" figure of the line takes: an amount in € or kWh.
FigureRule figureRule(const Line& line);

// The bill's figure against the calculated one; nullopt when no figure is
// typed or it is no number in `numbers`.
std::optional<Difference> compare(const Line& line, const QString& billText,
                                  const QLocale& numbers);

// The bill against the check, never netted: only the lines that are not made
// of others count (per segment kWh, Arbeitspreis, Umlage, Grundpreis,
// Entlastung; Gutschriften; Bereits gezahlt), and what the bill charges too
// much and too little is summed apart. A credit or a payment the bill shows
// too low charges too much.
struct DifferenceSummary {
    int lines = 0;                    // marked lines counted
    QString first;                    // the first of them, "Arbeitspreis 01.01.–30.06.2023"
    double overEur = 0, underEur = 0; // both >= 0
    double overKwh = 0, underKwh = 0;
    int otherLines = 0; // marked lines made of others (VAT, gross, totals, balance)
    QString text;       // what the window shows
};

DifferenceSummary summarize(const Check& check, const QList<Line>& lines);

// The "laut Rechnung" figure of the balance: a bill prints a positive amount
// and its word; the check keeps it signed as the file does (a Guthaben
// positive, a Nachzahlung negative).
QString signedBalance(const QString& printed, bool nachzahlung);
struct PrintedBalance {
    QString amount; // without its sign
    bool nachzahlung = false;
};
PrintedBalance printedBalance(const QString& signedText);

// The check with its number texts in `to` (window <-> file): every text that
// is a number in the check's locale is written again with `to`'s decimal
// sign; amounts lose their thousands dots and unit on the way. Texts that are
// no number stay as they are, so nothing typed is lost; the calculation then
// reports them. A check already in `to` is returned as it is.
Check withNumbers(const Check& check, const QLocale& to);

// "dd.MM.yyyy", the form of dates in the messages.
QString dateText(const QDate& date);
// "März 2023": a month of the price brake as the window and the reports name it.
QString monthText(const QDate& month);

// Under the brake's months, wherever they are shown.
inline constexpr const char* kBrakeMonthsNote
    = "Die Monatsbeträge sind einzeln gerundet; ihre Summe kann um Cent von der Entlastung "
      "abweichen.";

// Captions of the balance.
inline constexpr const char* kGuthaben = "Guthaben";
inline constexpr const char* kNachzahlung = "Nachzahlung";

} // namespace tarvo::billcheck
