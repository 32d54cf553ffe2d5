// Every writer of the two programs on a file system that is really full: a
// 64 KiB tmpfs, mounted in a private mount namespace so nothing outside this
// process sees it. A failed save must keep the old file byte for byte, leave
// no temporary file, and be reported as an error, never as saved. And no
// writer replaces what is not a regular file, also behind a link.
#include "TFormKiru.h"
#include "TFormProz.h"
#include "TFormZNum.h"
#include "calculator.h"
#include "children.h"
#include "errorreport.h"
#include "fakes.h"
#include "history.h"
#include "linefile.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::child;
using testing_support::FakeDialogs;
using testing_support::FakePlatform;

const QByteArray kOld = "alt\r\n4711\r\n";

using testing_support::reportDialogs;

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The names in a folder, as one text gtest can print.
std::string entries(const QString& folder)
{
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name)
        .join(QStringLiteral(", "))
        .toStdString();
}

// Why this process can't have a mount namespace of its own, or empty once it has one.
QString privateNamespace()
{
    static const QString why = [] {
        if (::unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("no private mount namespace (needs root or CAP_SYS_ADMIN): ")
                + QString::fromLocal8Bit(std::strerror(errno));
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("mounts can't be made private: ")
                + QString::fromLocal8Bit(std::strerror(errno));
        return QString();
    }();
    return why;
}

// A tiny tmpfs over a temporary folder, unmounted again at the end.
class TinyDisk {
public:
    QString skipReason;

    TinyDisk()
    {
        skipReason = privateNamespace();
        if (!skipReason.isEmpty())
            return;
        if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs",
                    MS_NOSUID | MS_NODEV, "size=64k,mode=0700")
            != 0) {
            skipReason = QStringLiteral("can't mount a tmpfs: ")
                + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        mounted_ = true;
    }
    ~TinyDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    QString path() const { return dir_.path(); }

    // Takes every free block, so that the next write of even one byte fails.
    void fill() const
    {
        QFile filler(dir_.filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(512, 'f');
        while (filler.write(block) == block.size()) { }
        filler.close();
        // Stat the result rather than trust the write: the disk is full now.
        const int fd = ::open(QFile::encodeName(dir_.filePath(QStringLiteral("probe"))).constData(),
                              O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::write(fd, "x", 1), -1) << "the disk still took a byte";
        ::close(fd);
        ::unlink(QFile::encodeName(dir_.filePath(QStringLiteral("probe"))).constData());
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

struct Writer {
    const char* name;
    const char* file; // under the full disk's folder
    // Saves new content over `path` as the program does and returns what it
    // reported: the error text, or the texts of every message shown.
    std::function<void(const QString& path, QStringList* reported, QStringList* successes)> save;
};

void PrintTo(const Writer& w, std::ostream* os) { *os << w.name; }

QString failureOf(const std::function<void()>& save)
{
    try {
        save();
    } catch (const common::FileError& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// The window's messages split into the general error reports and the rest.
void splitReports(const FakeDialogs& dialogs, QStringList* reported, QStringList* others)
{
    for (const auto& shown : dialogs.shown)
        if (shown.what == QLatin1String("message"))
            (shown.kind == common::MessageKind::Failure ? reported : others)->append(shown.text);
}

const Writer kWriters[] = {
    {"settings at close", "velmora/velmora.ini",
     [](const QString& path, QStringList* reported, QStringList* successes) {
         FakeDialogs dialogs;
         FakePlatform platform;
         platform.online = false;
         platform.dataFolder = QFileInfo(QFileInfo(path).path()).path();
         TFormKiru form(dialogs, platform);
         form.show();
         EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
         form.close();
         // "Access denied. Could not save INI" is this writer's error path.
         *reported = dialogs.messages();
         Q_UNUSED(successes);
     }},
    {"meter numbers", "znum.dat",
     [](const QString& path, QStringList* reported, QStringList* successes) {
         FakeDialogs dialogs;
         TFormZNum window(dialogs);
         window.ZaehlerDatei = path;
         window.show();
         child<QLineEdit>(window, "Edit1")->setText(QStringLiteral("12345678"));
         QTest::mouseClick(child<QPushButton>(window, "Button1"), Qt::LeftButton);
         splitReports(dialogs, reported, successes);
         window.ZNumChanged = false;
     }},
    {"calculation file", "gas12122026.dat",
     [](const QString& path, QStringList* reported, QStringList* successes) {
         FakeDialogs dialogs;
         FakePlatform platform;
         platform.online = false;
         const QTemporaryDir dataFolder; // the data folder is not on the full disk
         platform.dataFolder = dataFolder.path();
         TFormKiru form(dialogs, platform);
         form.show();
         EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
         child<QLineEdit>(form, "Edit1")->setText(QStringLiteral("10000"));
         dialogs.clear();
         dialogs.textAnswers.enqueue(path);
         form.SaveCalculation();
         splitReports(dialogs, reported, successes);
         form.hide();
     }},
    {"distribution", "Verteilung.txt",
     [](const QString& path, QStringList* reported, QStringList* successes) {
         FakeDialogs dialogs;
         TFormProz window(dialogs);
         dialogs.textAnswers.enqueue(path);
         const QString error = failureOf([&] { window.SaveDistribution(); });
         if (!error.isEmpty())
             *reported << error;
         *successes = dialogs.messages();
     }},
    {"formula file", "rechnung.zrx",
     [](const QString& path, QStringList* reported, QStringList*) {
         zifrel::Calculator calc(QLocale(QLocale::German, QLocale::Germany));
         calc.formShow();
         if (const auto failure = calc.saveFormulaFile(path, QStringLiteral("3*(4+5)")))
             *reported << *failure;
     }},
    {"history tape", "zifrel-verlauf.txt",
     [](const QString& path, QStringList* reported, QStringList*) {
         zifrel::History history(path);
         // A long tape, so the write can't fit in the little room left.
         for (int i = 0; i < zifrel::History::capacity; ++i)
             history.add({QStringLiteral("%1*19.99").arg(i), QStringLiteral("%1").arg(i * 19.99)});
         if (const auto failure = history.save())
             *reported << *failure;
     }},
};

class FullDisk : public ::testing::TestWithParam<Writer> { };

TEST_P(FullDisk, OldFileKeptNoTemporaryErrorReported)
{
    const Writer& writer = GetParam();
    TinyDisk disk;
    if (!disk.skipReason.isEmpty())
        GTEST_SKIP() << qPrintable(disk.skipReason);
    const QString target = disk.path() + QLatin1Char('/') + QString::fromLatin1(writer.file);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write(kOld), kOld.size());
    }
    disk.fill();
    const std::string before = entries(QFileInfo(target).path());

    QStringList reported, successes;
    writer.save(target, &reported, &successes);

    EXPECT_EQ(contents(target), kOld) << "the old file was changed";
    EXPECT_EQ(entries(QFileInfo(target).path()), before) << "a temporary file was left";
    EXPECT_FALSE(reported.isEmpty()) << "the failed save was not reported";
    for (const QString& text : reported)
        EXPECT_FALSE(text.trimmed().isEmpty()) << "an error without a reason";
    for (const QString& text : successes)
        EXPECT_FALSE(text.contains(QStringLiteral("gespeichert"))) << qPrintable(text);
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, FullDisk, ::testing::ValuesIn(kWriters),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

bool isFifo(const QString& path)
{
    struct stat st { };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A pipe, or a link to one, stays what it is (as root a device would have been
// replaced by a regular file the same way); a link to a file keeps its place
// and the file behind it takes the new content.
TEST(WriteTarget, OnlyRegularFilesAreReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString toFifo = dir.filePath(QStringLiteral("velmora.ini"));
    ASSERT_TRUE(QFile::link(fifo, toFifo));
    for (const QString& path : {fifo, toFifo})
        EXPECT_THROW(common::writeLines(path, {QStringLiteral("neu")}), common::FileError)
            << qPrintable(path);
    EXPECT_TRUE(isFifo(fifo));
    EXPECT_EQ(QFileInfo(toFifo).symLinkTarget(), fifo);

    const QString real = dir.filePath(QStringLiteral("real.dat"));
    const QString toReal = dir.filePath(QStringLiteral("znum.dat"));
    common::writeLines(real, {QStringLiteral("alt")});
    ASSERT_TRUE(QFile::link(real, toReal));
    common::writeLines(toReal, {QStringLiteral("neu")});
    EXPECT_EQ(QFileInfo(toReal).symLinkTarget(), real);
    EXPECT_EQ(contents(real), QByteArray("neu\r\n"));
    EXPECT_EQ(entries(dir.path()), "fifo, real.dat, velmora.ini, znum.dat");
}

// The settings file is a link to a pipe: the start-up reports it, and the
// close reports the write error instead of replacing the pipe.
TEST(WriteTarget, SettingsLinkedToAPipeAreNeverWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("velmora"))));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, dir.filePath(QStringLiteral("velmora/velmora.ini"))));

    FakeDialogs dialogs;
    FakePlatform platform;
    platform.online = false;
    platform.dataFolder = dir.path();
    reportDialogs->clear();
    {
        TFormKiru form(dialogs, platform);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        const QStringList atStart = dialogs.messages() + reportDialogs->messages();
        ASSERT_EQ(atStart.size(), 1) << qPrintable(atStart.join(QLatin1Char('|')));
        EXPECT_TRUE(atStart.first().contains(QStringLiteral("Not a regular file")));
        dialogs.clear();
        form.close();
    }
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Access denied. Could not save INI")});
    EXPECT_TRUE(isFifo(fifo));
}

} // namespace
