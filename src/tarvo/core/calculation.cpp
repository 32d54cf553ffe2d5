#include "tarvo/core/calculation.h"

#include "common/core/numbers.h"

#include <optional>

namespace tarvo {

using common::MessageKind;
using R = FieldRole;

namespace {

bool blank(const QString& text) { return common::trimmed(text).isEmpty(); }

// A VAT rate is a whole percent; the factor is worked out in double so that
// no rate, however large, can overflow.
std::optional<double> vatFactor(const QString& rate)
{
    const auto r = common::parseInteger(rate);
    if (!r)
        return std::nullopt;
    return (static_cast<double>(*r) + 100.0) / 100.0;
}

// Steps shared by both panels: the two readings and their difference.
std::optional<double> readingDifference(const QString& oldText, const QString& newText,
                                        QList<CalcMessage>& messages, const QLocale& locale)
{
    if (blank(oldText) || blank(newText)) {
        messages.append({MessageKind::Error, QStringLiteral(u"Bitte Zählerstände eingeben!")});
        return std::nullopt;
    }
    const auto oldValue = common::parseDecimal(oldText, locale);
    const auto newValue = common::parseDecimal(newText, locale);
    if (!oldValue || !newValue) {
        messages.append({MessageKind::Error, QStringLiteral(u"Ungültige Zahlenangaben!")});
        return std::nullopt;
    }
    return *newValue - *oldValue;
}

// From the consumption in kWh to the balance; each check in this order, and
// only the first failure is reported (the instalment's goes on with 0).
void calcCosts(double kwh, PanelTexts& f, QString& caption, QList<CalcMessage>& messages,
               const QLocale& locale)
{
    if (blank(f[R::Price]) || blank(f[R::PriceVat])) {
        messages.append({MessageKind::Warning, QStringLiteral("Cent/KW oder UST fehlt!")});
        return;
    }
    const auto price = common::parseDecimal(f[R::Price], locale);
    if (!price) {
        messages.append(
            {MessageKind::Error, QStringLiteral(u"Ungültige Cent/KW oder GrundPreis!")});
        return;
    }
    f[R::NetCost] = common::formatFixed(kwh * *price / 100.0, 2, locale);

    if (blank(f[R::BasePrice]) || blank(f[R::BaseVat])) {
        messages.append({MessageKind::Warning, QStringLiteral("Grundpreis oder UST fehlt!")});
        return;
    }
    const auto baseFactor = vatFactor(f[R::BaseVat]);
    const auto base = common::parseDecimal(f[R::BasePrice], locale);
    if (!baseFactor || !base) {
        messages.append({MessageKind::Error, QStringLiteral(u"Ungültige Grundpreisangabe!")});
        return;
    }
    const double baseGross = *base * *baseFactor;
    f[R::BaseGross] = common::formatFixed(baseGross, 2, locale);

    // The gross consumption cost is taken from the net cost as shown, that is
    // rounded to the cent, not from the exact product.
    const auto consFactor = vatFactor(f[R::PriceVat]);
    const auto shownNet = common::parseDecimal(f[R::NetCost], locale);
    if (!consFactor || !shownNet) {
        messages.append({MessageKind::Error, QStringLiteral(u"Ungültige Verbrauchspreisangabe!")});
        return;
    }
    const double consGross = *shownNet * *consFactor;
    f[R::GrossCost] = common::formatFixed(consGross, 2, locale);

    double paid = 0;
    if (blank(f[R::Paid])) {
        messages.append({MessageKind::Warning, QStringLiteral("Abschlag fehlt!")});
    } else if (const auto p = common::parseDecimal(f[R::Paid], locale)) {
        paid = *p;
    } else {
        messages.append({MessageKind::Error, QStringLiteral(u"Ungültige Abschlagsangabe!")});
    }

    const double total = consGross + baseGross;
    const double balance = paid - total;
    f[R::Total] = common::formatFixed(total, 2, locale);
    f[R::Balance] = common::formatFixed(balance, 2, locale);
    // Decided on the unrounded balance: 0,004 shows 0,00 yet counts as credit.
    caption = QString::fromLatin1(balance > 0 ? kGuthaben : kNachzahlung);
}

} // namespace

CalcResult CalcGas(const PanelTexts& in, const QLocale& locale)
{
    CalcResult r{in, {}, {}};
    PanelTexts& f = r.fields;
    const auto diff = readingDifference(f[R::OldReading], f[R::NewReading], r.messages, locale);
    if (!diff)
        return r;
    f[R::Difference] = common::formatGeneral(*diff, locale);

    const auto z = common::parseDecimal(f[R::ZNumber], locale);
    const auto h = common::parseDecimal(f[R::CalorificValue], locale);
    if (!z || !h) {
        r.messages.append({MessageKind::Error, QStringLiteral(u"Ungültige Zzahl oder Brennwert!")});
        return r;
    }
    const double kwh = *diff * *z * *h;
    f[R::Consumption] = common::formatFixed(kwh, 0, locale);

    calcCosts(kwh, f, r.saldoCaption, r.messages, locale);
    return r;
}

CalcResult CalcStrom(const PanelTexts& in, const QLocale& locale)
{
    CalcResult r{in, {}, {}};
    PanelTexts& f = r.fields;
    const auto diff = readingDifference(f[R::OldReading], f[R::NewReading], r.messages, locale);
    if (!diff)
        return r;
    f[R::Consumption] = common::formatFixed(*diff, 2, locale);

    calcCosts(*diff, f, r.saldoCaption, r.messages, locale);
    return r;
}

} // namespace tarvo
