// Every writer of the two programs on a file system that is really full: a
// 64 KiB tmpfs, mounted in a private mount namespace so nothing outside this
// process sees it; and in a folder it may not write. A failed save must keep
// the old file byte for byte, leave no temporary file, and be reported as an
// error that tells the cause, never as saved. No writer replaces what is not
// a regular file, also behind a link. The temporary files of killed saves are
// removed by the next save into the data folder.
#include "tarvo/ui/TFormAblesung.h"
#include "tarvo/ui/TFormKiru.h"
#include "tarvo/ui/TFormProz.h"
#include "tarvo/ui/TFormPruefung.h"
#include "tarvo/ui/TFormZNum.h"
#include "zifrel/calculator/calculator.h"
#include "support/children.h"
#include "zifrel/calculator/datafolder.h"
#include "common/ui/errorreport.h"
#include "support/fakes.h"
#include "zifrel/calculator/history.h"
#include "common/core/linefile.h"
#include "support/mainwindow.h"
#include "tarvo/core/meternumbers.h"
#include "tarvo/core/readinglog.h"
#include "support/testmain.h"
#include "common/core/userfiles.h"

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
#include <linux/capability.h>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using testing_support::child;
using testing_support::FakeDialogs;
using testing_support::FakePlatform;
using testing_support::MainWindow;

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

    void makeReadOnly() const
    {
        ASSERT_EQ(::mount(nullptr, QFile::encodeName(dir_.path()).constData(), nullptr,
                          MS_REMOUNT | MS_RDONLY, nullptr),
                  0)
            << std::strerror(errno);
    }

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
    // The writer's own message for every failure, where it has one; otherwise
    // the cause must be in what it reports.
    const char* ownMessage = nullptr;
    // The old file, where the writer reads it first and needs it valid.
    QByteArray (*old)() = nullptr;
};

void PrintTo(const Writer& w, std::ostream* os) { *os << w.name; }

// The window's messages split into the general error reports and the rest.
void splitReports(const FakeDialogs& dialogs, QStringList* reported, QStringList* others)
{
    for (const auto& shown : dialogs.shown)
        if (shown.what == QLatin1String("message"))
            (shown.kind == common::MessageKind::Failure ? reported : others)->append(shown.text);
}

const Writer kWriters[] = {
    {"settings at close", "velmora/velmora.ini",
     [](const QString& path, QStringList* reported, QStringList*) {
         MainWindow main(QFileInfo(QFileInfo(path).path()).path());
         main.form->close();
         *reported = main.dialogs.messages();
     },
     "Access denied. Could not save INI"},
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
         window.SaveDistribution();
         splitReports(dialogs, reported, successes);
     }},
    {"formula file", "rechnung.zrx",
     [](const QString& path, QStringList* reported, QStringList*) {
         zifrel::Calculator calc(QLocale(QLocale::German, QLocale::Germany));
         calc.formShow();
         if (const auto saved = calc.saveFormulaFile(path, QStringLiteral("3*(4+5)")); !saved)
             *reported << saved.failure().message;
     }},
    {"history tape", "zifrel-verlauf.txt",
     [](const QString& path, QStringList* reported, QStringList*) {
         zifrel::History history(path);
         // A long tape, so the write can't fit in the little room left.
         for (int i = 0; i < zifrel::History::capacity; ++i)
             history.add({QStringLiteral("%1*19.99").arg(i), QStringLiteral("%1").arg(i * 19.99)});
         if (const auto saved = history.save(); !saved)
             *reported << saved.failure().message;
     }},
    {"calculator settings", "zifrel.ini",
     [](const QString& path, QStringList* reported, QStringList*) {
         if (const auto written = zifrel::writeSettings(path, {true}); !written)
             *reported << written.failure().message;
     }},
    {"reading log", "velmora/zaehlerstaende.txt",
     [](const QString& path, QStringList* reported, QStringList*) {
         MainWindow main(QFileInfo(QFileInfo(path).path()).path());
         main.form->findChild<QAction*>(QStringLiteral("Zaehlerstaende1"))->trigger();
         auto* log = main.form->findChild<TFormAblesung*>(QStringLiteral("FormAblesung"));
         QTest::keyClicks(child<QLineEdit>(*log, "EditStand"), QStringLiteral("1000"));
         QTest::mouseClick(child<QPushButton>(*log, "ButtonEintragen"), Qt::LeftButton);
         // Its failure is an error box of the window's own, not the general report.
         *reported = main.dialogs.messages();
     },
     nullptr,
     [] { return tarvo::logToLines(tarvo::defaultLog()).join(QStringLiteral("\r\n")).toUtf8(); }},
    {"bill check", "pruefung.tvp",
     [](const QString& path, QStringList* reported, QStringList*) {
         FakeDialogs dialogs;
         TFormPruefung window(dialogs, QFileInfo(path).path());
         dialogs.textAnswers.enqueue(path);
         QTest::mouseClick(child<QPushButton>(window, "ButtonSpeichern"), Qt::LeftButton);
         *reported = dialogs.messages();
         common::forgetFolder();
     }},
};

