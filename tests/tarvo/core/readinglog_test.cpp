/*
 * Tests how readings are entered on a meter, how they are checked and removed, how consumption is
 * spread over months, how a year is forecast and priced, how readings are handed to the main
 * window and the bill check, and how the reading log is read and written. Most tests build a Meter
 * with meterWith, enter readings through a FakeDialogs that holds queued answers, and check both
 * the stored readings and the texts of the dialogs shown. All messages and numbers are formatted
 * with the German locale `de`, so dates appear as dd.MM.yyyy and decimals use a comma. The file
 * tests read logs from lines or from temporary files and compare them with what was written.
 */
#include "tarvo/core/billcheckfile.h"
#include "support/fakes.h"
#include "common/core/linefile.h"
#include "tarvo/core/readingforecast.h"
#include "tarvo/core/readingcsv.h"
#include "tarvo/core/readinglog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvo;
using testing_support::FakeDialogs;

namespace {

// Passed to every call that formats text, so the expected strings use dd.MM.yyyy dates and decimal
// commas, such as 30,10 or 1000,5.
const QLocale de(QLocale::German, QLocale::Germany);

// Takes day, month, year in the order the German dates in the messages use, while QDate's
// constructor takes the year first.
QDate d(int day, int month, int year) { return QDate(year, month, day); }

// Builds an electricity meter counting kWh, with no name and no price, that rolls over after
// `digits` digits (0 means no rollover). The readings are appended in the given order with no
// note, no event and 0 for the old meter's final and the new one's start, so a test can set up any
// order.
Meter meterWith(std::initializer_list<std::pair<QDate, double>> readings, int digits = 0)
{
    Meter m{MeterKind::Electricity, {}, QStringLiteral("kWh"), std::nullopt, digits, {}};
    for (const auto& [date, value] : readings)
        m.readings.append({date, value, {}, ReadingEvent::None, 0, 0});
    return m;
}

// Offers a plain reading to enterReading, which may ask questions through `dialogs`; returns
// whether the reading was stored.
bool enter(Meter& m, QDate date, double value, FakeDialogs& dialogs)
{
    return enterReading(m, {date, value, {}, ReadingEvent::None, 0, 0}, dialogs, de);
}

} // namespace

// A reading of 50 after 1100 is lower. The queued Yes takes it as a meter exchange, and the two
// texts give the old meter's final reading and the new one's start.
TEST(ReadingChecks, FallingReadingTakenAsExchangeRunsConsumptionOn)
{
    Meter m = meterWith({{d(1, 1, 2024), 1000}, {d(1, 2, 2024), 1100}});
    FakeDialogs dialogs;
    dialogs.questionAnswers << true;
    dialogs.textAnswers << QStringLiteral("1180") << QStringLiteral("0");
    ASSERT_TRUE(enter(m, d(1, 3, 2024), 50, dialogs));
    // One question and two text prompts: the exchange question, the old final reading, the new
    // start.
    ASSERT_EQ(dialogs.shown.size(), 3);
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("Der Stand 50 ist niedriger als der vom 01.02.2024 (1100). "
                             "Wurde der Zähler gewechselt?"));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("Endstand des alten Zählers:"));
    const Reading& r = m.readings.last();
    EXPECT_EQ(r.event, ReadingEvent::Exchange);
    EXPECT_EQ(r.oldFinal, 1180);
    EXPECT_EQ(r.newStart, 0);
    // 1100 -> 1180 on the old meter, 0 -> 50 on the new: 80 + 50.
    EXPECT_DOUBLE_EQ(m.consumptionTo(2), 130);
    // From 01.01., 1000 -> 1100 adds 100 to the 130 of the exchange interval: 230.
    EXPECT_DOUBLE_EQ(ConsumptionCurve(m, Spread::Days).between(d(1, 1, 2024), d(1, 3, 2024)), 230);
}

