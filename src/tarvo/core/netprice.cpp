#include "tarvo/core/netprice.h"

#include "common/core/numbers.h"

namespace tarvo {

std::optional<QString> grossToNet(const QString& text, int decimals, const QLocale& locale)
{
    const auto value = common::parseDecimal(text, locale);
    if (!value)
        return std::nullopt;
    // The price and the quotient are held as 32-bit floats, the division itself
    // is done wider: so 10,1197 gives 8,5040, not 8,5039.
    const float gross = common::toSingle(*value);
    const float net = common::toSingle(static_cast<double>(gross) / 1.19);
    return common::formatFixed(net, decimals, locale);
}

NetConversion convertToNet(const QString& fieldText, QString& restore, int decimals,
                           const QLocale& locale)
{
    const QString text = common::trimmed(fieldText);
    if (text.isEmpty())
        return {};
    restore = text;
    const auto net = grossToNet(text, decimals, locale);
    if (!net)
        return {false, {}, QStringLiteral("Ungültige Zahlenangabe!")};
    return {true, *net, {}};
}

} // namespace tarvo
