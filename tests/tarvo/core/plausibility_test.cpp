// The questions "Prüfen" asks before it computes unusual values, and the
// warnings tarvo-check lists: each rule at its bounds, one per value.
#include "tarvo/core/plausibility.h"

#include <gtest/gtest.h>

using namespace tarvo::billcheck;
using tarvo::EnergyType;

namespace {

const QLocale de(QLocale::German, QLocale::Germany);

// A gas year with one tariff row whose values are all usual.
Check gasYear()
{
    Check c;
    c.numbers = de;
    c.energy = EnergyType::Gas;
    c.from = QDate(2023, 1, 1);
    c.to = QDate(2023, 12, 31);
    c.readings = {{c.from, "1000"}, {c.to, "2000"}};
    c.tariffs = {{c.from, "10", "120", "19", "", "0,95", "11,2"}};
    return c;
}

QStringList texts(const Check& c)
{
    QStringList out;
    for (const Warning& w : plausibilityWarnings(c))
        out << w.text;
    return out;
}

TEST(Plausibility, EachRuleAtItsBounds)
{
    const struct {
        QString TariffRow::*field;
        const char* value;
        QString warning; // empty: none
    } cases[] = {
        // clang-format off
        {&TariffRow::z, "0,8", {}},
        {&TariffRow::z, "1,00", {}},
        {&TariffRow::z, "0,79", QStringLiteral(u"Die Z-Zahl 0,79 (Tarif ab 01.01.2023) liegt außerhalb von 0,80 bis 1,00.")},
        {&TariffRow::z, "1,01", QStringLiteral(u"Die Z-Zahl 1,01 (Tarif ab 01.01.2023) liegt außerhalb von 0,80 bis 1,00.")},
        {&TariffRow::hs, "8", {}},
        {&TariffRow::hs, "13", {}},
        {&TariffRow::hs, "7,99", QStringLiteral(u"Der Brennwert 7,99 kWh/m³ (Tarif ab 01.01.2023) liegt außerhalb von 8 bis 13 kWh/m³.")},
        {&TariffRow::hs, "112", QStringLiteral(u"Der Brennwert 112 kWh/m³ (Tarif ab 01.01.2023) liegt außerhalb von 8 bis 13 kWh/m³.")},
        {&TariffRow::price, "1", {}},
        {&TariffRow::price, "100", {}},
        {&TariffRow::price, "0,99", QStringLiteral(u"Der Arbeitspreis 0,99 ct/kWh (Tarif ab 01.01.2023) liegt außerhalb von 1 bis 100 ct/kWh.")},
        {&TariffRow::price, "100,01", QStringLiteral(u"Der Arbeitspreis 100,01 ct/kWh (Tarif ab 01.01.2023) liegt außerhalb von 1 bis 100 ct/kWh.")},
        {&TariffRow::base, "1000", {}},
        {&TariffRow::base, "1000,01", QStringLiteral(u"Der Grundpreis 1000,01 €/Jahr (Tarif ab 01.01.2023) liegt über 1.000 €/Jahr.")},
        {&TariffRow::vat, "0", {}},
        {&TariffRow::vat, "5", {}},
        {&TariffRow::vat, "7", {}},
        {&TariffRow::vat, "16", {}},
        {&TariffRow::vat, "19,0", {}},
        {&TariffRow::vat, "6", QStringLiteral(u"Die Umsatzsteuer 6 % (Tarif ab 01.01.2023) ist keiner der Sätze 0, 5, 7, 16 oder 19 %.")},
        {&TariffRow::vat, "20", QStringLiteral(u"Die Umsatzsteuer 20 % (Tarif ab 01.01.2023) ist keiner der Sätze 0, 5, 7, 16 oder 19 %.")},
        // Only values that parse: the calculation reports the others.
        {&TariffRow::hs, "11.2", {}},
        {&TariffRow::price, "", {}},
        // clang-format on
    };
    for (const auto& c : cases) {
        Check check = gasYear();
        check.tariffs[0].*c.field = QString::fromUtf8(c.value);
        EXPECT_EQ(texts(check), c.warning.isEmpty() ? QStringList() : QStringList{c.warning})
            << c.value;
    }
    // The question of the window is the sentence and what it asks.
    Check check = gasYear();
    check.tariffs[0].hs = "112";
    EXPECT_EQ(
        plausibilityWarnings(check).value(0).question(),
        QStringLiteral(u"Der Brennwert 112 kWh/m³ (Tarif ab 01.01.2023) liegt außerhalb von 8 "
                       u"bis 13 kWh/m³. Trotzdem rechnen?"));
    // Electricity has no Z-Zahl and no Brennwert, whatever the hidden cells hold.
    check.energy = EnergyType::Strom;
    EXPECT_EQ(texts(check), QStringList());
}

TEST(Plausibility, OneWarningPerValue)
{
    Check c = gasYear();
    const auto row = [](int month, const char* hs, const char* vat = "") {
        return TariffRow{QDate(2023, month, 1), "", "", vat, "", "", hs};
    };
    // 112 in rows 1, 4 and (written otherwise) 5; the empty cell of row 2 is
    // "as the row before", no value of its own; 16,5 is a second value.
    c.tariffs[0].hs = "112";
    c.tariffs << row(3, "") << row(5, "11,2") << row(7, "112") << row(9, "112,0", "16,5")
              << row(11, "", "16,5");
    const QList<Warning> w = plausibilityWarnings(c);
    EXPECT_EQ(
        texts(c),
        (QStringList{QStringLiteral(u"Die Umsatzsteuer 16,5 % (Tarif ab 01.09.2023 und Tarif "
                                    u"ab 01.11.2023) ist keiner der Sätze 0, 5, 7, 16 oder "
                                    u"19 %."),
                     QStringLiteral(u"Der Brennwert 112 kWh/m³ (Tarif ab 01.01.2023, Tarif ab "
                                    u"01.07.2023 und Tarif ab 01.09.2023) liegt außerhalb "
                                    u"von 8 bis 13 kWh/m³.")}));
    // The key names the rule and the value, not the rows: a row more with the
    // same value is the same question, another value a new one.
    ASSERT_EQ(w.size(), 2);
    EXPECT_NE(w[0].key, w[1].key);
    Check more = c;
    more.tariffs.last().hs = "112";
    EXPECT_EQ(plausibilityWarnings(more)[1].key, w[1].key);
    more.tariffs.last().hs = "113";
    EXPECT_EQ(plausibilityWarnings(more).size(), 3);
    // A row without its date yet is named by its place in the table.
    c.tariffs[0].from = QDate();
    EXPECT_TRUE(texts(c).last().contains(QStringLiteral("(Tarifzeile 1, Tarif ab")));
}

TEST(Plausibility, ADayBetweenTwoReadingsAboveThreeTimesThePeriodsAverage)
{
    // Ten days, 100 m³: 10 a day. The first reading stands at the start of
    // 1 January, the others at the end of their day: 2 days to 2 January.
    Check c = gasYear();
    c.to = QDate(2023, 1, 10);
    const auto readings = [&](const char* second) {
        c.readings = {{c.from, "0"}, {QDate(2023, 1, 2), second}, {c.to, "100"}};
        return texts(c);
    };
    EXPECT_EQ(readings("60"), QStringList()); // 30 a day: three times, not more
    EXPECT_EQ(readings("60,2"),
              QStringList{QStringLiteral(
                  u"Zwischen den Zählerständen vom 01.01.2023 und vom 02.01.2023 liegen 30,1 m³ am "
                  u"Tag, mehr als dreimal so viel wie im Durchschnitt des Zeitraums (10 m³ am "
                  u"Tag).")});
    // The last interval has 8 days after 2 January: 12,5 a day is below 30.
    EXPECT_EQ(readings("0"), QStringList());
    c.readings = {{c.from, "0"}, {QDate(2023, 1, 9), "10"}, {c.to, "100"}};
    c.energy = EnergyType::Strom;
    EXPECT_EQ(texts(c),
              QStringList{QStringLiteral(
                  u"Zwischen den Zählerständen vom 09.01.2023 und vom 10.01.2023 liegen 90 kWh am "
                  u"Tag, mehr als dreimal so viel wie im Durchschnitt des Zeitraums (10 kWh am "
                  u"Tag).")});
    // Readings the calculation refuses give no warning: a text, a missing date.
    c.readings[1].value = "viel";
    EXPECT_EQ(texts(c), QStringList());
    c.readings[1] = {QDate(), "10"};
    EXPECT_EQ(texts(c), QStringList());
}

} // namespace
