#include "tarvo/core/panelfields.h"

namespace tarvo {

namespace {

// The tooltip of every tariff input in both tables: Z-Zahl, Brennwert, both prices and both VAT
// rates.
constexpr const char* kTariffHint = "Siehe letzte Rechnung oder beim Energieversorger erfragen";
constexpr const char* kOldHint = "Siehe letzte Rechnung";
constexpr const char* kNewHint = "Aktuellen Zählerstand ablesen";
constexpr const char* kPaidHint = "Siehe Abbuchungen/letzte Rechnung";
// Both VAT rows are labelled "Ust*", so these accessible names tell them apart.
constexpr const char* kUstPrice = "Ust Verbrauch";
constexpr const char* kUstBase = "Ust Grundpreis";

// Used for both the kWh price row and the base price row. The hint is passed in because the gas
// and electricity tables word it differently.
constexpr FieldButton netButton(const char* name, const char* hint) { return {name, "net", hint}; }
// M+ sits beside the Total field of each panel. That field is a result yet still a Tab stop.
constexpr FieldButton memButton(const char* name)
{
    return {name, "M+", "Summe zwischenspeichern"};
}
// Σ sits beside the Paid field of each panel. That field is an input, yet Tab skips it.
constexpr FieldButton sumButton(const char* name)
{
    return {name, "Σ", "Neue Abschlagszahlung berechnen"};
}

using R = FieldRole;

} // namespace

// clang-format off
const std::array<PanelField, 16> kGasFields{{
    {"Edit1", R::OldReading, "Zählerstand alt*", "m³", "", kOldHint, 1, true},
    {"Edit2", R::NewReading, "Zählerstand neu*", "m³", "", kNewHint, 2, true},
    {"Edit3", R::Difference, "Differenz", "m³", "", "", 0, false},
    {"EditZahl", R::ZNumber, "Z-Zahl*", "", "0,9599", kTariffHint, 3, true},
    {"EditBrenn", R::CalorificValue, "Brennwert*", "", "11,3670", kTariffHint, 4, true},
    {"EditKwh", R::Consumption, "Verbrauch", "KWh", "", "", 0, false},
    {"EditCent", R::Price, "KWh-Preis netto*", "ct", "6,7684", kTariffHint, 9, true,
     netButton("ButtomAdd", "Brutto in Nettopreis umrechnen")},
    {"EditUstCent", R::PriceVat, "Ust*", "%", "19", kTariffHint, 5, true,
     {}, nullptr, kUstPrice},
    {"EditKosten1", R::NetCost, "Verbrauchskosten netto", "€", "", "", 0, false,
     {}, "LabelKosten1"},
    {"EditBasis", R::BasePrice, "Grundpreis/Jahr € netto*", "", "100", kTariffHint, 6, true,
     netButton("ButtonNetB", "Brutto in Nettopreis umrechnen")},
    {"EditUstBasis", R::BaseVat, "Ust*", "%", "19", kTariffHint, 7, true,
     {}, nullptr, kUstBase},
    {"EditBasisBrutto", R::BaseGross, "Grundpreis/Jahr brutto", "€", "", "", 0, false},
    {"EditVbBrutto", R::GrossCost, "Verbrauchskosten brutto", "€", "", "", 0, false},
    {"EditTotal", R::Total, "Gesamtkosten brutto", "€", "", "", 0, true,
     memButton("ButtonMem")},
    {"EditAbschlag", R::Paid, "Bereits gezahlt(Abschlag)*", "", "900", kPaidHint, 8, false,
     sumButton("ButtonAb")},
    {"EditSaldo", R::Balance, "Ergebnis", "€", "", "", 0, true, {}, "LabelSaldo"},
}};

const std::array<PanelField, 13> kStromFields{{
    {"EditStrom1", R::OldReading, "Zählerstand alt*", "KWh", "", kOldHint, 1, true},
    {"EditStrom2", R::NewReading, "Zählerstand neu*", "KWh", "", kNewHint, 2, true},
    {"EditStromKW", R::Consumption, "Verbrauch", "KWh", "", "", 0, false},
    {"EditStromCent", R::Price, "KWh-Preis netto*", "ct", "26,46", kTariffHint, 8, true,
     netButton("SpeedButton2", "Brutto- in Nettopreis umrechnen")},
    {"EditStromUst1", R::PriceVat, "Ust*", "%", "19", kTariffHint, 3, true,
     {}, nullptr, kUstPrice},
    {"EditStromNetto", R::NetCost, "Verbrauchskosten netto", "€", "", "", 0, false},
    {"EditStromBasisN", R::BasePrice, "Grundpreis/Jahr € netto*", "", "60", kTariffHint, 4, true,
     netButton("ButtonNet2", "Brutto- in Nettopreis umrechnen")},
    {"EditStromUst2", R::BaseVat, "Ust*", "%", "19", kTariffHint, 5, true,
     {}, nullptr, kUstBase},
    {"EditStromBasisb", R::BaseGross, "Grundpreis/Jahr brutto", "€", "", "", 0, false},
    {"EditStromVbBrutto", R::GrossCost, "Verbrauchskosten brutto", "€", "", "", 0, false},
    {"EditStromTotal", R::Total, "Gesamtkosten brutto", "€", "", "", 0, true,
     memButton("ButtonSum2")},
    {"EditStromAbschlag", R::Paid, "Bereits gezahlt(Abschlag)*", "", "800", kPaidHint, 6, false,
     sumButton("Button4")},
    {"EditStromSaldo", R::Balance, "Ergebnis", "€", "", "", 0, true, {}, "LabelStSaldo"},
}};
// clang-format on

} // namespace tarvo
