#pragma once

#include "common/core/dialogs.h"
#include "tarvo/core/readinglog.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QStringList>

// One log file, two windows in two running programs: before a window writes,
// it puts what it changed since it read the file onto the file as it is now,
// so that neither drops what the other wrote.
namespace tarvo {

// Two or more readings of one meter on one date: from a file edited by hand,
// or a date both windows changed differently.
struct DateConflict {
    qsizetype meter = 0; // index into the log's meters
    QDate date;
    QList<Reading> readings; // in the log's order
};
QList<DateConflict> dateConflicts(const ReadingLog& log);

struct MergedLog {
    ReadingLog log;
    QList<DateConflict> conflicts; // every date of `log` with two readings
};

// Three-way merge of the log as this window read it (`base`), as the window
// holds it now (`mine`) and as the file is now (`theirs`). A reading is known
// by its meter and date; per date, what only one side changed is taken from
// that side, so a reading the other program deleted stays deleted. Both
// sides changing a date alike is one change. Both changing it differently:
// a change beats a deletion (what was typed is never dropped without a
// word, and a deletion can be repeated); two different readings are both
// kept, a conflict for the user. A meter is known by its kind, an added one
// by its name; its unit, price and digits come from the side that changed
// them (this window's when both did). A meter one side deleted goes unless
// the other side changed it. Meters keep this window's order, the other's
// new ones after them.
MergedLog mergeLogs(const ReadingLog& base, const ReadingLog& mine, const ReadingLog& theirs);

// Asks for each date with two readings which one holds, naming the meter
// (`titles`, by index), the date and both readings: "Ja" keeps the first,
// "Nein" the second, "Abbrechen" keeps both for now. Returns whether any
// reading was removed.
bool resolveDateConflicts(ReadingLog& log, const QStringList& titles, common::Dialogs& dialogs,
                          const QLocale& locale);

} // namespace tarvo