// Each case starts from 99900 on 01.01. and enters 120 on 01.02., which is lower. The queued
// answers first decline or accept an exchange; after a declined exchange a meter with digits is
// asked about a rollover.
TEST(ReadingChecks, FallingReadingAnswers)
{
    // `answers` feeds the yes/no questions and `texts` the text prompts, where nullopt cancels a
    // prompt. `stored` and `event` give the expected outcome, and `lastMessage` is the last
    // message shown, or empty if none was.
    struct Case {
        const char* name;
        int digits;
        QList<bool> answers;
        QList<std::optional<QString>> texts;
        bool stored;
        ReadingEvent event;
        QString lastMessage;
    };
    const QString notStored = QStringLiteral("Der Stand wurde nicht eingetragen.");
    const QList<Case> cases = {
        // clang-format off
        { "rollover of a 5-digit meter", 5, { false, true }, {}, true, ReadingEvent::Rollover, {} },
        { "no exchange, no rollover", 5, { false, false }, {}, false, ReadingEvent::None,
            notStored },
        { "no digits: no rollover question", 0, { false }, {}, false, ReadingEvent::None,
            notStored },
        { "exchange, final cancelled", 5, { true }, { std::nullopt }, false, ReadingEvent::None,
            {} },
        { "exchange, final below last reading", 5, { true },
            { QStringLiteral("99000"), QStringLiteral("0") }, false, ReadingEvent::None,
            QStringLiteral("Der Endstand des alten Zählers muss mindestens 99900 sein, der "
                           "Anfangsstand des neuen höchstens 120.") },
        { "exchange, start not a number", 5, { true },
            { QStringLiteral("99950"), QStringLiteral("x") }, false, ReadingEvent::None,
            QStringLiteral("Ungültige Zahlenangabe: x") },
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A meter with 0 digits cannot roll over, so for it the rollover question is never asked.
        Meter m = meterWith({{d(1, 1, 2024), 99900}}, c.digits);
        FakeDialogs dialogs;
        for (bool a : c.answers)
            dialogs.questionAnswers << a;
        for (const auto& t : c.texts)
            dialogs.textAnswers << t;
        // A refused or cancelled entry leaves the single reading from 01.01.
        EXPECT_EQ(enter(m, d(1, 2, 2024), 120, dialogs), c.stored);
        EXPECT_EQ(m.readings.size(), c.stored ? 2 : 1);
        if (c.stored) {
            EXPECT_EQ(m.readings.last().event, c.event);
            // 99900 -> 99999 -> 0 -> 120 on a 5-digit meter: 120 + 100000 - 99900.
            EXPECT_DOUBLE_EQ(m.consumptionTo(1), 220);
        }
        // Only the last message counts, because earlier dialogs are the questions themselves.
        const QStringList messages = dialogs.messages();
        EXPECT_EQ(messages.isEmpty() ? QString() : messages.last(), c.lastMessage);
    }
}

// A second reading on a date that already has one must be confirmed before it replaces the first.
TEST(ReadingChecks, DuplicateDateAsksBeforeReplacing)
{
    Meter m = meterWith({{d(1, 1, 2024), 1000}, {d(1, 2, 2024), 1100}});
    FakeDialogs dialogs;
    // No answer is queued, and the test expects the question to be declined and nothing to change.
    EXPECT_FALSE(enter(m, d(1, 2, 2024), 1110, dialogs));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("Für den 01.02.2024 ist schon ein Stand eingetragen (1100). Durch den "
                             "neuen Stand 1110 ersetzen?"));
    EXPECT_EQ(m.readings.last().value, 1100);
    // With Yes queued, the reading replaces the old one and the count stays at two.
    dialogs.questionAnswers << true;
    EXPECT_TRUE(enter(m, d(1, 2, 2024), 1110, dialogs));
    EXPECT_EQ(m.readings.size(), 2);
    EXPECT_EQ(m.readings.last().value, 1110);
}

// A reading must fit between its neighbours by value as well as by date: 1200 on 01.02. is refused
// because 01.03. shows 1100.
TEST(ReadingChecks, ReadingAboveTheNextOneIsRefused)
{
    Meter m = meterWith({{d(1, 1, 2024), 1000}, {d(1, 3, 2024), 1100}});
    FakeDialogs dialogs;
    EXPECT_FALSE(enter(m, d(1, 2, 2024), 1200, dialogs));
    EXPECT_EQ(m.readings.size(), 2);
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("Der Stand 1200 ist höher als der folgende vom 01.03.2024 "
                                         "(1100). Der Stand wurde nicht eingetragen.")});
    // Between the two it fits.
    EXPECT_TRUE(enter(m, d(1, 2, 2024), 1050, dialogs));
    EXPECT_EQ(m.readings.at(1).value, 1050);
}

