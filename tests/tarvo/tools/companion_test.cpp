/*
 * Starts two copies of an idle program with tarvo::RunFile and checks that KillProcessByName ends
 * only the copy whose name matches, with case ignored. Each process is found through the /proc
 * entry whose exe link points at the copied file. Polling with a five-second limit covers the time
 * a process takes to start and to end.
 */
#include "companion.h"
#include "platform.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

// The pid of the running process started from `program`, 0 if none.
int pidOf(const QString& program)
{
    // The /proc exe link holds a resolved path, so the program's path is resolved the same way
    // before the two are compared.
    const QString target = QFileInfo(program).canonicalFilePath();
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int pid = entry.toInt(&ok);
        if (ok && QFileInfo("/proc/" + entry + "/exe").symLinkTarget() == target)
            return pid;
    }
    return 0;
}

bool running(int pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = stat.readAll();
    // In /proc stat the state follows the command name in parentheses; a zombie still has an entry
    // until it is reaped.
    return !s.contains(") Z "); // a zombie has ended
}

template <typename F>
bool waitFor(F condition)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        // Polls every 20 ms and gives up after 5000 ms.
        if (t.elapsed() > 5000)
            return false;
        QThread::msleep(20);
    }
    return true;
}

TEST(Companion, RealCalculatorEndsByNameOthersStay)
{
    QTemporaryDir dir;
    // A name of this test's own, so that no one else's calculator is ended.
    const QString name = QString("zifrel%1").arg(getpid());
    const QString companion = dir.filePath(name);
    // The other program's name ends in the companion's name, so a match on part of a name would
    // end it too.
    const QString other = dir.filePath("my" + name);
    ASSERT_TRUE(QFile::copy(TOOLS_IDLE_PROGRAM, companion));
    ASSERT_TRUE(QFile::copy(TOOLS_IDLE_PROGRAM, other));
    // Makes both copies executable for their owner before RunFile starts them.
    for (const QString& p : {companion, other})
        QFile::setPermissions(p, QFile::permissions(p) | QFile::ExeOwner);

    common::LinuxPlatform platform;
    tarvo::RunFile(platform, companion);
    tarvo::RunFile(platform, other);
    int companionPid = 0, otherPid = 0;
    ASSERT_TRUE(waitFor([&] { return (companionPid = pidOf(companion)) != 0; }));
    ASSERT_TRUE(waitFor([&] { return (otherPid = pidOf(other)) != 0; }));

    EXPECT_TRUE(tarvo::KillProcessByName(platform, name.toUpper())); // case ignored
    EXPECT_TRUE(waitFor([&] { return !running(companionPid); }));
    // The similarly named program is left running until it is killed below.
    EXPECT_TRUE(running(otherPid));
    ::kill(otherPid, SIGTERM);

    // A missing calculator brings no message and no failure.
    tarvo::RunFile(platform, dir.filePath("fehlt"));
}

} // namespace
