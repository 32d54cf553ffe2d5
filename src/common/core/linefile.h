#pragma once

#include "common/core/outcome.h"

#include <QString>
#include <QStringList>

// Reading and writing the programs' files. A failure is the message the user
// is shown: the platform's reason, or a German sentence where it says more.
namespace common {

// Decodes a whole file: a UTF-8 or UTF-16 byte-order mark selects that
// encoding; otherwise UTF-8 when the bytes are valid UTF-8, else Windows-1252
// (files written by the programs' older Windows versions).
QString decodeText(const QByteArray& bytes);

// Splits like a line buffer: CR LF, LF or CR end a line; a last line without
// an end still counts; the final line end adds no empty line.
QStringList splitLines(const QString& text);

// Decodes line by line, for the files of our own that older versions and
// other programs wrote in either encoding: a UTF-16 byte-order mark selects
// that encoding for the whole file; otherwise (a UTF-8 mark is dropped) each
// line is UTF-8 when its bytes are valid UTF-8, else Windows-1252, so one
// line in the other encoding garbles no other. Lines end as splitLines says.
QString decodeLine(QByteArrayView line);
QStringList decodeLines(const QByteArray& bytes);
// decodeLines as one text, lines ended by LF; a file that is valid UTF-8
// throughout is decoded in one piece, its line ends kept.
QString decodeTextPerLine(const QByteArray& bytes);

// Reads a whole line file. Fails when it can't be read or is not a regular
// file (a pipe, a device); reads no more than the size its file system
// reports.
Outcome<QStringList> readLines(const QString& path);
// The same file read through decodeLines.
Outcome<QStringList> readLinesPerLine(const QString& path);

// Takes line `index` (0-based), or an empty text when the file is shorter.
inline QString lineAt(const QStringList& lines, int index)
{
    return index >= 0 && index < lines.size() ? lines.at(index) : QString();
}

// Writes every line followed by CR LF, UTF-8 without byte-order mark, through
// a temporary file "<name>.XXXXXX" beside it that replaces the old one only
// once every byte is on the disk: a crash or a full disk leaves the old file
// byte for byte intact. A failed write removes its temporary file; a process
// killed mid-write can't, and its temporary file stays until
// removeStaleTemporaries() (userfiles.h) finds it. Through a link, the file behind it is
// replaced and the link stays; a path that is not a regular file (a pipe, a
// device, also behind a link) is never replaced. Fails when the file can't be
// written, with a German sentence for the user: a full disk and missing
// rights by name, other causes with the system's reason.
Status writeLines(const QString& path, const QStringList& lines);

// The same two guarantees for files that are not line files (JSON): reads the
// bytes of a regular file only, and replaces a file whole or not at all.
Outcome<QByteArray> readFileBytes(const QString& path);
// The same for a path as the system's bytes: a command-line argument need not
// be UTF-8, and such a name does not survive a QString. A file larger than
// `limit` bytes is refused as refuseLargerThan() does, by the size of the
// file opened. Messages show the name decoded as far as it goes.
Outcome<QByteArray> readFileBytes(const QByteArray& nativePath, qint64 limit);

// Fails naming the size when the file at `path` is larger than `limit`
// bytes, before anything of it is read; a missing file passes.
Status refuseLargerThan(const QString& path, qint64 limit);
inline constexpr qint64 kMiB = 1024 * 1024;

// The writer of the pair: replaces the file whole or not at all.
Status writeFileBytes(const QString& path, const QByteArray& bytes);

// What the user is told when `path` can't be written, in German: a full disk
// and missing rights by name, anything else with the system's reason.
// `error` is the errno of the failed step, 0 when unknown.
QString writeFailure(const QString& path, int error, const QString& qtReason);

} // namespace common
