// Bad input: each case changes one thing in a valid check and expects the one
// message that names the field; nothing is computed.
#include "tarvo/core/billcheck.h"
#include "common/core/numbers.h"

#include <gtest/gtest.h>
#include <functional>

using namespace tarvo::billcheck;
using tarvo::EnergyType;

namespace {

// German locale, in which a comma is the decimal separator and a dot the thousands separator; the
// valid check's figures, such as "10,5", are typed in this form, and the expected messages print
// dates as 01.01.2023.
const QLocale de(QLocale::German, QLocale::Germany);

// Gas, 1.1.-31.12.2023, an interim reading on 30.6., two tariff rows.
Check valid()
{
    // Every case starts from this check and breaks one thing, so the indices the cases use
    // (readings 0 to 2, tariffs 0 and 1, credits 0 and 1) rely on the layout built here; adding or
    // reordering entries shifts which field a case hits.
    Check c;
    c.numbers = de;
    c.energy = EnergyType::Gas;
    c.from = QDate(2023, 1, 1);
    c.to = QDate(2023, 12, 31);
    // The first reading must fall on from and the last on to, with one reading per day and dates
    // and values rising: 100, 900, 1500. For gas these are meter readings that still need Z-Zahl
    // and Brennwert; for electricity they are the kWh.
    c.readings = {{c.from, "100"}, {QDate(2023, 6, 30), "900"}, {c.to, "1500"}};
    // Row fields run from, price, base, VAT, levy, Z, Brennwert, the same order as the Where
    // columns below (levy 4, Brennwert 6). The first row may start before from
    // (FirstTariffAfterFrom refuses only a later start) and must carry price, base, VAT, Z and
    // Brennwert. The second row leaves fields empty, which passes validation.
    c.tariffs = {{QDate(2022, 12, 1), "10,5", "120", "7", "", "0,95", "11,2"},
                 {QDate(2023, 4, 1), "12", "", "", "0,3", "", ""}};
    c.paid = "1000";
    // The second credit row is wholly empty and counts as no credit; giving it text without an
    // amount is refused (CreditWithoutAmount).
    c.credits = {{"Soforthilfe", "120,50"}, {"", ""}};
    // Cap 12 ct and forecast 15000 kWh; the brake is optional, so the cases reach its fields
    // through ->.
    c.brake = Brake{"12", "15000"};
    return c;
}

// name is also the generated test name and must be unique. change edits a fresh copy of valid().
// message is the exact German text expected, compared whole.
struct Case {
    const char* name;
    std::function<void(Check&)> change;
    const char* message;
};

// gtest finds this overload by argument-dependent lookup and prints only the case's name, because
// the std::function member has no printer of its own.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Validation : public ::testing::TestWithParam<Case> { };

TEST_P(Validation, NamesTheFieldAndComputesNothing)
{
    // A new valid check for every parameter, so no case's change carries over into the next.
    Check c = valid();
    GetParam().change(c);
    const auto r = calculate(c);
    // ASSERT rather than EXPECT stops the case here, so failure() is read only from a refusal.
    ASSERT_FALSE(r.ok()) << "computed although invalid";
    // Any change to a message's wording in the validator needs the same text changed here, down to
    // the quote marks and the ellipsis.
    EXPECT_EQ(r.failure().message.toStdString(), GetParam().message);
}

// Some changes break more than one rule. The expected message then shows which check runs first:
// InterimOnTo gives two readings on 31.12., and the refusal names the duplicate day, not the
// order.
const Case kCases[] = {
    {"ToBeforeFrom", [](Check& c) { c.to = QDate(2022, 12, 31); },
     "Das Ende des Abrechnungszeitraums (bis 31.12.2022) liegt vor seinem Beginn (von "
     "01.01.2023)."},
    {"NoFrom", [](Check& c) { c.from = {}; },
     "Bitte den Beginn des Abrechnungszeitraums (von) angeben."},
    {"OneReading", [](Check& c) { c.readings = {c.readings.first()}; },
     "Bitte mindestens zwei Zählerstände angeben: am Beginn und am Ende des Abrechnungszeitraums."},
    {"FirstReadingNotFrom", [](Check& c) { c.readings[0].date = QDate(2023, 1, 2); },
     "Der erste Zählerstand muss vom Beginn des Zeitraums (01.01.2023) sein, nicht vom "
     "02.01.2023."},
    {"LastReadingNotTo", [](Check& c) { c.readings[2].date = QDate(2023, 12, 30); },
     "Der letzte Zählerstand muss vom Ende des Zeitraums (31.12.2023) sein, nicht vom 30.12.2023."},
    {"InterimOnFrom", [](Check& c) { c.readings[1].date = c.from; },
     "Zwei Zählerstände vom 01.01.2023: je Tag ist nur einer möglich."},
    {"InterimOnTo", [](Check& c) { c.readings[1].date = c.to; },
     "Zwei Zählerstände vom 31.12.2023: je Tag ist nur einer möglich."},
    {"ReadingsOutOfOrder",
     [](Check& c) {
         // Inserting at index 2 gives the dates 1.1., 30.6., 1.3., 31.12. The value 1000 lies
         // between 900 and 1500, so the values still rise and only the date order is wrong.
         c.readings.insert(2, Reading{QDate(2023, 3, 1), "1000"});
     },
     "Die Zählerstände müssen nach Datum aufsteigen: der Zählerstand vom 01.03.2023 folgt auf "
     "einen vom 30.06.2023."},
    // A date typed wrong ends up far from the bill: named as such, not as an order.
    {"InterimAfterPeriod", [](Check& c) { c.readings[1].date = QDate(2026, 12, 31); },
     "Der Zwischenstand vom 31.12.2026 liegt außerhalb des Abrechnungszeitraums (01.01.2023 bis "
     "31.12.2023)."},
    {"InterimBeforePeriod", [](Check& c) { c.readings[1].date = QDate(2022, 12, 1); },
     "Der Zwischenstand vom 01.12.2022 liegt außerhalb des Abrechnungszeitraums (01.01.2023 bis "
     "31.12.2023)."},
    // Values a bill can't have, refused by name; a negative price is a bonus.
    {"NegativeVat", [](Check& c) { c.tariffs[0].vat = "-19"; },
     "Tarifzeile 1: die Umsatzsteuer „-19“ darf nicht negativ sein."},
    {"NegativeBase", [](Check& c) { c.tariffs[0].base = "-120"; },
     "Tarifzeile 1: der Grundpreis „-120“ darf nicht negativ sein."},
    {"NegativeBrennwert", [](Check& c) { c.tariffs[0].hs = "-10"; },
     "Tarifzeile 1: der Brennwert „-10“ muss größer als 0 sein."},
    {"ZeroZ", [](Check& c) { c.tariffs[1].z = "0"; },
     "Tarifzeile 2: die Z-Zahl „0“ muss größer als 0 sein."},
    {"NegativeReading", [](Check& c) { c.readings[0].value = "-100"; },
     "Der Zählerstand vom 01.01.2023 „-100“ darf nicht negativ sein."},
    {"NegativeForecast", [](Check& c) { c.brake->forecastKwh = "-15000"; },
     "Preisbremse: die Prognose „-15000“ darf nicht negativ sein."},
    {"NegativeCap", [](Check& c) { c.brake->capCt = "-12"; },
     "Preisbremse: die Preisgrenze „-12“ darf nicht negativ sein."},
    {"ReadingLowerThanBefore", [](Check& c) { c.readings[2].value = "899,9"; },
     "Der Zählerstand vom 31.12.2023 ist kleiner als der vorige."},
    {"ReadingNoNumber", [](Check& c) { c.readings[1].value = "9OO"; },
     "Der Zählerstand vom 30.06.2023 „9OO“ ist keine Zahl."},
    // A megabyte pasted into a field is quoted by its start.
    {"HugeTextQuotedByItsStart",
     [](Check& c) { c.readings[1].value = QString(1 << 20, QLatin1Char('9')) + QLatin1Char('x'); },
     "Der Zählerstand vom 30.06.2023 „9999999999999999999999999999999999999999…“ ist keine "
     "Zahl."},
    {"HugeNumberInTheHintToo",
     [](Check& c) {
         // In the German locale a dot could only be a thousands separator, which a price may not
         // have. The message quotes the input and the suggested comma form, each cut to its start
         // plus an ellipsis rather than a megabyte of text.
         c.tariffs[0].price = QStringLiteral("1.") + QString(1 << 20, QLatin1Char('5'));
     },
     "Tarifzeile 1: der Arbeitspreis „1.55555555555555555555555555555555555555…“ ist keine Zahl. "
     "Bitte mit Komma, ohne Tausenderpunkt schreiben: 1,55555555555555555555555555555555555555…."},
    {"ReadingWithFullStop", [](Check& c) { c.readings[1].value = "900.5"; },
     "Der Zählerstand vom 30.06.2023 „900.5“ ist keine Zahl. Bitte mit Komma schreiben (900,5); "
     "Tausenderpunkte nur so: 2.160,00."},
    {"ReadingInKwh", [](Check& c) { c.readings[1].value = "900 kWh"; },
     "Der Zählerstand vom 30.06.2023 „900 kWh“ ist keine Zahl. Bitte in m³ angeben."},
    {"ReadingEmpty", [](Check& c) { c.readings[0].value = " "; },
     "Der Zählerstand vom 01.01.2023 fehlt."},
    {"OneDayWithThreeReadings",
     [](Check& c) {
         // A one-day period may have two readings on the same date (example D uses 2000 and 2010
         // on 29.2.), so three on that day gets its own message rather than the duplicate-day one.
         c.to = c.from;
         c.readings = {{c.from, "1"}, {c.from, "2"}, {c.from, "3"}};
         // clang-format off
     },
     "Ein Zeitraum von einem Tag hat genau zwei Zählerstände: am Anfang und am Ende des Tages."},
    {"NoTariff", [](Check& c) { c.tariffs.clear(); }, "Bitte mindestens eine Tarifzeile angeben."},
    {"TariffsOutOfOrder", [](Check& c) { c.tariffs[1].from = QDate(2022, 11, 1); },
     "Tarifzeile 2: gültig ab 01.11.2022 liegt nicht nach der Zeile davor (01.12.2022); die Zeilen müssen nach Datum aufsteigen."},
    {"TwoTariffsOneDay", [](Check& c) { c.tariffs[1].from = c.tariffs[0].from; },
     "Tarifzeile 2: gültig ab 01.12.2022 liegt nicht nach der Zeile davor (01.12.2022); die Zeilen müssen nach Datum aufsteigen."},
    {"FirstTariffAfterFrom", [](Check& c) { c.tariffs[0].from = QDate(2023, 1, 2); },
     "Die erste Tarifzeile gilt erst ab 02.01.2023; sie muss spätestens ab dem Beginn des Zeitraums (01.01.2023) gelten."},
    {"FirstTariffNoPrice", [](Check& c) { c.tariffs[0].price.clear(); }, "Tarifzeile 1: der Arbeitspreis fehlt."},
    {"FirstTariffNoBase", [](Check& c) { c.tariffs[0].base.clear(); }, "Tarifzeile 1: der Grundpreis fehlt."},
    {"FirstTariffNoVat", [](Check& c) { c.tariffs[0].vat.clear(); }, "Tarifzeile 1: die Umsatzsteuer fehlt."},
    // clang-format on
    {"FirstTariffNoZ", [](Check& c) { c.tariffs[0].z.clear(); }, "Tarifzeile 1: die Z-Zahl fehlt."},
    {"FirstTariffNoBrennwert", [](Check& c) { c.tariffs[0].hs.clear(); },
     "Tarifzeile 1: der Brennwert fehlt."},
    {"VatNotWhole", [](Check& c) { c.tariffs[0].vat = "7,5"; },
     "Tarifzeile 1: die Umsatzsteuer muss eine ganze Zahl sein (z. B. 19), nicht „7,5“."},
    // Every row is checked, also one after the period that no segment uses.
    // clang-format off
    {"VatNotWholeInAnUnusedRow",
     [](Check& c) { c.tariffs << TariffRow{QDate(2024, 6, 1), "", "", "19,5", "", "", ""}; },
     "Tarifzeile 3: die Umsatzsteuer muss eine ganze Zahl sein (z. B. 19), nicht „19,5“."},
    {"LevyNoNumber", [](Check& c) { c.tariffs[1].levy = "0,3 €"; },
     "Tarifzeile 2: die Umlage „0,3 €“ ist keine Zahl. Bitte in ct angeben."},
    {"PriceWithFullStop", [](Check& c) { c.tariffs[0].price = "10.5"; },
     "Tarifzeile 1: der Arbeitspreis „10.5“ ist keine Zahl. Bitte mit Komma, ohne Tausenderpunkt schreiben: 10,5."},
    {"BrennwertWithFullStop", [](Check& c) { c.tariffs[0].hs = "11.200"; },
     "Tarifzeile 1: der Brennwert „11.200“ ist keine Zahl. Bitte mit Komma, ohne Tausenderpunkt schreiben: 11200 oder 11,200."},
    {"PriceNoNumber", [](Check& c) { c.tariffs[1].price = "zwölf"; },
     "Tarifzeile 2: der Arbeitspreis „zwölf“ ist keine Zahl."},
    {"TariffWithoutDate", [](Check& c) { c.tariffs[1].from = {}; }, "Tarifzeile 2: das Datum „gültig ab“ fehlt."},
    {"PaidWithFullStop", [](Check& c) { c.paid = "14.50"; }, "Bereits gezahlt: „14.50“ ist keine Zahl. Bitte mit Komma schreiben (14,50); Tausenderpunkte nur so: 2.160,00."},
    {"CreditInCent", [](Check& c) { c.credits[0].eur = "120 ct"; }, "Gutschrift 1: der Betrag „120 ct“ ist keine Zahl. Bitte in € angeben."},
    {"CreditWithoutAmount", [](Check& c) { c.credits[1].text = "Bonus"; }, "Gutschrift 2: der Betrag fehlt."},
    {"BrakeWithoutForecast", [](Check& c) { c.brake->forecastKwh.clear(); }, "Preisbremse: die Prognose fehlt."},
    {"BrakeCapNoNumber", [](Check& c) { c.brake->capCt = "x"; }, "Preisbremse: die Preisgrenze „x“ ist keine Zahl."},
    {"Overflow", [](Check& c) { c.tariffs[0].price = "1E308"; }, "Die Zahlen sind zu groß für eine Berechnung."},
    // clang-format on
};

// The name generator makes each test BillCheck/Validation.NamesTheFieldAndComputesNothing/<name>,
// so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BillCheck, Validation, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

TEST(BillCheckValidation, WhatIsAllowed)
{
    // A negative price or levy is a bonus; "19,0" counts as 19; an empty credit
    // row is no credit; electricity ignores Z-Zahl, Brennwert and the split.
    Check c = valid();
    // A negative price or levy in the second row is a bonus and still computes.
    c.tariffs[1].price = "-1";
    c.tariffs[1].levy = "-0,5";
    // "7,0" passes the whole-number VAT rule; "7,5" would not (VatNotWhole).
    c.tariffs[0].vat = "7,0";
    EXPECT_TRUE(calculate(c).ok());
    // For electricity the unreadable Z and Brennwert and the degree-day split are not refused,
    // because the readings are used as kWh directly.
    c.energy = EnergyType::Strom;
    c.tariffs[0].z = c.tariffs[0].hs = "kein Wert";
    c.split = Split::DegreeDays;
    // kWh is 1500 - 100 = 1400, the readings' rise with no conversion.
    const auto r = calculate(c);
    ASSERT_TRUE(r.ok());
    // Electricity: the readings are the kWh.
    EXPECT_EQ(r.value().totals.kwh, 1400);
    // The file's form: "." is the separator there.
    Check file = withNumbers(valid(), QLocale::c());
    // withNumbers with the C locale rewrites the German "10,5" as "10.5", the form the file
    // stores.
    EXPECT_EQ(file.tariffs[0].price, "10.5");
    EXPECT_TRUE(calculate(file).ok());
    // Under the C locale a comma is refused, and the message carries no hint about commas, unlike
    // the German refusals above.
    file.tariffs[0].price = "10,5";
    EXPECT_EQ(calculate(file).failure().message,
              QStringLiteral(u"Tarifzeile 1: der Arbeitspreis „10,5“ ist keine Zahl."));
}

// Numbers at the ends of a double, as the file writes them: a value too small
// for it counts as 0, one too large is no number.
TEST(BillCheckValidation, TinyAndHugeNumbers)
{
    // The levy of 0 is the baseline; each tiny levy must give the same gross to the cent.
    Check zero = withNumbers(valid(), QLocale::c());
    zero.tariffs[1].levy = "0";
    const auto plain = calculate(zero);
    ASSERT_TRUE(plain.ok());
    // 1e-300 is a normal double, 1e-310 a subnormal one, and 1e-400 and -1e-400 underflow to zero.
    // All are accepted, the negative one too, as a negative levy is allowed.
    for (const char* levy : {"1e-300", "1e-310", "1e-400", "-1e-400"}) {
        Check c = zero;
        c.tariffs[1].levy = QString::fromLatin1(levy);
        const auto r = calculate(c);
        ASSERT_TRUE(r.ok()) << levy;
        EXPECT_EQ(r.value().totals.gross, plain.value().totals.gross) << levy;
    }
    Check huge = zero;
    // 1e400 overflows a double and is refused as no number in its field, not with the general "zu
    // groß" message that Overflow expects for a price of 1E308.
    huge.tariffs[1].levy = "1e400";
    EXPECT_EQ(calculate(huge).failure().message,
              QStringLiteral(u"Tarifzeile 2: die Umlage „1e400“ ist keine Zahl."));
}

TEST(BillCheckValidation, FiguresAsABillPrintsThem)
{
    // Amounts, readings and kWh with thousands dots and their unit give the
    // same result as plain numbers, and go to the file as plain numbers.
    Check printed = valid();
    // Units ("m³", "m3", "kWh", "ct", "€") and thousands dots as a printed bill shows them must
    // give the same balance and kWh as the plain figures.
    printed.readings = {
        {printed.from, "1.100 m³"}, {QDate(2023, 6, 30), "1.900"}, {printed.to, "2.500 m3"}};
    printed.tariffs[0].price = "10,5 ct";
    printed.tariffs[0].base = "120 €";
    printed.paid = "1.000,00 €";
    printed.credits[0].eur = "120,50";
    printed.brake->forecastKwh = "15.000 kWh";
    printed.billFigures = {{"total/gross", "1.234,56"}, {"total/kwh", "16.000 kWh"}};
    Check plain = valid();
    plain.readings = {{plain.from, "1100"}, {QDate(2023, 6, 30), "1900"}, {plain.to, "2500"}};
    plain.paid = "1000,00";
    plain.billFigures = {{"total/gross", "1234,56"}, {"total/kwh", "16000"}};
    const auto a = calculate(printed);
    const auto b = calculate(plain);
    ASSERT_TRUE(a.ok()) << a.failure().message.toStdString();
    ASSERT_TRUE(b.ok());
    // Only balance and kWh are compared; these carry the readings, amounts and forecast through
    // the whole calculation.
    EXPECT_EQ(a.value().totals.balance, b.value().totals.balance);
    EXPECT_EQ(a.value().totals.kwh, b.value().totals.kwh);

    // In its own locale a check stays as typed.
    EXPECT_EQ(withNumbers(printed, de), printed);
    // The C locale strips units and thousands dots and swaps the decimal comma: "1.100 m³" becomes
    // "1100", "10,5 ct" "10.5", and "1.000,00 €" "1000.00", keeping the two decimals typed.
    const Check file = withNumbers(printed, QLocale::c());
    EXPECT_EQ(file.readings[0].value, "1100");
    EXPECT_EQ(file.readings[2].value, "2500");
    EXPECT_EQ(file.tariffs[0].price, "10.5");
    EXPECT_EQ(file.tariffs[0].base, "120");
    EXPECT_EQ(file.paid, "1000.00");
    EXPECT_EQ(file.brake->forecastKwh, "15000");
    EXPECT_EQ(file.billFigures.value("total/gross"), "1234.56");
    EXPECT_EQ(file.billFigures.value("total/kwh"), "16000");
    // Back in the window the figures are plain; what is no number stays as typed.
    EXPECT_EQ(withNumbers(file, de).paid, "1000,00");
    Check bad = printed;
    // "2.160.00" reads as no number in German (a last group of two digits cannot follow a
    // thousands dot), so it passes through unchanged.
    bad.paid = "2.160.00";
    // A price takes no thousands separator, so "1.000" is no number there and is kept as typed.
    bad.tariffs[0].price = "1.000"; // no thousands in a price
    const Check kept = withNumbers(bad, QLocale::c());
    EXPECT_EQ(kept.paid, "2.160.00");
    EXPECT_EQ(kept.tariffs[0].price, "1.000");
}

TEST(BillCheckValidation, TheErrorSaysWhereTheBadFieldIs)
{
    const struct {
        const char* name;
        std::function<void(Check&)> change;
        // Where locates a refusal as area, row and column: readings have date in column 0 and
        // value in column 1, credits their amount in column 1, and single fields such as paid or
        // to need no row.
        Where where;
    } cases[] = {
        {"reading value", [](Check& c) { c.readings[2].value = "x"; }, {Where::Reading, 2, 1}},
        {"reading date", [](Check& c) { c.readings[1].date = {}; }, {Where::Reading, 1, 0}},
        {"falling reading", [](Check& c) { c.readings[1].value = "50"; }, {Where::Reading, 1, 1}},
        {"Brennwert", [](Check& c) { c.tariffs[0].hs = "11.2"; }, {Where::Tariff, 0, 6}},
        {"levy", [](Check& c) { c.tariffs[1].levy = "?"; }, {Where::Tariff, 1, 4}},
        {"tariff order",
         [](Check& c) { c.tariffs[1].from = QDate(2022, 1, 1); },
         {Where::Tariff, 1, 0}},
        {"paid", [](Check& c) { c.paid = "1.5"; }, {Where::Paid}},
        {"credit", [](Check& c) { c.credits[0].eur = ""; }, {Where::Credit, 0, 1}},
        {"forecast", [](Check& c) { c.brake->forecastKwh = "15.00"; }, {Where::BrakeForecast}},
        {"cap", [](Check& c) { c.brake->capCt = "12.5"; }, {Where::BrakeCap}},
        {"period", [](Check& c) { c.to = {}; }, {Where::To}},
    };
    for (const auto& c : cases) {
        Check check = valid();
        c.change(check);
        const auto r = calculate(check);
        ASSERT_FALSE(r.ok()) << c.name;
        // A falling reading at index 1 (50 after 100) points at that row's value, the lower
        // reading, not at the next row.
        const Where w = r.failure().where;
        EXPECT_EQ(w, c.where) << c.name << ": area " << w.area << " row " << w.row << " column "
                              << w.column;
    }
}

} // namespace

