/*
 * Merges three versions of a reading log, meter by meter and date by date, then finds and settles
 * dates left with more than one reading. mergeLogs pairs meters across the versions by the keys
 * from keysOf and merges each pair in mergedMeter. Its readings come from mergedReadings, which
 * walks the three lists in step, earliest date first, and hands each side's readings of one date
 * to appendMergedDay. The walk, dateConflicts and resolveDateConflicts all need one date's
 * readings to lie together, as in a list sorted by date.
 */
#include "tarvo/core/readinglogsync.h"

#include "common/core/numbers.h"

#include <QHash>
#include <algorithm>
#include <span>

namespace tarvo {

namespace {

// Gas and electricity are keyed by kind alone, so a rename on one side still pairs them. Other
// meters are keyed by name, so renaming an added meter makes it a different meter to the merge.
QString meterKey(const Meter& m)
{
    switch (m.kind) {
    case MeterKind::Gas: return QStringLiteral("gas");
    case MeterKind::Electricity: return QStringLiteral("strom");
    case MeterKind::Other: break;
    }
    return QStringLiteral("weitere:") + m.name;
}

// Keys made unique by a count: two added meters may share a name.
QStringList keysOf(const ReadingLog& log)
{
    QStringList keys;
    QHash<QString, int> seen;
    for (const Meter& m : log.meters) {
        const QString key = meterKey(m);
        // seen[key]++ yields 0 for the first meter of a key and 1 for the second. Two added meters
        // named "Wasser" become "weitere:Wasser#0" and "weitere:Wasser#1", and each pairs with the
        // same-named meter of another side by its order.
        keys << key + QLatin1Char('#') + QString::number(seen[key]++);
    }
    return keys;
}

// The readings of one date on one side; a view, as a merge of decades of
// daily readings visits tens of thousands of dates.
using Day = std::span<const Reading>;

bool same(Day a, Day b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

// Appends what one date holds after the merge, from what it held on each side.
void appendMergedDay(QList<Reading>& out, Day base, Day mine, Day theirs)
{
    const auto append = [&out](Day day) {
        for (const Reading& r : day)
            out.append(r);
    };
    // Taking mine when theirs kept the base also covers mine deleting the date: mine is empty, so
    // nothing is appended.
    if (same(mine, theirs) || same(theirs, base))
        return append(mine);
    // An empty mine that gets this far was a deletion while theirs changed the date, so their
    // change wins.
    if (same(mine, base) || mine.empty())
        return append(theirs);
    // Both changed differently: mine comes first, then each reading of theirs not already in mine.
    // Base {5}, mine {6}, theirs {7} gives {6, 7}, a conflict for dateConflicts. When theirs
    // deleted the date, only mine stays.
    append(mine);
    if (theirs.empty())
        return;
    for (const Reading& r : theirs)
        if (std::find(mine.begin(), mine.end(), r) == mine.end())
            out.append(r);
}

QList<Reading> mergedReadings(const QList<Reading>& base, const QList<Reading>& mine,
                              const QList<Reading>& theirs)
{
    QList<Reading> out;
    out.reserve(std::max({base.size(), mine.size(), theirs.size()}));
    qsizetype ib = 0, im = 0, it = 0;
    while (ib < base.size() || im < mine.size() || it < theirs.size()) {
        QDate date;
        const auto earliest = [&date](const QList<Reading>& list, qsizetype i) {
            if (i < list.size() && (!date.isValid() || list.at(i).date < date))
                date = list.at(i).date;
        };
        earliest(base, ib);
        earliest(mine, im);
        earliest(theirs, it);
        const auto take = [&date](const QList<Reading>& list, qsizetype& i) {
            const qsizetype from = i;
            while (i < list.size() && list.at(i).date == date)
                ++i;
            // A list whose next reading is later gives an empty day; the span points into that
            // list's storage.
            return Day(list.constData() + from, size_t(i - from));
        };
        const Day b = take(base, ib);
        const Day m = take(mine, im);
        // Example: base dates [1, 3], mine [1, 3], theirs [3]. At date 1 mine equals base, so
        // theirs' empty day is taken and their deletion holds. At date 3 all three agree.
        appendMergedDay(out, b, m, take(theirs, it));
    }
    return out;
}

template <class T> T changedSide(const T& base, const T& mine, const T& theirs)
{
    return mine == base ? theirs : mine;
}

Meter mergedMeter(const Meter* base, const Meter& mine, const Meter& theirs)
{
    Meter out = mine;
    if (base) {
        out.name = changedSide(base->name, mine.name, theirs.name);
        out.unit = changedSide(base->unit, mine.unit, theirs.unit);
        out.price = changedSide(base->price, mine.price, theirs.price);
        out.digits = changedSide(base->digits, mine.digits, theirs.digits);
    }
    // A meter both sides added under one key has no base, so every reading on either side counts
    // as a change, and a date they filled differently keeps both readings.
    out.readings = mergedReadings(base ? base->readings : QList<Reading>(), mine.readings,
                                  theirs.readings);
    return out;
}

QString readingText(const Reading& r, const QLocale& locale)
{
    QString text = common::formatGeneral(r.value, locale);
    if (r.event == ReadingEvent::Exchange)
        text += QStringLiteral(" (Zählerwechsel)");
    else if (r.event == ReadingEvent::Rollover)
        text += QStringLiteral(" (Überlauf)");
    if (!r.note.isEmpty())
        text += QStringLiteral(" „%1“").arg(r.note);
    return text;
}

} // namespace

QList<DateConflict> dateConflicts(const ReadingLog& log)
{
    QList<DateConflict> out;
    for (qsizetype m = 0; m < log.meters.size(); ++m) {
        const QList<Reading>& r = log.meters.at(m).readings;
        for (qsizetype i = 1; i < r.size(); ++i) {
            if (r.at(i).date != r.at(i - 1).date)
                continue;
            // The first duplicate of a run opens an entry with the reading before it, and later
            // ones join it. Dates d, d, d give one conflict of three readings, not two.
            if (out.isEmpty() || out.last().meter != m || out.last().date != r.at(i).date)
                out.append({m, r.at(i).date, {r.at(i - 1)}});
            out.last().readings.append(r.at(i));
        }
    }
    return out;
}

MergedLog mergeLogs(const ReadingLog& base, const ReadingLog& mine, const ReadingLog& theirs)
{
    const QStringList baseKeys = keysOf(base), mineKeys = keysOf(mine), theirKeys = keysOf(theirs);
    MergedLog out;
    for (qsizetype i = 0; i < mine.meters.size(); ++i) {
        const qsizetype b = baseKeys.indexOf(mineKeys.at(i));
        const qsizetype t = theirKeys.indexOf(mineKeys.at(i));
        const Meter* before = b >= 0 ? &base.meters.at(b) : nullptr;
        // A meter of mine that is missing from theirs was deleted there or added here. It stays
        // when it has no base or changed since the base; otherwise their deletion holds.
        if (t >= 0)
            out.log.meters.append(mergedMeter(before, mine.meters.at(i), theirs.meters.at(t)));
        else if (!before || *before != mine.meters.at(i))
            out.log.meters.append(mine.meters.at(i));
    }
    for (qsizetype i = 0; i < theirs.meters.size(); ++i) {
        // Meters on both sides were handled above; what is left exists only on their side and is
        // kept when added there or changed since the base.
        if (mineKeys.contains(theirKeys.at(i)))
            continue;
        const qsizetype b = baseKeys.indexOf(theirKeys.at(i));
        if (b < 0 || base.meters.at(b) != theirs.meters.at(i))
            out.log.meters.append(theirs.meters.at(i));
    }
    out.conflicts = dateConflicts(out.log);
    return out;
}

bool resolveDateConflicts(ReadingLog& log, const QStringList& titles, common::Dialogs& dialogs,
                          const QLocale& locale)
{
    bool removed = false;
    for (qsizetype m = 0; m < log.meters.size(); ++m) {
        QList<Reading>& r = log.meters[m].readings;
        for (qsizetype i = 1; i < r.size(); ++i) {
            // A while, not an if: after a removal the next reading may share the date too, as with
            // three readings on one day. Removing the first shifts the next reading to i, still
            // compared with the kept one at i - 1.
            while (i < r.size() && r.at(i).date == r.at(i - 1).date) {
                const QString first = readingText(r.at(i - 1), locale);
                const QString second = readingText(r.at(i), locale);
                const common::Choice choice = dialogs.questionWithCancel(
                    QStringLiteral("%1: zwei Stände am %2, %3 und %4. Welcher gilt?\n\n"
                                   "Ja: %3 behalten\nNein: %4 behalten\n"
                                   "Abbrechen: vorerst beide behalten")
                        .arg(titles.value(m), r.at(i).date.toString(QStringLiteral("dd.MM.yyyy")),
                             first, second),
                    QStringLiteral("Tarvo"));
                if (choice == common::Choice::Cancel) {
                    // Cancel skips the rest of this date's run and goes on with the meter's next
                    // date.
                    while (i < r.size() && r.at(i).date == r.at(i - 1).date)
                        ++i;
                    break;
                }
                r.removeAt(choice == common::Choice::Yes ? i : i - 1);
                removed = true;
            }
        }
    }
    return removed;
}

} // namespace tarvo
