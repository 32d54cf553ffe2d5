// The number-bound tools: net prices, instalments, estimate, interim sums.
#include "tarvo/core/estimate.h"
#include "tarvo/core/instalment.h"
#include "tarvo/core/interimsums.h"
#include "tarvo/core/netprice.h"

#include <gtest/gtest.h>

using namespace tarvo;

namespace {

const QLocale de(QLocale::German, QLocale::Germany);

struct NetCase {
    const char* in;
    int decimals;
    const char* out; // nullptr: no number
};

class NetPriceTest : public ::testing::TestWithParam<NetCase> { };

TEST_P(NetPriceTest, GrossToNet)
{
    const auto& c = GetParam();
    // Each expected value is the gross input divided by 1,19 and rounded to the given decimals.
    // For example, 6,7684 / 1,19 = 5,68773 becomes 5,6877. A point decimal such as 6.7684 is no
    // German number and yields nothing.
    const auto out = grossToNet(c.in, c.decimals, de);
    if (!c.out)
        EXPECT_FALSE(out.has_value()) << c.in;
    else
        EXPECT_EQ(out.value_or("-").toStdString(), c.out) << c.in;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NetPriceTest,
    ::testing::Values(NetCase{"6,7684", 4, "5,6877"}, NetCase{"100", 2, "84,03"},
                      NetCase{"26,46", 4, "22,2353"}, NetCase{"60", 2, "50,42"},
                      NetCase{"10,1197", 4,
                              "8,5040"}, // the 32-bit quotient lies just above 8,50395
                      NetCase{"5,6877", 4, "4,7796"}, NetCase{"6.7684", 4, nullptr},
                      NetCase{"abc", 2, nullptr}));

TEST(NetPrices, RestoreTextTakenBeforeParsing)
{
    QString restore = "old";
    // restore takes the trimmed input only when it is not blank. It takes it before parsing, so
    // the refused 6.7684 below is remembered too.
    auto r = convertToNet("  ", restore, 4, de); // empty: nothing, nothing remembered
    EXPECT_FALSE(r.changed);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(restore, "old");

    r = convertToNet(" 6,7684 ", restore, 4, de);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.text, "5,6877");
    EXPECT_EQ(restore, "6,7684");

    r = convertToNet("6.7684", restore, 2, de);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(r.error, "Ungültige Zahlenangabe!");
    EXPECT_EQ(restore, "6.7684"); // so Ctrl+Z puts back the same text
}

TEST(Instalment, OpensWithMonthlyFromPaidAmount)
{
    Instalment in;
    InstalmentFields f{"old", "7", "old"};
    in.AltAbschlag = "900";
    // openWith overwrites all three fields from AltAbschlag: 900 becomes the yearly sum, 12
    // replaces the 7 months, and 900 / 12 = 75,00 is the monthly amount. An empty AltAbschlag
    // clears the amounts and Summe, and an unreadable one reports an error with Summe left at 0.
    EXPECT_EQ(in.openWith(f, de), "");
    EXPECT_EQ(f.yearly, "900");
    EXPECT_EQ(f.months, "12");
    EXPECT_EQ(f.monthly, "75,00");
    EXPECT_EQ(in.Summe, 900);

    in.AltAbschlag.clear();
    EXPECT_EQ(in.openWith(f, de), "");
    EXPECT_EQ(f.yearly, "");
    EXPECT_EQ(f.monthly, "");
    EXPECT_EQ(in.Summe, 0);

    in.AltAbschlag = "neun";
    EXPECT_EQ(in.openWith(f, de), "Ungültige Betrags-/Monatsangaben!");
    EXPECT_EQ(in.Summe, 0);
}

struct StepCase {
    const char* name;
    int lastChange;
    InstalmentFields before;
    const char* error;
    InstalmentFields after;
    double summe;
};

class InstalmentStepTest : public ::testing::TestWithParam<StepCase> { };

