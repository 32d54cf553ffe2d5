/*
 * Checks an energy bill. A Validator turns the typed Check into numbers, throwing Invalid with a
 * message and the place it concerns, and calculate turns that into an Error. calculate then cuts
 * the period into segments at tariff starts, the days after interim readings and each 1 January.
 * It shares each reading interval's volume over its segments by days or degree days, prices every
 * segment in rounded figures, and sums them into totals and a balance. resultLines turns the
 * result into keyed lines; compare and summarize set the bill's printed figures against them, and
 * the remaining functions convert number formats, offer known VAT changes and sign balances.
 */
#include "tarvo/core/billcheck.h"

#include "tarvo/core/degreedays.h"
#include "common/core/fullstop.h"
#include "common/core/numbers.h"
#include "common/core/shorttext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace tarvo::billcheck {

namespace {

// A validation failure on its way out of the checks.
struct Invalid {
    QString message;
    // Tells the caller which field or table cell the message belongs to.
    Where where;
};

// Typed or read text in a message: a megabyte of digits is shown by its start.
QString quoted(const QString& text)
{
    // Wraps the text in German low and high quotes after common::shortened has cut it to
    // kEchoedChars characters.
    return QStringLiteral(u"„") + common::shortened(text, kEchoedChars) + QStringLiteral(u"“");
}

// What each field takes: thousands dots only in amounts, readings and kWh.
const FigureRule kMoney{true, QStringLiteral(u"€")};
const FigureRule kKwh{true, QStringLiteral("kWh")};
const FigureRule kCent{false, QStringLiteral("ct")};
const FigureRule kBase{false, QStringLiteral(u"€")};
// The default rule, used for VAT, Z-Zahl and Brennwert.
const FigureRule kFactor{};

FigureRule readingRule(EnergyType energy)
{
    // Gas meters count cubic metres and other meters kWh; both allow thousands dots.
    return {true, energy == EnergyType::Gas ? QStringLiteral(u"m³") : QStringLiteral("kWh")};
}

// A tariff row with every value known, after "as the row before".
struct Tariff {
    QDate from;
    // price and levy are cent per kWh, and base is euro per year, since calculate shares it by the
    // days of the year. z and hs turn gas volume into kWh.
    double price = 0, base = 0, levy = 0, z = 0, hs = 0;
    int vat = 0;
};

// Validator::run's output: readings in table order, fully filled tariffs, paid and the credits'
// sum in euro, and the brake's cap in cent with its yearly forecast in kWh.
struct Parsed {
    QList<double> readings;
    QList<Tariff> tariffs;
    double paid = 0;
    double credits = 0;
    bool brake = false;
    double cap = 0, forecast = 0;
};

class Validator {
public:
    // Keeps references to the check and its locale, so the check must outlive the validator.
    explicit Validator(const Check& check) : c_(check), numbers_(check.numbers) { }

    Parsed run()
    {
        Parsed p;
        // Each check throws at its first problem, so this order decides which error is reported.
        // It also means checkReadings can rely on valid period dates.
        checkPeriod();
        p.readings = checkReadings();
        p.tariffs = checkTariffs();
        p.paid = optionalNumber(c_.paid, QStringLiteral("Bereits gezahlt"), kMoney, {Where::Paid});
        p.credits = checkCredits();
        // With a brake, both the cap and the forecast are required and must not be negative.
        if (c_.brake) {
            p.brake = true;
            const QString cap = QStringLiteral("Preisbremse: die Preisgrenze");
            p.cap = checked(required(c_.brake->capCt, cap, kCent, {Where::BrakeCap}),
                            Sign::NotNegative, cap, c_.brake->capCt, {Where::BrakeCap});
            const QString forecast = QStringLiteral("Preisbremse: die Prognose");
            p.forecast = checked(
                required(c_.brake->forecastKwh, forecast, kKwh, {Where::BrakeForecast}),
                Sign::NotNegative, forecast, c_.brake->forecastKwh, {Where::BrakeForecast});
        }
        return p;
    }

private:
    [[noreturn]] static void fail(const QString& message, const Where& where = {})
    {
        // Throwing ends the whole run from any nested check at once; calculate catches it.
        throw Invalid{message, where};
    }

    // "… „14.50“ ist keine Zahl." and, where it helps, how to write it.
    QString noNumber(const QString& subject, const QString& text, const FigureRule& rule) const
    {
        QString message = subject + quoted(common::trimmed(text))
            + QStringLiteral(" ist keine Zahl.");
        // The hint is added only when figureHint gives one, and it is closed with a full stop.
        const QString hint = figureHint(text, numbers_, rule);
        if (!hint.isEmpty())
            message += QLatin1Char(' ') + common::withFullStop(hint);
        return message;
    }

