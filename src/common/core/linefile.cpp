#include "common/core/linefile.h"

#include "common/core/fullstop.h"
#include "common/core/numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <stdexcept>
#include <limits>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace common {

namespace {

// Thrown inside this file only; the functions below give it back as a Failure.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class Read> auto caught(Read&& read) -> Outcome<decltype(read())>
{
    try {
        return read();
    } catch (const FileError& e) {
        return Failure{QString::fromUtf8(e.what())};
    }
}

template <class Write> Status caughtWrite(Write&& write)
{
    try {
        write();
        return {};
    } catch (const FileError& e) {
        return Failure{QString::fromUtf8(e.what())};
    }
}

QString decodeCp1252(QByteArrayView bytes)
{
    // The 0x80..0x9F range of Windows-1252; the rest equals Latin-1.
    static const char16_t high[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        d[i] = (c >= 0x80 && c < 0xA0) ? QChar(high[c - 0x80]) : QChar(c);
    }
    return out;
}

[[noreturn]] void refuseSize(qint64 size, qint64 limit)
{
    const QLocale de(QLocale::German, QLocale::Germany);
    throw FileError(QStringLiteral("Die Datei ist zu groß: %1 MiB, höchstens %2 MiB")
                        .arg(formatFixed(double(size) / double(kMiB), 1, de))
                        .arg(limit / kMiB)
                        .toStdString());
}

// Only a regular file is read, and only as many bytes as its size says:
// a pipe or device never ends, and some files of /proc (a link to
// /proc/kmsg) block on read although they look like empty files. `native` is
// the path as the system takes it, `shown` the same for messages; a file
// over `limit` bytes (when >= 0) is refused.
QByteArray readRegularFile(const QByteArray& native, const QString& shown, qint64 limit = -1)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw FileError(qt_error_string(errno).toStdString());
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st { };
    if (::fstat(fd, &st) != 0)
        throw FileError(qt_error_string(errno).toStdString());
    if (S_ISDIR(st.st_mode))
        throw FileError("Is a directory: " + shown.toStdString());
    if (!S_ISREG(st.st_mode))
        throw FileError("Not a regular file: " + shown.toStdString());
    if (limit >= 0 && st.st_size > limit)
        refuseSize(st.st_size, limit);
    if (st.st_size > std::numeric_limits<qsizetype>::max() / 2)
        throw FileError("File too large: " + shown.toStdString());
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError(qt_error_string(errno).toStdString());
        if (n == 0)
            break; // shrank while being read
        got += n;
    }
    bytes.truncate(got);
    return bytes;
#else
    QFile f(QFile::decodeName(native));
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(f.errorString().toStdString());
    if (limit >= 0 && f.size() > limit)
        refuseSize(f.size(), limit);
    if (!f.isSequential() && f.size() >= 0) {
        const QByteArray bytes = f.read(f.size());
        if (f.error() == QFileDevice::NoError)
            return bytes;
    }
    throw FileError("Not a regular file: " + shown.toStdString());
#endif
}

#ifdef Q_OS_UNIX
bool writableByUs(const QString& path)
{
    // The effective user decides, as for the write itself (access() asks for
    // the real one).
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}
#endif

} // namespace

// Qt's text tells the common causes apart when `error` is unknown.
QString writeFailure(const QString& path, int error, const QString& qtReason)
{
#ifdef Q_OS_UNIX
    if (error == 0)
        for (const int known : {ENOSPC, EDQUOT, EACCES, EPERM, EROFS})
            if (qtReason == qt_error_string(known))
                error = known;
#endif
    const QFileInfo target(QFileInfo(path).isSymLink() ? QFileInfo(path).symLinkTarget() : path);
    const QString file = QDir::toNativeSeparators(target.absoluteFilePath());
    const QString folder = QDir::toNativeSeparators(target.absolutePath());
    switch (error) {
#ifdef Q_OS_UNIX
    case ENOSPC:
    case EDQUOT: return QStringLiteral(u"Der Datenträger ist voll.");
    case EROFS:
        return QStringLiteral(
                   u"Keine Schreibrechte für „%1“: der Datenträger ist schreibgeschützt.")
            .arg(folder);
    case EACCES:
    case EPERM:
        // The temporary file is made in the folder, so it is the folder that
        // refuses, unless the old file itself is read-only.
        return QStringLiteral(u"Keine Schreibrechte für „%1“.")
            .arg(target.exists() && !writableByUs(target.absoluteFilePath()) ? file : folder);
#endif
    default: break;
    }
    const QString reason = error != 0 ? qt_error_string(error) : qtReason;
    return QStringLiteral(u"Fehler beim Schreiben von „%1“: %2").arg(file, withFullStop(reason));
}

