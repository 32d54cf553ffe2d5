#include "billcheck.h"

#include "degreedays.h"
#include "numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

namespace tarvo::billcheck {

namespace {

// A validation failure on its way out of the checks.
struct Invalid {
    QString message;
};

QString quoted(const QString& text) { return QStringLiteral(u"„") + text + QStringLiteral(u"“"); }

// A tariff row with every value known, after "as the row before".
struct Tariff {
    QDate from;
    double price = 0, base = 0, levy = 0, z = 0, hs = 0;
    int vat = 0;
};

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
    Validator(const Check& check, const QLocale& numbers) : c_(check), numbers_(numbers) { }

    Parsed run()
    {
        Parsed p;
        checkPeriod();
        p.readings = checkReadings();
        p.tariffs = checkTariffs();
        p.paid = optionalNumber(c_.paid, QStringLiteral("Bereits gezahlt"));
        p.credits = checkCredits();
        if (c_.brake) {
            p.brake = true;
            p.cap = required(c_.brake->capCt, QStringLiteral("Preisbremse: die Preisgrenze"));
            p.forecast = required(c_.brake->forecastKwh,
                                  QStringLiteral("Preisbremse: die Prognose"));
        }
        return p;
    }

private:
    [[noreturn]] static void fail(const QString& message) { throw Invalid{message}; }

    std::optional<double> number(const QString& text) const
    {
        return common::parseDecimal(text, numbers_);
    }

    // `field` names the value as the message's subject ("Tarifzeile 2: der Arbeitspreis").
    double required(const QString& text, const QString& field) const
    {
        if (common::isBlank(text))
            fail(field + QStringLiteral(" fehlt."));
        const auto v = number(text);
        if (!v)
            fail(field + QStringLiteral(" ") + quoted(common::trimmed(text))
                 + QStringLiteral(" ist keine Zahl."));
        return *v;
    }

    double optionalNumber(const QString& text, const QString& field) const
    {
        if (common::isBlank(text))
            return 0;
        const auto v = number(text);
        if (!v)
            fail(field + QStringLiteral(": ") + quoted(common::trimmed(text))
                 + QStringLiteral(" ist keine Zahl."));
        return *v;
    }

    void checkPeriod() const
    {
        if (!c_.from.isValid())
            fail(QStringLiteral("Bitte den Beginn des Abrechnungszeitraums (von) angeben."));
        if (!c_.to.isValid())
            fail(QStringLiteral("Bitte das Ende des Abrechnungszeitraums (bis) angeben."));
        if (c_.to < c_.from)
            fail(QStringLiteral("Das Ende des Abrechnungszeitraums (bis %1) liegt vor seinem "
                                "Beginn (von %2).")
                     .arg(dateText(c_.to), dateText(c_.from)));
    }

    QList<double> checkReadings() const
    {
        const auto& r = c_.readings;
        if (r.size() < 2)
            fail(QStringLiteral(u"Bitte mindestens zwei Zählerstände angeben: am Beginn und am "
                                u"Ende des Abrechnungszeitraums."));
        QList<double> values;
        for (int i = 0; i < r.size(); ++i) {
            if (!r[i].date.isValid())
                fail(QStringLiteral(u"Zählerstand %1: das Datum fehlt.").arg(i + 1));
            values << required(r[i].value,
                               QStringLiteral(u"Der Zählerstand vom ") + dateText(r[i].date));
        }
        if (r.first().date != c_.from)
            fail(QStringLiteral(u"Der erste Zählerstand muss vom Beginn des Zeitraums (%1) sein, "
                                u"nicht vom %2.")
                     .arg(dateText(c_.from), dateText(r.first().date)));
        if (r.last().date != c_.to)
            fail(QStringLiteral(u"Der letzte Zählerstand muss vom Ende des Zeitraums (%1) sein, "
                                u"nicht vom %2.")
                     .arg(dateText(c_.to), dateText(r.last().date)));
        for (int i = 1; i + 1 < r.size(); ++i)
            if (r[i].date < c_.from || r[i].date > c_.to)
                fail(QStringLiteral(u"Der Zwischenstand vom %1 liegt außerhalb des "
                                    u"Abrechnungszeitraums (%2 bis %3).")
                         .arg(dateText(r[i].date), dateText(c_.from), dateText(c_.to)));
        if (c_.from == c_.to) {
            // The first reading stands at the start of the day, the last at its end.
            if (r.size() != 2)
                fail(QStringLiteral(u"Ein Zeitraum von einem Tag hat genau zwei Zählerstände: "
                                    u"am Anfang und am Ende des Tages."));
        } else {
            for (int i = 1; i < r.size(); ++i) {
                if (r[i].date == r[i - 1].date)
                    fail(QStringLiteral(u"Zwei Zählerstände vom %1: je Tag ist nur einer "
                                        u"möglich.")
                             .arg(dateText(r[i].date)));
                if (r[i].date < r[i - 1].date)
                    fail(QStringLiteral(u"Die Zählerstände müssen nach Datum aufsteigen: der "
                                        u"Zählerstand vom %1 folgt auf einen vom %2.")
                             .arg(dateText(r[i].date), dateText(r[i - 1].date)));
            }
        }
        for (int i = 1; i < r.size(); ++i)
            if (values[i] < values[i - 1])
                fail(QStringLiteral(u"Der Zählerstand vom %1 ist kleiner als der vorige.")
                         .arg(dateText(r[i].date)));
        return values;
    }

