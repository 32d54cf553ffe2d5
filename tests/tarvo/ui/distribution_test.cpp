/*
 * Checks the cost distribution in two layers: first its core functions, which work on a
 * DistributionFields of German-formatted strings, then the TFormProz window that shows them.
 * calcDistribution rewrites the amount fields in place and returns pie slices and/or a message;
 * co2Levy and the file-line pair are plain string conversions. The window tests hand figures over
 * with takeOver and then show the window, which computes the levy, the distribution and the chart.
 * Every message and file dialog goes through the recorded dialogs object, so a test reads exactly
 * what the user would have been shown.
 */
#include "tarvo/ui/TFormProz.h"
#include "tarvo/core/distribution.h"
#include "support/fakes.h"
#include "support/fieldroom.h"

#include <QDir>
#include <QFile>
#include <QChartView>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using tarvo::DistributionFields;

// Comma is the decimal separator here, which is why "24.41" further down fails to parse while
// "24,41" is accepted.
const QLocale kGerman(QLocale::German, QLocale::Germany);

// The pie's series, from the chart the window loaded from its module.
QPieSeries* series(const TFormProz& form)
{
    // chart() is null until the window is first shown, and the chart may hold no series yet; both
    // cases give null, so callers assert on the result before touching slices.
    auto* view = qobject_cast<QChartView*>(form.chart());
    if (!view || view->chart()->series().isEmpty())
        return nullptr;
    return qobject_cast<QPieSeries*>(view->chart()->series().constFirst());
}
const QString kNoPercent = QStringLiteral("Prozent kann nicht in Float konvertiert werden!");

// Starts from the defaults so only the total differs between cases; all percentages keep their
// default values.
DistributionFields withTotal(const QString& total)
{
    auto f = DistributionFields::defaults();
    f.total = total;
    return f;
}

TEST(Distribution, DefaultsSplitAThousandEuros)
{
    // Blanks around the total are accepted. Trace: row 0 at 0,63 % of 1000 gives 6,30; the seven
    // rows add up to 543,20, which becomes part2Amt, and part1Amt is the rest, 1000,00 − 543,20 =
    // 456,80. The pie splits by the percentages instead: part2Pct 54 gives the first slice 540 and
    // 46 gives 460.
    auto f = withTotal(QStringLiteral(" 1000,00 "));
    const auto out = tarvo::calcDistribution(f, kGerman);
    EXPECT_FALSE(out.message);
    ASSERT_TRUE(out.slices);
    EXPECT_DOUBLE_EQ(out.slices->anteil1, 540);
    EXPECT_DOUBLE_EQ(out.slices->anteil2, 460);
    const std::array<QString, 7> amounts{"6,30", "5,20",  "244,10", "28,00",
                                         "4,80", "95,10", "159,70"};
    EXPECT_EQ(f.rowAmt, amounts);
    EXPECT_EQ(f.rowSum, "543,20");
    EXPECT_EQ(f.part2Amt, "543,20");
    EXPECT_EQ(f.part1Amt, "456,80");
    EXPECT_EQ(f.totalCheck, "1000,00");
    EXPECT_EQ(f.part1Pct, "46");
    EXPECT_EQ(f.part2Pct, "54"); // the percentages are inputs, never rewritten
}

TEST(Distribution, PartTwoPercentageMovesOnlyThePie)
{
    // base uses the default percentages as the reference: raising part2Pct to 60 changes only the
    // slices (600/400), while every amount string stays equal to base.
    auto base = withTotal(QStringLiteral("1000"));
    tarvo::calcDistribution(base, kGerman);
    auto f = withTotal(QStringLiteral("1000"));
    f.part2Pct = QStringLiteral("60");
    const auto out = tarvo::calcDistribution(f, kGerman);
    ASSERT_TRUE(out.slices);
    EXPECT_DOUBLE_EQ(out.slices->anteil1, 600);
    EXPECT_DOUBLE_EQ(out.slices->anteil2, 400);
    EXPECT_EQ(f.rowAmt, base.rowAmt);
    EXPECT_EQ(f.part2Amt, base.part2Amt);
    EXPECT_EQ(f.part1Amt, base.part1Amt);
}

TEST(Distribution, AmountsAddUpAsShownToTheCent)
{
    // Each charge counts rounded, so the parts shown always give the total.
    auto f = withTotal(QStringLiteral("1234,57"));
    // A total with cents, so rounding each charge matters: adding up the shown row strings must
    // give rowSum exactly, and the two parts add back to 1234,57.
    tarvo::calcDistribution(f, kGerman);
    double sum = 0;
    for (const QString& a : f.rowAmt)
        sum += kGerman.toDouble(a);
    EXPECT_EQ(kGerman.toString(sum, 'f', 2), f.rowSum);
    EXPECT_EQ(f.totalCheck, "1234,57");
    EXPECT_NEAR(kGerman.toDouble(f.part1Amt) + kGerman.toDouble(f.part2Amt), 1234.57, 1e-9);
}