// removeReading returns an empty string on success and otherwise the refusal text, leaving the
// readings unchanged.
TEST(ReadingChecks, RemovingAnExchangeThatHoldsTheRestTogetherIsRefused)
{
    // 1000, 1200, exchange on 01.03. (old meter ended at 1250, new one at 50), 150.
    Meter m = meterWith({{d(1, 1, 2024), 1000}, {d(1, 2, 2024), 1200}});
    m.readings.append({d(1, 3, 2024), 50, {}, ReadingEvent::Exchange, 1250, 0});
    m.readings.append({d(1, 4, 2024), 150, {}, ReadingEvent::None, 0, 0});
    // Without the exchange, 150 would follow 1200.
    EXPECT_EQ(
        removeReading(m, 2, de),
        QStringLiteral("Ohne den Stand vom 01.03.2024 wäre der Stand vom 01.04.2024 (150) "
                       "niedriger als der vom 01.02.2024 (1200). Der Stand wurde nicht gelöscht."));
    // The refused removal keeps all four readings, with the exchange still at index 2.
    EXPECT_EQ(m.readings.size(), 4);
    EXPECT_EQ(m.readings[2].event, ReadingEvent::Exchange);
    // The reading before the exchange may go: (1250 - 1000) + 50 computes through.
    EXPECT_TRUE(removeReading(m, 1, de).isEmpty());
    ASSERT_EQ(m.readings.size(), 3);
    EXPECT_DOUBLE_EQ(m.consumptionTo(1), 300);
}

TEST(ReadingChecks, DailyConsumptionAboveThreeTimesTheMedianAsks)
{
    // Intervals of 10 days: 100, 100, 120, 80 -> daily 10, 10, 12, 8; median (10 + 10) / 2 = 10.
    const Meter base = meterWith({{d(1, 1, 2024), 0},
                                  {d(11, 1, 2024), 100},
                                  {d(21, 1, 2024), 200},
                                  {d(31, 1, 2024), 320},
                                  {d(10, 2, 2024), 400}});
    // Four intervals are enough for a median. The daily rates sorted are 8, 10, 10, 12, and the
    // even count averages the middle two.
    EXPECT_DOUBLE_EQ(*medianDailyConsumption(base), 10);
    {
        // 10 days later +300: 30 a day, exactly three times: no question.
        Meter m = base;
        FakeDialogs dialogs;
        // The warning fires only when the rate is strictly above three times the median; at
        // exactly 30 nothing is shown.
        EXPECT_TRUE(enter(m, d(20, 2, 2024), 700, dialogs));
        EXPECT_TRUE(dialogs.shown.isEmpty());
    }
    {
        // +301: 30,1 a day: asked; No stores nothing, Yes stores.
        Meter m = base;
        FakeDialogs dialogs;
        // With no answer queued the warning question is declined and the reading is not stored.
        EXPECT_FALSE(enter(m, d(20, 2, 2024), 701, dialogs));
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].text,
                  QStringLiteral("Der Verbrauch seit dem 10.02.2024 ist 30,10 kWh am Tag, mehr als "
                                 "dreimal so viel wie üblich (10,00 kWh). Ein Tippfehler? Trotzdem "
                                 "eintragen?"));
        EXPECT_EQ(m.readings.size(), 5);
        dialogs.questionAnswers << true;
        EXPECT_TRUE(enter(m, d(20, 2, 2024), 701, dialogs));
        EXPECT_EQ(m.readings.size(), 6);
    }
    // Two intervals are too few to judge.
    EXPECT_FALSE(medianDailyConsumption(
        meterWith({{d(1, 1, 2024), 0}, {d(2, 1, 2024), 1}, {d(3, 1, 2024), 2}})));
}

// The curve spreads each interval's consumption over its days, either evenly (Days) or weighted by
// degree days, and monthlyConsumption sums it into twelve months starting at the given date.
TEST(MonthSpreading, ByDaysAndByDegreeDays)
{
    // 2024 is a leap year. 01.01. 0, 01.03. 590, 01.04. 900.
    const Meter m = meterWith({{d(1, 1, 2024), 0}, {d(1, 3, 2024), 590}, {d(1, 4, 2024), 900}});
    const auto days = monthlyConsumption(ConsumptionCurve(m, Spread::Days), d(1, 1, 2024));
    ASSERT_EQ(days.size(), 12);
    // 590 over 60 days (31 + 29): January 31 x 590 / 60, February 29 x 590 / 60.
    EXPECT_DOUBLE_EQ(days[0].value, 31 * 590.0 / 60); // 304,8333
    EXPECT_DOUBLE_EQ(days[1].value, 29 * 590.0 / 60); // 285,1667
    // March lies whole inside the interval from 01.03. to 01.04.: 900 - 590.
    EXPECT_DOUBLE_EQ(days[2].value, 310);
    EXPECT_EQ(days[2].coveredDays, 31);
    // April has no readings after it, so nothing is spread onto it. `coveredDays` is 0, while
    // `days` still gives the month's length.
    EXPECT_EQ(days[3].value, 0);
    EXPECT_EQ(days[3].coveredDays, 0);
    EXPECT_EQ(days[3].days, 30);

    // Degree days: January weighs 170, February 150: 590 x 170 / 320 = 313,4375 and
    // 590 x 150 / 320 = 276,5625. March lies alone in its interval: 310.
    const auto degree = monthlyConsumption(ConsumptionCurve(m, Spread::DegreeDays), d(1, 1, 2024));
    EXPECT_DOUBLE_EQ(degree[0].value, 313.4375);
    EXPECT_DOUBLE_EQ(degree[1].value, 276.5625);
    EXPECT_DOUBLE_EQ(degree[2].value, 310);
}

