#pragma once

#include "panelfields.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>
#include <optional>
#include <variant>

// The check of a real energy bill over a period with changing tariffs, VAT
// rates and readings: the inputs as texts, their validation, and the result
// per segment and in total, computed in doubles in a fixed order and rounded
// to the cent at fixed points so that it can be compared with a bill.
namespace tarvo::billcheck {

enum class Split { Days, DegreeDays }; // gas only: "nach Tagen", "nach Gradtagzahlen"

// Number texts are held as typed: in the user's locale in the window, with
// "." in a file. The locale given to validate() says which.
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
    // The bill's figures typed "laut Rechnung", by line key (lineKey()).
    QMap<QString, QString> billFigures;
    QString notes;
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

struct Result {
    QList<Segment> segments;
    Totals totals;
};

// Bad input: the message names the field; nothing is computed.
struct Error {
    QString message;
};

// `numbers` reads the number texts (the user's locale, or QLocale::c() for
// files); dates in messages are written as dd.MM.yyyy.
std::variant<Result, Error> calculate(const Check& check, const QLocale& numbers);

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
};

// The lines shown below the inputs: per segment, then the totals. Levy lines
// only when a row has a levy, relief lines only with the price brake.
QList<Line> resultLines(const Check& check, const Result& result);

struct Difference {
    double amount = 0;   // bill - calculated, rounded to the cent
    bool marked = false; // more than 0.01 EUR or more than 1 kWh
};

// The bill's figure against the calculated one; nullopt when no figure is
// typed or it is no number in `numbers`.
std::optional<Difference> compare(const Line& line, const QString& billText,
                                  const QLocale& numbers);

struct DifferenceSummary {
    int lines = 0;  // marked lines
    double eur = 0; // sum of the marked money differences
    double kwh = 0; // sum of the marked kWh differences
    QString text;   // what the window shows
};

DifferenceSummary summarize(const Check& check, const QList<Line>& lines, const QLocale& numbers);

// Converts every number text from one locale's decimal separator to the
// other's (window <-> file). Texts that are no number in `from` stay as they
// are, so nothing typed is lost; the calculation then reports them.
Check convertNumbers(const Check& check, const QLocale& from, const QLocale& to);

// "dd.MM.yyyy", the form of dates in the messages.
QString dateText(const QDate& date);

// Captions of the balance.
inline constexpr const char* kGuthaben = "Guthaben";
inline constexpr const char* kNachzahlung = "Nachzahlung";

} // namespace tarvo::billcheck