    QList<Tariff> checkTariffs() const
    {
        const auto& rows = c_.tariffs;
        if (rows.isEmpty())
            fail(QStringLiteral("Bitte mindestens eine Tarifzeile angeben."));
        const bool gas = c_.energy == EnergyType::Gas;
        QList<Tariff> out;
        for (int i = 0; i < rows.size(); ++i) {
            const TariffRow& row = rows[i];
            const QString where = QStringLiteral("Tarifzeile %1: ").arg(i + 1);
            if (!row.from.isValid())
                fail(where + QStringLiteral(u"das Datum „gültig ab“ fehlt."));
            if (i > 0 && row.from <= rows[i - 1].from)
                fail(where
                     + QStringLiteral(u"gültig ab %1 liegt nicht nach der Zeile davor "
                                      u"(%2); die Zeilen müssen nach Datum aufsteigen.")
                           .arg(dateText(row.from), dateText(rows[i - 1].from)));
            Tariff t = i > 0 ? out.last() : Tariff{};
            t.from = row.from;
            // Every row is checked, also one that no segment uses.
            const auto cell = [&](const QString& text, const QString& field, double& into) {
                if (common::isBlank(text)) {
                    if (i == 0)
                        fail(where + field + QStringLiteral(" fehlt."));
                    return;
                }
                into = required(text, where + field);
            };
            cell(row.price, QStringLiteral("der Arbeitspreis"), t.price);
            cell(row.base, QStringLiteral("der Grundpreis"), t.base);
            double vat = t.vat;
            cell(row.vat, QStringLiteral("die Umsatzsteuer"), vat);
            if (vat != std::trunc(vat) || std::fabs(vat) > std::numeric_limits<int>::max())
                fail(where
                     + QStringLiteral("die Umsatzsteuer muss eine ganze Zahl sein (z. B. 19), "
                                      "nicht ")
                     + quoted(common::trimmed(row.vat)) + QStringLiteral("."));
            t.vat = static_cast<int>(vat);
            // A levy left empty in the first row is none.
            if (!common::isBlank(row.levy))
                t.levy = required(row.levy, where + QStringLiteral("die Umlage"));
            if (gas) {
                cell(row.z, QStringLiteral("die Z-Zahl"), t.z);
                cell(row.hs, QStringLiteral("der Brennwert"), t.hs);
            }
            out << t;
        }
        if (rows.first().from > c_.from)
            fail(QStringLiteral("Die erste Tarifzeile gilt erst ab %1; sie muss spätestens ab dem "
                                "Beginn des Zeitraums (%2) gelten.")
                     .arg(dateText(rows.first().from), dateText(c_.from)));
        return out;
    }

    double checkCredits() const
    {
        double sum = 0;
        for (int i = 0; i < c_.credits.size(); ++i) {
            const Credit& credit = c_.credits[i];
            if (common::isBlank(credit.text) && common::isBlank(credit.eur))
                continue; // an empty row of the table
            sum += required(credit.eur, QStringLiteral("Gutschrift %1: der Betrag").arg(i + 1));
        }
        return sum;
    }