TEST(MonthSpreading, IntervalCutByAMonthEnd)
{
    // 15.01. 0 to 15.02. 310: 31 days, 10 a day. By days: 17 January days (15..31) = 170,
    // 14 February days = 140. By degree days: January days weigh 170/31 each, February days
    // 150/29: 17 x 170/31 = 93,2258, 14 x 150/29 = 72,4138; January gets
    // 310 x 93,2258 / 165,6396 = 174,4752.
    const Meter m = meterWith({{d(15, 1, 2024), 0}, {d(15, 2, 2024), 310}});
    // The interval starts mid-January, so January counts only the 17 covered days and not all 31.
    const auto days = monthlyConsumption(ConsumptionCurve(m, Spread::Days), d(1, 1, 2024));
    EXPECT_DOUBLE_EQ(days[0].value, 170);
    EXPECT_DOUBLE_EQ(days[1].value, 140);
    EXPECT_EQ(days[0].coveredDays, 17);
    EXPECT_EQ(days[1].coveredDays, 14);
    const auto degree = monthlyConsumption(ConsumptionCurve(m, Spread::DegreeDays), d(1, 1, 2024));
    EXPECT_NEAR(degree[0].value, 174.4752, 1e-4);
    EXPECT_NEAR(degree[1].value, 310 - 174.4752, 1e-4);
    // A billing year from 15.01.: its first month is 15.01. to 14.02., 31 days, 300.
    const auto shifted = monthlyConsumption(ConsumptionCurve(m, Spread::Days), d(15, 1, 2024));
    EXPECT_DOUBLE_EQ(shifted[0].value, 310);
    EXPECT_EQ(shifted[0].start, d(15, 1, 2024));
}

TEST(Forecast, RestOfTheYearAtTheRecentRate)
{
    // 01.01. 1000 to 01.07.2024 2820: 182 days (31+29+31+30+31+30), 10 a day.
    const Meter m = meterWith({{d(1, 1, 2024), 1000}, {d(1, 7, 2024), 2820}});
    // The measured part runs from the first to the last reading in the year. The days left are
    // filled at the measured daily rate: 184 x 10.
    Forecast f = forecastYear(m, d(1, 1, 2024), Spread::Days);
    EXPECT_TRUE(f.error.isEmpty());
    EXPECT_DOUBLE_EQ(f.measured, 1820);
    EXPECT_DOUBLE_EQ(f.estimated, 1840); // 184 days left
    EXPECT_DOUBLE_EQ(f.total, 3660);
    // By degree days January to June weigh 170+150+130+80+40+13,333 = 583,333: the rest of
    // the year (416,667) gets 1820 x 416,667 / 583,333 = 1300.
    const Forecast g = forecastYear(m, d(1, 1, 2024), Spread::DegreeDays);
    EXPECT_NEAR(g.estimated, 1300, 1e-9);
    EXPECT_NEAR(g.total, 3120, 1e-9);

    // With the electricity defaults: 3660 x 26,46 / 100 = 968,436 -> 968,44 net,
    // x 1,19 = 1152,4436; base 60 x 1,19 = 71,40; total 1223,8436; 800 paid: -423,84.
    PanelTexts tariff;
    tariff[FieldRole::Price] = QStringLiteral("26,46");
    tariff[FieldRole::PriceVat] = tariff[FieldRole::BaseVat] = QStringLiteral("19");
    tariff[FieldRole::BasePrice] = QStringLiteral("60");
    tariff[FieldRole::Paid] = QStringLiteral("800");
    // costWithTariff fills the text fields of `f` in place from its total consumption.
    costWithTariff(f, EnergyType::Strom, tariff, de);
    EXPECT_EQ(f.totalText, QStringLiteral("1223,84"));
    // The balance is what was paid minus the cost, so 800 - 1223,84 gives a negative value, which
    // comes with the caption for an additional payment.
    EXPECT_EQ(f.saldoText, QStringLiteral("-423,84"));
    EXPECT_EQ(f.saldoCaption, QStringLiteral("Nachzahlung"));
    EXPECT_TRUE(f.tariffMessages.isEmpty());

    // A tariff the calculation can't read: its message, no cost.
    tariff[FieldRole::Price] = QStringLiteral("x");
    costWithTariff(f, EnergyType::Strom, tariff, de);
    EXPECT_TRUE(f.totalText.isEmpty());
    ASSERT_EQ(f.tariffMessages.size(), 1);
    EXPECT_EQ(f.tariffMessages[0].text, QStringLiteral("Ungültige Cent/KW oder GrundPreis!"));
}