    // `field` names the value as the message's subject ("Tarifzeile 2: der Arbeitspreis").
    double required(const QString& text, const QString& field, const FigureRule& rule,
                    const Where& where) const
    {
        // A blank text throws "… fehlt."; an unreadable one throws the noNumber text, with the
        // field followed by a space.
        if (common::isBlank(text))
            fail(field + QStringLiteral(" fehlt."), where);
        const auto v = parseFigure(text, numbers_, rule);
        if (!v)
            fail(noNumber(field + QLatin1Char(' '), text, rule), where);
        return *v;
    }

    double optionalNumber(const QString& text, const QString& field, const FigureRule& rule,
                          const Where& where) const
    {
        // Blank means 0. Here the field is followed by a colon, as in "Bereits gezahlt: „x“ ist
        // keine Zahl."
        if (common::isBlank(text))
            return 0;
        const auto v = parseFigure(text, numbers_, rule);
        if (!v)
            fail(noNumber(field + QStringLiteral(": "), text, rule), where);
        return *v;
    }

    enum class Sign { NotNegative, Positive };

    // A value the bill can't have: a negative VAT or reading, a Brennwert of 0.
    double checked(double value, Sign sign, const QString& subject, const QString& text,
                   const Where& where) const
    {
        if (sign == Sign::NotNegative && value < 0)
            fail(subject + QLatin1Char(' ') + quoted(common::trimmed(text))
                     + QStringLiteral(" darf nicht negativ sein."),
                 where);
        // Written as !(value > 0) so that both 0 and NaN fail.
        if (sign == Sign::Positive && !(value > 0))
            fail(subject + QLatin1Char(' ') + quoted(common::trimmed(text))
                     + QStringLiteral(u" muss größer als 0 sein."),
                 where);
        return value;
    }

    void checkPeriod() const
    {
        if (!c_.from.isValid())
            fail(QStringLiteral("Bitte den Beginn des Abrechnungszeitraums (von) angeben."),
                 {Where::From});
        if (!c_.to.isValid())
            fail(QStringLiteral("Bitte das Ende des Abrechnungszeitraums (bis) angeben."),
                 {Where::To});
        // An equal start and end are allowed: a period of one day.
        if (c_.to < c_.from)
            fail(QStringLiteral("Das Ende des Abrechnungszeitraums (bis %1) liegt vor seinem "
                                "Beginn (von %2).")
                     .arg(dateText(c_.to), dateText(c_.from)),
                 {Where::To});
    }

    QList<double> checkReadings() const
    {
        const auto& r = c_.readings;
        const auto at = [](int i, int column) { return Where{Where::Reading, i, column}; };
        // The error points at row r.size(), the first row that is missing.
        if (r.size() < 2)
            fail(QStringLiteral(u"Bitte mindestens zwei Zählerstände angeben: am Beginn und am "
                                u"Ende des Abrechnungszeitraums."),
                 at(int(r.size()), 0));
        QList<double> values;
        for (int i = 0; i < r.size(); ++i) {
            if (!r[i].date.isValid())
                fail(QStringLiteral(u"Zählerstand %1: das Datum fehlt.").arg(i + 1), at(i, 0));
            const QString subject = QStringLiteral(u"Der Zählerstand vom ") + dateText(r[i].date);
            values << checked(required(r[i].value, subject, readingRule(c_.energy), at(i, 1)),
                              Sign::NotNegative, subject, r[i].value, at(i, 1));
        }
        // The dates are checked against the period only after every row has been parsed, so a
        // missing date or value is reported first.
        if (r.first().date != c_.from)
            fail(QStringLiteral(u"Der erste Zählerstand muss vom Beginn des Zeitraums (%1) sein, "
                                u"nicht vom %2.")
                     .arg(dateText(c_.from), dateText(r.first().date)),
                 at(0, 0));
        const int last = int(r.size()) - 1;
        if (r.last().date != c_.to)
            fail(QStringLiteral(u"Der letzte Zählerstand muss vom Ende des Zeitraums (%1) sein, "
                                u"nicht vom %2.")
                     .arg(dateText(c_.to), dateText(r.last().date)),
                 at(last, 0));
        // The range check runs before the order check below, so an interim date outside the period
        // gets this message even when it is also out of order.
        for (int i = 1; i + 1 < r.size(); ++i)
            if (r[i].date < c_.from || r[i].date > c_.to)
                fail(QStringLiteral(u"Der Zwischenstand vom %1 liegt außerhalb des "
                                    u"Abrechnungszeitraums (%2 bis %3).")
                         .arg(dateText(r[i].date), dateText(c_.from), dateText(c_.to)),
                     at(i, 0));
        // Both readings of a one-day period share a date, which the duplicate rule below would
        // reject. Exactly two are required instead, and the error points at the third row.
        if (c_.from == c_.to) {
            // The first reading stands at the start of the day, the last at its end.
            if (r.size() != 2)
                fail(QStringLiteral(u"Ein Zeitraum von einem Tag hat genau zwei Zählerstände: "
                                    u"am Anfang und am Ende des Tages."),
                     at(2, 0));
        } else {
            for (int i = 1; i < r.size(); ++i) {
                if (r[i].date == r[i - 1].date)
                    fail(QStringLiteral(u"Zwei Zählerstände vom %1: je Tag ist nur einer "
                                        u"möglich.")
                             .arg(dateText(r[i].date)),
                         at(i, 0));
                if (r[i].date < r[i - 1].date)
                    fail(QStringLiteral(u"Die Zählerstände müssen nach Datum aufsteigen: der "
                                        u"Zählerstand vom %1 folgt auf einen vom %2.")
                             .arg(dateText(r[i].date), dateText(r[i - 1].date)),
                         at(i, 0));
            }
        }
        // Equal values are allowed: no consumption between two readings.
        for (int i = 1; i < r.size(); ++i)
            if (values[i] < values[i - 1])
                fail(QStringLiteral(u"Der Zählerstand vom %1 ist kleiner als der vorige.")
                         .arg(dateText(r[i].date)),
                     at(i, 1));
        return values;
    }

