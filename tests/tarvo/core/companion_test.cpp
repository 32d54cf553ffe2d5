#include "tarvo/core/companion.h"
#include "common/ui/linuxplatform.h"

#include "support/processes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

using namespace tools_test;

TEST(Companion, RealCalculatorEndsByNameOthersStay)
{
    QTemporaryDir dir;
    // A name of this test's own, so that no one else's calculator is ended.
    const QString name = QString("zifrel%1").arg(getpid());
    const QString companion = dir.filePath(name);
    const QString other = dir.filePath("my" + name);
    ASSERT_TRUE(placeIdleProgram(companion));
    ASSERT_TRUE(placeIdleProgram(other));

    common::LinuxPlatform platform;
    tarvo::RunFile(platform, companion);
    tarvo::RunFile(platform, other);
    int companionPid = 0, otherPid = 0;
    ASSERT_TRUE(waitFor([&] { return (companionPid = pidOf(companion)) != 0; }));
    ASSERT_TRUE(waitFor([&] { return (otherPid = pidOf(other)) != 0; }));

    EXPECT_TRUE(tarvo::KillProcessByName(platform, name.toUpper())); // case ignored
    EXPECT_TRUE(waitFor([&] { return !running(companionPid); }));
    EXPECT_TRUE(running(otherPid));
    ::kill(otherPid, SIGTERM);

    // A missing calculator brings no message and no failure.
    tarvo::RunFile(platform, dir.filePath("fehlt"));
}

} // namespace