TEST(Forecast, GapsAtBothEndsAndAnExchangeInside)
{
    // Readings from 01.03. (61 days to 01.05.: 610, 10 a day) with an exchange on 01.05.:
    // old meter 500 -> 800 (300), new 0 -> 310 (310). January and February (60 days) and
    // May to December (245 days) are estimated at 10 a day: 3050; 610 + 3050 = 3660.
    Meter m = meterWith({{d(1, 3, 2024), 500}});
    m.readings.append({d(1, 5, 2024), 310, {}, ReadingEvent::Exchange, 800, 0});
    // The exchange interval counts old final minus the previous reading plus the new reading minus
    // the new start.
    const Forecast f = forecastYear(m, d(1, 1, 2024), Spread::Days);
    EXPECT_DOUBLE_EQ(f.measured, 610);
    EXPECT_DOUBLE_EQ(f.estimated, 3050);
    EXPECT_DOUBLE_EQ(f.total, 3660);
    // One reading only: no forecast.
    EXPECT_FALSE(forecastYear(meterWith({{d(1, 3, 2024), 500}}), d(1, 1, 2024), Spread::Days)
                     .error.isEmpty());
}

// billingYearStart gives the start of the billing year that contains a date, for a year beginning
// on the given day and month.
TEST(Forecast, BillingYearStart)
{
    // 10.06.2024 lies before 01.09.2024, so its year began on 01.09.2023; a date on the start day
    // itself belongs to the new year.
    EXPECT_EQ(billingYearStart(d(10, 6, 2024), 1, 9), d(1, 9, 2023));
    EXPECT_EQ(billingYearStart(d(1, 9, 2024), 1, 9), d(1, 9, 2024));
    // In 2023 there is no 29 February, so the start falls back to 28.02.
    EXPECT_EQ(billingYearStart(d(1, 3, 2023), 29, 2), d(28, 2, 2023));
}