    // Rows must rise strictly by start date. A blank cell in a later row keeps the value of the
    // row before, while a blank in the first row is an error, except for the levy, which is 0
    // there.
    QList<Tariff> checkTariffs() const
    {
        const auto& rows = c_.tariffs;
        if (rows.isEmpty())
            fail(QStringLiteral("Bitte mindestens eine Tarifzeile angeben."),
                 {Where::Tariff, 0, 0});
        const bool gas = c_.energy == EnergyType::Gas;
        QList<Tariff> out;
        for (int i = 0; i < rows.size(); ++i) {
            const TariffRow& row = rows[i];
            const QString where = QStringLiteral("Tarifzeile %1: ").arg(i + 1);
            const auto at = [i](int column) { return Where{Where::Tariff, i, column}; };
            if (!row.from.isValid())
                fail(where + QStringLiteral(u"das Datum „gültig ab“ fehlt."), at(0));
            if (i > 0 && row.from <= rows[i - 1].from)
                fail(where
                         + QStringLiteral(u"gültig ab %1 liegt nicht nach der Zeile davor "
                                          u"(%2); die Zeilen müssen nach Datum aufsteigen.")
                               .arg(dateText(row.from), dateText(rows[i - 1].from)),
                     at(0));
            // Starting from a copy of the previous row is what lets blank cells inherit, including
            // the levy.
            Tariff t = i > 0 ? out.last() : Tariff{};
            t.from = row.from;
            // Every row is checked, also one that no segment uses.
            const auto cell = [&](const QString& text, const QString& field, const FigureRule& rule,
                                  int column, double& into, std::optional<Sign> sign) {
                // A blank cell leaves `into` unchanged: the inherited value, or the rejected first
                // row.
                if (common::isBlank(text)) {
                    if (i == 0)
                        fail(where + field + QStringLiteral(" fehlt."), at(column));
                    return;
                }
                into = required(text, where + field, rule, at(column));
                if (sign)
                    checked(into, *sign, where + field, text, at(column));
            };
            // A price may be negative (a bonus); VAT and the base price may not.
            cell(row.price, QStringLiteral("der Arbeitspreis"), kCent, 1, t.price, std::nullopt);
            cell(row.base, QStringLiteral("der Grundpreis"), kBase, 2, t.base, Sign::NotNegative);
            // VAT goes through the double-valued cell. A blank later row keeps the previous rate
            // because vat starts from t.vat.
            double vat = t.vat;
            cell(row.vat, QStringLiteral("die Umsatzsteuer"), kFactor, 3, vat, Sign::NotNegative);
            // It must then be whole and within int range, so the cast below cannot overflow.
            // Example: 7.5 fails, 7 is taken.
            if (vat != std::trunc(vat) || std::fabs(vat) > std::numeric_limits<int>::max())
                fail(where
                         + QStringLiteral("die Umsatzsteuer muss eine ganze Zahl sein (z. B. 19), "
                                          "nicht ")
                         + quoted(common::trimmed(row.vat)) + QStringLiteral("."),
                     at(3));
            t.vat = static_cast<int>(vat);
            // A levy left empty in the first row is none.
            if (!common::isBlank(row.levy))
                t.levy = required(row.levy, where + QStringLiteral("die Umlage"), kCent, at(4));
            // For other energy, z and hs stay 0, and calculate never uses them.
            if (gas) {
                cell(row.z, QStringLiteral("die Z-Zahl"), kFactor, 5, t.z, Sign::Positive);
                cell(row.hs, QStringLiteral("der Brennwert"), kFactor, 6, t.hs, Sign::Positive);
            }
            out << t;
        }
        // Rows before the period start are allowed, and so are rows after its end, which are still
        // checked.
        if (rows.first().from > c_.from)
            fail(QStringLiteral("Die erste Tarifzeile gilt erst ab %1; sie muss spätestens ab dem "
                                "Beginn des Zeitraums (%2) gelten.")
                     .arg(dateText(rows.first().from), dateText(c_.from)),
                 {Where::Tariff, 0, 0});
        return out;
    }

