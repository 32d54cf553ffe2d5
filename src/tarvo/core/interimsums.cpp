/*
 * Adds up a list of entries. The result is the sum with two decimals, or an error naming the first
 * unreadable entry. An empty list gives "0".
 */
#include "tarvo/core/interimsums.h"

#include "common/core/numbers.h"

namespace tarvo {

InterimSum calcSum(const QStringList& entries, const QLocale& locale)
{
    if (entries.isEmpty())
        return {true, QStringLiteral("0")};
    float sum = 0;
    for (const QString& entry : entries) {
        const auto value = common::parseDecimal(entry, locale);
        if (!value)
            return {false, QStringLiteral("Abbruch! Ungültige Gleikommezahl: ") + entry};
        // Each value is narrowed before it is added, so the running sum stays at 32-bit precision.
        sum += common::toSingle(*value);
    }
    return {true, common::formatFixed(sum, 2, locale)};
}

} // namespace tarvo
