/*
 * Extrapolates the consumption between two meter readings to a reading one year after the old one.
 * openWith clears NeuZaehler and sets ProgStart, so the first calcEstimate only fills in the
 * consumption. Later calls also write the estimate. takeOver copies a non-blank estimate into
 * NeuZaehler.
 */
#include "tarvo/core/estimate.h"

#include "common/core/numbers.h"

#include <optional>

namespace tarvo {

namespace {

// Nullopt, with the message in `error`, when the text is no number.
std::optional<float> readingOf(const QString& text, const QLocale& locale, QString& error)
{
    // A blank reading counts as 0, so only text that is present but unreadable fails.
    if (common::trimmed(text).isEmpty())
        return 0.0f;
    const auto value = common::parseDecimal(text, locale);
    if (!value) {
        error = QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text);
        return std::nullopt;
    }
    return common::toSingle(*value);
}

} // namespace

QString Estimate::openWith(EstimateFields& f, const QLocale& locale)
{
    NeuZaehler.clear();
    ProgStart = true;
    return calcEstimate(f, locale);
}

QString Estimate::calcEstimate(EstimateFields& f, const QLocale& locale)
{
    // Unreadable months count as 0. This skips the estimate below instead of reporting an error.
    const int months = common::parseInteger(f.months).value_or(0);
    QString error;
    const auto oldValue = readingOf(f.oldReading, locale, error);
    if (!oldValue)
        return error;
    const auto newValue = readingOf(f.newReading, locale, error);
    if (!newValue)
        return error;
    const float oldReading = *oldValue;
    const float consumption = *newValue - oldReading;
    f.consumption = common::formatFixed(consumption, 0, locale);
    if (ProgStart) {
        ProgStart = false;
        return {};
    }
    // If the consumption is not positive, the estimate field keeps its previous text.
    if (consumption > 0 && months > 0) {
        const float perMonth = consumption / static_cast<float>(months);
        const float perYear = perMonth * 12.0f;
        // For example, old 1000, new 1300 and 2 months give 150 per month, 1800 per year and an
        // estimate of 2800.
        const float estimate = oldReading + perYear;
        f.estimate = common::formatFixed(estimate, 0, locale);
    }
    return {};
}

void Estimate::takeOver(const EstimateFields& f)
{
    const QString text = common::trimmed(f.estimate);
    if (!text.isEmpty())
        NeuZaehler = text;
}

} // namespace tarvo
