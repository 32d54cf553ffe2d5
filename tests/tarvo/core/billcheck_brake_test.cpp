// The 2023 price brake, granted per calendar month: each month of 2023 whose
// first day lies in the period, at its gross price averaged over its days,
// relieves max(0, p - cap) / 100 x 0,8 x forecast / 12. Every figure below is
// worked out by hand in the comment above it.
#include "tarvo/core/billcheck.h"
#include "tarvo/core/billcheckfile.h"
#include "tarvo/core/billcheck_testing.h"
#include "common/core/numbers.h"

#include <gtest/gtest.h>

using namespace tarvo::billcheck;
using tarvo::EnergyType;
using tarvo::billcheck::testing::calc;

namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

TariffRow row(QDate from, const char* price, const char* vat, const char* base = "")
{
    TariffRow r;
    r.from = from;
    r.price = QString::fromUtf8(price);
    r.vat = QString::fromUtf8(vat);
    r.base = QString::fromUtf8(base);
    return r;
}

// Electricity, 10 kWh a day, 120 EUR/year; the brake at 40 ct and 3600 kWh:
// 0,8 x 3600 / 12 = 240 kWh a month, so a month relieves (p - 40) x 2,40 EUR.
Check electricity(QDate from, QDate to, QList<TariffRow> tariffs)
{
    Check c;
    c.energy = EnergyType::Strom;
    c.from = from;
    c.to = to;
    c.readings = {{from, "1000"}, {to, QString::number(1000 + 10 * (from.daysTo(to) + 1))}};
    c.tariffs = std::move(tariffs);
    c.tariffs.first().base = QStringLiteral("120");
    c.brake = Brake{"40", "3600"};
    return c;
}

// "2023-07 43.7613 9.03": the month, p(M) and relief(M) as shown.
std::vector<std::string> months(const Result& r)
{
    std::vector<std::string> out;
    for (const BrakeMonth& m : r.brakeMonths)
        out.push_back(QStringLiteral("%1 %2 %3")
                          .arg(m.month.toString(QStringLiteral("yyyy-MM")),
                               common::formatFixed(m.price, 4, QLocale::c()), moneyText(m.relief))
                          .toStdString());
    return out;
}

std::vector<std::string> segmentReliefs(const Result& r)
{
    std::vector<std::string> out;
    for (const Segment& s : r.segments)
        out.push_back(QStringLiteral("%1 %2")
                          .arg(s.from.toString(Qt::ISODate), moneyText(s.relief))
                          .toStdString());
    return out;
}

} // namespace

// A rolling bill 1.3.2023-29.2.2024, 45 ct net, from 15.7.2023 40 ct, VAT 19 %.
// Gross 45 x 1,19 = 53,55 and 40 x 1,19 = 47,60 ct.
// March to June: (53,55 - 40) x 2,40 = 32,52 each, 130,08 together.
// July: 14 days at 53,55 and 17 at 47,60: (749,70 + 809,20) / 31 = 1558,90 / 31
// = 50,28709.. ct; (50,28709.. - 40) x 2,40 = 24,68903.. -> 24,69.
// August to December: (47,60 - 40) x 2,40 = 18,24 each, 91,20 together.
// 2024 has no brake, so 10 months. Segments 1.3.-14.7.2023 (months March to
// July: 130,08 + 24,68903.. = 154,769.. -> 154,77), 15.7.-31.12.2023 (91,20),
// 1.1.-29.2.2024 (0,00); relief 245,97. By days of 2023 it was 145,40 for the
// first segment alone (13,55 / 100 x 0,8 x 3600 x 136 / 365).
TEST(BillCheckBrake, RollingPeriodWithAPriceChangeInJuly)
{
    const Result r = calc(
        electricity(d(2023, 3, 1), d(2024, 2, 29),
                    {row(d(2023, 3, 1), "45", "19"), row(d(2023, 7, 15), "40", "")}));
    EXPECT_EQ(months(r),
              (std::vector<std::string>{"2023-03 53.5500 32.52", "2023-04 53.5500 32.52",
                                        "2023-05 53.5500 32.52", "2023-06 53.5500 32.52",
                                        "2023-07 50.2871 24.69", "2023-08 47.6000 18.24",
                                        "2023-09 47.6000 18.24", "2023-10 47.6000 18.24",
                                        "2023-11 47.6000 18.24", "2023-12 47.6000 18.24"}));
    EXPECT_EQ(
        segmentReliefs(r),
        (std::vector<std::string>{"2023-03-01 154.77", "2023-07-15 91.20", "2024-01-01 0.00"}));
    EXPECT_EQ(moneyText(r.totals.relief), "245.97");
}