namespace {

// Replaces the file whole, or leaves the old one byte for byte as it was.
// QSaveFile alone is not enough: on a full disk Qt 6.4's commit() can report
// success over a short write, so every step is checked before the commit.
void writeWhole(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes through a link to its target; a device or pipe there
    // would be replaced by a regular file.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw FileError(QStringLiteral(u"„%1“ ist keine gewöhnliche Datei und wird nicht ersetzt.")
                            .arg(QDir::toNativeSeparators(path))
                            .toStdString());
#ifdef Q_OS_UNIX
    // QSaveFile refuses a read-only folder or file by its own checks, which
    // leave errno as some earlier call set it; asking first names the cause.
    const QFileInfo target(info.isSymLink() ? info.symLinkTarget() : path);
    if (!writableByUs(target.absolutePath())
        || (target.exists() && !writableByUs(target.absoluteFilePath()))) {
        const int error = errno;
        if (error == EACCES || error == EPERM || error == EROFS)
            throw FileError(writeFailure(path, error, QString()).toStdString());
    }
#endif
    QSaveFile f(path);
    // QSaveFile keeps only the text of a failure; errno is read right after
    // the step that failed.
    const auto fail = [&f, &path](int error) {
        const QString qtReason = f.errorString();
        f.cancelWriting();
        throw FileError(writeFailure(path, error, qtReason).toStdString());
    };
    errno = 0;
    if (!f.open(QIODevice::WriteOnly))
        fail(errno);
    errno = 0;
    if (f.write(bytes) != bytes.size())
        fail(errno);
    errno = 0;
    if (!f.flush())
        fail(errno);
#ifdef Q_OS_UNIX
    if (::fsync(f.handle()) != 0)
        fail(errno);
#endif
    if (f.error() != QFileDevice::NoError)
        fail(0);
    errno = 0;
    if (!f.commit())
        fail(errno);
}

char16_t codeUnit(QChar c) { return c.unicode(); }
char16_t codeUnit(char c) { return static_cast<unsigned char>(c); }

// Calls `take` with every line of `text`, split as splitLines documents.
template <typename View, typename Take> void forEachLine(View text, Take take)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = codeUnit(text[i]);
        if (c == u'\r' || c == u'\n') {
            take(text.sliced(start, i - start));
            if (c == u'\r' && i + 1 < n && codeUnit(text[i + 1]) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        take(text.sliced(start));
}

} // namespace

QString decodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        auto enc = bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                : QStringConverter::Utf16BE;
        QStringDecoder dec(enc);
        return dec.decode(bytes.mid(2));
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString s = utf8.decode(bytes);
    if (!utf8.hasError())
        return s;
    return decodeCp1252(bytes);
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    forEachLine(QStringView(text), [&](QStringView line) { lines.append(line.toString()); });
    return lines;
}

QString decodeLine(QByteArrayView line)
{
    return line.isValidUtf8() ? QString::fromUtf8(line) : decodeCp1252(line);
}

QStringList decodeLines(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return splitLines(decodeText(bytes));
    QByteArrayView text(bytes);
    // The mark says UTF-8, but a line an older program added in its own code
    // page would lose its umlauts to U+FFFD.
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    QStringList lines;
    // CR and LF never occur inside a UTF-8 sequence: splitting the bytes
    // ends the lines where the decoded text would.
    forEachLine(text, [&](QByteArrayView line) { lines.append(decodeLine(line)); });
    return lines;
}

QString decodeTextPerLine(const QByteArray& bytes)
{
    if (!bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF")) {
        const QByteArrayView text = bytes.startsWith("\xEF\xBB\xBF")
            ? QByteArrayView(bytes).sliced(3)
            : QByteArrayView(bytes);
        // The common case, without a list of lines: large CSV files.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString whole = utf8.decode(text);
        if (!utf8.hasError())
            return whole;
    }
    return decodeLines(bytes).join(QLatin1Char('\n'));
}

namespace {

QByteArray fileBytes(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw FileError("Is a directory: " + path.toStdString());
    // A pipe waits for a writer and a device may never end; only files are read.
    if (info.exists() && !info.isFile())
        throw FileError("Not a regular file: " + path.toStdString());
    return readRegularFile(QFile::encodeName(path), path);
}

} // namespace

Outcome<QByteArray> readFileBytes(const QString& path)
{
    return caught([&] { return fileBytes(path); });
}

Outcome<QByteArray> readFileBytes(const QByteArray& nativePath, qint64 limit)
{
    return caught(
        [&] { return readRegularFile(nativePath, QFile::decodeName(nativePath), limit); });
}

Outcome<QStringList> readLines(const QString& path)
{
    return caught([&] { return splitLines(decodeText(fileBytes(path))); });
}

Outcome<QStringList> readLinesPerLine(const QString& path)
{
    return caught([&] { return decodeLines(fileBytes(path)); });
}

Status writeFileBytes(const QString& path, const QByteArray& bytes)
{
    return caughtWrite([&] { writeWhole(path, bytes); });
}

Status writeLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return caughtWrite([&] { writeWhole(path, bytes); });
}

Status refuseLargerThan(const QString& path, qint64 limit)
{
    return caughtWrite([&] {
        const QFileInfo info(path);
        if (info.isFile() && info.size() > limit)
            refuseSize(info.size(), limit);
    });
}

} // namespace common