    const Check& c_;
    const QLocale& numbers_;
};

double weight(const Check& check, const QDate& first, const QDate& last)
{
    if (check.energy == EnergyType::Gas && check.split == Split::DegreeDays)
        return degreeWeight(first, last);
    return double(first.daysTo(last) + 1);
}

bool finite(const Segment& s)
{
    for (double v : {s.consumption, s.kwh, s.work, s.levy, s.base, s.vat, s.gross, s.relief})
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

QString dateText(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

double roundTo(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    // The one rounding rule of the programs, taken from the formatter.
    const QByteArray text = common::formatFixed(value, decimals, QLocale::c()).toLatin1();
    double out = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), out);
    return out;
}

std::variant<Result, Error> calculate(const Check& check, const QLocale& numbers)
{
    Parsed p;
    try {
        p = Validator(check, numbers).run();
    } catch (const Invalid& e) {
        return Error{e.message};
    }

    // Every segment starts at the start of a day: the period's first day, a
    // tariff start, the day after an interim reading, a 1 January.
    const QDate end = check.to.addDays(1);
    std::set<QDate> starts{check.from};
    for (const Tariff& t : p.tariffs)
        if (t.from > check.from && t.from < end)
            starts.insert(t.from);
    for (int i = 1; i + 1 < check.readings.size(); ++i)
        starts.insert(check.readings[i].date.addDays(1));
    for (int y = check.from.year() + 1; y <= check.to.year(); ++y)
        starts.insert(QDate(y, 1, 1));
    starts.insert(end);

    Result result;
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
        if (!intervalEnd.isValid() || s.from >= intervalEnd) {
            if (intervalEnd.isValid())
                ++interval;
            const QDate first = interval == 0 ? check.from
                                              : check.readings[interval].date.addDays(1);
            intervalEnd = check.readings[interval + 1].date.addDays(1);
            intervalWeight = weight(check, first, intervalEnd.addDays(-1));
            volume = p.readings[interval + 1] - p.readings[interval];
            running = 0;
        }
        while (tariff + 1 < p.tariffs.size() && p.tariffs[tariff + 1].from <= s.from)
            ++tariff;
        const Tariff& t = p.tariffs[tariff];
        s.price = t.price;
        s.levyCt = t.levy;
        s.baseYear = t.base;
        s.z = t.z;
        s.hs = t.hs;
        s.vatRate = t.vat;

        s.consumption = volume * weight(check, s.from, s.to) / intervalWeight;
        const double unrounded = gas ? s.consumption * t.z * t.hs : s.consumption;
        // Whole kWh handed out by running totals, so the segments of an
        // interval add up to its rounded total.
        const double before = roundTo(running, 0);
        running += unrounded;
        s.kwh = roundTo(running, 0) - before;

        s.work = roundTo(s.kwh * t.price / 100, 2);
        s.levy = roundTo(s.kwh * t.levy / 100, 2);
        s.base = roundTo(t.base * s.days / s.from.daysInYear(), 2);
        s.vat = roundTo((s.work + s.levy + s.base) * t.vat / 100, 2);
        s.gross = roundTo(s.work + s.levy + s.base + s.vat, 2);
        // Segments never cross a 1 January: all of a segment's days are in 2023 or none.
        if (p.brake && s.from.year() == 2023) {
            const double over = std::max(0.0, (t.price + t.levy) * (100.0 + t.vat) / 100 - p.cap);
            s.relief = roundTo(over / 100 * 0.8 * p.forecast * s.days / 365, 2);
        }
        if (!finite(s))
            return Error{QStringLiteral(u"Die Zahlen sind zu groß für eine Berechnung.")};
        result.segments << s;
    }

