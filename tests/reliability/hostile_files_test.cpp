// Hostile files for the line-file reader: each gives lines as documented or a
// failure with a reason, never a crash or a hang.
#include "common/core/linefile.h"

#include "reliability/hostile_files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class HostileFileTest : public ::testing::TestWithParam<reliability::HostileFile> { };

TEST_P(HostileFileTest, ReadsOrFailsCleanly)
{
    const reliability::HostileFile& c = GetParam();
    if (const char* why = reliability::skipReason(c))
        GTEST_SKIP() << why;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("velmora.ini"));
    c.setup(path);
    if (c.lines) {
        EXPECT_EQ(common::readLines(path).value(), *c.lines);
    } else {
        const auto read = common::readLines(path);
        ASSERT_FALSE(read.ok()) << "read without error";
        EXPECT_FALSE(read.failure().message.isEmpty()) << "no reason given";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFileTest, ::testing::ValuesIn(reliability::hostileFiles()));

} // namespace
