#include "estimate.h"

#include "numbers.h"

namespace tarvo {

namespace {

float readingOf(const QString& text, const QLocale& locale)
{
    if (common::trimmed(text).isEmpty())
        return 0;
    const auto value = common::parseDecimal(text, locale);
    if (!value)
        throw ConversionError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
    return common::toSingle(*value);
}

} // namespace

void Estimate::openWith(EstimateFields& f, const QLocale& locale)
{
    NeuZaehler.clear();
    ProgStart = true;
    calcEstimate(f, locale);
}

void Estimate::calcEstimate(EstimateFields& f, const QLocale& locale)
{
    const int months = common::parseInteger(f.months).value_or(0);
    const float oldReading = readingOf(f.oldReading, locale);
    const float newReading = readingOf(f.newReading, locale);
    const float consumption = newReading - oldReading;
    f.consumption = common::formatFixed(consumption, 0, locale);
    if (ProgStart) {
        ProgStart = false;
        return;
    }
    if (consumption > 0 && months > 0) {
        const float perMonth = consumption / static_cast<float>(months);
        const float perYear = perMonth * 12.0f;
        const float estimate = oldReading + perYear;
        f.estimate = common::formatFixed(estimate, 0, locale);
    }
}

void Estimate::takeOver(const EstimateFields& f)
{
    const QString text = common::trimmed(f.estimate);
    if (!text.isEmpty())
        NeuZaehler = text;
}

} // namespace tarvo
