#pragma once

#include "tarvo/core/readinglog.h"
#include "common/core/outcome.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

// Readings of one meter as CSV, for spreadsheets. Export: ";" between
// fields, decimal comma, dates dd.mm.yyyy, UTF-8 with a byte-order mark,
// CR LF. Import also takes "," between fields, ISO dates and "." decimals.
namespace tarvo {

enum class DecimalStyle {
    Comma, // "1.234,5": "," decimal, "." groups thousands
    Point  // "1234.5"
};

struct CsvRowView {
    int line = 0;  // 1-based line of the file
    QString date;  // as read, dd.mm.yyyy; empty when it could not be read
    QString value; // as read, in the user's locale
    QString note;
    QString error; // why the line was not read; empty when it was
};

struct CsvImport {
    QChar separator = QLatin1Char(';');
    DecimalStyle guessed = DecimalStyle::Comma; // what the file suggests
    DecimalStyle decimal = DecimalStyle::Comma; // what was used
    QList<Reading> readings;
    QList<int> readingLines;   // file line of each reading
    QList<CsvRowView> preview; // the first rows as read
    QStringList errors;        // "Zeile 4: ..." for each line not read
};

// The decimal style of a file: "," when any value holds a comma, so that
// "10.000" next to "9.876,5" is ten thousand; with ";" between fields (the
// German spreadsheets' way) also when every "." groups thousands. Otherwise ".".
DecimalStyle guessDecimalStyle(const QStringList& valueTexts, QChar separator);

// Parses a whole file's text (byte-order mark and line ends already taken
// care of by the caller's decoding). `decimal` overrides the guess.
CsvImport parseReadingsCsv(const QString& text, std::optional<DecimalStyle> decimal,
                           const QLocale& locale, int previewRows = 5);
// Reads a file; fails when it can't be read.
common::Outcome<CsvImport> readReadingsCsv(const QString& path, std::optional<DecimalStyle> decimal,
                                           const QLocale& locale, int previewRows = 5);

// Adds imported readings that pass the file-level checks: a date already in
// the log, or a reading that falls below the one before or lets the one
// after fall below it (no exchange or roll-over between), is reported as
// "Zeile N: ..." and left out. No question is asked. Returns the lines left
// out.
QStringList mergeImported(Meter& meter, const CsvImport& import, const QLocale& locale);

// The box after an import: how many lines were left out and the first 20 of
// them, each cut to 120 characters, so that it fits the screen with 100,000;
// empty when none was.
QString leftOutMessage(const QStringList& leftOut);

// The export's lines; the first starts with the byte-order mark.
QStringList exportLines(const Meter& meter);
// Crash-safe.
common::Status writeReadingsCsv(const QString& path, const Meter& meter);

} // namespace tarvo
