// The worked examples of the bill check, each figure worked out by hand in the
// comment above it. Amounts: work = kWh x ct / 100, base = EUR/year x days /
// days of that year, VAT on the rounded work + levy + base, each to the cent.
#include "tarvo/core/billcheck.h"
#include "tarvo/core/billcheckfile.h"
#include "tarvo/core/billcheck_testing.h"

#include <gtest/gtest.h>

using namespace tarvo::billcheck;
using tarvo::EnergyType;
using tarvo::billcheck::testing::calc;

namespace {

const QLocale de(QLocale::German, QLocale::Germany);

QDate d(int y, int m, int day) { return QDate(y, m, day); }

// One segment as a line: from, to, days, kWh, work, levy, base, VAT rate and
// amount, gross, relief.
std::string line(const Segment& s)
{
    return QStringLiteral("%1..%2 %3d kwh=%4 work=%5 levy=%6 base=%7 vat%8=%9 gross=%10 relief=%11")
        .arg(s.from.toString(Qt::ISODate), s.to.toString(Qt::ISODate))
        .arg(s.days)
        .arg(kwhText(s.kwh), moneyText(s.work), moneyText(s.levy), moneyText(s.base))
        .arg(s.vatRate)
        .arg(moneyText(s.vat), moneyText(s.gross), moneyText(s.relief))
        .toStdString();
}

std::vector<std::string> lines(const Result& r)
{
    std::vector<std::string> out;
    for (const Segment& s : r.segments)
        out.push_back(line(s));
    return out;
}

std::string totals(const Result& r)
{
    const Totals& t = r.totals;
    return QStringLiteral("kwh=%1 work=%2 levy=%3 base=%4 vat=%5 gross=%6 relief=%7 credits=%8 "
                          "to_pay=%9 paid=%10 balance=%11 %12")
        .arg(kwhText(t.kwh), moneyText(t.work), moneyText(t.levy), moneyText(t.base),
             moneyText(t.vat), moneyText(t.gross), moneyText(t.relief), moneyText(t.credits),
             moneyText(t.toPay))
        .arg(moneyText(t.paid), moneyText(t.balance), t.label)
        .toStdString();
}

TariffRow row(QDate from, const char* price, const char* base, const char* vat, const char* z = "",
              const char* hs = "", const char* levy = "")
{
    // clang-format off
    return TariffRow{from, QString::fromUtf8(price), QString::fromUtf8(base), QString::fromUtf8(vat),
                     QString::fromUtf8(levy), QString::fromUtf8(z), QString::fromUtf8(hs)};
    // clang-format on
}

// (a) Gas 1.10.2023-30.9.2024 (366 days: 29.2.2024 is in it), 10000 -> 11500 m³,
// Z 0,95, Brennwert 11,2 (10,64 kWh per m³: 15960 kWh in all), 10 ct, 120 EUR/year,
// VAT 7 %, from 1.4.2024 19 %. Segments: 1.10.-31.12.2023 (92 days, year of 365),
// 1.1.-31.3.2024 (91 days, year of 366), 1.4.-30.9.2024 (183 days).
Check exampleA(Split split)
{
    Check c;
    c.numbers = de;
    c.energy = EnergyType::Gas;
    c.from = d(2023, 10, 1);
    c.to = d(2024, 9, 30);
    c.readings = {{c.from, "10000"}, {c.to, "11500"}};
    c.split = split;
    c.tariffs = {row(d(2023, 10, 1), "10", "120", "7", "0,95", "11,2"),
                 row(d(2024, 4, 1), "", "", "19")};
    c.paid = "1800";
    return c;
}

} // namespace