// defaultBillingYear picks the current billing year if it holds a reading up to today, and
// otherwise the latest earlier year that holds one. Readings after today do not count.
TEST(Forecast, DefaultBillingYearIsTheCurrentWithReadingsOrTheLastThatHasSome)
{
    // Every case is judged against this fixed day, so the results do not depend on when the test
    // runs.
    const QDate today = d(13, 12, 2026);
    const std::initializer_list<std::pair<QDate, double>> year2023 = {
        {d(1, 1, 2023), 100}, {d(30, 6, 2023), 600}, {d(31, 12, 2023), 1200}};
    // `day` and `month` give where billing years start, and `expected` is the start of the chosen
    // year.
    struct Case {
        const char* what;
        Meter meter;
        int day, month;
        QDate expected;
    };
    const Case cases[] = {
        {"no readings: the current year", meterWith({}), 1, 1, d(1, 1, 2026)},
        {"only 2023", meterWith(year2023), 1, 1, d(1, 1, 2023)},
        {"2023 and one reading this year", meterWith({{d(1, 1, 2023), 100}, {d(2, 3, 2026), 900}}),
         1, 1, d(1, 1, 2026)},
        {"the latest past year, not the first",
         meterWith({{d(1, 1, 2021), 1}, {d(5, 5, 2022), 2}, {d(1, 1, 2023), 3}}), 1, 1,
         d(1, 1, 2023)},
        {"October years: 2023 readings lie in the year from 01.10.2022", meterWith(year2023), 1, 10,
         d(1, 10, 2023)},
        {"October years, all readings before October", meterWith({{d(1, 3, 2023), 5}}), 1, 10,
         d(1, 10, 2022)},
        {"the current year from 01.10.2026 is still empty", meterWith({{d(30, 9, 2026), 5}}), 1, 10,
         d(1, 10, 2025)},
        {"a reading on the year's first day counts for it", meterWith({{d(1, 1, 2026), 5}}), 1, 1,
         d(1, 1, 2026)},
        {"only readings after today: the current year", meterWith({{d(1, 2, 2027), 5}}), 1, 1,
         d(1, 1, 2026)},
        {"29.02. in a year without it", meterWith({{d(1, 3, 2023), 5}}), 29, 2, d(28, 2, 2023)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(defaultBillingYear(c.meter, today, c.day, c.month), c.expected) << c.what;
}

// handOverToMainWindow passes the first and last reading in a period as text, or a refusal that
// names the reason.
TEST(HandOver, MainWindowGetsFirstAndLastOrARefusalNamingTheDate)
{
    Meter m = meterWith({{d(1, 1, 2024), 1000.5}, {d(1, 6, 2024), 1500}, {d(1, 12, 2024), 2000}});
    m.kind = MeterKind::Gas;
    // The energy type follows the meter kind, and readings are formatted with the locale: 1000.5
    // becomes 1000,5.
    MainWindowHandOver h = handOverToMainWindow(m, d(1, 1, 2024), d(31, 12, 2024), de);
    EXPECT_TRUE(h.refusal.isEmpty());
    EXPECT_EQ(h.energy, EnergyType::Gas);
    EXPECT_EQ(h.oldReading, QStringLiteral("1000,5"));
    EXPECT_EQ(h.newReading, QStringLiteral("2000"));

    // Marking the last reading as an exchange makes the period span two meters, which the main
    // window cannot take.
    m.readings[2].event = ReadingEvent::Exchange;
    m.readings[2].oldFinal = 1600;
    h = handOverToMainWindow(m, d(1, 1, 2024), d(31, 12, 2024), de);
    EXPECT_EQ(h.refusal,
              QStringLiteral("Am 01.12.2024 wurde der Zähler gewechselt. Das "
                             "Hauptfenster rechnet mit einem Zähler; es wurde nichts "
                             "übernommen."));
    // On a refusal no reading is handed over.
    EXPECT_TRUE(h.newReading.isEmpty());
    // An exchange on the period's first reading lies before it.
    h = handOverToMainWindow(m, d(1, 6, 2024), d(31, 12, 2025), de);
    EXPECT_FALSE(h.refusal.isEmpty());
    // From 01.12.2024 only the reading of that day lies in the period, one reading and not two.
    h = handOverToMainWindow(m, d(1, 12, 2024), d(31, 12, 2025), de);
    EXPECT_EQ(h.refusal,
              QStringLiteral("Im Zeitraum vom 01.12.2024 bis 31.12.2025 liegen weniger "
                             "als zwei Stände."));
    // The bill check takes the period's readings with their events.
    const PeriodReadings p = readingsInPeriod(m, d(1, 6, 2024), d(1, 12, 2024));
    ASSERT_EQ(p.readings.size(), 2);
    EXPECT_EQ(p.readings[1].event, ReadingEvent::Exchange);
}

TEST(LogFile, RoundTripAndDamagedFiles)
{
    // The default log holds two meters; the test appends readings to the first and adds a third
    // meter.
    ReadingLog log = defaultLog();
    // clang-format off
    log.meters[0].readings.append({ d(1, 1, 2024), 1234.5,
        QStringLiteral("mit; Semikolon\nund Zeile"), ReadingEvent::None, 0, 0 });
    log.meters[0].readings.append({ d(1, 2, 2024), 10, {}, ReadingEvent::Exchange, 1300.25, 0.1 });
    // A meter with a name containing a semicolon, a price of 2.35 and 5 digits, with a rollover
    // after 99999.
    log.meters.append(
        { MeterKind::Other, QStringLiteral("Wasser; Garten"), QStringLiteral("m³"), 2.35, 5,
            { { d(3, 3, 2024), 99999, {}, ReadingEvent::None, 0, 0 },
                { d(4, 3, 2024), 3, {}, ReadingEvent::Rollover, 0, 0 } } });
    // clang-format on
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(kReadingLogFile));
    // Reading a path with no file yields the default log rather than a failure.
    EXPECT_EQ(readLog(path).value().meters.size(), 2); // no file: the default log
    EXPECT_TRUE(writeLog(path, log).ok());
    ReadingLog back = readLog(path).value();
    // The line break in the note is stored as a space, so the expectation is changed before
    // comparing.
    log.meters[0].readings[0].note = QStringLiteral(
        "mit; Semikolon und Zeile"); // one line in the file
    ASSERT_EQ(back.meters.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.meters[i].kind, log.meters[i].kind);
        EXPECT_EQ(back.meters[i].name, log.meters[i].name);
        EXPECT_EQ(back.meters[i].price, log.meters[i].price);
        EXPECT_EQ(back.meters[i].digits, log.meters[i].digits);
        EXPECT_EQ(back.meters[i].readings, log.meters[i].readings);
    }
    // Out of order or twice in the file: kept sorted; two readings on a date
    // both stay in file order for the user to pick one, an exact copy goes.
    const ReadingLog sorted
        = logFromLines({QStringLiteral("TARVO-ZAEHLERSTAENDE;1"), QStringLiteral("Z;gas;m³;;0;"),
                        QStringLiteral("S;2024-02-01;2;;;;"), QStringLiteral("S;2024-01-01;1;;;;"),
                        QStringLiteral("S;2024-02-01;3;;;;"), QStringLiteral("Z;strom;kWh;;0;"),
                        QStringLiteral("S;2024-01-01;10;;;;"),
                        QStringLiteral("S;2024-01-01;11;;;;"),
                        QStringLiteral("S;2024-03-01;30;;;;"), QStringLiteral("S;2023-12-01;5;;;;"),
                        QStringLiteral("S;2024-01-01;10;;;;")})
              .value();
    // Lists a meter's readings as date=value in the order they were kept.
    const auto values = [&sorted](int m) {
        QStringList out;
        for (const Reading& r : sorted.meters[m].readings)
            out << r.date.toString(Qt::ISODate) + QLatin1Char('=') + QString::number(r.value);
        return out;
    };
    // Sorted by date; the two readings on 01.02. keep their file order.
    EXPECT_EQ(values(0), (QStringList{"2024-01-01=1", "2024-02-01=2", "2024-02-01=3"}));
    // The last line repeats 2024-01-01=10 exactly and is dropped; 11 on the same date stays.
    EXPECT_EQ(values(1),
              (QStringList{"2023-12-01=5", "2024-01-01=10", "2024-01-01=11", "2024-03-01=30"}));

    // Returns the failure message, or an empty string when the lines parse.
    const auto error = [](const QStringList& lines) {
        const auto read = logFromLines(lines);
        return read.ok() ? QString() : read.failure().message;
    };
    EXPECT_EQ(error({QStringLiteral("irgendwas")}),
              QStringLiteral("Zählerstände, Zeile 1: keine Datei mit Zählerständen"));
    // A year that is no number is no year 1 BC either.
    for (const char* date : {"2024-13-01", "2z24-01-01", "-001-01-01"})
        EXPECT_EQ(error({QStringLiteral("TARVO-ZAEHLERSTAENDE;1"), QStringLiteral("Z;gas;m³;;0;"),
                         QStringLiteral("S;%1;2;;;;").arg(QLatin1String(date))}),
                  QStringLiteral("Zählerstände, Zeile 3: ungültiges Datum"))
            << date;
    // 1e999 overflows a double and is refused as an invalid number.
    EXPECT_EQ(error({QStringLiteral("TARVO-ZAEHLERSTAENDE;1"), QStringLiteral("Z;gas;m³;;0;"),
                     QStringLiteral("S;2024-01-01;1e999;;;;")}),
              QStringLiteral("Zählerstände, Zeile 3: ungültige Zahl"));
    // A value left empty is no reading of 0; a digit count is 0 or 1 to 12.
    const QStringList noValue{QStringLiteral("TARVO-ZAEHLERSTAENDE;1"),
                              QStringLiteral("Z;gas;m³;;0;"), QStringLiteral("S;2023-01-01;;;;;")};
    // An empty value field is refused instead of being read as 0.
    EXPECT_EQ(error(noValue), QStringLiteral("Zählerstände, Zeile 3: Stand fehlt"));
    // The failure names its line for the window, as the message does.
    EXPECT_EQ(logFromLines(noValue).failure().line, 3);
    // Too large, above 12, negative and non-numeric digit counts are all refused on the Z line.
    for (const char* digits : {"99999999999", "13", "-1", "x"})
        EXPECT_EQ(error({QStringLiteral("TARVO-ZAEHLERSTAENDE;1"),
                         QStringLiteral("Z;gas;m³;;%1;").arg(QLatin1String(digits))}),
                  QStringLiteral("Zählerstände, Zeile 2: ungültige Stellenzahl"))
            << digits;
    // 12 is the largest digit count accepted.
    EXPECT_EQ(logFromLines({QStringLiteral("TARVO-ZAEHLERSTAENDE;1"),
                            QStringLiteral("Z;sonst;m³;;12;Wasser")})
                  .value()
                  .meters[0]
                  .digits,
              12);

    // A folder in the file's place: the writer fails loudly and leaves it.
    QDir(dir.path()).mkdir(QStringLiteral("blocked"));
    // The write must fail and leave the directory in place rather than replace it.
    EXPECT_FALSE(writeLog(dir.filePath(QStringLiteral("blocked")), log).ok());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("blocked"))).isDir());
}