TEST(Distribution, FailuresStopWithTheirMessage)
{
    // A blank total is not an error: neither a message nor slices come back, so an empty field
    // stays quiet.
    auto empty = withTotal(QStringLiteral("  "));
    const auto none = tarvo::calcDistribution(empty, kGerman);
    EXPECT_FALSE(none.message);
    EXPECT_FALSE(none.slices);

    // A total that fails to parse stops before any amount is written, so part2Amt stays empty.
    auto badTotal = withTotal(QStringLiteral("12a"));
    EXPECT_EQ(tarvo::calcDistribution(badTotal, kGerman).message,
              QStringLiteral("Summe kann nicht in Float konvertiert werden!"));
    EXPECT_TRUE(badTotal.part2Amt.isEmpty());

    auto badPart = withTotal(QStringLiteral("1000"));
    // part2Pct is parsed before any amount is written, so its failure also leaves part2Amt empty.
    badPart.part2Pct = QStringLiteral("x");
    EXPECT_EQ(tarvo::calcDistribution(badPart, kGerman).message, kNoPercent);
    EXPECT_TRUE(badPart.part2Amt.isEmpty());

    // A bad third row: the rows before it keep their amounts, the rest stay.
    auto badRow = withTotal(QStringLiteral("1000"));
    // Trace: part2Amt 540,00 and part1Amt 460,00 show that the percentage-based parts are written
    // first. Rows 0 and 1 get 6,30 and 5,20, row 2 fails and its amount is cleared, and row 4
    // keeps "old" because no later row is touched. rowSum stays empty, and part2Amt is not
    // replaced by the row sum the way it is on success.
    badRow.rowAmt[4] = QStringLiteral("old");
    badRow.rowPct[2] = QStringLiteral("24.41");
    const auto out = tarvo::calcDistribution(badRow, kGerman);
    EXPECT_EQ(out.message, kNoPercent);
    EXPECT_FALSE(out.slices);
    EXPECT_EQ(badRow.part2Amt, "540,00");
    EXPECT_EQ(badRow.part1Amt, "460,00");
    EXPECT_EQ(badRow.rowAmt[0], "6,30");
    EXPECT_EQ(badRow.rowAmt[1], "5,20");
    EXPECT_TRUE(badRow.rowAmt[2].isEmpty());
    EXPECT_EQ(badRow.rowAmt[4], "old");
    EXPECT_EQ(badRow.part1Pct, "46");
    EXPECT_TRUE(badRow.rowSum.isEmpty());
}

TEST(Distribution, Co2Levy)
{
    // The results fit consumption × rate ÷ 100, rounded to cents: 10000 × 0,546 ÷ 100 = 54,60 and
    // 123 × 0,546 ÷ 100 = 0,67158 → 0,67. A consumption with decimals, an empty one or an
    // unreadable rate gives no value.
    EXPECT_EQ(tarvo::co2Levy("10000", "0,546", kGerman), QStringLiteral("54,60"));
    EXPECT_EQ(tarvo::co2Levy(" 123 ", "0,546", kGerman), QStringLiteral("0,67"));
    EXPECT_FALSE(tarvo::co2Levy("10000,5", "0,546", kGerman));
    EXPECT_FALSE(tarvo::co2Levy("", "0,546", kGerman));
    EXPECT_FALSE(tarvo::co2Levy("10000", "abc", kGerman));
}

TEST(Distribution, FileLinesRoundTripAndShortFilesEmptyTheRest)
{
    auto f = DistributionFields::defaults();
    // Nine lines: part2Pct first, then the seven row percentages, then part1Pct last; no amount is
    // stored.
    const QStringList lines = tarvo::distributionFileLines(f);
    EXPECT_EQ(lines,
              (QStringList{"54", "0,63", "0,52", "24,41", "2,80", "0,48", "9,51", "15,97", "46"}));
    DistributionFields back;
    tarvo::applyDistributionFileLines(back, lines);
    EXPECT_EQ(back.part2Pct, f.part2Pct);
    EXPECT_EQ(back.rowPct, f.rowPct);
    EXPECT_EQ(back.part1Pct, f.part1Pct);

    auto partial = DistributionFields::defaults();
    // Lines are applied in that same order, and fields past the last line are emptied rather than
    // left at their defaults.
    tarvo::applyDistributionFileLines(partial, {"50", "1"});
    EXPECT_EQ(partial.rowPct[0], "1");
    EXPECT_TRUE(partial.rowPct[1].isEmpty());
    EXPECT_TRUE(partial.part1Pct.isEmpty());
}