TEST(BillCheckExamples, A_GasVatBackTo19ByDays)
{
    // By days: m³ 1500 x 92/366, x 91/366, x 183/366 = 377,049.., 372,950.., 750;
    // kWh unrounded 4011,80.., 3968,29.., 7980. Running totals 4011,80 -> 4012,
    // 7980,10 -> 7980 (7980 - 4012 = 3968), 15960,1 -> 15960 (15960 - 7980 = 7980).
    // work 4012 x 10 / 100 = 401,20; 396,80; 798,00.
    // base 120 x 92/365 = 30,246 -> 30,25; 120 x 91/366 = 29,836 -> 29,84; 120 x 183/366 = 60,00.
    // VAT (401,20 + 30,25) x 7 % = 30,2015 -> 30,20; 426,64 x 7 % = 29,8648 -> 29,86;
    // 858,00 x 19 % = 163,02. Gross 461,65; 456,50; 1021,02; total 1939,17.
    // The base prices add up to 120,09, not 120: 2023 has 365 days, 2024 366.
    // Balance 1800 - 1939,17 = -139,17: Nachzahlung.
    const Result r = calc(exampleA(Split::Days));
    // clang-format off
    EXPECT_EQ(lines(r), (std::vector<std::string>{
        "2023-10-01..2023-12-31 92d kwh=4012 work=401.20 levy=0.00 base=30.25 vat7=30.20 gross=461.65 relief=0.00",
        "2024-01-01..2024-03-31 91d kwh=3968 work=396.80 levy=0.00 base=29.84 vat7=29.86 gross=456.50 relief=0.00",
        "2024-04-01..2024-09-30 183d kwh=7980 work=798.00 levy=0.00 base=60.00 vat19=163.02 gross=1021.02 relief=0.00",
    }));
    EXPECT_EQ(totals(r), "kwh=15960 work=1596.00 levy=0.00 base=120.09 vat=223.08 gross=1939.17 relief=0.00 "
                         "credits=0.00 to_pay=1939.17 paid=1800.00 balance=-139.17 Nachzahlung");
    // clang-format on
}

TEST(BillCheckExamples, A_GasVatBackTo19ByDegreeDays)
{
    // Gradtagzahlen: the interval weighs Oct 80 + Nov 120 + Dec 160 + Jan 170 + Feb 150
    // + Mar 130 + Apr 80 + May 40 + Jun-Aug 3 x 40/3 + Sep 30 = 1000; the segments
    // 360, 450 and 190. m³ 540, 675, 285; kWh 5745,6, 7182, 3032,4. Running totals
    // 5745,6 -> 5746, 12927,6 -> 12928 (7182), 15960 (3032).
    // work 574,60; 718,20; 303,20. base as by days: 30,25; 29,84; 60,00.
    // VAT 604,85 x 7 % = 42,3395 -> 42,34; 748,04 x 7 % = 52,3628 -> 52,36;
    // 363,20 x 19 % = 69,008 -> 69,01. Gross 647,19; 800,40; 432,21; total 1879,80:
    // the winter, at 7 %, carries more of the gas. Balance 1800 - 1879,80 = -79,80.
    const Result r = calc(exampleA(Split::DegreeDays));
    // clang-format off
    EXPECT_EQ(lines(r), (std::vector<std::string>{
        "2023-10-01..2023-12-31 92d kwh=5746 work=574.60 levy=0.00 base=30.25 vat7=42.34 gross=647.19 relief=0.00",
        "2024-01-01..2024-03-31 91d kwh=7182 work=718.20 levy=0.00 base=29.84 vat7=52.36 gross=800.40 relief=0.00",
        "2024-04-01..2024-09-30 183d kwh=3032 work=303.20 levy=0.00 base=60.00 vat19=69.01 gross=432.21 relief=0.00",
    }));
    EXPECT_EQ(totals(r), "kwh=15960 work=1596.00 levy=0.00 base=120.09 vat=163.71 gross=1879.80 relief=0.00 "
                         "credits=0.00 to_pay=1879.80 paid=1800.00 balance=-79.80 Nachzahlung");
    // clang-format on
    EXPECT_NEAR(r.segments[0].consumption, 540.0, 1e-9);
}

