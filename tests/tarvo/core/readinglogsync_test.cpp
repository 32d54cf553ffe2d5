/*
 * Tests the three-way merge of reading logs and what happens when one meter has two readings on
 * one date. The helpers turn a short "day.month=value" text into readings of 2024 and back, so
 * each merge case reads as base, mine, theirs and the expected result. logWithGas puts those
 * readings on the first meter of defaultLog and leaves the other meters as they are. The later
 * tests load a log from file lines, check that dateConflicts, the refusal text and both hand-overs
 * agree, and drive resolveDateConflicts and enterReading with answers queued in FakeDialogs.
 */
#include "support/fakes.h"
#include "tarvo/core/readinglog.h"
#include "tarvo/core/readinglogsync.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tarvo;
using testing_support::FakeDialogs;

namespace {

// German locale for the refusal and question texts, which is why dates in the expected strings
// read 01.03.2024.
const QLocale de(QLocale::German, QLocale::Germany);

// Readings of 2024 written short: "1.1=100 2.1=110" (day.month=value).
QList<Reading> readings(const char* text)
{
    // Splitting skips empty parts, so "" gives an empty list, as the cases with an empty base or
    // theirs need.
    QList<Reading> out;
    for (const QString& item :
         QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Capture 1 is the day and capture 2 the month, so "2.1" is 2 January 2024; the value may
        // hold a dot as a decimal point.
        static const QRegularExpression form(QStringLiteral("^(\\d+)\\.(\\d+)=([\\d.]+)$"));
        const auto match = form.match(item);
        // A malformed item fails the test and names itself in the message.
        EXPECT_TRUE(match.hasMatch()) << item.toStdString();
        out.append({QDate(2024, match.captured(2).toInt(), match.captured(1).toInt()),
                    match.captured(3).toDouble(),
                    {},
                    ReadingEvent::None,
                    0,
                    0});
    }
    // Readings come back in the order written, not sorted, so a case can also state the order it
    // expects.
    return out;
}

// The reverse of readings(), in list order; a double prints in its shortest form, so 100.0 shows
// as "100" and 1100.5 as "1100.5".
QString shown(const QList<Reading>& list)
{
    QStringList out;
    for (const Reading& r : list)
        out << QStringLiteral("%1.%2=%3").arg(r.date.day()).arg(r.date.month()).arg(r.value);
    return out.join(QLatin1Char(' '));
}

// Only meter 0 changes; the merge cases assert that the result still has defaultLog's two meters.
ReadingLog logWithGas(const char* gas)
{
    ReadingLog log = defaultLog();
    log.meters[0].readings = readings(gas);
    return log;
}

// A meter of kind Other with unit m³ and a price that defaults to 2, used to grow a log past its
// default meters.
Meter added(const QString& name, double price = 2)
{
    return {MeterKind::Other, name, QStringLiteral("m³"), price, 0, {}};
}

// Titles come from meterTitle with empty extra arguments; for the default meters they are "Gas"
// and "Strom".
QStringList names(const ReadingLog& log)
{
    QStringList out;
    for (const Meter& m : log.meters)
        out << meterTitle(m, {}, {});
    return out;
}

} // namespace