TEST_P(InstalmentStepTest, Aktualisieren)
{
    const auto& c = GetParam();
    Instalment in;
    // Summe starts at -1 so that a case shows whether recompute set it. The rows use lastChange 0
    // for a typed monthly amount, 1 for typed months and 2 for a typed yearly sum.
    in.Summe = -1;
    in.LastChange = c.lastChange;
    InstalmentFields f = c.before;
    // Traced rows: a monthly 80 over 12 months gives 960,00, and a yearly 1000 / 12 gives 83,33,
    // which times 12 gives back 999,96. In yearly mode, empty or unreadable months count as 12
    // (600 / 12 = 50,00), while zero months report the error after Summe is already 600. In
    // monthly mode, zero months give 0,00.
    EXPECT_EQ(in.recompute(f, de).toStdString(), c.error) << c.name;
    EXPECT_EQ(f.monthly, c.after.monthly) << c.name;
    EXPECT_EQ(f.months, c.after.months) << c.name;
    EXPECT_EQ(f.yearly, c.after.yearly) << c.name;
    EXPECT_EQ(in.Summe, c.summe) << c.name;
    // After any successful step, LastChange is MonthlyField, whichever field started it.
    if (!*c.error) {
        EXPECT_EQ(in.LastChange, Instalment::MonthlyField) << c.name;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, InstalmentStepTest, ::testing::Values(
    StepCase{"monthly 80", 0, {"80", "12", ""}, "", {"80", "12", "960,00"}, 960},
    StepCase{"yearly 1000", 2, {"", "12", "1000"}, "", {"83,33", "12", "1000"}, 1000},
    StepCase{"back from rounded", 0, {"83,33", "12", "1000"}, "", {"83,33", "12", "999,96"}, 999.96},
    StepCase{"months entered", 1, {"50", "6", ""}, "", {"50", "6", "300,00"}, 300},
    StepCase{"empty months yearly", 2, {"", "", "600"}, "", {"50,00", "", "600"}, 600},
    StepCase{"bad months yearly", 2, {"", "x", "600"}, "", {"50,00", "x", "600"}, 600},
    StepCase{"empty months monthly", 0, {"50", "", ""}, "Ungültige Betrags-/Monatsangabe!", {"50", "", ""}, -1},
    StepCase{"bad monthly", 0, {"5x", "12", ""}, "Ungültige Betrags-/Monatsangabe!", {"5x", "12", ""}, -1},
    StepCase{"zero months yearly", 2, {"9", "0", "600"}, "Ungültige Betrags-/Monatsangaben!", {"9", "0", "600"}, 600},
    StepCase{"bad yearly", 2, {"9", "12", "x"}, "Ungültige Betrags-/Monatsangaben!", {"9", "12", "x"}, -1},
    StepCase{"zero months monthly", 0, {"80", "0", ""}, "", {"80", "0", "0,00"}, 0}));
// clang-format on

TEST(Estimate, FirstComputationShowsConsumptionOnly)
{
    // openWith shows only the consumption, 1300 - 1000 = 300, and keeps the old estimate.
    // calcEstimate then scales 300 over 2 months to twelve months, 1800, and adds that to the old
    // reading for 2800. takeOver stores that estimate in NeuZaehler.
    Estimate e;
    EstimateFields f{"1000", "1300", "", "2", "kept"};
    e.NeuZaehler = "old";
    EXPECT_EQ(e.openWith(f, de), "");
    EXPECT_EQ(f.consumption, "300");
    EXPECT_EQ(f.estimate, "kept");
    EXPECT_TRUE(e.NeuZaehler.isEmpty());
    EXPECT_FALSE(e.ProgStart);
    EXPECT_EQ(e.calcEstimate(f, de), "");
    EXPECT_EQ(f.estimate, "2800");
    e.takeOver(f);
    EXPECT_EQ(e.NeuZaehler, "2800");
}

struct EstimateCase {
    const char* name;
    EstimateFields in;
    const char* consumption;
    const char* estimate;
};

class EstimateTest : public ::testing::TestWithParam<EstimateCase> { };

TEST_P(EstimateTest, Kalkulieren)
{
    const auto& c = GetParam();
    // A fresh Estimate computes the estimate on its first calcEstimate. Zero, empty or unreadable
    // months leave the estimate as it was, without an error. A blank old reading counts as 0, so
    // 300 / 3 × 12 = 1200.
    Estimate e;
    EstimateFields f = c.in;
    f.estimate = "kept";
    EXPECT_EQ(e.calcEstimate(f, de), "") << c.name;
    EXPECT_EQ(f.consumption.toStdString(), c.consumption) << c.name;
    EXPECT_EQ(f.estimate.toStdString(), c.estimate) << c.name;
}

// In the 32-bit row, 16777217 cannot be held by a 32-bit float and becomes 16777216. The
// consumption therefore reads 10 instead of 9, and the estimate 16777216 + 10 = 16777226.
INSTANTIATE_TEST_SUITE_P(
    Table, EstimateTest,
    ::testing::Values(
        EstimateCase{"decimals rounded", {"1000,2", "1150,9", "", "12"}, "151", "1151"},
        EstimateCase{"zero months", {"1000", "1300", "", "0"}, "300", "kept"},
        EstimateCase{"empty months", {"1000", "1300", "", ""}, "300", "kept"},
        EstimateCase{"bad months", {"1000", "1300", "", "zwei"}, "300", "kept"},
        EstimateCase{"falling", {"1300", "1000", "", "2"}, "-300", "kept"},
        EstimateCase{"empty old", {" ", "300", "", "3"}, "300", "1200"},
        EstimateCase{"32-bit readings", {"16777217", "16777226", "", "12"}, "10", "16777226"}));

TEST(Estimate, BadReadingStopsBeforeAnyField)
{
    Estimate e;
    EstimateFields f{"1000", "13oo", "old", "2", "kept"};
    // A refused reading stops openWith before any field is written and leaves ProgStart set.
    // calcEstimate checks the old reading before the new one. With ProgStart set, its first
    // successful run again shows only the consumption, and the second shows the estimate.
    EXPECT_EQ(e.openWith(f, de), "'13oo' ist kein gültiger Gleitkommawert");
    EXPECT_EQ(f.consumption, "old");
    EXPECT_TRUE(e.ProgStart); // so the next "Kalkulieren" again shows the consumption only
    f.oldReading = "x1";
    EXPECT_EQ(e.calcEstimate(f, de), "'x1' ist kein gültiger Gleitkommawert"); // the old one first
    f.oldReading = "1000";
    f.newReading = "1300";
    EXPECT_EQ(e.calcEstimate(f, de), "");
    EXPECT_EQ(f.estimate, "kept");
    EXPECT_EQ(e.calcEstimate(f, de), "");
    EXPECT_EQ(f.estimate, "2800");
}

struct SumCase {
    const char* name;
    QStringList entries;
    bool ok;
    const char* text;
};

class InterimSumTest : public ::testing::TestWithParam<SumCase> { };

TEST_P(InterimSumTest, CalcSum)
{
    const auto& c = GetParam();
    // calcSum adds German-formatted entries, and an empty list gives 0. An entry that does not
    // parse, an empty one included, ends the sum, and its text is appended to the error.
    const auto r = calcSum(c.entries, de);
    EXPECT_EQ(r.ok, c.ok) << c.name;
    EXPECT_EQ(r.text.toStdString(), c.text) << c.name;
}

// 1000000,01 + 0,01 gives 1000000,00 because a 32-bit float near a million cannot hold hundredths,
// so both values round to a million.
INSTANTIATE_TEST_SUITE_P(
    Table, InterimSumTest,
    ::testing::Values(
        SumCase{"empty list", {}, true, "0"},
        SumCase{"two totals", {"1234,56", "789,01"}, true, "2023,57"},
        SumCase{"32-bit sum", {"1000000,01", "0,01"}, true, "1000000,00"},
        SumCase{"negative", {"-537,25", "62,75"}, true, "-474,50"},
        SumCase{"empty entry", {"12,00", ""}, false, "Abbruch! Ungültige Gleikommezahl: "},
        SumCase{"point entry", {"1.5", "2"}, false, "Abbruch! Ungültige Gleikommezahl: 1.5"}));

} // namespace