// (b) Electricity 1.4.2020-31.3.2021 (365 days), 20000 -> 23650 kWh (10 a day),
// 30 ct, 100 EUR/year, VAT 19 %; the window offers 16 % from 1.7.2020 and 19 % from
// 1.1.2021 (not the gas-only changes), and the user takes both rows.
TEST(BillCheckExamples, B_ElectricityAcrossTheVatCut2020)
{
    Check c;
    c.numbers = de;
    c.energy = EnergyType::Strom;
    c.from = d(2020, 4, 1);
    c.to = d(2021, 3, 31);
    c.readings = {{c.from, "20000"}, {c.to, "23650"}};
    c.tariffs = {row(d(2020, 4, 1), "30", "100", "19")};
    c.paid = "1403,734";
    const QList<VatChange> offered = offeredVatChanges(c);
    ASSERT_EQ(offered, (QList<VatChange>{{d(2020, 7, 1), 19, 16}, {d(2021, 1, 1), 16, 19}}));
    for (const VatChange& v : offered)
        addVatChangeRow(c, v);
    EXPECT_TRUE(offeredVatChanges(c).isEmpty());
    ASSERT_EQ(c.tariffs.size(), 3);
    EXPECT_EQ(c.tariffs[1], row(d(2020, 7, 1), "", "", "16"));

    // Segments 1.4.-30.6.2020 (91 days), 1.7.-31.12.2020 (184), 1.1.-31.3.2021 (90):
    // kWh 3650 x 91/365 = 910, 1840, 900; work 273,00, 552,00, 270,00.
    // base 100 x 91/366 = 24,863 -> 24,86 (2020 has 366 days), 100 x 184/366 = 50,273
    // -> 50,27, 100 x 90/365 = 24,657 -> 24,66.
    // VAT 297,86 x 19 % = 56,5934 -> 56,59; 602,27 x 16 % = 96,3632 -> 96,36;
    // 294,66 x 19 % = 55,9854 -> 55,99. Gross 354,45; 698,63; 350,65; total 1403,73.
    // Paid 1403,734: the balance 0,004 rounds to 0,00, which is "Nachzahlung".
    const Result r = calc(c);
    // clang-format off
    EXPECT_EQ(lines(r), (std::vector<std::string>{
        "2020-04-01..2020-06-30 91d kwh=910 work=273.00 levy=0.00 base=24.86 vat19=56.59 gross=354.45 relief=0.00",
        "2020-07-01..2020-12-31 184d kwh=1840 work=552.00 levy=0.00 base=50.27 vat16=96.36 gross=698.63 relief=0.00",
        "2021-01-01..2021-03-31 90d kwh=900 work=270.00 levy=0.00 base=24.66 vat19=55.99 gross=350.65 relief=0.00",
    }));
    EXPECT_EQ(totals(r), "kwh=3650 work=1095.00 levy=0.00 base=99.79 vat=208.94 gross=1403.73 relief=0.00 "
                         "credits=0.00 to_pay=1403.73 paid=1403.73 balance=0.00 Nachzahlung");
    // clang-format on
}

