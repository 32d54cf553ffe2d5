#include "tarvo/core/panelfields.h"

namespace tarvo {

namespace {

constexpr const char* kTariffHint = "Siehe letzte Rechnung oder beim Energieversorger erfragen";
constexpr const char* kOldHint = "Siehe letzte Rechnung";
constexpr const char* kNewHint = "Aktuellen Zählerstand ablesen";
constexpr const char* kPaidHint = "Siehe Abbuchungen/letzte Rechnung";
constexpr const char* kUstPrice = "Ust Verbrauch";
constexpr const char* kUstBase = "Ust Grundpreis";

constexpr FieldButton netButton(const char* name, const char* hint) { return {name, "net", hint}; }
constexpr FieldButton memButton(const char* name)
{
    return {name, "M+", "Summe zwischenspeichern"};
}
constexpr FieldButton sumButton(const char* name)
{
    return {name, "Σ", "Neue Abschlagszahlung berechnen"};
}

using R = FieldRole;
using G = GasFields;
using S = StromFields;

} // namespace

// clang-format off
const std::array<PanelField<GasFields>, 16> kGasFields{{
    {"Edit1", &G::Edit1, R::OldReading, "Zählerstand alt*", "m³", "", kOldHint, 1, true},
    {"Edit2", &G::Edit2, R::NewReading, "Zählerstand neu*", "m³", "", kNewHint, 2, true},
    {"Edit3", &G::Edit3, R::Difference, "Differenz", "m³", "", "", 0, false},
    {"EditZahl", &G::EditZahl, R::ZNumber, "Z-Zahl*", "", "0,9599", kTariffHint, 3, true},
    {"EditBrenn", &G::EditBrenn, R::CalorificValue, "Brennwert*", "", "11,3670", kTariffHint, 4, true},
    {"EditKwh", &G::EditKwh, R::Consumption, "Verbrauch", "KWh", "", "", 0, false},
    {"EditCent", &G::EditCent, R::Price, "KWh-Preis netto*", "ct", "6,7684", kTariffHint, 9, true,
     netButton("ButtomAdd", "Brutto in Nettopreis umrechnen")},
    {"EditUstCent", &G::EditUstCent, R::PriceVat, "Ust*", "%", "19", kTariffHint, 5, true,
     {}, nullptr, kUstPrice},
    {"EditKosten1", &G::EditKosten1, R::NetCost, "Verbrauchskosten netto", "€", "", "", 0, false,
     {}, "LabelKosten1"},
    {"EditBasis", &G::EditBasis, R::BasePrice, "Grundpreis/Jahr € netto*", "", "100", kTariffHint, 6, true,
     netButton("ButtonNetB", "Brutto in Nettopreis umrechnen")},
    {"EditUstBasis", &G::EditUstBasis, R::BaseVat, "Ust*", "%", "19", kTariffHint, 7, true,
     {}, nullptr, kUstBase},
    {"EditBasisBrutto", &G::EditBasisBrutto, R::BaseGross, "Grundpreis/Jahr brutto", "€", "", "", 0, false},
    {"EditVbBrutto", &G::EditVbBrutto, R::GrossCost, "Verbrauchskosten brutto", "€", "", "", 0, false},
    {"EditTotal", &G::EditTotal, R::Total, "Gesamtkosten brutto", "€", "", "", 0, true,
     memButton("ButtonMem")},
    {"EditAbschlag", &G::EditAbschlag, R::Paid, "Bereits gezahlt(Abschlag)*", "", "900", kPaidHint, 8, false,
     sumButton("ButtonAb")},
    {"EditSaldo", &G::EditSaldo, R::Balance, "Ergebnis", "€", "", "", 0, true, {}, "LabelSaldo"},
}};

const std::array<PanelField<StromFields>, 13> kStromFields{{
    {"EditStrom1", &S::EditStrom1, R::OldReading, "Zählerstand alt*", "KWh", "", kOldHint, 1, true},
    {"EditStrom2", &S::EditStrom2, R::NewReading, "Zählerstand neu*", "KWh", "", kNewHint, 2, true},
    {"EditStromKW", &S::EditStromKW, R::Consumption, "Verbrauch", "KWh", "", "", 0, false},
    {"EditStromCent", &S::EditStromCent, R::Price, "KWh-Preis netto*", "ct", "26,46", kTariffHint, 8, true,
     netButton("SpeedButton2", "Brutto- in Nettopreis umrechnen")},
    {"EditStromUst1", &S::EditStromUst1, R::PriceVat, "Ust*", "%", "19", kTariffHint, 3, true,
     {}, nullptr, kUstPrice},
    {"EditStromNetto", &S::EditStromNetto, R::NetCost, "Verbrauchskosten netto", "€", "", "", 0, false},
    {"EditStromBasisN", &S::EditStromBasisN, R::BasePrice, "Grundpreis/Jahr € netto*", "", "60", kTariffHint, 4, true,
     netButton("ButtonNet2", "Brutto- in Nettopreis umrechnen")},
    {"EditStromUst2", &S::EditStromUst2, R::BaseVat, "Ust*", "%", "19", kTariffHint, 5, true,
     {}, nullptr, kUstBase},
    {"EditStromBasisb", &S::EditStromBasisb, R::BaseGross, "Grundpreis/Jahr brutto", "€", "", "", 0, false},
    {"EditStromVbBrutto", &S::EditStromVbBrutto, R::GrossCost, "Verbrauchskosten brutto", "€", "", "", 0, false},
    {"EditStromTotal", &S::EditStromTotal, R::Total, "Gesamtkosten brutto", "€", "", "", 0, true,
     memButton("ButtonSum2")},
    {"EditStromAbschlag", &S::EditStromAbschlag, R::Paid, "Bereits gezahlt(Abschlag)*", "", "800", kPaidHint, 6, false,
     sumButton("Button4")},
    {"EditStromSaldo", &S::EditStromSaldo, R::Balance, "Ergebnis", "€", "", "", 0, true, {}, "LabelStSaldo"},
}};
// clang-format on

} // namespace tarvo
