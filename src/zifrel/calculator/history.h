#pragma once

#include "zifrel/calculator/language.h"
#include "common/core/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The history tape: the calculations of this and earlier runs, newest last,
// kept in a line file of the data folder. No widgets here; the window shows
// the entries and decides when to write.
namespace zifrel {

struct HistoryEntry {
    QString formula; // as the user typed or keyed it
    QString result;  // as the input line or the subtotal window showed it

    bool operator==(const HistoryEntry&) const = default;
};

class History {
public:
    static constexpr qsizetype capacity = 1000;

    // `path` is the tape's file; an empty path keeps the tape in memory only.
    explicit History(QString path = QString());

    const QString& path() const { return path_; }
    const QList<HistoryEntry>& entries() const { return entries_; }
    // Changes whenever the entries are replaced other than by add(), so that
    // a view of them knows to rebuild.
    int generation() const { return generation_; }
    // Entries add() has taken so far: a view that knows how many it showed
    // appends the rest.
    qint64 added() const { return added_; }
    // Entries added, or a clearing, not yet written.
    bool unsaved() const { return unsaved_ > 0 || cleared_; }

    // At the end; beyond the capacity the oldest entry falls out.
    void add(HistoryEntry entry);
    void clear();

    // Puts the file's entries before those added since the last write. A
    // missing file is an empty tape. Fails when the file exists but can't be
    // read; the entries then stay as they are.
    common::Status load();
    // Writes the file afresh: what it holds now (another calculator may have
    // added to it), then the entries added here since the last write, the
    // newest `capacity` of them. Creates the data folder first. After a
    // failure the file stays as it was and the entries stay unsaved. Does
    // nothing when nothing is unsaved.
    common::Status save();

private:
    QList<HistoryEntry> unsavedTail() const;
    void adopt(QList<HistoryEntry> fileEntries);

    QString path_;
    QList<HistoryEntry> entries_;
    qsizetype unsaved_ = 0; // the last `unsaved_` entries are not in the file
    bool cleared_ = false;  // the file's entries are to go on the next write
    int generation_ = 0;
    qint64 added_ = 0;
};

// The file: two lines per entry, the formula and then the result; an empty
// field is one blank. Reading skips empty lines and keeps a last formula
// without its result as an entry.
QStringList historyFileLines(const QList<HistoryEntry>& entries);
QList<HistoryEntry> historyFromLines(const QStringList& lines);

// "formula = result": a line of the clipboard and of the text export.
QString historyLine(const HistoryEntry& entry);
// The same as a row of the pane shows it: at most historyRowLength
// characters. A longer line keeps its start and its end, the result, with
// "…" for the middle; the entry itself stays whole.
inline constexpr qsizetype historyRowLength = 32767;
QString historyRow(const HistoryEntry& entry);
QStringList historyTextLines(const QList<HistoryEntry>& entries);
// A header and one line per entry, fields separated by semicolons, numbers
// with a decimal comma, as spreadsheets of a German desktop read it.
QStringList historyCsvLines(const QList<HistoryEntry>& entries);

// Texts of the tape that follow the calculator's language.
struct HistoryTexts {
    QString heading; // of the pane
    QString clearQuestion;
    QString empty;          // export of an empty tape
    QString writeFailed;    // %1: the file, %2: the reason
    QString readFailed;     // %1: the file, %2: the reason
    QString settingsFailed; // %1: the file, %2: the reason
    QString ownFile;        // a save refused: %1 the program, %2 the file name
};
HistoryTexts historyTexts(Language language);

} // namespace zifrel
