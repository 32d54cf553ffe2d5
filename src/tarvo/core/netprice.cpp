#include "netprice.h"

#include "numbers.h"

namespace tarvo {

std::optional<QString> NetPrices::grossToNet(const QString& text, int decimals,
                                             const QLocale& locale)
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

NetPrices::Result NetPrices::convert(const QString& fieldText, QString& restore, int decimals,
                                     const QLocale& locale)
{
    const QString text = common::trimmed(fieldText);
    if (text.isEmpty())
        return {};
    // Kept before parsing, so an invalid text is what Ctrl+Z puts back.
    restore = text;
    const auto net = grossToNet(text, decimals, locale);
    if (!net)
        return {false, QStringLiteral("Ungültige Zahlenangabe!"), {}};
    return {true, {}, *net};
}

NetPrices::Result NetPrices::convertPrice(const QString& fieldText, const QLocale& locale)
{
    return convert(fieldText, AltCent, 4, locale);
}

NetPrices::Result NetPrices::convertBase(const QString& fieldText, const QLocale& locale)
{
    return convert(fieldText, AltBasis, 2, locale);
}

std::optional<std::pair<NetPrices::Field, QString>> NetPrices::undo()
{
    if (!AltCent.isEmpty())
        return std::pair{Field::Price, std::exchange(AltCent, QString())};
    if (!AltBasis.isEmpty())
        return std::pair{Field::Base, std::exchange(AltBasis, QString())};
    return std::nullopt;
}

void NetPrices::forget()
{
    AltCent.clear();
    AltBasis.clear();
}

} // namespace tarvo