    Totals& t = result.totals;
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
        if (k.date <= check.from || k.date > check.to)
            continue;
        const bool present = std::any_of(check.tariffs.begin(), check.tariffs.end(),
                                         [&](const TariffRow& r) { return r.from == k.date; });
        if (!present)
            out << VatChange{k.date, k.from, k.to};
    }
    return out;
}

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
    bool levy = false;
    for (const Segment& s : result.segments)
        levy = levy || s.levyCt != 0;
    const bool relief = check.brake.has_value();
    QList<Line> out;
    const auto add = [&](const QString& prefix, int segment, int vatRate, double kwh, double work,
                         double levyEur, double base, double vat, double gross, double reliefEur) {
        const auto line = [&](const char* field, const QString& caption, LineKind kind, double v) {
            out << Line{prefix + QLatin1Char('/') + QLatin1String(field), caption, kind, v,
                        segment};
        };
        line("kwh", QStringLiteral("Verbrauch (kWh)"), LineKind::Kwh, kwh);
        line("work", QStringLiteral("Arbeitspreis"), LineKind::Money, work);
        if (levy)
            line("levy", QStringLiteral("Umlage"), LineKind::Money, levyEur);
        line("base", QStringLiteral("Grundpreis"), LineKind::Money, base);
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
        out << Line{QStringLiteral("total/") + QLatin1String(field), caption, LineKind::Money, v,
                    -1};
    };
    total("credits", QStringLiteral("Gutschriften"), t.credits);
    total("to_pay", QStringLiteral("Zu zahlen"), t.toPay);
    total("paid", QStringLiteral("Bereits gezahlt"), roundTo(t.paid, 2));
    total("balance", t.label, t.balance);
    return out;
}

std::optional<Difference> compare(const Line& line, const QString& billText, const QLocale& numbers)
{
    if (common::isBlank(billText))
        return std::nullopt;
    const auto bill = common::parseDecimal(billText, numbers);
    if (!bill)
        return std::nullopt;
    Difference d;
    // Rounded first, so that 100,01 against 100,00 is one cent, not a hair more.
    d.amount = roundTo(*bill - line.value, 2);
    d.marked = std::fabs(d.amount) > (line.kind == LineKind::Kwh ? 1.0 : 0.01);
    return d;
}

DifferenceSummary summarize(const Check& check, const QList<Line>& lines, const QLocale& numbers)
{
    DifferenceSummary s;
    for (const Line& line : lines) {
        const auto d = compare(line, check.billFigures.value(line.key), numbers);
        if (!d || !d->marked)
            continue;
        ++s.lines;
        (line.kind == LineKind::Kwh ? s.kwh : s.eur) += d->amount;
    }
    s.eur = roundTo(s.eur, 2);
    s.kwh = roundTo(s.kwh, 2);
    if (s.lines == 0) {
        s.text = QStringLiteral(u"Keine Abweichung über 0,01 € oder 1 kWh.");
        return s;
    }
    // The texts are German, their figures too, whatever the locale of the input.
    const QLocale de(QLocale::German, QLocale::Germany);
    s.text = (s.lines == 1 ? QStringLiteral("1 Zeile weicht ab")
                           : QStringLiteral("%1 Zeilen weichen ab").arg(s.lines))
        + QStringLiteral(u", zusammen %1 €").arg(common::formatFixed(s.eur, 2, de));
    if (s.kwh != 0)
        s.text += QStringLiteral(" und %1 kWh").arg(common::formatGeneral(s.kwh, de));
    s.text += QStringLiteral(" (Rechnung minus Prüfung).");
    return s;
}

Check convertNumbers(const Check& check, const QLocale& from, const QLocale& to)
{
    const QString fromSep = from.decimalPoint();
    const QString toSep = to.decimalPoint();
    const auto conv = [&](QString& text) {
        if (fromSep != toSep && common::parseDecimal(text, from))
            text.replace(fromSep, toSep);
    };
    Check c = check;
    for (Reading& r : c.readings)
        conv(r.value);
    for (TariffRow& r : c.tariffs)
        for (QString* t : {&r.price, &r.base, &r.vat, &r.levy, &r.z, &r.hs})
            conv(*t);
    conv(c.paid);
    for (Credit& cr : c.credits)
        conv(cr.eur);
    if (c.brake) {
        conv(c.brake->capCt);
        conv(c.brake->forecastKwh);
    }
    for (auto it = c.billFigures.begin(); it != c.billFigures.end(); ++it)
        conv(it.value());
    return c;
}

} // namespace tarvo::billcheck
