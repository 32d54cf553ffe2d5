/*
 * Collects warnings on a bill check in two passes. The first finds tariff values outside the usual
 * ranges on German bills. The second finds intervals between readings whose daily consumption is
 * more than three times the period's average. Each Warning pairs a key, built from the rule and
 * the raw value, with a German sentence. Its figures are always formatted in German, whatever
 * locale the input was read with.
 */
#include "tarvo/core/plausibility.h"

#include "common/core/numbers.h"

#include <QStringList>
#include <optional>

namespace tarvo::billcheck {

namespace {

// The texts are German, their figures too, whatever the locale of the input.
QString german(double value)
{
    static const QLocale de(QLocale::German, QLocale::Germany);
    return common::formatGeneral(value, de);
}

std::optional<double> number(const QString& text, const QLocale& numbers)
{
    // Blank texts give no value, so empty tariff or reading fields are never read as 0.
    if (common::isBlank(text))
        return std::nullopt;
    return common::parseDecimal(text, numbers);
}

// The usual ranges on German bills; %1 is the value, %2 where it stands.
struct TariffRule {
    const char* id;
    // Member pointer to the TariffRow text that the rule reads, so one loop serves every rule.
    QString TariffRow::*field;
    bool gasOnly;
    // True when the value lies outside the usual range.
    bool (*unusual)(double);
    const char16_t* sentence;
};

// clang-format off
const TariffRule kTariffRules[] = {
    {"price", &TariffRow::price, false, [](double v) { return v < 1 || v > 100; },
     u"Der Arbeitspreis %1 ct/kWh (%2) liegt außerhalb von 1 bis 100 ct/kWh."},
    {"base", &TariffRow::base, false, [](double v) { return v > 1000; },
     u"Der Grundpreis %1 €/Jahr (%2) liegt über 1.000 €/Jahr."},
    {"vat", &TariffRow::vat, false,
     [](double v) { return v != 0 && v != 5 && v != 7 && v != 16 && v != 19; },
     u"Die Umsatzsteuer %1 % (%2) ist keiner der Sätze 0, 5, 7, 16 oder 19 %."},
    {"z", &TariffRow::z, true, [](double v) { return v < 0.8 || v > 1.0; },
     u"Die Z-Zahl %1 (%2) liegt außerhalb von 0,80 bis 1,00."},
    {"hs", &TariffRow::hs, true, [](double v) { return v < 8 || v > 13; },
     u"Der Brennwert %1 kWh/m³ (%2) liegt außerhalb von 8 bis 13 kWh/m³."},
};
// clang-format on

QString tariffPlace(const Check& check, int row)
{
    // A row without a valid start date is named by its 1-based position: row index 2 becomes
    // "Tarifzeile 3".
    const QDate from = check.tariffs[row].from;
    return from.isValid() ? QStringLiteral("Tarif ab ") + dateText(from)
                          : QStringLiteral("Tarifzeile %1").arg(row + 1);
}

QString joined(const QStringList& parts)
{
    if (parts.size() < 2)
        return parts.join(QString());
    // For example, {A, B, C} gives "A, B und C". A single part stands alone and an empty list
    // gives an empty text.
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" und ")
        + parts.last();
}

void tariffWarnings(const Check& check, const QLocale& numbers, QList<Warning>& out)
{
    const bool gas = check.energy == EnergyType::Gas;
    for (const TariffRule& rule : kTariffRules) {
        if (rule.gasOnly && !gas)
            continue;
        // Each unusual value once, with every row that holds it.
        QList<double> values;
        QList<QStringList> places;
        for (int i = 0; i < check.tariffs.size(); ++i) {
            const auto v = number(check.tariffs[i].*rule.field, numbers);
            if (!v || !rule.unusual(*v))
                continue;
            // Values match only when they parse to exactly the same double, so 19 and 19,0 merge
            // but 0,96 and 0,9599 stay apart.
            const qsizetype at = values.indexOf(*v);
            if (at < 0) {
                values << *v;
                places << QStringList{tariffPlace(check, i)};
            } else {
                places[at] << tariffPlace(check, i);
            }
        }
        for (qsizetype i = 0; i < values.size(); ++i)
            out << Warning{
                QLatin1String(rule.id) + QLatin1Char(':') + QString::number(values[i], 'g', 17),
                QString::fromUtf16(rule.sentence).arg(german(values[i]), joined(places[i]))};
    }
}

// A day's consumption between two readings against the period's: a reading
// typed with a digit too many shows here first.
void readingWarnings(const Check& check, const QLocale& numbers, QList<Warning>& out)
{
    const auto& r = check.readings;
    if (r.size() < 3)
        return; // two readings: the interval is the period
    QList<double> values;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const auto v = number(r[i].value, numbers);
        if (!v || !r[i].date.isValid() || (i > 0 && r[i].date <= r[i - 1].date))
            return; // the calculation refuses these
        values << *v;
    }
    // The first reading stands at the start of its day, the others at the end.
    const double periodDays = double(r.first().date.daysTo(r.last().date) + 1);
    // For example, 1000 on 1 March, 1600 on 10 March and 2000 on 8 June span 100 days, which gives
    // an average of 10.
    const double average = (values.last() - values.first()) / periodDays;
    // A flat or falling period gives no warnings, and the negated comparison also rejects NaN.
    if (!(average > 0))
        return;
    const QString unit = check.energy == EnergyType::Gas ? QStringLiteral(u"m³")
                                                         : QStringLiteral("kWh");
    for (qsizetype i = 1; i < r.size(); ++i) {
        // Only the first interval adds its first day, as periodDays does. In the example this
        // gives 10 days and 60 per day, which is over 30, so a warning follows. The next interval
        // gives 400 / 90 ≈ 4,44.
        const double days = double(r[i - 1].date.daysTo(r[i].date) + (i == 1 ? 1 : 0));
        const double daily = (values[i] - values[i - 1]) / days;
        // A daily value of exactly three times the average is not reported.
        if (!(daily > 3 * average))
            continue;
        out << Warning{
            QStringLiteral("daily:%1:%2:%3")
                .arg(r[i - 1].date.toString(Qt::ISODate), r[i].date.toString(Qt::ISODate),
                     QString::number(daily, 'g', 17)),
            QStringLiteral(u"Zwischen den Zählerständen vom %1 und vom %2 liegen %3 %4 am Tag, "
                           u"mehr als dreimal so viel wie im Durchschnitt des Zeitraums (%5 %4 "
                           u"am Tag).")
                .arg(dateText(r[i - 1].date), dateText(r[i].date), german(roundTo(daily, 2)), unit,
                     german(roundTo(average, 2)))};
    }
}

} // namespace

QList<Warning> plausibilityWarnings(const Check& check)
{
    const QLocale& numbers = check.numbers;
    QList<Warning> out;
    // Tariff warnings come first, in rule order, followed by the reading warnings in date order.
    tariffWarnings(check, numbers, out);
    readingWarnings(check, numbers, out);
    return out;
}

} // namespace tarvo::billcheck
