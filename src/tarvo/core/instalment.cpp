/*
 * Converts between a yearly advance payment and a monthly instalment. Summe holds the last yearly
 * amount and LastChange decides which way recompute converts. openWith clears the fields and, when
 * AltAbschlag holds text, derives the monthly amount from it.
 */
#include "tarvo/core/instalment.h"

#include "common/core/numbers.h"

namespace tarvo {

QString Instalment::openWith(InstalmentFields& f, const QLocale& locale)
{
    f = InstalmentFields{};
    Summe = 0;
    LastChange = MonthlyField;
    if (AltAbschlag.isEmpty())
        return {};
    f.yearly = AltAbschlag;
    return calcMonthly(f, locale);
}

QString Instalment::calcMonthly(InstalmentFields& f, const QLocale& locale)
{
    LastChange = MonthlyField;
    int months = 12;
    // Blank months mean 12, and unreadable text also falls back to 12.
    if (!common::trimmed(f.months).isEmpty())
        months = common::parseInteger(f.months).value_or(12);
    const QString error = QStringLiteral("Ungültige Betrags-/Monatsangaben!");
    const auto yearly = common::parseDecimal(f.yearly, locale);
    if (!yearly)
        return error;
    // Kept even when the division fails below.
    Summe = *yearly;
    if (months == 0)
        return error;
    // For example, 900 over 12 months gives 75,00.
    f.monthly = common::formatFixed(Summe / months, 2, locale);
    return {};
}

QString Instalment::recompute(InstalmentFields& f, const QLocale& locale)
{
    if (LastChange == YearlyField)
        return calcMonthly(f, locale);
    // Here months and the monthly amount must both be readable, with no fallback to 12.
    const auto months = common::parseInteger(f.months);
    const auto monthly = common::parseDecimal(f.monthly, locale);
    if (!months || !monthly)
        return QStringLiteral("Ungültige Betrags-/Monatsangabe!");
    // For example, 12 × 75,00 gives a yearly amount of 900,00.
    Summe = *months * *monthly;
    f.yearly = common::formatFixed(Summe, 2, locale);
    LastChange = MonthlyField;
    return {};
}

} // namespace tarvo