// (c) Gas 2023 (365 days), 5000 -> 6500 m³, Z 1, Brennwert 10 (15000 kWh), VAT 7 %,
// levy 0,5 ct; 15 ct and 150 EUR/year, from 1.7.2023 10 ct. Price brake: cap 12 ct
// gross, forecast 15000 kWh. The December 2022 aid, 250 EUR, as a credit.
TEST(BillCheckExamples, C_PriceBrakeAndDecemberAid)
{
    Check c;
    c.numbers = de;
    c.energy = EnergyType::Gas;
    c.from = d(2023, 1, 1);
    c.to = d(2023, 12, 31);
    c.readings = {{c.from, "5000"}, {c.to, "6500"}};
    c.tariffs = {row(d(2023, 1, 1), "15", "150", "7", "1", "10", "0,5"),
                 row(d(2023, 7, 1), "10", "", "")};
    c.credits = {{QStringLiteral("Dezember-Soforthilfe"), "250"}};
    c.brake = Brake{"12", "15000"};
    c.paid = "1800";
    // Segments 1.1.-30.6. (181 days) and 1.7.-31.12. (184). kWh 15000 x 181/365 =
    // 7438,36 -> 7438, then 15000 - 7438 = 7562.
    // work 7438 x 15 / 100 = 1115,70; 7562 x 10 / 100 = 756,20.
    // levy 7438 x 0,5 / 100 = 37,19; 37,81. base 150 x 181/365 = 74,384 -> 74,38; 75,62.
    // VAT (1115,70 + 37,19 + 74,38) = 1227,27 x 7 % = 85,9089 -> 85,91;
    // 869,63 x 7 % = 60,8741 -> 60,87. Gross 1313,18; 930,50.
    // Relief by calendar month: January to June (15 + 0,5) x 107/100 = 16,585 ct
    // gross, 4,585 over the cap: 4,585 / 100 x 0,8 x 15000 / 12 = 45,85 a month,
    // x 6 = 275,10 for the first segment. From July (10 + 0,5) x 1,07 = 11,235 ct
    // is below the cap: no relief.
    // To pay 2243,68 - 275,10 - 250,00 = 1718,58; paid 1800: Guthaben 81,42.
    const Result r = calc(c);
    // clang-format off
    EXPECT_EQ(lines(r), (std::vector<std::string>{
        "2023-01-01..2023-06-30 181d kwh=7438 work=1115.70 levy=37.19 base=74.38 vat7=85.91 gross=1313.18 relief=275.10",
        "2023-07-01..2023-12-31 184d kwh=7562 work=756.20 levy=37.81 base=75.62 vat7=60.87 gross=930.50 relief=0.00",
    }));
    EXPECT_EQ(totals(r), "kwh=15000 work=1871.90 levy=75.00 base=150.00 vat=146.78 gross=2243.68 relief=275.10 "
                         "credits=250.00 to_pay=1718.58 paid=1800.00 balance=81.42 Guthaben");
    // clang-format on
}

// (d) A leap year: electricity 2024 (366 days), 1000 -> 4660 kWh (10 a day), 30 ct,
// 120 EUR/year, VAT 19 %, from 1.3.2024 35 ct.
TEST(BillCheckExamples, D_LeapYear)
{
    Check c;
    c.numbers = de;
    c.energy = EnergyType::Strom;
    c.from = d(2024, 1, 1);
    c.to = d(2024, 12, 31);
    c.readings = {{c.from, "1000"}, {c.to, "4660"}};
    c.tariffs = {row(d(2024, 1, 1), "30", "120", "19"), row(d(2024, 3, 1), "35", "", "")};
    c.paid = "1600";
    // 1.1.-29.2. has 60 days: 600 kWh, work 180,00, base 120 x 60/366 = 19,672 -> 19,67,
    // VAT 199,67 x 19 % = 37,9373 -> 37,94, gross 237,61.
    // 1.3.-31.12. has 306 days: 3060 kWh, work 1071,00, base 120 x 306/366 = 100,328
    // -> 100,33, VAT 1171,33 x 19 % = 222,5527 -> 222,55, gross 1393,88.
    // The base prices add up to the year's 120,00. Balance 1600 - 1631,49 = -31,49.
    const Result r = calc(c);
    // clang-format off
    EXPECT_EQ(lines(r), (std::vector<std::string>{
        "2024-01-01..2024-02-29 60d kwh=600 work=180.00 levy=0.00 base=19.67 vat19=37.94 gross=237.61 relief=0.00",
        "2024-03-01..2024-12-31 306d kwh=3060 work=1071.00 levy=0.00 base=100.33 vat19=222.55 gross=1393.88 relief=0.00",
    }));
    EXPECT_EQ(totals(r), "kwh=3660 work=1251.00 levy=0.00 base=120.00 vat=260.49 gross=1631.49 relief=0.00 "
                         "credits=0.00 to_pay=1631.49 paid=1600.00 balance=-31.49 Nachzahlung");
    // clang-format on

    // One day, 29.2.2024, both readings on it: 10 kWh, work 3,00, base 120 / 366 =
    // 0,3279 -> 0,33, VAT 3,33 x 19 % = 0,6327 -> 0,63, gross 3,96.
    c.from = c.to = d(2024, 2, 29);
    c.readings = {{c.from, "2000"}, {c.to, "2010"}};
    c.paid = "";
    const Result day = calc(c);
    EXPECT_EQ(lines(day),
              (std::vector<std::string>{
                  "2024-02-29..2024-02-29 1d kwh=10 work=3.00 levy=0.00 base=0.33 vat19=0.63 "
                  "gross=3.96 relief=0.00",
              }));
    EXPECT_EQ(day.totals.label, "Nachzahlung");
    EXPECT_EQ(moneyText(day.totals.balance), "-3.96");
}

