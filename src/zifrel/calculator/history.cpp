#include "zifrel/calculator/history.h"

#include "common/core/csvcell.h"
#include "zifrel/calculator/datafolder.h"
#include "common/core/filelock.h"
#include "common/core/linefile.h"
#include "common/core/userfiles.h"

#include <QFileInfo>
#include <algorithm>

namespace zifrel {

namespace {

// An entry is one line of the input line, but a stray line break must not
// shift every later entry by a line. Empty lines are skipped on reading, so
// an empty field is written as one blank and read back as empty.
QString oneLine(QString text)
{
    if (text.isEmpty())
        return QStringLiteral(" ");
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString fieldOf(const QString& line) { return line == QLatin1String(" ") ? QString() : line; }

} // namespace

History::History(QString path) : path_(std::move(path)) { }

void History::add(HistoryEntry entry)
{
    if (entries_.size() >= capacity)
        entries_.removeFirst();
    entries_.append(std::move(entry));
    ++added_;
    unsaved_ = std::min(unsaved_ + 1, entries_.size());
}

void History::clear()
{
    entries_.clear();
    unsaved_ = 0;
    cleared_ = true;
    ++generation_;
}

QList<HistoryEntry> History::unsavedTail() const
{
    return entries_.mid(entries_.size() - unsaved_);
}

void History::adopt(QList<HistoryEntry> fileEntries)
{
    fileEntries.append(unsavedTail());
    if (fileEntries.size() > capacity)
        fileEntries.remove(0, fileEntries.size() - capacity);
    unsaved_ = std::min(unsaved_, fileEntries.size());
    if (fileEntries != entries_) {
        entries_ = std::move(fileEntries);
        ++generation_;
    }
}

common::Status History::load()
{
    if (path_.isEmpty())
        return {};
    QList<HistoryEntry> fileEntries;
    if (!cleared_ && QFileInfo::exists(path_)) {
        const auto lines = common::readLinesPerLine(path_);
        if (!lines)
            return lines.failure();
        fileEntries = historyFromLines(*lines);
    }
    adopt(std::move(fileEntries));
    return {};
}

common::Status History::save()
{
    if (path_.isEmpty() || !unsaved())
        return {};
    // The lock lies beside the tape, so its folder comes first.
    if (auto made = makeFolderOf(path_); !made)
        return made;
    // Between reading and writing no other calculator may write, or its
    // entries would be lost.
    const common::FileLock lock(path_);
    if (lock.busy())
        return common::Failure{
            QStringLiteral("Die Datei wird gerade von einem anderen Programm gespeichert")};
    if (!lock.held())
        return common::Failure{lock.failure()};
    // Read anew: a second calculator may have written since.
    if (auto read = load(); !read)
        return read; // an unreadable tape is not replaced by a shorter one
    common::removeStaleTemporaries(QFileInfo(path_).absolutePath());
    if (auto stored = storeLines(path_, historyFileLines(entries_)); !stored)
        return stored;
    unsaved_ = 0;
    cleared_ = false;
    return {};
}

QStringList historyFileLines(const QList<HistoryEntry>& entries)
{
    QStringList lines;
    lines.reserve(entries.size() * 2);
    for (const HistoryEntry& e : entries)
        lines << oneLine(e.formula) << oneLine(e.result);
    return lines;
}

QList<HistoryEntry> historyFromLines(const QStringList& lines)
{
    // An empty line (an editor's, or one left by hand) would swap formula
    // and result of every later entry.
    QList<HistoryEntry> entries;
    bool formulaNext = true;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        if (formulaNext)
            entries.append({fieldOf(line), QString()});
        else
            entries.last().result = fieldOf(line);
        formulaNext = !formulaNext;
    }
    return entries;
}

QString historyLine(const HistoryEntry& entry)
{
    return entry.formula + QStringLiteral(" = ") + entry.result;
}

QString historyRow(const HistoryEntry& entry)
{
    // A row is laid out whole on every paint, even elided: a line of
    // megabytes takes seconds and hundreds of megabytes each time. No row
    // shows more than the input line could take (Qt's line-edit limit).
    const QLatin1String equals(" = ");
    if (entry.formula.size() + equals.size() + entry.result.size() <= historyRowLength)
        return historyLine(entry);
    // Start and end of the line, without putting the whole of it together.
    const auto joined = [&equals](QStringView formula, QStringView result) {
        return formula.toString().append(equals).append(result);
    };
    const qsizetype headSize = (historyRowLength - 1) / 2;
    const qsizetype tailSize = historyRowLength - 1 - headSize;
    QString head = joined(QStringView(entry.formula).left(headSize),
                          QStringView(entry.result).left(headSize));
    head.truncate(headSize);
    QString tail = joined(QStringView(entry.formula).right(tailSize),
                          QStringView(entry.result).right(tailSize));
    tail.remove(0, tail.size() - tailSize);
    // No half of a character on either side of the cut.
    if (head.back().isHighSurrogate())
        head.chop(1);
    if (tail.front().isLowSurrogate())
        tail.remove(0, 1);
    return head + QChar(0x2026) + tail;
}

QStringList historyTextLines(const QList<HistoryEntry>& entries)
{
    QStringList lines;
    lines.reserve(entries.size());
    for (const HistoryEntry& e : entries)
        lines << historyLine(e);
    return lines;
}

QStringList historyCsvLines(const QList<HistoryEntry>& entries)
{
    QStringList lines{QStringLiteral("Formel;Ergebnis")};
    lines.reserve(entries.size() + 1);
    for (const HistoryEntry& e : entries) {
        // The result as shown; a locale with a decimal point wrote a point.
        QString result = e.result;
        result.replace(QLatin1Char('.'), QLatin1Char(','));
        lines << common::csvCell(e.formula) + QLatin1Char(';') + common::csvCell(result);
    }
    return lines;
}

HistoryTexts historyTexts(Language language)
{
    if (language != Language::German)
        return {QStringLiteral("History"),
                QStringLiteral("Clear the history?"),
                QStringLiteral("The history is empty."),
                QStringLiteral("The history could not be saved in %1: %2"),
                QStringLiteral("The history could not be read from %1: %2"),
                QStringLiteral("The settings could not be saved in %1: %2"),
                QStringLiteral("%1 uses this file itself (%2). Please choose another name.")};
    return {QStringLiteral("Verlauf"),
            QStringLiteral("Soll der Verlauf gelöscht werden?"),
            QStringLiteral("Der Verlauf ist leer."),
            QStringLiteral("Der Verlauf konnte nicht in %1 gespeichert werden: %2"),
            QStringLiteral("Der Verlauf konnte nicht aus %1 gelesen werden: %2"),
            QStringLiteral("Die Einstellungen konnten nicht in %1 gespeichert werden: %2"),
            common::ownFileRefusal()};
}

} // namespace zifrel