// A name and a note an editor saved in the old code page keep their umlauts;
// the next save writes them in UTF-8 and every other line byte for byte.
TEST(LogFile, ALineInTheOldCodePageGarblesNoOther)
{
    // The name and the second note are the two texts the test later rewrites in the single-byte
    // code page.
    ReadingLog log = defaultLog();
    log.meters[0].name = QStringLiteral(u"Küche");
    // This note is not replaced below, so in the mixed file it keeps its UTF-8 bytes beside the
    // rewritten lines.
    log.meters[0].readings = {
        {d(1, 1, 2024), 100, QStringLiteral(u"√2 × 3"), ReadingEvent::None, 0, 0},
        {d(1, 2, 2024), 200, QStringLiteral(u"Grüße, geschätzt"), ReadingEvent::None, 0, 0}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(kReadingLogFile));
    EXPECT_TRUE(writeLog(path, log).ok());
    // The bytes of the UTF-8 file serve as the reference for the final comparison.
    const QByteArray utf8 = common::readFileBytes(path).value();
    QByteArray mixed = utf8;
    // Replaces the UTF-8 bytes of the name and of the second note with their single-byte spelling,
    // so one file mixes both encodings line by line.
    mixed
        .replace("K\xC3\xBC"
                 "che",
                 "K\xFC"
                 "che")
        .replace("Gr\xC3\xBC\xC3\x9F"
                 "e, gesch\xC3\xA4tzt",
                 "Gr\xFC\xDF"
                 "e, gesch\xE4tzt");
    // Makes sure the replacements matched, so the test cannot pass on an unchanged file.
    ASSERT_NE(mixed, utf8);
    EXPECT_TRUE(common::writeFileBytes(path, mixed).ok());
    const ReadingLog back = readLog(path).value();
    EXPECT_EQ(back.meters[0].name, log.meters[0].name);
    EXPECT_EQ(back.meters[0].readings, log.meters[0].readings);
    EXPECT_TRUE(writeLog(path, back).ok());
    // Writing the read log again must give back exactly the original UTF-8 bytes.
    EXPECT_EQ(common::readFileBytes(path).value(), utf8);
}

