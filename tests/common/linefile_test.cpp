/*
 * Tests common's line-file helpers. decodeText picks one encoding for the whole byte array, from a
 * byte-order mark or else UTF-8 or Windows-1252. decodeLines decides line by line, unless a UTF-16
 * mark covers the whole file. Both accept CR LF, LF or a lone CR, keep blank lines and NUL bytes,
 * and add no line for a final line end. The file tests write into a temporary directory and check
 * exact bytes, results whose ok() reports failure, and the German messages.
 */
#include "common/core/linefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

using namespace common;

namespace {

// name identifies the failing case in the output; bytes is the raw input and lines the expected
// result.
struct SplitCase {
    const char* name;
    QByteArray bytes;
    QStringList lines;
};

class DecodeSplitTest : public ::testing::TestWithParam<SplitCase> { };

TEST_P(DecodeSplitTest, Lines)
{
    // An empty array gives no lines, but a lone CR gives one empty line.
    EXPECT_EQ(splitLines(decodeText(GetParam().bytes)), GetParam().lines) << GetParam().name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, DecodeSplitTest, ::testing::Values(
    SplitCase{"empty", QByteArray(), {}},
    SplitCase{"crlf", "a\r\nb\r\n", {"a", "b"}},
    SplitCase{"lf", "a\nb", {"a", "b"}},
    SplitCase{"cr", "a\rb\r", {"a", "b"}},
    SplitCase{"blank lines kept", "a\r\n\r\nc\r\n", {"a", "", "c"}},
    SplitCase{"only cr", "\r", {""}},
    SplitCase{"utf8 bom", "\xEF\xBB\xBFZ\xC3\xA4hler\r\n", {QStringLiteral(u"Zähler")}},
    SplitCase{"utf16le bom", QByteArray("\xFF\xFE" "1\0\r\0\n\0" "2\0", 10), {"1", "2"}},
    SplitCase{"utf16be bom", QByteArray("\xFE\xFF\0" "1\0\n", 6), {"1"}},
    SplitCase{"cp1252", "Z\xE4hler \x80", {QStringLiteral(u"Zähler €")}},
    SplitCase{"nul byte", QByteArray("a\0b\r\n", 5), {QString::fromUtf16(u"a\0b", 3)}}));
// clang-format on

class DecodeLinesTest : public ::testing::TestWithParam<SplitCase> { };

TEST_P(DecodeLinesTest, EachLineInItsOwnEncoding)
{
    // CR CR LF ends two lines, leaving an empty one between them. A cut UTF-8 sequence or a
    // Windows-1252 byte changes the reading of that line only; the following lines still decode as
    // UTF-8.
    EXPECT_EQ(decodeLines(GetParam().bytes), GetParam().lines) << GetParam().name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, DecodeLinesTest, ::testing::Values(
    SplitCase{"empty", QByteArray(), {}},
    SplitCase{"crlf", "a\r\nb\r\n", {"a", "b"}},
    SplitCase{"lf, no end", "a\nb", {"a", "b"}},
    SplitCase{"cr", "a\rb\r", {"a", "b"}},
    SplitCase{"cr cr lf", "a\r\r\nb", {"a", "", "b"}},
    SplitCase{"blank lines kept", "\r\na\r\n\r\n", {"", "a", ""}},
    SplitCase{"one cp1252 line among utf8",
              "\xE2\x88\x9A" "2 \xC3\x97 3\r\n5 \xD7 2 \x80\r\nZ\xC3\xA4hler\r\n",
              {QStringLiteral(u"√2 × 3"), QStringLiteral(u"5 × 2 €"), QStringLiteral(u"Zähler")}},
    SplitCase{"cut utf8 sequence", "a\xC3\r\n\xC3\xA4", {QStringLiteral(u"aÃ"), QStringLiteral(u"ä")}},
    SplitCase{"utf8 bom, a cp1252 line", "\xEF\xBB\xBF\xC3\xA4\r\n\xE4\r\n",
              {QStringLiteral(u"ä"), QStringLiteral(u"ä")}},
    SplitCase{"utf16le bom, whole file", QByteArray("\xFF\xFE" "\xE4\0\r\0\n\0" "2\0", 10),
              {QStringLiteral(u"ä"), "2"}},
    SplitCase{"utf16be bom, whole file", QByteArray("\xFE\xFF\0" "1\0\n", 6), {"1"}},
    SplitCase{"nul byte", QByteArray("a\0b\r\n\xE4", 6),
              {QString::fromUtf16(u"a\0b", 3), QStringLiteral(u"ä")}}));
// clang-format on

TEST(LineFile, WritesCrLfAfterEveryLineAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velmora.ini"));
    // The third line is empty, to show that an empty last line is still written.
    EXPECT_TRUE(
        writeLines(path, {QStringLiteral("/opt/zifrel"), QStringLiteral(u"Gä 1"), QString()}).ok());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Every line ends with CR LF, the empty last one included, and the non-ASCII text is written
    // as UTF-8.
    EXPECT_EQ(f.readAll(), QByteArray("/opt/zifrel\r\nG\xC3\xA4 1\r\n\r\n"));
    EXPECT_EQ(readLines(path).value(), (QStringList{"/opt/zifrel", QStringLiteral(u"Gä 1"), ""}));
    // The whole-file reader and the per-line reader give the same lines for a file written here.
    EXPECT_EQ(readLinesPerLine(path).value(), readLines(path).value());
}

TEST(LineFile, FailuresThrow)
{
    QTemporaryDir dir;
    // A missing file and a directory both fail to read, and writing into an absent folder fails.
    EXPECT_FALSE(readLines(dir.filePath(QStringLiteral("missing"))).ok());
    EXPECT_FALSE(readLines(dir.path()).ok());
    EXPECT_FALSE(readLinesPerLine(dir.path()).ok());
    EXPECT_FALSE(writeLines(dir.filePath(QStringLiteral("no/such/folder/x")), {"a"}).ok());
    // An index past the end gives an empty string, not a failure.
    EXPECT_EQ(lineAt({"a"}, 3), QString());
}

// What a failed write tells the user, in German: the system's reason where
// no plainer words fit. (A full disk and missing rights: writers_test.)
TEST(LineFile, WriteFailuresSayWhyInGerman)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/x"));
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    // A named pipe is a path that exists but is not a regular file. If mkfifo fails, the test
    // stops, because the pipe case cannot run without it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Each path is paired with the exact message expected. A missing folder gives the path and the
    // system's ENOENT text, while a pipe or a directory is refused as not a regular file and left
    // in place.
    const struct {
        QString path;
        QString told;
    } cases[] = {
        {missing,
         QStringLiteral(u"Fehler beim Schreiben von „%1“: %2.")
             .arg(QDir::toNativeSeparators(missing), qt_error_string(ENOENT))},
        {pipe,
         QStringLiteral(u"„%1“ ist keine gewöhnliche Datei und wird nicht ersetzt.")
             .arg(QDir::toNativeSeparators(pipe))},
        {dir.path(),
         QStringLiteral(u"„%1“ ist keine gewöhnliche Datei und wird nicht ersetzt.")
             .arg(QDir::toNativeSeparators(dir.path()))},
    };
    for (const auto& c : cases) {
        const auto written = writeLines(c.path, {QStringLiteral("neu")});
        // The assert stops at the first path that was written, so failure() is read only from
        // failed results.
        ASSERT_FALSE(written.ok()) << "written: " << qPrintable(c.path);
        EXPECT_EQ(written.failure().message, c.told);
    }
}

} // namespace
