/*
 * Exercises the meter-number file, the number prompt and the companion launcher against fakes and
 * a temporary directory. The file holds the gas number on line one and the electricity number on
 * line two, each ended by CR LF. Reading keeps lines as written, while writing trims them.
 * FilePanelState keeps a typed number until the panel is switched or a file is loaded. RunFile and
 * KillProcessByName are checked through FakePlatform's lists of started and killed names.
 */
#include "tarvo/core/companion.h"
#include "common/core/dialogs.h"
#include "support/fakes.h"
#include "common/core/linefile.h"
#include "tarvo/core/meternumbers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvo;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST(MeterNumbers, ReadTakesLinesAsTheyStand)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("znum.dat");
    // A missing file and an empty path both succeed, with no numbers. A directory, checked at the
    // end, fails.
    EXPECT_FALSE(readMeterNumbers(path).value().has_value());
    EXPECT_FALSE(readMeterNumbers(QString()).value().has_value());

    struct Case {
        QByteArray bytes;
        QString gas, strom;
    };
    for (const Case& c : {Case{"4711\r\n0815\r\n", "4711", "0815"},
                          Case{" 12 34\r\n", " 12 34", ""}, // short file: missing line empty
                          Case{"", "", ""}}) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(c.bytes);
        f.close();
        const auto n = readMeterNumbers(path).value();
        ASSERT_TRUE(n.has_value());
        EXPECT_EQ(n->gas, c.gas);
        EXPECT_EQ(n->electricity, c.strom);
    }
    EXPECT_FALSE(readMeterNumbers(dir.path()).ok());
}

TEST(MeterNumbers, WriteTrimsAndEndsEveryLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("znum.dat");
    EXPECT_TRUE(writeMeterNumbers(path, {" 12 34 ", "0815"}).ok());
    EXPECT_EQ(fileBytes(path), "12 34\r\n0815\r\n");
    EXPECT_TRUE(writeMeterNumbers(path, {"", ""}).ok());
    EXPECT_EQ(fileBytes(path), "\r\n\r\n");
    EXPECT_FALSE(writeMeterNumbers(QString(), {"1", "2"}).ok());
    EXPECT_EQ(meterNumberLabel("4711"), "Zählernummer:4711");
}

TEST(MeterNumbers, StatusBarAnswerAndFilePanel)
{
    testing_support::FakeDialogs d;
    // The answers are handed out in order. The first comes back untrimmed, while a cancel and a
    // blank answer both give no number.
    d.textAnswers << QString(" 99 88 ") << std::nullopt << QString("   ");
    EXPECT_EQ(askMeterNumber(d), std::make_optional(QString(" 99 88 ")));
    EXPECT_FALSE(askMeterNumber(d).has_value());
    EXPECT_FALSE(askMeterNumber(d).has_value());
    EXPECT_EQ(d.shown[0].what, "askText");
    EXPECT_EQ(d.shown[0].text, "Zählernummer:");
    EXPECT_EQ(d.shown[0].caption, "");

    FilePanelState p;
    EXPECT_EQ(p.meterNumber(""), "");
    EXPECT_EQ(p.meterNumber("/x/gas.dat"), "");
    p.typed(" 99 88 ");
    EXPECT_EQ(p.meterNumber(" 99 88 "), "99 88");
    EXPECT_EQ(p.meterNumber(""), "");           // the switch emptied the panel
    EXPECT_EQ(p.meterNumber("/x/gas.dat"), ""); // a loaded file replaced it
}

TEST(Companion, StartsAndEndsByFileName)
{
    testing_support::FakePlatform p;
    const QString path = "/opt/tarvo/bin/zifrel";
    RunFile(p, path);
    RunFile(p, path); // a second click starts a second calculator
    EXPECT_EQ(p.started, (QStringList{path, path}));
    // With killResult left as it is, the kill reports false. Once the fake reports 2, it reports
    // true. Both calls record "zifrel", so a full path is reduced to its file name before the
    // kill.
    EXPECT_FALSE(KillProcessByName(p, path));
    p.killResult = 2;
    EXPECT_TRUE(KillProcessByName(p, "zifrel"));
    EXPECT_EQ(p.killed, (QStringList{"zifrel", "zifrel"}));
}

} // namespace