// Writes the old file, lets `trouble` set in, saves and checks what a failed
// save must leave: the old file, no temporary file, and the cause told.
void checkFailedSave(const Writer& writer, const QString& folder, const QString& cause,
                     const std::function<void(const QString& target)>& trouble)
{
    const QString target = folder + QLatin1Char('/') + QString::fromLatin1(writer.file);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
    const QByteArray old = writer.old ? writer.old() : kOld;
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }
    trouble(target);
    const std::string before = entries(QFileInfo(target).path());

    QStringList reported, successes;
    writer.save(target, &reported, &successes);

    EXPECT_EQ(contents(target), old) << "the old file was changed";
    EXPECT_EQ(entries(QFileInfo(target).path()), before) << "a temporary file was left";
    EXPECT_FALSE(reported.isEmpty()) << "the failed save was not reported";
    for (const QString& text : reported)
        EXPECT_FALSE(text.trimmed().isEmpty()) << "an error without a reason";
    for (const QString& text : successes)
        EXPECT_FALSE(text.contains(QStringLiteral("gespeichert"))) << qPrintable(text);
    if (writer.ownMessage)
        EXPECT_EQ(reported, QStringList{QString::fromUtf8(writer.ownMessage)});
    else
        EXPECT_TRUE(reported.join(QLatin1Char('|')).contains(cause))
            << qPrintable(reported.join(QLatin1Char('|'))) << "\n  lacks " << qPrintable(cause);
}

class FullDisk : public ::testing::TestWithParam<Writer> { };

TEST_P(FullDisk, OldFileKeptNoTemporaryErrorReported)
{
    TinyDisk disk;
    if (!disk.skipReason.isEmpty())
        GTEST_SKIP() << qPrintable(disk.skipReason);
    checkFailedSave(GetParam(), disk.path(), QStringLiteral(u"Der Datenträger ist voll."),
                    [&](const QString&) { disk.fill(); });
}

TEST(ReadOnlyDisk, SaidSo)
{
    TinyDisk disk;
    if (!disk.skipReason.isEmpty())
        GTEST_SKIP() << qPrintable(disk.skipReason);
    const QString target = disk.path() + QStringLiteral("/velmora.ini");
    EXPECT_TRUE(common::writeLines(target, {QStringLiteral("alt")}).ok());
    disk.makeReadOnly();
    const auto written = common::writeLines(target, {QStringLiteral("neu")});
    ASSERT_FALSE(written.ok()) << "written";
    EXPECT_EQ(written.failure().message,
              QStringLiteral(u"Keine Schreibrechte für „%1“: der Datenträger ist "
                             u"schreibgeschützt.")
                  .arg(QDir::toNativeSeparators(disk.path())));
}

