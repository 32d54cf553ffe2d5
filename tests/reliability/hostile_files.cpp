/*
 * Builds, once, the table of hostile-file rows that the reader tests iterate. Each row pairs a
 * setup callback, which creates something at a given path, with the lines the reader must return,
 * or nullopt when the read must fail. Most setups come from `bytes`, which writes exact contents.
 * Others create a folder, links, a FIFO or a file without read permission. skipReason uses the
 * effective user id to drop the rows whose outcome depends on being root.
 */
#include "reliability/hostile_files.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace reliability {

namespace {

// `data` is captured by value, so the callable stays usable long after the table is built. A
// failed ASSERT returns only from the lambda, but it still marks the running test as failed.
Setup bytes(QByteArray data)
{
    return [data](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(data), data.size());
    };
}

} // namespace

const std::vector<HostileFile>& hostileFiles()
{
    // Built on first use: the tables are registered during static start-up.
    static const QString megabyteLine(1024 * 1024, QLatin1Char('9'));
    // The trailing flags are needsNonRoot and then needsRoot. In the 50 MB row, each of the 50
    // newlines becomes 1,048,576 '9' characters followed by CR LF, which gives 50 lines of one MiB
    // each.
    static const std::vector<HostileFile> files{
        // clang-format off
        {"empty", bytes({}), QStringList{}},
        {"missing lines", bytes("/opt/zifrel\r\n"), QStringList{"/opt/zifrel"}},
        {"last line without end", bytes("a\r\nb"), QStringList{"a", "b"}},
        {"only CR", bytes("\r\r\r"), QStringList{"", "", ""}},
        {"only LF", bytes("\n\n"), QStringList{"", ""}},
        {"CR LF mixed with LF CR", bytes("a\n\rb"), QStringList{"a", "", "b"}},
        {"UTF-8 BOM only", bytes("\xEF\xBB\xBF"), QStringList{}},
        {"UTF-8 BOM", bytes("\xEF\xBB\xBF" "4711\r\nZ\xC3\xA4hler\r\n"),
         QStringList{"4711", QStringLiteral(u"Zähler")}},
        {"UTF-16LE BOM", bytes(QByteArray("\xFF\xFE" "4\0" "7\0\r\0\n\0" "x\0", 12)),
         QStringList{"47", "x"}},
        {"UTF-16BE BOM", bytes(QByteArray("\xFE\xFF\0" "4\0" "7\0\r\0\n", 10)), QStringList{"47"}},
        {"UTF-16 odd length", bytes(QByteArray("\xFF\xFE" "4\0" "7", 5)), QStringList{"4"}},
        {"UTF-16 lone surrogate", bytes(QByteArray("\xFF\xFE\x00\xD8" "1\0", 6)),
         QStringList{QString(QChar(0xD800)) + "1"}},
        {"invalid UTF-8 read as Windows-1252", bytes("Gr\xFC\xDF" "e \xC3\r\n"),
         QStringList{QStringLiteral(u"Grüße Ã")}},
        {"NUL byte", bytes(QByteArray("12\0" "5\r\n", 6)),
         QStringList{QString::fromUtf16(u"12\0" "5", 4)}},
        // clang-format on
        {"50 MB", bytes(QByteArray(50, '\n').replace("\n", megabyteLine.toLatin1() + "\r\n")),
         QStringList(50, megabyteLine)},
        {"missing file", [](const QString&) {}, std::nullopt},
        {"folder in place of the file", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); },
         std::nullopt},
        {"dangling link",
         [](const QString& p) { ASSERT_TRUE(QFile::link(p + QStringLiteral(".gone"), p)); },
         std::nullopt},
        {"named pipe without a writer",
         [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         std::nullopt},
        {"link to an endless device",
         [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p)); },
         std::nullopt},
        // Looks like an empty file, yet a read waits for the next kernel message.
        {"link to /proc/kmsg",
         [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("/proc/kmsg"), p)); },
         QStringList{}, false, true},
        {"no read permission",
         [](const QString& p) {
             // The content is written first; only after that is the owner's read permission
             // removed, leaving write access alone.
             bytes("4711\r\n")(p);
             ASSERT_TRUE(QFile::setPermissions(p, QFile::WriteOwner));
         },
         std::nullopt, true},
    };
    return files;
}

const char* skipReason(const HostileFile& c)
{
    // Checked against the effective user id: root reads regardless of permission bits, and only
    // root may open the rows that need it.
    if (c.needsNonRoot && ::geteuid() == 0)
        return "running as root: permission bits don't stop reads";
    if (c.needsRoot && ::geteuid() != 0)
        return "only root may open it";
    return nullptr;
}

} // namespace reliability