// Each test gets a fresh window on the recorded dialogs; it stays hidden until a test shows it.
struct ProzWindow : testing::Test {
    testing_support::FakeDialogs dialogs;
    TFormProz form{dialogs};

    QLineEdit* edit(const char* name)
    {
        // Uses EXPECT rather than ASSERT, so a missing name is reported and null is still returned
        // to the caller.
        auto* e = form.findChild<QLineEdit*>(QLatin1String(name));
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
    void click(const char* name)
    {
        auto* b = form.findChild<QAbstractButton*>(QLatin1String(name));
        // ASSERT inside a void helper only returns from the helper; the calling test carries on
        // after the failure.
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
};

// The distribution is saved beside the program, but never over one of the
// files tarvo keeps in its data folder.
TEST(ProzFiles, OwnFilesRefused)
{
    QTemporaryDir data;
    testing_support::FakeDialogs dialogs;
    // The temporary directory is the window's data folder, so a znum.dat placed there counts as
    // one of the program's own files.
    TFormProz form(dialogs, data.path());
    const QString numbers = data.filePath("znum.dat");
    QFile f(numbers);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kept");
    f.close();
    dialogs.textAnswers.enqueue(numbers);
    form.findChild<QAbstractButton*>(QStringLiteral("ToolButton1"))->click();
    // Three entries: the save dialog, the refusal message, then the save dialog again, which is
    // cancelled because no answer is left in the queue.
    ASSERT_EQ(dialogs.shown.size(), 3);
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral(u"Diese Datei verwendet Tarvo selbst (znum.dat). Bitte "
                                         u"einen anderen Namen wählen.")});
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "kept");
}

// The amount fields show every amount up to -9999999999,99 in full, at 100 %
// and 200 % scaling.
TEST_F(ProzWindow, AmountFieldsShowTheLargestAmountInFull)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Lists every field too narrow to show the widest negative amount in full.
    QStringList cut = testing_support::fieldsTooNarrow(&form, "-9999999999,99");
    // The percentages and the levy rate hold small numbers.
    cut.removeIf([](const QString& field) {
        // The trailing space in each name stops "LabeledEdit1 " from also matching LabeledEdit10
        // and the other names that begin the same way.
        for (const char* small : {"EditCO2", "EditZahl", "LabeledEdit1 ", "LabeledEdit3 ",
                                  "LabeledEdit5 ", "LabeledEdit7 ", "LabeledEdit9 ",
                                  "LabeledEdit11 ", "LabeledEdit15 ", "LabeledEdit17 "})
            if (field.contains(QString("/") + small))
                return true;
        return false;
    });
    form.hide();
    EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString();
}

TEST_F(ProzWindow, EmptyHandOverIsRefused)
{
    // A blank consumption and an empty total are each refused with the same message, once per
    // call, shown as an error.
    EXPECT_FALSE(form.takeOver(QStringLiteral("1000,00"), QStringLiteral(" ")));
    EXPECT_FALSE(form.takeOver(QString(), QStringLiteral("10000")));
    EXPECT_EQ(dialogs.messages(),
              QStringList(2, QStringLiteral("Daten unvollständig oder fehlen!")));
    EXPECT_EQ(dialogs.shown.first().kind, common::MessageKind::Error);
}