// Gas 1.7.2022-30.6.2023, 20 ct net, VAT 19 %, from 1.10.2022 7 %; the brake at
// 12 ct and 14000 kWh. January to June: 20 x 1,07 = 21,40 ct, 9,40 over the
// cap: 9,40 / 100 x 0,8 x 14000 / 12 = 87,7333.. each, shown 87,73. The
// segment 1.1.-30.6.2023 takes the six unrounded: 526,40 (not 6 x 87,73 =
// 526,38); 2022 has no brake. By days it was 9,40 / 100 x 0,8 x 14000 x 181 / 365
// = 522,07.
TEST(BillCheckBrake, PeriodEndingInJune2023)
{
    Check c;
    c.energy = EnergyType::Gas;
    c.from = d(2022, 7, 1);
    c.to = d(2023, 6, 30);
    c.readings = {{c.from, "10000"}, {c.to, "11400"}};
    TariffRow first = row(d(2022, 7, 1), "20", "19", "180");
    first.z = QStringLiteral("1");
    first.hs = QStringLiteral("10");
    c.tariffs = {first, row(d(2022, 10, 1), "", "7")};
    c.brake = Brake{"12", "14000"};
    const Result r = calc(c);
    EXPECT_EQ(months(r),
              (std::vector<std::string>{"2023-01 21.4000 87.73", "2023-02 21.4000 87.73",
                                        "2023-03 21.4000 87.73", "2023-04 21.4000 87.73",
                                        "2023-05 21.4000 87.73", "2023-06 21.4000 87.73"}));
    EXPECT_EQ(
        segmentReliefs(r),
        (std::vector<std::string>{"2022-07-01 0.00", "2022-10-01 0.00", "2023-01-01 526.40"}));
    EXPECT_EQ(moneyText(r.totals.relief), "526.40");
}

TEST(BillCheckBrake, WhichMonthsAndAtWhichPrice)
{
    struct Case {
        const char* name;
        QDate from, to;
        QList<TariffRow> tariffs;
        std::vector<std::string> months;
        const char* relief;
    };
    // clang-format off
    const Case cases[] = {
        // 15.3.2023 is after March's first day: April to December, 9 x 32,52 = 292,68.
        {"starting 15 March", d(2023, 3, 15), d(2023, 12, 31), {row(d(2023, 3, 15), "45", "19")},
         {"2023-04 53.5500 32.52", "2023-05 53.5500 32.52", "2023-06 53.5500 32.52",
          "2023-07 53.5500 32.52", "2023-08 53.5500 32.52", "2023-09 53.5500 32.52",
          "2023-10 53.5500 32.52", "2023-11 53.5500 32.52", "2023-12 53.5500 32.52"},
         "292.68"},
        // Ending 14.12.2023: December counts, all its days at the row in force on
        // the 14th (53,55 ct), not the 100 ct row from 20.12.; 12 x 32,52 = 390,24.
        {"December after the end", d(2023, 1, 1), d(2023, 12, 14),
         {row(d(2023, 1, 1), "45", "19"), row(d(2023, 12, 20), "100", "")},
         {"2023-01 53.5500 32.52", "2023-02 53.5500 32.52", "2023-03 53.5500 32.52",
          "2023-04 53.5500 32.52", "2023-05 53.5500 32.52", "2023-06 53.5500 32.52",
          "2023-07 53.5500 32.52", "2023-08 53.5500 32.52", "2023-09 53.5500 32.52",
          "2023-10 53.5500 32.52", "2023-11 53.5500 32.52", "2023-12 53.5500 32.52"},
         "390.24"},
        // From February 30 ct: 30 x 1,19 = 35,70 ct is below the cap; the months
        // are listed with 0,00. Relief: January only, 32,52.
        {"months below the cap", d(2023, 1, 1), d(2023, 3, 31),
         {row(d(2023, 1, 1), "45", "19"), row(d(2023, 2, 1), "30", "")},
         {"2023-01 53.5500 32.52", "2023-02 35.7000 0.00", "2023-03 35.7000 0.00"},
         "32.52"},
        // Each day grossed with its own VAT: 40 ct at 19 % (47,60) for 1.-15.4.,
        // at 7 % (42,80) for 16.-30.4.: (714,00 + 642,00) / 30 = 45,20 ct;
        // (45,20 - 40) x 2,40 = 12,48.
        {"VAT change inside a month", d(2023, 4, 1), d(2023, 4, 30),
         {row(d(2023, 4, 1), "40", "19"), row(d(2023, 4, 16), "", "7")},
         {"2023-04 45.2000 12.48"},
         "12.48"},
        // No first day of a 2023 month inside 2.1.-31.1.2023, nor in 2024.
        {"no first day in the period", d(2023, 1, 2), d(2023, 1, 31), {row(d(2023, 1, 2), "45", "19")},
         {}, "0.00"},
        {"2024", d(2024, 1, 1), d(2024, 3, 31), {row(d(2024, 1, 1), "45", "19")}, {}, "0.00"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = calc(electricity(c.from, c.to, c.tariffs));
        EXPECT_EQ(months(r), c.months);
        EXPECT_EQ(moneyText(r.totals.relief), c.relief);
    }
}

// Without the brake no months are listed, whatever the prices.
TEST(BillCheckBrake, NoMonthsWithoutTheBrake)
{
    Check c = electricity(d(2023, 1, 1), d(2023, 12, 31), {row(d(2023, 1, 1), "45", "19")});
    c.brake.reset();
    const Result r = calc(c);
    EXPECT_TRUE(r.brakeMonths.isEmpty());
    EXPECT_EQ(moneyText(r.totals.relief), "0.00");
}
