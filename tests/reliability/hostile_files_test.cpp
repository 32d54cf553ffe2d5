// Hostile files for the line-file reader: each gives lines as documented or a
// FileError with a reason, never a crash or a hang.
#include "linefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <unistd.h>

namespace {

using Setup = std::function<void(const QString& path)>;

Setup bytes(QByteArray data)
{
    return [data](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(data), data.size());
    };
}

struct HostileFile {
    const char* name;
    Setup setup;
    std::optional<QStringList> lines; // nullopt: FileError expected
    bool needsNonRoot = false;        // permission bits don't stop root
};

void PrintTo(const HostileFile& c, std::ostream* os) { *os << c.name; }

class HostileFileTest : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileFileTest, ReadsOrFailsCleanly)
{
    const HostileFile& c = GetParam();
    if (c.needsNonRoot && ::geteuid() == 0)
        GTEST_SKIP() << "running as root: permission bits don't stop reads";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("velmora.ini"));
    c.setup(path);
    if (c.lines) {
        EXPECT_EQ(common::readLines(path), *c.lines);
    } else {
        try {
            common::readLines(path);
            ADD_FAILURE() << "read without error";
        } catch (const common::FileError& e) {
            EXPECT_STRNE(e.what(), "") << "no reason given";
        }
    }
}

const QString kMegabyteLine(1024 * 1024, QLatin1Char('9'));

INSTANTIATE_TEST_SUITE_P(Table, HostileFileTest, ::testing::Values(
    HostileFile{"empty", bytes({}), QStringList{}},
    HostileFile{"missing lines", bytes("/opt/zifrel\r\n"), QStringList{"/opt/zifrel"}},
    HostileFile{"last line without end", bytes("a\r\nb"), QStringList{"a", "b"}},
    HostileFile{"only CR", bytes("\r\r\r"), QStringList{"", "", ""}},
    HostileFile{"only LF", bytes("\n\n"), QStringList{"", ""}},
    HostileFile{"CR LF mixed with LF CR", bytes("a\n\rb"), QStringList{"a", "", "b"}},
    HostileFile{"UTF-8 BOM only", bytes("\xEF\xBB\xBF"), QStringList{}},
    HostileFile{"UTF-8 BOM", bytes("\xEF\xBB\xBF" "4711\r\nZ\xC3\xA4hler\r\n"),
                QStringList{"4711", QStringLiteral(u"Zähler")}},
    HostileFile{"UTF-16LE BOM", bytes(QByteArray("\xFF\xFE" "4\0" "7\0\r\0\n\0" "x\0", 12)),
                QStringList{"47", "x"}},
    HostileFile{"UTF-16BE BOM", bytes(QByteArray("\xFE\xFF\0" "4\0" "7\0\r\0\n", 10)),
                QStringList{"47"}},
    HostileFile{"UTF-16 odd length", bytes(QByteArray("\xFF\xFE" "4\0" "7", 5)),
                QStringList{"4"}},
    HostileFile{"UTF-16 lone surrogate", bytes(QByteArray("\xFF\xFE\x00\xD8" "1\0", 6)),
                QStringList{QString(QChar(0xD800)) + "1"}},
    HostileFile{"invalid UTF-8 read as Windows-1252", bytes("Gr\xFC\xDF" "e \xC3\r\n"),
                QStringList{QStringLiteral(u"Grüße Ã")}},
    HostileFile{"NUL byte", bytes(QByteArray("12\0" "5\r\n", 6)),
                QStringList{QString::fromUtf16(u"12\0" "5", 4)}},
    HostileFile{"50 MB", bytes(QByteArray(50, '\n').replace("\n", kMegabyteLine.toLatin1() + "\r\n")),
                QStringList(50, kMegabyteLine)},
    HostileFile{"missing file", [](const QString&) {}, std::nullopt},
    HostileFile{"folder in place of the file", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); },
                std::nullopt},
    HostileFile{"dangling link", [](const QString& p) {
                    ASSERT_TRUE(QFile::link(p + QStringLiteral(".gone"), p)); }, std::nullopt},
    HostileFile{"no read permission", [](const QString& p) {
                    bytes("4711\r\n")(p);
                    ASSERT_TRUE(QFile::setPermissions(p, QFile::WriteOwner)); },
                std::nullopt, true}));

} // namespace
