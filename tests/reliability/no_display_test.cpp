// Both programs without a display: one line that says why, exit status 1,
// never Qt's abort. Whether a display is there is the platform plugin's
// verdict; offscreen (every window test) goes on working.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Program {
    const char* name;
    const char* path;
};

void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

const Program kPrograms[] = {{"tarvo", TARVO_PATH}, {"zifrel", ZIFREL_PATH}};

struct Outcome {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray error;
};

// Runs the program without any display; `display` set names one that isn't there.
Outcome runWithout(const Program& program, const QString& display)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    // Closing tarvo in a test running beside this one ends every process
    // whose program file is called zifrel. A copy under another name is
    // spared; a link with the real name keeps what the program calls itself.
    const QString copy = home.filePath(QString::fromLatin1(program.name)
                                       + QStringLiteral("-nodisplay"));
    const QString link = home.filePath(QStringLiteral("bin/") + QString::fromLatin1(program.name));
    EXPECT_TRUE(QFile::copy(QString::fromLocal8Bit(program.path), copy));
    EXPECT_TRUE(QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_TRUE(QDir(home.path()).mkdir(QStringLiteral("bin")));
    EXPECT_TRUE(QFile::link(copy, link));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(link, {});
    Outcome run;
    if (!p.waitForStarted() || !p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.exitCode = p.exitCode();
    run.status = p.exitStatus();
    run.error = p.readAllStandardError();
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    return run;
}

class NoDisplay : public ::testing::TestWithParam<Program> { };

TEST_P(NoDisplay, NoVariablesOneClearLine)
{
    const Program& program = GetParam();
    const Outcome run = runWithout(program, {});
    EXPECT_EQ(run.status, QProcess::NormalExit) << "aborted";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.error,
              QByteArray(program.name)
                  + ": needs a graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set\n");
}

TEST_P(NoDisplay, DisplayThatIsNotThereGivesThePlatformsReason)
{
    const Program& program = GetParam();
    const Outcome run = runWithout(program, QStringLiteral(":6173"));
    EXPECT_EQ(run.status, QProcess::NormalExit) << "aborted";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.error.count('\n'), 1) << run.error.constData();
    EXPECT_TRUE(
        run.error.startsWith(QByteArray(program.name) + ": can't start the graphical session: "))
        << run.error.constData();
    EXPECT_TRUE(run.error.contains(":6173"))
        << "the display is not named: " << run.error.constData();
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, NoDisplay, ::testing::ValuesIn(kPrograms));

} // namespace