namespace {

// The bill's figures as offsets to the calculated lines, by key.
struct SummaryCase {
    // name labels a failing case in the output.
    const char* name;
    // Each pair adds its offset to the calculated line with that key; the sum becomes the bill's
    // figure typed by the user.
    QList<std::pair<const char*, double>> offsets;
    // The exact summary text expected for those figures.
    const char* text;
};

TEST(BillCheckSummary, NeverNetsDifferences)
{
    // The valid check's segments start on 1.1., 1.4. (new tariff row) and 1.7. (after the reading
    // of 30.6.), which gives keys such as "2023-04-01/base"; totals use the "total/" prefix.
    const Check base = valid();
    const Result result = calculate(base).value();
    const QList<Line> lines = resultLines(base, result);
    // clang-format off
    const SummaryCase cases[] = {
        {"nothing typed", {}, "Keine Abweichung über 0,01 € oder 1 kWh."},
        {"a cent is rounding", {{"2023-01-01/work", 0.01}}, "Keine Abweichung über 0,01 € oder 1 kWh."},
        // Too little shown as paid charges too much: the two add up.
        {"work and paid", {{"2023-01-01/work", 2.5}, {"total/paid", -2.5}},
         "Die Rechnung weicht ab: 2 Zeilen, zuerst Arbeitspreis 01.01.–31.03.2023; 5,00 € zu viel, 0,00 € zu wenig berechnet"},
        // The segment's gross holds the same 5 € again: counted once.
        {"work and its gross", {{"2023-01-01/work", 5}, {"2023-01-01/gross", 5}, {"total/gross", 5}},
         "Die Rechnung weicht ab: 1 Zeile, zuerst Arbeitspreis 01.01.–31.03.2023; 5,00 € zu viel, 0,00 € zu wenig berechnet"},
        {"too much and too little", {{"2023-04-01/base", -5}, {"2023-01-01/work", 5}},
         "Die Rechnung weicht ab: 2 Zeilen, zuerst Arbeitspreis 01.01.–31.03.2023; 5,00 € zu viel, 5,00 € zu wenig berechnet"},
        // Less credit or more relief than due: too much and too little charged.
        {"credits and relief", {{"total/credits", -10}, {"2023-01-01/relief", 3}},
         "Die Rechnung weicht ab: 2 Zeilen, zuerst Entlastung Preisbremse 01.01.–31.03.2023; 10,00 € zu viel, 3,00 € zu wenig berechnet"},
        {"kWh apart", {{"2023-04-01/kwh", 100}, {"2023-04-01/work", 12}, {"2023-07-01/kwh", -2}},
         "Die Rechnung weicht ab: 3 Zeilen, zuerst Verbrauch (kWh) 01.04.–30.06.2023; 12,00 € zu viel, 0,00 € zu wenig berechnet, dazu 100 kWh zu viel, 2 kWh zu wenig"},
        {"only a sum", {{"total/gross", 0.02}, {"2023-07-01/vat", -1}},
         "Die Rechnung weicht ab: 2 Zeilen, zuerst Umsatzsteuer 7 % 01.07.–31.12.2023; die Einzelposten weichen nicht ab"},
    };
    // clang-format on
    for (const SummaryCase& c : cases) {
        // Each case starts without bill figures, so offsets from earlier cases do not add up.
        Check check = base;
        for (const auto& [key, offset] : c.offsets) {
            const auto line = std::find_if(lines.begin(), lines.end(),
                                           [&](const Line& l) { return l.key == key; });
            // An unknown key ends the test here, since the iterator cannot be dereferenced.
            ASSERT_NE(line, lines.end()) << key;
            // Written with two decimals in the German locale, as a user would type it: the 0.01 of
            // "a cent is rounding" survives as 0,01 more, within the tolerance.
            check.billFigures.insert(key, common::formatFixed(line->value + offset, 2, de));
        }
        // summarize sets each typed figure against its line. Differences up to 0,01 € or 1 kWh
        // don't count, a gross that only repeats its item's difference is counted once, and too
        // much and too little are reported apart, never netted.
        EXPECT_EQ(summarize(check, lines).text.toStdString(), c.text) << c.name;
    }
}

} // namespace