// For its length this thread is held to the file modes as any user is, also
// when the tests run as root: a read-only folder refuses it then.
class FileModesApply {
public:
    FileModesApply()
    {
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~FileModesApply()
    {
        if (lowered_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    FileModesApply(const FileModesApply&) = delete;
    FileModesApply& operator=(const FileModesApply&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

class ReadOnlyFolder : public ::testing::TestWithParam<Writer> { };

TEST_P(ReadOnlyFolder, OldFileKeptAndTheFolderNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder
        = QFileInfo(dir.filePath(QString::fromLatin1(GetParam().file))).absolutePath();
    std::optional<FileModesApply> modes;
    checkFailedSave(
        GetParam(), dir.path(),
        QStringLiteral(u"Keine Schreibrechte für „%1“.").arg(QDir::toNativeSeparators(folder)),
        [&](const QString&) {
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
            modes.emplace();
        });
    modes.reset();
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

// The test's name from the writer's.
template <class Param> std::string writerName(const ::testing::TestParamInfo<Param>& info)
{
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, FullDisk, ::testing::ValuesIn(kWriters), writerName<Writer>);
INSTANTIATE_TEST_SUITE_P(EveryWriter, ReadOnlyFolder, ::testing::ValuesIn(kWriters),
                         writerName<Writer>);

// Sets the time a file (or a link itself) was last changed to `seconds` ago.
void age(const QString& path, int seconds)
{
    const timespec then{::time(nullptr) - seconds, 0};
    const timespec times[2] = {then, then};
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0)
        << qPrintable(path);
}

struct DataWriter {
    const char* name;
    // Saves its file into `folder`, the data folder's "velmora".
    std::function<void(const QString& folder)> save;
};

void PrintTo(const DataWriter& w, std::ostream* os) { *os << w.name; }

const DataWriter kDataWriters[] = {
    {"settings",
     [](const QString& folder) {
         MainWindow main(QFileInfo(folder).path()); // the start finds the data folder
         EXPECT_TRUE(main.form->SaveSettings().ok());
     }},
    {"meter numbers",
     [](const QString& folder) {
         EXPECT_TRUE(
             tarvo::writeMeterNumbers(folder + QStringLiteral("/znum.dat"), {"1", "2"}).ok());
     }},
    {"reading log",
     [](const QString& folder) {
         EXPECT_TRUE(
             tarvo::writeLog(folder + QStringLiteral("/zaehlerstaende.txt"), tarvo::defaultLog())
                 .ok());
     }},
    {"calculator settings",
     [](const QString& folder) {
         EXPECT_TRUE(zifrel::writeSettings(folder + QStringLiteral("/zifrel.ini"), {true}).ok());
     }},
    {"history tape",
     [](const QString& folder) {
         zifrel::History history(folder + QStringLiteral("/zifrel-verlauf.txt"));
         history.add({QStringLiteral("1+1"), QStringLiteral("2")});
         EXPECT_TRUE(history.save().ok());
     }},
};

class StaleTemporaries : public ::testing::TestWithParam<DataWriter> { };

// A save killed half-way leaves its temporary file; the next save into the
// data folder removes such leftovers of the own files, and nothing else.
TEST_P(StaleTemporaries, RemovedByTheNextSaveIntoTheDataFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("velmora"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("documents"))));
    const struct {
        const char* file; // under `dir`
        int age;          // seconds
        bool removed;
    } files[] = {
        {"velmora/zaehlerstaende.txt.AbC123", 120, true},
        {"velmora/velmora.ini.q7Rx2Z", 120, true},
        {"velmora/zaehlerstaende.txt.DeF456", 10, false}, // a save may still be writing it
        {"velmora/zaehlerstaende.txt.AbC12", 120, false},
        {"velmora/zaehlerstaende.txt.AbC1234", 120, false},
        {"velmora/brief.txt.AbC123", 120, false},
        {"velmora/sub/zaehlerstaende.txt.AbC123", 120, false},
        {"documents/zaehlerstaende.txt.AbC123", 120, false},
    };
    for (const auto& f : files) {
        QFile file(dir.filePath(QString::fromLatin1(f.file)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        age(file.fileName(), f.age);
    }
    // A link named like a leftover, to a user's file elsewhere.
    const QString link = folder + QStringLiteral("/znum.dat.GhI789");
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("documents/zaehlerstaende.txt.AbC123")), link));
    age(link, 120);

    GetParam().save(folder);

    for (const auto& f : files)
        EXPECT_EQ(QFileInfo::exists(dir.filePath(QString::fromLatin1(f.file))), !f.removed)
            << f.file;
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

INSTANTIATE_TEST_SUITE_P(EveryDataFolderWriter, StaleTemporaries, ::testing::ValuesIn(kDataWriters),
                         writerName<DataWriter>);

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
        EXPECT_FALSE(common::writeLines(path, {QStringLiteral("neu")}).ok()) << qPrintable(path);
    EXPECT_TRUE(isFifo(fifo));
    EXPECT_EQ(QFileInfo(toFifo).symLinkTarget(), fifo);

    const QString real = dir.filePath(QStringLiteral("real.dat"));
    const QString toReal = dir.filePath(QStringLiteral("znum.dat"));
    EXPECT_TRUE(common::writeLines(real, {QStringLiteral("alt")}).ok());
    ASSERT_TRUE(QFile::link(real, toReal));
    EXPECT_TRUE(common::writeLines(toReal, {QStringLiteral("neu")}).ok());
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