// (e) An interim reading on the day of a change: gas 1.7.2022-30.6.2023, Z 1,
// Brennwert 10, 20 ct, 180 EUR/year, VAT 19 %, 7 % from 1.10.2022; readings 8000 on
// 1.7.2022, 8100 on 1.10.2022 (at the end of that day), 9400 on 30.6.2023.
TEST(BillCheckExamples, E_InterimReadingOnAChangeDate)
{
    Check c;
    c.numbers = de;
    c.energy = EnergyType::Gas;
    c.from = d(2022, 7, 1);
    c.to = d(2023, 6, 30);
    c.readings = {{c.from, "8000"}, {d(2022, 10, 1), "8100"}, {c.to, "9400"}};
    c.tariffs = {row(d(2022, 7, 1), "20", "180", "19", "1", "10"),
                 row(d(2022, 10, 1), "", "", "7")};
    c.paid = "3000";
    // The tariff cuts at the start of 1.10., the reading at its end: 1.10. is a
    // segment of one day, at 7 %, that belongs to the first reading interval.
    // Interval 1.7.-1.10. (93 days, 100 m³): 100 x 92/93 = 98,92 m³ = 989,25 kWh -> 989;
    // 1000 in all, so 1.10. gets 11 kWh.
    // Interval 2.10.-30.6. (272 days, 1300 m³): 1300 x 91/272 = 434,93 m³ = 4349,26 kWh
    // -> 4349 up to 31.12.; 13000 - 4349 = 8651 for 2023.
    // work (20 ct) 197,80; 2,20; 869,80; 1730,20.
    // base 180 x 92/365 = 45,37; 180/365 = 0,49; 180 x 91/365 = 44,88; 180 x 181/365 = 89,26.
    // VAT 243,17 x 19 % = 46,2023 -> 46,20; 2,69 x 7 % = 0,1883 -> 0,19;
    // 914,68 x 7 % = 64,0276 -> 64,03; 1819,46 x 7 % = 127,3622 -> 127,36.
    // Gross 289,37; 2,88; 978,71; 1946,82; total 3217,78; balance 3000 - 3217,78.
    const Result r = calc(c);
    // clang-format off
    EXPECT_EQ(lines(r), (std::vector<std::string>{
        "2022-07-01..2022-09-30 92d kwh=989 work=197.80 levy=0.00 base=45.37 vat19=46.20 gross=289.37 relief=0.00",
        "2022-10-01..2022-10-01 1d kwh=11 work=2.20 levy=0.00 base=0.49 vat7=0.19 gross=2.88 relief=0.00",
        "2022-10-02..2022-12-31 91d kwh=4349 work=869.80 levy=0.00 base=44.88 vat7=64.03 gross=978.71 relief=0.00",
        "2023-01-01..2023-06-30 181d kwh=8651 work=1730.20 levy=0.00 base=89.26 vat7=127.36 gross=1946.82 relief=0.00",
    }));
    EXPECT_EQ(totals(r), "kwh=14000 work=2800.00 levy=0.00 base=180.00 vat=237.78 gross=3217.78 relief=0.00 "
                         "credits=0.00 to_pay=3217.78 paid=3000.00 balance=-217.78 Nachzahlung");
    // clang-format on
}