// The log as this window read it (base), as it holds it now (mine) and the
// file as it is now (theirs): what the window writes, and which dates it
// must ask about.
TEST(LogMerge, ReadingsByMeterAndDate)
{
    // Each text is in readings() form; conflicts lists the dates that keep two readings, as
    // "day.month" joined by spaces in the order reported.
    struct Case {
        const char* name;
        const char* base;
        const char* mine;
        const char* theirs;
        const char* merged;
        const char* conflicts; // dates with two readings
    };
    const Case cases[] = {
        {"unchanged", "1.1=100", "1.1=100", "1.1=100", "1.1=100", ""},
        {"only mine added", "", "1.1=100", "", "1.1=100", ""},
        {"the other added, I added later", "1.1=100", "1.1=100 3.1=130", "1.1=100 2.1=110",
         "1.1=100 2.1=110 3.1=130", ""},
        {"the other deleted: it stays deleted", "1.1=100 2.1=110", "1.1=100 2.1=110 3.1=130",
         "1.1=100", "1.1=100 3.1=130", ""},
        {"I deleted", "1.1=100 2.1=110", "1.1=100", "1.1=100 2.1=110 3.1=130", "1.1=100 3.1=130",
         ""},
        {"both deleted", "1.1=100 2.1=110", "1.1=100", "1.1=100", "1.1=100", ""},
        {"both added the same", "", "1.1=100", "1.1=100", "1.1=100", ""},
        {"both added differently", "", "1.1=100", "1.1=105", "1.1=100 1.1=105", "1.1"},
        {"the other changed", "1.1=100", "1.1=100", "1.1=102", "1.1=102", ""},
        {"changed in both", "1.1=100", "1.1=101", "1.1=102", "1.1=101 1.1=102", "1.1"},
        {"changed in both alike", "1.1=100", "1.1=101", "1.1=101", "1.1=101", ""},
        // A change beats a deletion: what was typed is never dropped unasked.
        {"I deleted, the other changed", "1.1=100 2.1=110", "1.1=100", "1.1=100 2.1=111",
         "1.1=100 2.1=111", ""},
        {"I changed, the other deleted", "1.1=100 2.1=110", "1.1=100 2.1=112", "1.1=100",
         "1.1=100 2.1=112", ""},
        {"two on a date in the file, left alone", "1.1=100 1.1=105", "1.1=100 1.1=105 2.1=110",
         "1.1=100 1.1=105", "1.1=100 1.1=105 2.1=110", "1.1"},
        {"the other picked one of two", "1.1=100 1.1=105", "1.1=100 1.1=105 2.1=110", "1.1=105",
         "1.1=105 2.1=110", ""},
        {"I picked one of two", "1.1=100 1.1=105", "1.1=100", "1.1=100 1.1=105 3.1=130",
         "1.1=100 3.1=130", ""},
    };
    for (const Case& c : cases) {
        // Each case builds fresh logs, so no case sees another's result.
        const MergedLog m = mergeLogs(logWithGas(c.base), logWithGas(c.mine), logWithGas(c.theirs));
        ASSERT_EQ(m.log.meters.size(), 2) << c.name;
        EXPECT_EQ(shown(m.log.meters[0].readings), QString::fromLatin1(c.merged)) << c.name;
        QStringList dates;
        // Only the gas meter differs between the sides, so every conflict must be on meter 0.
        for (const DateConflict& k : m.conflicts) {
            EXPECT_EQ(k.meter, 0) << c.name;
            dates << QStringLiteral("%1.%2").arg(k.date.day()).arg(k.date.month());
        }
        EXPECT_EQ(dates.join(QLatin1Char(' ')), QString::fromLatin1(c.conflicts)) << c.name;
    }
}

