#include "tarvo/core/calculation.h"

#include "common/core/numbers.h"

#include <optional>

namespace tarvo {

using common::MessageKind;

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

// The cost fields of one panel, from the kWh price to the balance.
struct CostFields {
    const QString& cent;
    const QString& ustCent;
    QString& kosten;
    const QString& basis;
    const QString& ustBasis;
    QString& basisBrutto;
    QString& vbBrutto;
    QString& total;
    const QString& abschlag;
    QString& saldo;
};

// From the consumption in kWh to the balance; each check in this order, and
// only the first failure is reported (the instalment's goes on with 0).
void calcCosts(double kwh, CostFields f, QString& caption, QList<CalcMessage>& messages,
               const QLocale& locale)
{
    if (blank(f.cent) || blank(f.ustCent)) {
        messages.append({MessageKind::Warning, QStringLiteral("Cent/KW oder UST fehlt!")});
        return;
    }
    const auto price = common::parseDecimal(f.cent, locale);
    if (!price) {
        messages.append(
            {MessageKind::Error, QStringLiteral(u"Ungültige Cent/KW oder GrundPreis!")});
        return;
    }
    f.kosten = common::formatFixed(kwh * *price / 100.0, 2, locale);

    if (blank(f.basis) || blank(f.ustBasis)) {
        messages.append({MessageKind::Warning, QStringLiteral("Grundpreis oder UST fehlt!")});
        return;
    }
    const auto baseFactor = vatFactor(f.ustBasis);
    const auto base = common::parseDecimal(f.basis, locale);
    if (!baseFactor || !base) {
        messages.append({MessageKind::Error, QStringLiteral(u"Ungültige Grundpreisangabe!")});
        return;
    }
    const double baseGross = *base * *baseFactor;
    f.basisBrutto = common::formatFixed(baseGross, 2, locale);

    // The gross consumption cost is taken from the net cost as shown, that is
    // rounded to the cent, not from the exact product.
    const auto consFactor = vatFactor(f.ustCent);
    const auto shownNet = common::parseDecimal(f.kosten, locale);
    if (!consFactor || !shownNet) {
        messages.append({MessageKind::Error, QStringLiteral(u"Ungültige Verbrauchspreisangabe!")});
        return;
    }
    const double consGross = *shownNet * *consFactor;
    f.vbBrutto = common::formatFixed(consGross, 2, locale);

    double paid = 0;
    if (blank(f.abschlag)) {
        messages.append({MessageKind::Warning, QStringLiteral("Abschlag fehlt!")});
    } else if (const auto p = common::parseDecimal(f.abschlag, locale)) {
        paid = *p;
    } else {
        messages.append({MessageKind::Error, QStringLiteral(u"Ungültige Abschlagsangabe!")});
    }

    const double total = consGross + baseGross;
    const double balance = paid - total;
    f.total = common::formatFixed(total, 2, locale);
    f.saldo = common::formatFixed(balance, 2, locale);
    // Decided on the unrounded balance: 0,004 shows 0,00 yet counts as credit.
    caption = QString::fromLatin1(balance > 0 ? kGuthaben : kNachzahlung);
}

} // namespace

GasResult CalcGas(const GasFields& in, const QLocale& locale)
{
    GasResult r{in, {}, {}};
    GasFields& f = r.fields;
    const auto diff = readingDifference(f.Edit1, f.Edit2, r.messages, locale);
    if (!diff)
        return r;
    f.Edit3 = common::formatGeneral(*diff, locale);

    const auto z = common::parseDecimal(f.EditZahl, locale);
    const auto h = common::parseDecimal(f.EditBrenn, locale);
    if (!z || !h) {
        r.messages.append({MessageKind::Error, QStringLiteral(u"Ungültige Zzahl oder Brennwert!")});
        return r;
    }
    const double kwh = *diff * *z * *h;
    f.EditKwh = common::formatFixed(kwh, 0, locale);

    calcCosts(kwh,
              {f.EditCent, f.EditUstCent, f.EditKosten1, f.EditBasis, f.EditUstBasis,
               f.EditBasisBrutto, f.EditVbBrutto, f.EditTotal, f.EditAbschlag, f.EditSaldo},
              r.saldoCaption, r.messages, locale);
    return r;
}

StromResult CalcStrom(const StromFields& in, const QLocale& locale)
{
    StromResult r{in, {}, {}};
    StromFields& f = r.fields;
    const auto diff = readingDifference(f.EditStrom1, f.EditStrom2, r.messages, locale);
    if (!diff)
        return r;
    f.EditStromKW = common::formatFixed(*diff, 2, locale);

    calcCosts(*diff,
              {f.EditStromCent, f.EditStromUst1, f.EditStromNetto, f.EditStromBasisN,
               f.EditStromUst2, f.EditStromBasisb, f.EditStromVbBrutto, f.EditStromTotal,
               f.EditStromAbschlag, f.EditStromSaldo},
              r.saldoCaption, r.messages, locale);
    return r;
}

} // namespace tarvo