    double checkCredits() const
    {
        double sum = 0;
        for (int i = 0; i < c_.credits.size(); ++i) {
            const Credit& credit = c_.credits[i];
            // A row with text but no amount is not skipped: required reports the missing amount.
            if (common::isBlank(credit.text) && common::isBlank(credit.eur))
                continue; // an empty row of the table
            sum += required(credit.eur, QStringLiteral("Gutschrift %1: der Betrag").arg(i + 1),
                            kMoney, {Where::Credit, i, 1});
        }
        return sum;
    }

    const Check& c_;
    const QLocale& numbers_;
};

double weight(const Check& check, const QDate& first, const QDate& last)
{
    // Used only as a ratio inside an interval. The day count is inclusive: 1 to 31 January gives
    // 31.
    if (check.energy == EnergyType::Gas && check.split == Split::DegreeDays)
        return degreeWeight(first, last);
    return double(first.daysTo(last) + 1);
}

bool finite(const Segment& s)
{
    // Tells calculate that the figures overflowed, so it can report numbers too large to
    // calculate.
    for (double v : {s.consumption, s.kwh, s.work, s.levy, s.base, s.vat, s.gross, s.relief})
        if (!std::isfinite(v))
            return false;
    return true;
}

// The brake is granted per calendar month of 2023 to the supplier delivering
// on its first day, at the month's price averaged over its days. Days after
// the period keep the row in force on its last day.
QList<BrakeMonth> brakeMonths(const Check& check, const Parsed& p)
{
    QList<BrakeMonth> out;
    for (int m = 1; m <= 12; ++m) {
        const QDate first(2023, m, 1);
        // Only months whose first day lies in the period count: a period from 15.01.2023 gets
        // February onwards.
        if (first < check.from || first > check.to)
            continue;
        double sum = 0;
        int tariff = 0;
        for (int day = 0; day < first.daysInMonth(); ++day) {
            const QDate priced = std::min(first.addDays(day), check.to);
            // The days rise, so the tariff index only moves forward.
            while (tariff + 1 < p.tariffs.size() && p.tariffs[tariff + 1].from <= priced)
                ++tariff;
            const Tariff& t = p.tariffs[tariff];
            // The day's price in cent: work price plus levy, with VAT. Example: 40 ct + 1 ct at 19
            // % gives 48.79 ct.
            sum += (t.price + t.levy) * (100.0 + t.vat) / 100;
        }
        BrakeMonth month;
        month.month = first;
        month.price = sum / first.daysInMonth();
        // The cents above the cap, as euro, 80 % of it, on a twelfth of the yearly forecast.
        // Example: 48.79 ct against a cap of 40 ct and 12000 kWh gives 0.0879 × 0.8 × 1000 = 70.32
        // €. A price at or below the cap gives 0.
        month.relief = std::max(0.0, month.price - p.cap) / 100 * 0.8 * p.forecast / 12;
        out << month;
    }
    return out;
}

} // namespace