TEST(LogMerge, MetersAddedChangedAndDeleted)
{
    // Meters are now Gas, Strom, Wasser (2), Keller (3) and Garage (4).
    ReadingLog base = defaultLog();
    base.meters << added(QStringLiteral("Wasser")) << added(QStringLiteral("Keller"))
                << added(QStringLiteral("Garage"));
    base.meters[3].readings = readings("1.1=5");
    base.meters[4].readings = readings("1.1=7");

    // Mine adds Garten, changes Wasser's readings and digits, and adds a reading to Garage.
    ReadingLog mine = base;
    mine.meters << added(QStringLiteral("Garten"));
    mine.meters[2].readings = readings("1.1=10 2.1=12"); // a reading here
    mine.meters[2].digits = 6;
    mine.meters[4].readings = readings("1.1=7 2.1=8"); // the other deletes this meter

    ReadingLog theirs = base;
    // Inserting Solar at 2 moves Wasser to 3, Keller to 4 and Garage to 5, so theirs no longer
    // lines up with base by index.
    theirs.meters.insert(2, added(QStringLiteral("Solar"), 0.1));
    theirs.meters[3].price = 2.5; // "Wasser"
    theirs.meters[3].digits = 5;
    // Garage is removed first so that Keller is still at index 4 for the next removal.
    theirs.meters.removeAt(5); // "Garage": changed here, kept
    theirs.meters.removeAt(4); // "Keller": untouched here, gone

    const MergedLog m = mergeLogs(base, mine, theirs);
    // Base's meters keep their order, then the meters added by mine, then those added by theirs.
    // Wasser is found although its index differs in theirs.
    EXPECT_EQ(names(m.log), (QStringList{"Gas", "Strom", "Wasser", "Garage", "Garten", "Solar"}));
    const Meter& water = m.log.meters[2];
    EXPECT_EQ(water.price, 2.5); // changed there only
    EXPECT_EQ(water.digits, 6);  // changed on both sides: this window's
    EXPECT_EQ(shown(water.readings), QStringLiteral("1.1=10 2.1=12"));
    // Garage was deleted by theirs but changed by mine, so it stays with mine's readings; Keller,
    // untouched by mine, is gone.
    EXPECT_EQ(shown(m.log.meters[3].readings), QStringLiteral("1.1=7 2.1=8"));
    EXPECT_TRUE(m.conflicts.isEmpty());

    // A meter of one name added on both sides is one meter.
    ReadingLog other = base;
    // Garten is added on both sides with readings on different dates.
    other.meters << added(QStringLiteral("Garten"));
    other.meters.last().readings = readings("3.1=1");
    mine.meters.last().readings = readings("4.1=2");
    const MergedLog same = mergeLogs(base, mine, other);
    EXPECT_EQ(names(same.log).count(QStringLiteral("Garten")), 1);
    // Both sides' readings end up on the one Garten meter, sorted by date.
    EXPECT_EQ(shown(same.log.meters.last().readings), QStringLiteral("3.1=1 4.1=2"));
}

// A hand-edited or merged file with a date twice: both readings stay, an
// exact copy goes; the meter's forecast and hand-overs wait for the user.
TEST(TwoReadingsOnADate, KeptFromTheFileAndRefusedUntilPicked)
{
    // The readings are out of date order, and 2024-03-01 appears three times, once as an exact
    // copy of 1200 and once as 1250 with a note.
    const ReadingLog log
        = logFromLines({QStringLiteral("TARVO-ZAEHLERSTAENDE;1"), QStringLiteral("Z;gas;m³;;0;"),
                        QStringLiteral("S;2024-01-01;1000;;;;"),
                        QStringLiteral("S;2024-03-01;1200;;;;"),
                        QStringLiteral("S;2024-02-01;1100;;;;"),
                        QStringLiteral("S;2024-03-01;1250;;;;Versorger"),
                        QStringLiteral("S;2024-03-01;1200;;;;"), QStringLiteral("Z;strom;kWh;;0;")})
              .value();
    const Meter& gas = log.meters[0];
    // Sorted by date; the exact copy is dropped, and the two differing readings stay in file
    // order.
    EXPECT_EQ(shown(gas.readings), QStringLiteral("1.1=1000 1.2=1100 1.3=1200 1.3=1250"));
    EXPECT_EQ(gas.readings[3].note, QStringLiteral("Versorger"));
    const QList<DateConflict> conflicts = dateConflicts(log);
    ASSERT_EQ(conflicts.size(), 1);
    EXPECT_EQ(conflicts[0].date, QDate(2024, 3, 1));
    // A conflict carries both readings of its date.
    EXPECT_EQ(conflicts[0].readings.size(), 2);

    const QString refusal = QStringLiteral("Es gibt zwei Stände am 01.03.2024 (1200 und 1250). "
                                           "Bitte zuerst einen davon löschen.");
    EXPECT_EQ(twoReadingsRefusal(gas, de), refusal);
    // The main window hand-over and the bill check hand-over refuse with the same text as
    // twoReadingsRefusal.
    EXPECT_EQ(handOverToMainWindow(gas, QDate(2024, 1, 1), QDate(2024, 12, 31), de).refusal,
              refusal);
    const BillCheckHandOver check = handOverToBillCheck(gas, QDate(2024, 1, 1), QDate(2024, 12, 31),
                                                        de);
    EXPECT_EQ(check.refusal, refusal);
    // A refused bill check hand-over carries no readings.
    EXPECT_TRUE(check.readings.isEmpty());
    // Meter 1 has no doubled date, so it gets an empty refusal.
    EXPECT_EQ(twoReadingsRefusal(log.meters[1], de), QString());

    // A reading typed for that date replaces both, after naming them.
    Meter typed = gas;
    FakeDialogs dialogs;
    // One true answer: the question naming both readings is confirmed.
    dialogs.questionAnswers << true;
    ASSERT_TRUE(
        enterReading(typed, {QDate(2024, 3, 1), 1230, {}, ReadingEvent::None, 0, 0}, dialogs, de));
    EXPECT_EQ(dialogs.shown.value(0).text,
              QStringLiteral("Für den 01.03.2024 ist schon ein Stand eingetragen (1200 und 1250). "
                             "Durch den neuen Stand 1230 ersetzen?"));
    // 1230 replaces both readings of 1 March; the other dates are untouched.
    EXPECT_EQ(shown(typed.readings), QStringLiteral("1.1=1000 1.2=1100 1.3=1230"));
}

