// zifrel-eval run as a program: one answer per line, as each line arrives.

#include "support/qstringprint.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

namespace {

struct EvalRun {
    const char* input;
    const char* output; // UTF-8
};

class ZifrelEvalRun : public ::testing::TestWithParam<EvalRun> { };

TEST_P(ZifrelEvalRun, PrintsOneLinePerFormula)
{
    QProcess eval;
    eval.start(QStringLiteral(ZIFREL_EVAL_PATH), {});
    ASSERT_TRUE(eval.waitForStarted());
    eval.write(GetParam().input);
    eval.closeWriteChannel();
    ASSERT_TRUE(eval.waitForFinished());
    EXPECT_EQ(eval.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(eval.readAllStandardOutput()),
              QString::fromUtf8(GetParam().output));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZifrelEvalRun,
    ::testing::Values(
        EvalRun{"2+3*4\n12+\n(2+3\n\n1,5*2\r\n",
                "= 14\n~ 12,00\n! ')' expected but End of File found.\n= \n= 3\n"},
        // ASCII lines are widened in one pass, others decoded from UTF-8: both
        // make commas full stops, and only characters up to the blank make a
        // line blank (a no-break space does not).
        EvalRun{"\xc3\xa4+1\n\xc2\xa0\n\t \n2,5^2\n1,5;\n{\xc3\xa4}1,5*2\n \xc2\xa0\xc2\xa0\n",
                "! Undeclared Identifier '\xc3\xa4'\n! Expression expected but End of File found.\n"
                "= \n= 6,25\n~ 1,50\n= 3\n! Expression expected but '\xc2\xa0' found.\n"}));

TEST(ZifrelEval, RoundsAndRejectsUnknownOptions)
{
    QProcess eval;
    eval.start(QStringLiteral(ZIFREL_EVAL_PATH), {QStringLiteral("--round")});
    eval.write("1/3\n-2^2\n");
    eval.closeWriteChannel();
    ASSERT_TRUE(eval.waitForFinished());
    EXPECT_EQ(QString::fromUtf8(eval.readAllStandardOutput()),
              QStringLiteral("= 0,33\n! Ungültige Gleitkommaoperation.\n"));

    QProcess bad;
    bad.start(QStringLiteral(ZIFREL_EVAL_PATH), {QStringLiteral("--bogus")});
    bad.closeWriteChannel();
    ASSERT_TRUE(bad.waitForFinished());
    EXPECT_EQ(bad.exitCode(), 2);
    EXPECT_TRUE(bad.readAllStandardError().contains("usage"));
}

TEST(ZifrelEval, AnswersEachLineAsItArrives)
{
    QProcess eval;
    eval.start(QStringLiteral(ZIFREL_EVAL_PATH), {});
    ASSERT_TRUE(eval.waitForStarted());
    eval.write("2+3\n");
    // Standard input stays open: the answer must not wait for its end.
    while (!eval.canReadLine())
        ASSERT_TRUE(eval.waitForReadyRead(30000)) << "no answer before the input ended";
    EXPECT_EQ(eval.readLine(), QByteArray("= 5\n"));
    eval.closeWriteChannel();
    ASSERT_TRUE(eval.waitForFinished());
    EXPECT_EQ(eval.exitCode(), 0);
}

// Answers are written in blocks, but never held back while the program waits
// for input: lines that came together, and a part of the next line behind
// them, still get their answers before more arrives.
TEST(ZifrelEval, AnswersEveryCompleteLineBeforeWaiting)
{
    QProcess eval;
    eval.start(QStringLiteral(ZIFREL_EVAL_PATH), {});
    ASSERT_TRUE(eval.waitForStarted());
    auto readAnswers = [&eval](int count) {
        QByteArray answers;
        while (answers.count('\n') < count) {
            if (!eval.waitForReadyRead(30000))
                return answers + "<no further answer>";
            answers += eval.readAllStandardOutput();
        }
        return answers;
    };
    eval.write("1+1\n2*3\n12+\n7/");
    EXPECT_EQ(readAnswers(3), QByteArray("= 2\n= 6\n~ 12,00\n"));
    eval.write("2\n");
    EXPECT_EQ(readAnswers(1), QByteArray("= 3,5\n"));
    eval.closeWriteChannel();
    ASSERT_TRUE(eval.waitForFinished());
    EXPECT_EQ(eval.exitCode(), 0);
    EXPECT_EQ(eval.readAllStandardOutput(), QByteArray());
}

// A line of blanks evaluates to "= " however long; past 1 MiB it is refused
// without being held, and the lines after it are answered as usual.
TEST(ZifrelEval, RefusesLinesLongerThanOneMebibyteAndGoesOn)
{
    const QByteArray mebibyte(1024 * 1024, ' ');
    QProcess eval;
    eval.start(QStringLiteral(ZIFREL_EVAL_PATH), {});
    ASSERT_TRUE(eval.waitForStarted());
    eval.write(mebibyte + "\r\n");
    eval.write(mebibyte + " \n");
    eval.write(QByteArray(8 * 1024 * 1024, '1') + "\n");
    eval.write("1+1\n");
    eval.write(mebibyte + mebibyte); // the last line, without an end
    eval.closeWriteChannel();
    ASSERT_TRUE(eval.waitForFinished());
    EXPECT_EQ(eval.exitCode(), 0);
    const QString tooLong = QStringLiteral("! Zeile länger als 1 MiB: nicht berechnet.\n");
    EXPECT_EQ(QString::fromUtf8(eval.readAllStandardOutput()),
              QStringLiteral("= \n") + tooLong + tooLong + QStringLiteral("= 2\n") + tooLong);
}

TEST(ZifrelEval, OutputThatCantBeWrittenIsAnError)
{
    if (!QFileInfo(QStringLiteral("/dev/full")).exists())
        GTEST_SKIP() << "no /dev/full";
    QProcess eval;
    eval.setStandardOutputFile(QStringLiteral("/dev/full"));
    eval.start(QStringLiteral(ZIFREL_EVAL_PATH), {});
    ASSERT_TRUE(eval.waitForStarted());
    eval.write("1+1\n2+2\n");
    eval.closeWriteChannel();
    ASSERT_TRUE(eval.waitForFinished());
    EXPECT_EQ(eval.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(eval.exitCode(), 0);
    const QByteArray error = eval.readAllStandardError();
    EXPECT_EQ(error.count('\n'), 1) << error.constData();
    EXPECT_TRUE(error.contains("No space left on device")) << error.constData();
}

} // namespace