// A huge file is refused by its size before a byte of it is read, naming the
// size; one at the limit is read as usual.
TEST(FileSizes, HugeFilesRefusedBeforeReading)
{
    QTemporaryDir dir;
    // Creates a file of the given size by resizing it, so no data is written and the large files
    // cost little.
    const auto sparse = [&dir](const char* name, qint64 size) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(size));
        return path;
    };
    // Returns the failure message of readLog, or an empty string when it succeeds.
    const auto logError = [](const QString& path) {
        const auto read = readLog(path);
        return read.ok() ? QString() : read.failure().message;
    };
    // One byte over 64 MiB is refused, and the size shown is rounded to one decimal: 64,0 MiB.
    EXPECT_EQ(logError(sparse("gross.txt", 64 * common::kMiB + 1)),
              QStringLiteral("Die Datei ist zu groß: 64,0 MiB, höchstens 64 MiB"));
    // A file of exactly 64 MiB passes the size check; the test only requires that its message, if
    // any, is not the size refusal.
    EXPECT_FALSE(logError(sparse("grenze.txt", 64 * common::kMiB)).contains("zu groß"));
    // The CSV reader applies the same 64 MiB limit.
    const auto csv = readReadingsCsv(sparse("gross.csv", 100 * common::kMiB), std::nullopt,
                                     QLocale(QLocale::German, QLocale::Germany));
    ASSERT_FALSE(csv.ok()) << "a 100 MiB CSV was read";
    EXPECT_EQ(csv.failure().message,
              QStringLiteral(u"Die Datei ist zu groß: 100,0 MiB, höchstens 64 MiB"));
    // Check files have a lower limit of 4 MiB, and the size message ends the failure text.
    const auto tvp = billcheck::readCheckFile(sparse("gross.tvp", 5 * common::kMiB));
    ASSERT_FALSE(tvp.ok());
    EXPECT_TRUE(tvp.failure().message.endsWith(
        QStringLiteral("Die Datei ist zu groß: 5,0 MiB, höchstens 4 MiB")))
        << tvp.failure().message.toStdString();
}