// The question names meter, date and both readings; the answer picks one,
// or keeps both for later.
TEST(TwoReadingsOnADate, TheUserPicksOne)
{
    // Two conflicting dates, 1 March and 1 May; the note goes on 1250, the second reading in the
    // list.
    ReadingLog base = logWithGas("1.3=1200 1.3=1250 1.5=1500 1.5=1510");
    base.meters[0].readings[1].note = QStringLiteral("Versorger");
    const QStringList titles{QStringLiteral("Gas 4711"), QStringLiteral("Strom")};
    // One answer per conflicting date, in date order: Yes keeps the earlier-listed reading and No
    // the later one.
    const struct {
        const char* name;
        QList<common::Choice> answers;
        const char* kept;
    } table[] = {
        {"Ja keeps the first", {common::Choice::Yes, common::Choice::No}, "1.3=1200 1.5=1510"},
        {"Nein keeps the second", {common::Choice::No, common::Choice::Yes}, "1.3=1250 1.5=1500"},
        {"Abbrechen keeps both for later",
         {common::Choice::Cancel, common::Choice::Cancel},
         "1.3=1200 1.3=1250 1.5=1500 1.5=1510"},
    };
    for (const auto& c : table) {
        ReadingLog log = base;
        FakeDialogs dialogs;
        for (const common::Choice a : c.answers)
            dialogs.choiceAnswers << a;
        // The expected result depends only on the first answer, so it is false in the row that
        // cancels.
        EXPECT_EQ(resolveDateConflicts(log, titles, dialogs, de),
                  c.answers[0] != common::Choice::Cancel)
            << c.name;
        EXPECT_EQ(shown(log.meters[0].readings), QString::fromLatin1(c.kept)) << c.name;
        // Each row shows one question per conflicting date, and the all-Cancel row asks both.
        ASSERT_EQ(dialogs.shown.size(), 2) << c.name;
        EXPECT_EQ(dialogs.shown[0].what, QStringLiteral("questionWithCancel"));
        // The question uses the title passed in for meter 0, not the meter's own name, and shows a
        // note in „…“ after its value.
        EXPECT_EQ(dialogs.shown[0].text,
                  QStringLiteral("Gas 4711: zwei Stände am 01.03.2024, 1200 und 1250 "
                                 "„Versorger“. Welcher gilt?\n\nJa: 1200 behalten\nNein: 1250 "
                                 "„Versorger“ behalten\nAbbrechen: vorerst beide behalten"));
        EXPECT_TRUE(dialogs.shown[1].text.startsWith(
            QStringLiteral("Gas 4711: zwei Stände am 01.05.2024, 1500 und 1510.")));
    }
}