TEST_F(ProzWindow, OpeningComputesLevyDistributionAndChart)
{
    EXPECT_EQ(form.chart(), nullptr) << "the chart is built on first showing";
    ASSERT_TRUE(form.takeOver(QStringLiteral("1000,00"), QStringLiteral("10000")));
    // Stale text in row 0's amount proves that showing the window recomputes: it is replaced by
    // 6,30.
    edit("LabeledEdit4")->setText("stale");
    form.show();
    ASSERT_NE(series(form), nullptr) << "the chart module did not load";
    EXPECT_EQ(form.chart()->objectName(), "Chart1");
    // Same figures as the core trace for 1000: EditBelast holds the levy, LabeledEdit2 the row
    // sum, EditSTSum part1Amt, EditSummeP the total check and EditZahl part1Pct.
    EXPECT_EQ(edit("EditBelast")->text(), "54,60");
    EXPECT_EQ(edit("LabeledEdit4")->text(), "6,30");
    EXPECT_EQ(edit("LabeledEdit2")->text(), "543,20");
    EXPECT_EQ(edit("EditSTSum")->text(), "456,80");
    EXPECT_EQ(edit("EditSummeP")->text(), "1000,00");
    EXPECT_EQ(edit("EditZahl")->text(), "46");
    const auto slices = series(form)->slices();
    ASSERT_EQ(slices.size(), 2);
    EXPECT_EQ(slices[0]->label(), "Anteil1");
    EXPECT_DOUBLE_EQ(slices[0]->value(), 540);
    EXPECT_EQ(slices[1]->label(), "Anteil2");
    EXPECT_DOUBLE_EQ(slices[1]->value(), 460);

    // A new percentage and "Berechnen": the pie follows, twice opened or not.
    edit("LabeledEdit1")->setText("60");
    // With part2Pct at 60 the first slice moves to 600, and the series still has two slices rather
    // than gaining new ones.
    click("ButtonCalc");
    ASSERT_EQ(series(form)->slices().size(), 2);
    EXPECT_DOUBLE_EQ(series(form)->slices()[0]->value(), 600);

    // ToolButton3 empties the amounts and the row sum but keeps the total check, the levy and the
    // pie.
    click("ToolButton3");
    EXPECT_TRUE(edit("LabeledEdit2")->text().isEmpty());
    EXPECT_TRUE(edit("EditSumme2")->text().isEmpty());
    EXPECT_TRUE(edit("LabeledEdit18")->text().isEmpty());
    EXPECT_EQ(edit("EditSummeP")->text(), "1000,00");
    EXPECT_EQ(edit("EditBelast")->text(), "54,60");
    EXPECT_EQ(series(form)->slices().size(), 2);
    form.hide();
}

TEST_F(ProzWindow, BadPercentageIsReported)
{
    // The consumption 10000,5 has decimals, so there is no levy. LabeledEdit9 is row 3's
    // percentage: row 2 still gets 244,10, row 3's amount stays empty, and exactly one message
    // appears.
    ASSERT_TRUE(form.takeOver(QStringLiteral("1000"), QStringLiteral("10000,5")));
    edit("LabeledEdit9")->setText("2,8x");
    form.show();
    EXPECT_EQ(dialogs.messages(), QStringList{kNoPercent});
    EXPECT_TRUE(edit("EditBelast")->text().isEmpty())
        << "a consumption with decimals gives no levy";
    EXPECT_EQ(edit("LabeledEdit8")->text(), "244,10");
    EXPECT_TRUE(edit("LabeledEdit10")->text().isEmpty());
    form.hide();
}

TEST_F(ProzWindow, SaveAndLoadThePercentages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Verteilung.txt");
    // The changed row 2 percentage appears as the fourth line of the file, written verbatim as
    // 25,00.
    edit("LabeledEdit7")->setText("25,00");
    dialogs.textAnswers.enqueue(path);
    click("ToolButton1");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].what, "saveFile");
    EXPECT_EQ(dialogs.shown[0].caption, "Verteilung.txt");
    // The save dialog offers the name Verteilung.txt in the program's own folder; each line of the
    // file ends in CRLF.
    EXPECT_EQ(dialogs.shown[0].text, QCoreApplication::applicationDirPath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              QByteArray("54\r\n0,63\r\n0,52\r\n25,00\r\n2,80\r\n0,48\r\n9,51\r\n15,97\r\n46\r\n"));

    // Computes first, so the amount can be compared after loading to show that loading does not
    // recompute.
    ASSERT_TRUE(form.takeOver(QStringLiteral("1000"), QStringLiteral("1")));
    click("ButtonCalc");
    const QString amountBefore = edit("LabeledEdit8")->text();
    edit("LabeledEdit7")->setText("1");
    edit("LabeledEdit1")->setText("2");
    dialogs.textAnswers.enqueue(path);
    click("ButtonOpen");
    EXPECT_EQ(edit("LabeledEdit7")->text(), "25,00");
    EXPECT_EQ(edit("LabeledEdit1")->text(), "54");
    EXPECT_EQ(edit("EditZahl")->text(), "46");
    EXPECT_EQ(edit("LabeledEdit8")->text(), amountBefore) << "loading does not recompute";

    // Cancelled or missing file: nothing changes.
    dialogs.textAnswers.enqueue(std::nullopt);
    // A nullopt answer is a cancel and the missing file yields nothing to apply, so LabeledEdit7
    // keeps the loaded 25,00.
    click("ButtonOpen");
    dialogs.textAnswers.enqueue(dir.filePath("missing.txt"));
    click("ButtonOpen");
    EXPECT_EQ(edit("LabeledEdit7")->text(), "25,00");
}

} // namespace
