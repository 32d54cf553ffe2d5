/*
 * Table-driven checks of CalcGas and CalcStrom, which read a panel's field texts in a locale and
 * return new field texts, a balance caption and messages. Each Case starts from default texts,
 * overrides its inputs by field name, and expects every field to equal those inputs except the
 * ones listed as changed. Result fields start as "alt", so a case that stops on a warning or error
 * shows exactly which steps wrote before the stop. Cases read and write German decimal commas; one
 * gas test uses a US locale instead.
 */
#include "tarvo/core/calculation.h"

#include <gtest/gtest.h>
#include <cctype>
#include <ostream>
#include <utility>
#include <vector>

using namespace tarvo;
using common::MessageKind;
using R = FieldRole;

namespace {

const QLocale de(QLocale::German, QLocale::Germany);

using Texts = std::vector<std::pair<const char*, const char*>>;

struct Msg {
    MessageKind kind;
    const char* text;
};

// One run: the inputs that differ from a panel with its default texts, the
// fields the run is expected to change, the balance caption and the messages.
struct Case {
    const char* name;
    Texts inputs;
    Texts changed;
    // Nachzahlung or Guthaben once a balance is computed, empty for a run that stops earlier.
    const char* caption;
    std::vector<Msg> messages;
};

// Lets gtest name a failing parameter by its case name instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string n;
    for (const char* p = info.param.name; *p; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
}

template <size_t N>
void setTexts(PanelTexts& f, const std::array<PanelField, N>& refs, const Texts& texts)
{
    for (const auto& [name, text] : texts) {
        bool found = false;
        for (const auto& ref : refs) {
            // Matches by field name in kGasFields or kStromFields and writes the text under that
            // field's role.
            if (qstrcmp(ref.name, name) == 0) {
                f[ref.role] = QString::fromUtf8(text);
                found = true;
            }
        }
        // A name missing from the table fails here, so a misspelt field can't silently leave a
        // default in place.
        ASSERT_TRUE(found) << name;
    }
}

template <size_t N>
void expectRun(const PanelTexts& in, const CalcResult& result,
               const std::array<PanelField, N>& refs, const Case& c)
{
    PanelTexts expected = in;
    setTexts(expected, refs, c.changed);
    // Every field in the table is compared, so a field a case doesn't list must come back exactly
    // as it went in, "alt" included.
    for (const auto& ref : refs)
        EXPECT_EQ(result.fields[ref.role].toStdString(), expected[ref.role].toStdString())
            << ref.name;
    EXPECT_EQ(result.saldoCaption.toStdString(), c.caption);
    QList<CalcMessage> messages;
    // Messages are compared as an ordered list of kind and text.
    for (const auto& m : c.messages)
        messages.append({m.kind, QString::fromUtf8(m.text)});
    EXPECT_EQ(result.messages, messages);
}

// Result fields hold texts of an earlier run, so a stop shows which were
// written and which were left alone.
PanelTexts gasDefaults()
{
    // Readings stay empty here; each case supplies them.
    PanelTexts f;
    f[R::ZNumber] = "0,9599";
    f[R::CalorificValue] = "11,3670";
    f[R::Price] = "6,7684";
    f[R::PriceVat] = "19";
    f[R::BasePrice] = "100";
    f[R::BaseVat] = "19";
    f[R::Paid] = "900";
    for (const R role : {R::Difference, R::Consumption, R::NetCost, R::BaseGross, R::GrossCost,
                         R::Total, R::Balance})
        f[role] = "alt";
    return f;
}

PanelTexts stromDefaults()
{
    PanelTexts f;
    f[R::Price] = "26,46";
    f[R::PriceVat] = "19";
    f[R::BasePrice] = "60";
    f[R::BaseVat] = "19";
    f[R::Paid] = "800";
    // No Difference role in this list; electricity's first output is its consumption.
    for (const R role :
         {R::Consumption, R::NetCost, R::BaseGross, R::GrossCost, R::Total, R::Balance})
        f[role] = "alt";
    return f;
}

const Texts kReadings{{"Edit1", "10000"}, {"Edit2", "11500"}};

// setTexts applies entries in order, so a later entry for the same field wins.
Texts with(Texts base, const Texts& more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Everything the worked example writes up to a given step.
const Texts kDiff{{"Edit3", "1500"}, {"EditKwh", "16367"}};
// 1500 m³ × 0,9599 × 11,3670 = 16366,775 kWh, shown as 16367; the net 1107,77 comes from the
// unrounded figure × 6,7684 ct, since 16367 × 6,7684 ct would give 1107,78.
const Texts kNet = with(kDiff, {{"EditKosten1", "1107,77"}});
// Base price 100 plus 19 % VAT.
const Texts kBase = with(kNet, {{"EditBasisBrutto", "119,00"}});
// 1107,77 × 1,19 = 1318,2463 gives 1318,25, where the unrounded 1107,7688 × 1,19 would give
// 1318,24; total 1318,25 + 119,00 = 1437,25, and 900 paid leaves -537,25.
const Texts kGross = with(kBase, {{"EditVbBrutto", "1318,25"}});

class GasCalc : public ::testing::TestWithParam<Case> { };

TEST_P(GasCalc, Run)
{
    // Tie case: 2166,6739501953125 − 2000 = 166,6739501953125; with 15 significant digits the next
    // digit is an exact 5, so it shows 166,673950195313.
    const Case& c = GetParam();
    // In German "11.500" and "6.7684" are refused as numbers; a point is not read as the decimal
    // mark.
    PanelTexts in = gasDefaults();
    setTexts(in, kGasFields, c.inputs);
    // Each stop keeps the earlier steps' fields: Edit3 before the Z-number and calorific checks,
    // kWh before price and VAT, the net before the base price, the base gross before the
    // whole-number consumption VAT check that refuses "19,0". A missing instalment only warns and
    // goes on with 0. A balance of exactly zero is Nachzahlung, while 0,004 shows 0,00 yet counts
    // as Guthaben.
    expectRun(in, CalcGas(in, de), kGasFields, c);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, GasCalc, ::testing::Values(
    Case{"worked example", kReadings,
         with(kGross, {{"EditTotal", "1437,25"}, {"EditSaldo", "-537,25"}}), "Nachzahlung", {}},
    Case{"credit", with(kReadings, {{"EditAbschlag", "1500"}}),
         with(kGross, {{"EditTotal", "1437,25"}, {"EditSaldo", "62,75"}}), "Guthaben", {}},
    Case{"blanks around the numbers", {{"Edit1", " 10000 "}, {"Edit2", "\t11500"}},
         with(kGross, {{"EditTotal", "1437,25"}, {"EditSaldo", "-537,25"}}), "Nachzahlung", {}},
    Case{"reading difference in the general format", {{"Edit1", "10000"}, {"Edit2", "11500,3"}},
         {{"Edit3", "1500,3"}, {"EditKwh", "16370"}, {"EditKosten1", "1107,99"},
          {"EditBasisBrutto", "119,00"}, {"EditVbBrutto", "1318,51"}, {"EditTotal", "1437,51"},
          {"EditSaldo", "-537,51"}},
         "Nachzahlung", {}},
    Case{"new reading below the old", {{"Edit1", "11500"}, {"Edit2", "10000"}},
         {{"Edit3", "-1500"}, {"EditKwh", "-16367"}, {"EditKosten1", "-1107,77"},
          {"EditBasisBrutto", "119,00"}, {"EditVbBrutto", "-1318,25"}, {"EditTotal", "-1199,25"},
          {"EditSaldo", "2099,25"}},
         "Guthaben", {}},
    Case{"balance exactly zero",
         {{"Edit1", "0"}, {"Edit2", "100"}, {"EditZahl", "1"}, {"EditBrenn", "1"},
          {"EditCent", "100"}, {"EditUstCent", "0"}, {"EditBasis", "50"}, {"EditUstBasis", "0"},
          {"EditAbschlag", "150"}},
         {{"Edit3", "100"}, {"EditKwh", "100"}, {"EditKosten1", "100,00"},
          {"EditBasisBrutto", "50,00"}, {"EditVbBrutto", "100,00"}, {"EditTotal", "150,00"},
          {"EditSaldo", "0,00"}},
         "Nachzahlung", {}},
    Case{"tiny credit shows 0,00 yet counts",
         {{"Edit1", "0"}, {"Edit2", "100"}, {"EditZahl", "1"}, {"EditBrenn", "1"},
          {"EditCent", "100"}, {"EditUstCent", "0"}, {"EditBasis", "50"}, {"EditUstBasis", "0"},
          {"EditAbschlag", "150,004"}},
         {{"Edit3", "100"}, {"EditKwh", "100"}, {"EditKosten1", "100,00"},
          {"EditBasisBrutto", "50,00"}, {"EditVbBrutto", "100,00"}, {"EditTotal", "150,00"},
          {"EditSaldo", "0,00"}},
         "Guthaben", {}},
    // The failure table, each stop leaving later fields as they were.
    Case{"a reading empty", {{"Edit1", "10000"}, {"Edit2", "  "}}, {}, "",
         {{MessageKind::Error, "Bitte Zählerstände eingeben!"}}},
    Case{"a reading no number", {{"Edit1", "10000"}, {"Edit2", "11.500"}}, {}, "",
         {{MessageKind::Error, "Ungültige Zahlenangaben!"}}},
    Case{"Z-number no number", with(kReadings, {{"EditZahl", "x"}}), {{"Edit3", "1500"}}, "",
         {{MessageKind::Error, "Ungültige Zzahl oder Brennwert!"}}},
    Case{"calorific value empty", with(kReadings, {{"EditBrenn", ""}}), {{"Edit3", "1500"}}, "",
         {{MessageKind::Error, "Ungültige Zzahl oder Brennwert!"}}},
    // An exact tie at the 15th digit: halves away from zero.
    Case{"reading difference an exact tie",
         {{"Edit1", "2000"}, {"Edit2", "2166,6739501953125"}, {"EditZahl", "x"}},
         {{"Edit3", "166,673950195313"}}, "",
         {{MessageKind::Error, "Ungültige Zzahl oder Brennwert!"}}},
    Case{"price empty", with(kReadings, {{"EditCent", ""}}), kDiff, "",
         {{MessageKind::Warning, "Cent/KW oder UST fehlt!"}}},
    Case{"consumption VAT empty, base price empty too",
         with(kReadings, {{"EditUstCent", " "}, {"EditBasis", ""}}), kDiff, "",
         {{MessageKind::Warning, "Cent/KW oder UST fehlt!"}}},
    Case{"price with a point", with(kReadings, {{"EditCent", "6.7684"}}), kDiff, "",
         {{MessageKind::Error, "Ungültige Cent/KW oder GrundPreis!"}}},
    Case{"base price empty", with(kReadings, {{"EditBasis", ""}}), kNet, "",
         {{MessageKind::Warning, "Grundpreis oder UST fehlt!"}}},
    Case{"base VAT empty", with(kReadings, {{"EditUstBasis", ""}}), kNet, "",
         {{MessageKind::Warning, "Grundpreis oder UST fehlt!"}}},
    Case{"base VAT not whole", with(kReadings, {{"EditUstBasis", "7,5"}}), kNet, "",
         {{MessageKind::Error, "Ungültige Grundpreisangabe!"}}},
    Case{"base price no number", with(kReadings, {{"EditBasis", "100 €"}}), kNet, "",
         {{MessageKind::Error, "Ungültige Grundpreisangabe!"}}},
    Case{"consumption VAT not whole", with(kReadings, {{"EditUstCent", "19,0"}}), kBase, "",
         {{MessageKind::Error, "Ungültige Verbrauchspreisangabe!"}}},
    Case{"instalment empty goes on with 0", with(kReadings, {{"EditAbschlag", ""}}),
         with(kGross, {{"EditTotal", "1437,25"}, {"EditSaldo", "-1437,25"}}), "Nachzahlung",
         {{MessageKind::Warning, "Abschlag fehlt!"}}},
    Case{"instalment no number goes on with 0", with(kReadings, {{"EditAbschlag", "neunhundert"}}),
         with(kGross, {{"EditTotal", "1437,25"}, {"EditSaldo", "-1437,25"}}), "Nachzahlung",
         {{MessageKind::Error, "Ungültige Abschlagsangabe!"}}}),
    caseName);
// clang-format on

TEST(GasCalc, OtherLocaleReadsAndWritesItsOwnSeparator)
{
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    PanelTexts in = gasDefaults();
    // The US locale reads a point as decimal separator, so the default comma texts are replaced.
    in[R::ZNumber] = "0.9599";
    in[R::CalorificValue] = "11.3670";
    in[R::Price] = "6.7684";
    in[R::OldReading] = "10000";
    in[R::NewReading] = "11500";
    const CalcResult r = CalcGas(in, en);
    EXPECT_TRUE(r.messages.isEmpty());
    // Same gross as the German worked example, written with a point.
    EXPECT_EQ(r.fields[R::GrossCost], QStringLiteral("1318.25"));
    EXPECT_EQ(r.fields[R::Balance], QStringLiteral("-537.25"));
}

// Worked example: 3500 kWh × 26,46 ct = 926,10, base 60 + 19 % = 71,40, 926,10 × 1,19 = 1102,06,
// total 1173,46, and 800 paid leaves -373,46.
const Texts kStromReadings{{"EditStrom1", "5000"}, {"EditStrom2", "8500"}};

class StromCalc : public ::testing::TestWithParam<Case> { };

TEST_P(StromCalc, Run)
{
    const Case& c = GetParam();
    PanelTexts in = stromDefaults();
    setTexts(in, kStromFields, c.inputs);
    // Consumption shows two decimals, unlike gas; 5100 − 5000,25 = 99,75 kWh gives 26,39 net,
    // 26,39 × 1,19 = 31,40 gross and 800 − 102,80 = 697,20 credit. A base VAT stop keeps the net,
    // a consumption VAT stop the base gross too.
    expectRun(in, CalcStrom(in, de), kStromFields, c);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, StromCalc, ::testing::Values(
    Case{"worked example", kStromReadings,
         {{"EditStromKW", "3500,00"}, {"EditStromNetto", "926,10"}, {"EditStromBasisb", "71,40"},
          {"EditStromVbBrutto", "1102,06"}, {"EditStromTotal", "1173,46"},
          {"EditStromSaldo", "-373,46"}},
         "Nachzahlung", {}},
    Case{"consumption with decimals", {{"EditStrom1", "5000,25"}, {"EditStrom2", "5100"}},
         {{"EditStromKW", "99,75"}, {"EditStromNetto", "26,39"}, {"EditStromBasisb", "71,40"},
          {"EditStromVbBrutto", "31,40"}, {"EditStromTotal", "102,80"},
          {"EditStromSaldo", "697,20"}},
         "Guthaben", {}},
    Case{"a reading empty", {{"EditStrom1", ""}, {"EditStrom2", "8500"}}, {}, "",
         {{MessageKind::Error, "Bitte Zählerstände eingeben!"}}},
    Case{"price empty", with(kStromReadings, {{"EditStromCent", ""}}),
         {{"EditStromKW", "3500,00"}}, "", {{MessageKind::Warning, "Cent/KW oder UST fehlt!"}}},
    Case{"base VAT not whole", with(kStromReadings, {{"EditStromUst2", "7,5"}}),
         {{"EditStromKW", "3500,00"}, {"EditStromNetto", "926,10"}}, "",
         {{MessageKind::Error, "Ungültige Grundpreisangabe!"}}},
    Case{"consumption VAT not whole", with(kStromReadings, {{"EditStromUst1", "x"}}),
         {{"EditStromKW", "3500,00"}, {"EditStromNetto", "926,10"}, {"EditStromBasisb", "71,40"}},
         "", {{MessageKind::Error, "Ungültige Verbrauchspreisangabe!"}}},
    Case{"instalment empty", with(kStromReadings, {{"EditStromAbschlag", ""}}),
         {{"EditStromKW", "3500,00"}, {"EditStromNetto", "926,10"}, {"EditStromBasisb", "71,40"},
          {"EditStromVbBrutto", "1102,06"}, {"EditStromTotal", "1173,46"},
          {"EditStromSaldo", "-1173,46"}},
         "Nachzahlung", {{MessageKind::Warning, "Abschlag fehlt!"}}}),
    caseName);
// clang-format on

} // namespace
