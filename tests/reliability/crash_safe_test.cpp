// A writer killed or stopped by a full disk in the middle of writeLines must
// leave the old file as it was and nothing else under the target's folder.
#include "common/core/linefile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace {

const QByteArray kOld = "alt\r\n4711\r\n";
constexpr qint64 kMegabytes = 64;
constexpr qint64 kNewSize = kMegabytes * 1024 * 1024;

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList entries(const QTemporaryDir& dir)
{
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Bytes the child has written so far into a file under `folder` other than
// `target` (QSaveFile's temporary, named or unnamed), or -1 while none is open.
qint64 bytesInTemporary(qint64 pid, const std::string& folder, const std::string& target)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const std::string to = fs::read_symlink(fd.path(), ec).string();
        if (ec || to.rfind(folder + "/", 0) != 0 || to == target)
            continue;
        struct stat st { };
        if (::stat(fd.path().c_str(), &st) == 0)
            return st.st_size;
    }
    return -1;
}

TEST(CrashSafeWrite, KilledMidWriteLeavesOldFileIntact)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("velmora.ini"));
    const std::string folder = QDir(dir.path()).canonicalPath().toStdString();
    const std::string targetPath = folder + "/velmora.ini";

    // A kill can land just after the commit on a fast disk; then try again.
    bool killedMidWrite = false;
    for (int attempt = 0; attempt < 5 && !killedMidWrite; ++attempt) {
        EXPECT_TRUE(
            common::writeLines(target, {QStringLiteral("alt"), QStringLiteral("4711")}).ok());
        ASSERT_EQ(contents(target), kOld);

        QProcess writer;
        writer.start(QStringLiteral(LINEFILE_WRITER), {target, QString::number(kMegabytes)});
        ASSERT_TRUE(writer.waitForStarted());
        const qint64 pid = writer.processId();
        for (;;) {
            const qint64 written = bytesInTemporary(pid, folder, targetPath);
            if (written > 0 && written < kNewSize) {
                ::kill(pid_t(pid), SIGKILL);
                break;
            }
            if (writer.state() == QProcess::NotRunning || writer.waitForFinished(0))
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        writer.waitForFinished(60000);

        const QFileInfo info(target);
        ASSERT_TRUE(info.exists()) << "target vanished";
        if (info.size() == kNewSize)
            continue; // finished before the kill
        EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(contents(target), kOld) << "a partial file replaced the old one";
        killedMidWrite = true;
    }
    EXPECT_TRUE(killedMidWrite) << "the writer always finished before it could be killed";
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("velmora.ini")})
        << "a temporary file is left beside the target";
}

TEST(CrashSafeWrite, FullDiskLeavesOldFileIntactAndReportsError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("znum.dat"));
    EXPECT_TRUE(common::writeLines(target, {QStringLiteral("alt"), QStringLiteral("4711")}).ok());

    QProcess writer;
    // 8 MiB against a limit of 1 MiB per file.
    writer.start(QStringLiteral(LINEFILE_WRITER),
                 {target, QStringLiteral("8"), QStringLiteral("1048576")});
    ASSERT_TRUE(writer.waitForFinished(60000));
    EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(writer.exitCode(), 3) << "the failed write was not reported";
    EXPECT_FALSE(writer.readAllStandardError().trimmed().isEmpty()) << "no reason given";
    EXPECT_EQ(contents(target), kOld);
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("znum.dat")});
}

} // namespace