QString dateText(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

QString monthText(const QDate& month)
{
    // The month name is German whatever the input locale.
    return QLocale(QLocale::German, QLocale::Germany).toString(month, QStringLiteral("MMMM yyyy"));
}

double roundTo(double value, int decimals)
{
    // NaN and infinity are passed through without formatting.
    if (!std::isfinite(value))
        return value;
    // The one rounding rule of the programs, taken from the formatter.
    const QByteArray text = common::formatFixed(value, decimals, QLocale::c()).toLatin1();
    double out = 0;
    // Reads back the text formatted in the C locale, so the value is exactly the figure that is
    // printed.
    std::from_chars(text.constData(), text.constData() + text.size(), out);
    return out;
}

Outcome<Result> calculate(const Check& check)
{
    Parsed p;
    try {
        // A validation failure becomes an Error carrying its place, and nothing is calculated.
        p = Validator(check).run();
    } catch (const Invalid& e) {
        return Error{e.message, e.where};
    }

    // Every segment starts at the start of a day: the period's first day, a
    // tariff start, the day after an interim reading, a 1 January.
    const QDate end = check.to.addDays(1);
    // The set sorts the starts and merges duplicates. Example: period 01.07.2022–30.06.2023 with a
    // tariff from 01.10.2022 gives the starts 01.07., 01.10., 01.01.2023 and 01.07.2023, which
    // make three segments.
    std::set<QDate> starts{check.from};
    for (const Tariff& t : p.tariffs)
        if (t.from > check.from && t.from < end)
            starts.insert(t.from);
    for (int i = 1; i + 1 < check.readings.size(); ++i)
        starts.insert(check.readings[i].date.addDays(1));
    for (int y = check.from.year() + 1; y <= check.to.year(); ++y)
        starts.insert(QDate(y, 1, 1));
    // The day after the period is only an end marker: the last segment ends on check.to.
    starts.insert(end);

    Result result;
    if (p.brake)
        result.brakeMonths = brakeMonths(check, p);
    // The brake months are checked before any segment, because every segment adds their reliefs.
    for (const BrakeMonth& m : std::as_const(result.brakeMonths))
        if (!std::isfinite(m.price) || !std::isfinite(m.relief))
            return Error{QStringLiteral(u"Die Zahlen sind zu groß für eine Berechnung.")};
    int tariff = 0;
    int interval = 0;  // readings [interval, interval + 1]
    QDate intervalEnd; // start of the day after the interval
    double intervalWeight = 0, volume = 0, running = 0;
    const bool gas = check.energy == EnergyType::Gas;
    for (auto it = starts.begin(); std::next(it) != starts.end(); ++it) {
        Segment s;
        s.from = *it;
        s.to = std::next(it)->addDays(-1);
        s.days = int(s.from.daysTo(s.to) + 1);
        // The first segment, or one starting after the current interval, moves on to the next
        // reading interval and resets its volume, weight and running total.
        if (!intervalEnd.isValid() || s.from >= intervalEnd) {
            if (intervalEnd.isValid())
                ++interval;
            // Interval 0 starts on the period's first day, and every later one on the day after
            // its first reading.
            const QDate first = interval == 0 ? check.from
                                              : check.readings[interval].date.addDays(1);
            intervalEnd = check.readings[interval + 1].date.addDays(1);
            intervalWeight = weight(check, first, intervalEnd.addDays(-1));
            volume = p.readings[interval + 1] - p.readings[interval];
            running = 0;
        }
        // The starts rise, so the tariff only moves forward: the last row starting on or before
        // the segment's first day.
        while (tariff + 1 < p.tariffs.size() && p.tariffs[tariff + 1].from <= s.from)
            ++tariff;
        const Tariff& t = p.tariffs[tariff];
        s.price = t.price;
        s.levyCt = t.levy;
        s.baseYear = t.base;
        s.z = t.z;
        s.hs = t.hs;
        s.vatRate = t.vat;

        // The segment's share of the interval's volume. Example: 1200 over 365 days gives a 92-day
        // segment 1200 × 92 / 365 ≈ 302.47.
        s.consumption = volume * weight(check, s.from, s.to) / intervalWeight;
        // Gas: cubic metres × Z-Zahl × Brennwert gives kWh.
        const double unrounded = gas ? s.consumption * t.z * t.hs : s.consumption;
        // Whole kWh handed out by running totals, so the segments of an
        // interval add up to its rounded total.
        const double before = roundTo(running, 0);
        running += unrounded;
        // Example: three segments of 100.4 kWh each get 100, 101 and 100, which add up to 301, the
        // rounded 301.2.
        s.kwh = roundTo(running, 0) - before;

        s.work = roundTo(s.kwh * t.price / 100, 2);
        s.levy = roundTo(s.kwh * t.levy / 100, 2);
        // The yearly base price by the days of the segment's year; a segment never crosses a 1
        // January. Example: 120 € for 92 days of a 365-day year gives 30.25 €.
        s.base = roundTo(t.base * s.days / s.from.daysInYear(), 2);
        // VAT on the already rounded parts, so the printed parts and the tax agree.
        s.vat = roundTo((s.work + s.levy + s.base) * t.vat / 100, 2);
        s.gross = roundTo(s.work + s.levy + s.base + s.vat, 2);
        // A segment takes the months starting in it, rounded once.
        double relief = 0;
        for (const BrakeMonth& m : std::as_const(result.brakeMonths))
            if (m.month >= s.from && m.month <= s.to)
                relief += m.relief;
        s.relief = roundTo(relief, 2);
        if (!finite(s))
            return Error{QStringLiteral(u"Die Zahlen sind zu groß für eine Berechnung.")};
        result.segments << s;
    }

    Totals& t = result.totals;
    // The totals add up the rounded segment figures; they are rounded again to clear binary noise
    // from the sum.
    for (const Segment& s : result.segments) {
        t.kwh += s.kwh;
        t.work += s.work;
        t.levy += s.levy;
        t.base += s.base;
        t.vat += s.vat;
        t.gross += s.gross;
        t.relief += s.relief;
    }
    t.kwh = roundTo(t.kwh, 0);
    t.work = roundTo(t.work, 2);
    t.levy = roundTo(t.levy, 2);
    t.base = roundTo(t.base, 2);
    t.vat = roundTo(t.vat, 2);
    t.gross = roundTo(t.gross, 2);
    t.relief = roundTo(t.relief, 2);
    t.credits = roundTo(p.credits, 2);
    // A positive balance means more was paid than is due. Example: 500 paid against 480.50 due
    // gives 19.50.
    t.toPay = roundTo(t.gross - t.relief - t.credits, 2);
    t.paid = p.paid;
    t.balance = roundTo(t.paid - t.toPay, 2);
    // The rounded balance decides: +0.004 gives 0.00 and "Nachzahlung".
    t.label = QString::fromLatin1(t.balance > 0 ? kGuthaben : kNachzahlung);
    for (double v : {t.credits, t.toPay, t.paid, t.balance})
        if (!std::isfinite(v))
            return Error{QStringLiteral(u"Die Zahlen sind zu groß für eine Berechnung.")};
    return result;
}

// --- VAT changes

QList<VatChange> offeredVatChanges(const Check& check)
{
    struct Known {
        QDate date;
        int from, to;
        bool gasOnly;
    };
    // Each entry gives the date of the change, the rate before and after, and whether it applies
    // only to gas.
    static const Known known[] = {
        {QDate(2020, 7, 1), 19, 16, false},
        {QDate(2021, 1, 1), 16, 19, false},
        {QDate(2022, 10, 1), 19, 7, true},
        {QDate(2024, 4, 1), 7, 19, true},
    };
    QList<VatChange> out;
    if (!check.from.isValid() || !check.to.isValid())
        return out;
    for (const Known& k : known) {
        if (k.gasOnly && check.energy != EnergyType::Gas)
            continue;
        // A change on the first day is not offered, nor one after the period.
        if (k.date <= check.from || k.date > check.to)
            continue;
        // Offered only if no row already starts on that date, whatever that row's VAT is.
        const bool present = std::any_of(check.tariffs.begin(), check.tariffs.end(),
                                         [&](const TariffRow& r) { return r.from == k.date; });
        if (!present)
            out << VatChange{k.date, k.from, k.to};
    }
    return out;
}

// Only the VAT cell is filled; the other blank cells take the values of the row before when
// validated. The row goes in before the first row that has no valid date or does not start before
// the change.
void addVatChangeRow(Check& check, const VatChange& change)
{
    TariffRow row;
    row.from = change.date;
    row.vat = QString::number(change.to);
    qsizetype at = 0;
    while (at < check.tariffs.size() && check.tariffs[at].from.isValid()
           && check.tariffs[at].from < change.date)
        ++at;
    check.tariffs.insert(at, row);
}

// --- Lines and the bill's figures

QList<Line> resultLines(const Check& check, const Result& result)
{
    // The levy line appears only when some segment has a levy, and the relief line only with a
    // brake.
    bool levy = false;
    for (const Segment& s : result.segments)
        levy = levy || s.levyCt != 0;
    const bool relief = check.brake.has_value();
    QList<Line> out;
    // Keys are the segment's ISO start date or "total", a slash and the field, as in
    // "2023-01-01/work".
    const auto add = [&](const QString& prefix, int segment, int vatRate, double kwh, double work,
                         double levyEur, double base, double vat, double gross, double reliefEur) {
        const auto line = [&](const char* field, const QString& caption, LineKind kind, double v) {
            // A segment of -1 gives a line without dates.
            const Segment* s = segment >= 0 ? &result.segments[segment] : nullptr;
            out << Line{prefix + QLatin1Char('/') + QLatin1String(field),
                        caption,
                        kind,
                        v,
                        segment,
                        s ? s->from : QDate(),
                        s ? s->to : QDate()};
        };
        line("kwh", QStringLiteral("Verbrauch (kWh)"), LineKind::Kwh, kwh);
        line("work", QStringLiteral("Arbeitspreis"), LineKind::Money, work);
        if (levy)
            line("levy", QStringLiteral("Umlage"), LineKind::Money, levyEur);
        line("base", QStringLiteral("Grundpreis"), LineKind::Money, base);
        // Totals pass -1, because they can mix rates.
        line("vat",
             vatRate >= 0 ? QStringLiteral("Umsatzsteuer %1 %").arg(vatRate)
                          : QStringLiteral("Umsatzsteuer"),
             LineKind::Money, vat);
        line("gross", QStringLiteral("Brutto"), LineKind::Money, gross);
        if (relief)
            line("relief", QStringLiteral("Entlastung Preisbremse"), LineKind::Money, reliefEur);
    };
    for (int i = 0; i < result.segments.size(); ++i) {
        const Segment& s = result.segments[i];
        add(s.from.toString(Qt::ISODate), i, s.vatRate, s.kwh, s.work, s.levy, s.base, s.vat,
            s.gross, s.relief);
    }
    const Totals& t = result.totals;
    add(QStringLiteral("total"), -1, -1, t.kwh, t.work, t.levy, t.base, t.vat, t.gross, t.relief);
    const auto total = [&](const char* field, const QString& caption, double v) {
        out << Line{QStringLiteral("total/") + QLatin1String(field),
                    caption,
                    LineKind::Money,
                    v,
                    -1,
                    {},
                    {}};
    };
    total("credits", QStringLiteral("Gutschriften"), t.credits);
    total("to_pay", QStringLiteral("Zu zahlen"), t.toPay);
    // Only the shown line is rounded; totals.paid keeps the typed value.
    total("paid", QStringLiteral("Bereits gezahlt"), roundTo(t.paid, 2));
    total("balance", t.label, t.balance);
    return out;
}

FigureRule figureRule(const Line& line) { return line.kind == LineKind::Kwh ? kKwh : kMoney; }

// Gives nothing for a blank or unreadable bill figure, so the line shows no difference.
std::optional<Difference> compare(const Line& line, const QString& billText, const QLocale& numbers)
{
    if (common::isBlank(billText))
        return std::nullopt;
    const auto bill = parseFigure(billText, numbers, figureRule(line));
    if (!bill)
        return std::nullopt;
    Difference d;
    // Rounded first, so that 100,01 against 100,00 is one cent, not a hair more.
    d.amount = roundTo(*bill - line.value, 2);
    // The balance is read as printed, in the direction of its word: a bill
    // asking a higher Nachzahlung differs upwards.
    if (line.key == QLatin1String("total/balance") && line.caption == QLatin1String(kNachzahlung))
        d.amount = -d.amount;
    // Marked only beyond a cent or a kWh. Example: 100,02 against 100,00 is marked, 100,01 is not.
    d.marked = std::fabs(d.amount) > (line.kind == LineKind::Kwh ? 1.0 : 0.01);
    return d;
}

namespace {

// The lines no other line is made of. A credit or a payment the bill shows
// higher than due charges less: its sign is turned.
std::optional<int> independentDirection(const Line& line)
{
    // The field after the slash. A segment's VAT and gross are made from its own figures, and the
    // other totals are sums, so they give nothing.
    const QString field = line.key.section(QLatin1Char('/'), 1);
    if (line.segment >= 0) {
        static const QStringList own{QStringLiteral("kwh"), QStringLiteral("work"),
                                     QStringLiteral("levy"), QStringLiteral("base"),
                                     QStringLiteral("relief")};
        if (!own.contains(field))
            return std::nullopt;
        // The brake's relief lowers the bill as a credit does.
        return field == QLatin1String("relief") ? -1 : 1;
    }
    if (field == QLatin1String("credits") || field == QLatin1String("paid"))
        return -1;
    return std::nullopt;
}

// "Arbeitspreis 01.01.–30.06.2023", "Brutto gesamt"; a segment never
// crosses a 1 January, so its first day needs no year.
QString lineName(const Line& line)
{
    // These totals have no sum of segments behind them, so they keep their caption without
    // "gesamt".
    static const QStringList ownTotals{QStringLiteral("total/credits"),
                                       QStringLiteral("total/to_pay"), QStringLiteral("total/paid"),
                                       QStringLiteral("total/balance")};
    if (line.segment < 0)
        return ownTotals.contains(line.key) ? line.caption
                                            : line.caption + QStringLiteral(" gesamt");
    return line.caption + QLatin1Char(' ') + line.from.toString(QStringLiteral("dd.MM."))
        + QStringLiteral(u"–") + dateText(line.to);
}

} // namespace

// For each marked line: an independent line counts, and its difference is added over or under by
// its direction; any other line is only counted. Example: work 105 € on the bill against 100 €
// adds 5 € over; a payment of 510 € against 500 € adds 10 € under.
DifferenceSummary summarize(const Check& check, const QList<Line>& lines)
{
    QString firstOther;
    DifferenceSummary s;
    for (const Line& line : lines) {
        const auto d = compare(line, check.billFigures.value(line.key), check.numbers);
        if (!d || !d->marked)
            continue;
        const auto direction = independentDirection(line);
        if (!direction) {
            // Only the first derived line's name is kept, for the text used when no independent
            // line differs.
            if (s.otherLines++ == 0)
                firstOther = lineName(line);
            continue;
        }
        if (s.lines++ == 0)
            s.first = lineName(line);
        const double charged = *direction * d->amount; // > 0: the bill charges more
        if (line.kind == LineKind::Kwh)
            (charged > 0 ? s.overKwh : s.underKwh) += std::fabs(charged);
        else
            (charged > 0 ? s.overEur : s.underEur) += std::fabs(charged);
    }
    // The sums collect binary noise from adding many rounded figures.
    s.overEur = roundTo(s.overEur, 2);
    s.underEur = roundTo(s.underEur, 2);
    s.overKwh = roundTo(s.overKwh, 2);
    s.underKwh = roundTo(s.underKwh, 2);
    if (s.lines == 0 && s.otherLines == 0) {
        s.text = QStringLiteral(u"Keine Abweichung über 0,01 € oder 1 kWh.");
        return s;
    }
    // The texts are German, their figures too, whatever the locale of the input.
    const QLocale de(QLocale::German, QLocale::Germany);
    const auto rows = [](int n) {
        return n == 1 ? QStringLiteral("1 Zeile") : QStringLiteral("%1 Zeilen").arg(n);
    };
    if (s.lines == 0) {
        // Only sums or taxes differ: named, but not added up once more.
        s.first = firstOther;
        s.text = QStringLiteral("Die Rechnung weicht ab: %1, zuerst %2; die Einzelposten "
                                "weichen nicht ab")
                     .arg(rows(s.otherLines), s.first);
        return s;
    }
    s.text = QStringLiteral(u"Die Rechnung weicht ab: %1, zuerst %2; %3 € zu viel, %4 € zu "
                            u"wenig berechnet")
                 .arg(rows(s.lines), s.first, common::formatFixed(s.overEur, 2, de),
                      common::formatFixed(s.underEur, 2, de));
    // The kWh part appears only when a consumption line differs.
    if (s.overKwh != 0 || s.underKwh != 0)
        s.text += QStringLiteral(", dazu %1 kWh zu viel, %2 kWh zu wenig")
                      .arg(common::formatGeneral(s.overKwh, de),
                           common::formatGeneral(s.underKwh, de));
    return s;
}
// Rewrites every figure text from check.numbers into `to`: plainFigure's plain form with the
// decimal separator swapped. A text plainFigure does not accept stays as typed.
Check withNumbers(const Check& check, const QLocale& to)
{
    // Already in `to`: typed units and thousands dots stay.
    if (check.numbers == to)
        return check;
    const QLocale& from = check.numbers;
    const QString fromSep = from.decimalPoint();
    const QString toSep = to.decimalPoint();
    const auto conv = [&](QString& text, const FigureRule& rule) {
        if (auto plain = plainFigure(text, from, rule)) {
            plain->replace(fromSep, toSep);
            text = *plain;
        }
    };
    Check c = check;
    for (Reading& r : c.readings)
        conv(r.value, readingRule(c.energy));
    for (TariffRow& r : c.tariffs) {
        conv(r.price, kCent);
        conv(r.base, kBase);
        conv(r.levy, kCent);
        for (QString* t : {&r.vat, &r.z, &r.hs})
            conv(*t, kFactor);
    }
    conv(c.paid, kMoney);
    for (Credit& cr : c.credits)
        conv(cr.eur, kMoney);
    if (c.brake) {
        conv(c.brake->capCt, kCent);
        conv(c.brake->forecastKwh, kKwh);
    }
    // The lines' kinds by their keys: kWh only in "…/kwh".
    for (auto it = c.billFigures.begin(); it != c.billFigures.end(); ++it)
        conv(it.value(), it.key().endsWith(QLatin1String("/kwh")) ? kKwh : kMoney);
    // Set last, so later parsing reads the converted texts with the new locale.
    c.numbers = to;
    return c;
}

// A Nachzahlung becomes negative: "12,30" becomes "-12,30". An empty text stays empty.
QString signedBalance(const QString& printed, bool nachzahlung)
{
    const QString t = common::trimmed(printed);
    if (t.isEmpty() || !nachzahlung)
        return t;
    return QLatin1Char('-') + t;
}

// The reverse of signedBalance. "- 3,00" gives "3,00" with minus set; "+5" gives "5" without it.
PrintedBalance printedBalance(const QString& signedText)
{
    QString t = common::trimmed(signedText);
    const bool minus = t.startsWith(QLatin1Char('-'));
    if (minus || t.startsWith(QLatin1Char('+')))
        t = common::trimmed(t.mid(1));
    return {t, minus};
}

} // namespace tarvo::billcheck
