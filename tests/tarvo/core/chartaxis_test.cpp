/*
 * Checks that niceAxis widens a measured low..high span into an axis with a round step and enough
 * label decimals. Each case gives the expected step, ends and decimals, and also the labels
 * produced by printing every tick from a.low in steps of a.step with a.decimals places. A wrong
 * decimals count therefore shows up as labels that read alike or that carry needless zeros.
 */
#include "modules/consumptionchartmodule.h"

#include <QString>
#include <gtest/gtest.h>

using modules::niceAxis;

TEST(ChartAxis, RoundStepsAndEnoughDecimals)
{
    struct Case {
        double low, high;
        double step, axisLow, axisHigh;
        int decimals;
        QString labels; // what the axis reads, as "%.Nf" prints it
    };
    // Trace of the first row: 0..437 gets step 100, its top is raised to the next multiple, 500,
    // and six labels result. An empty span such as 0..0 still gets the axis 0..1 in steps of 0.2.
    const Case cases[] = {
        {0, 437, 100, 0, 500, 0, "0 100 200 300 400 500"},
        {0, 230, 50, 0, 250, 0, "0 50 100 150 200 250"},
        {0, 110, 25, 0, 125, 0, "0 25 50 75 100 125"},
        {0, 100, 20, 0, 100, 0, "0 20 40 60 80 100"}, // a round top stays
        {0, 1.1, 0.25, 0, 1.25, 2, "0.00 0.25 0.50 0.75 1.00 1.25"},
        {0, 0.8, 0.2, 0, 0.8, 1, "0.0 0.2 0.4 0.6 0.8"},
        {0, 0.03, 0.01, 0, 0.03, 2, "0.00 0.01 0.02 0.03"},
        {0, 7, 2, 0, 8, 0, "0 2 4 6 8"},
        {0, 4800, 1000, 0, 5000, 0, "0 1000 2000 3000 4000 5000"},
        {0, 0, 0.2, 0, 1, 1, "0.0 0.2 0.4 0.6 0.8 1.0"}, // nothing measured yet
        // Readings far from zero: both ends rounded.
        {4711, 4960, 50, 4700, 5000, 0, "4700 4750 4800 4850 4900 4950 5000"},
        {100, 100, 2, 100, 110, 0, "100 102 104 106 108 110"}, // one reading
    };
    for (const Case& c : cases) {
        const auto a = niceAxis(c.low, c.high);
        const QString what = QStringLiteral("%1..%2").arg(c.low).arg(c.high);
        EXPECT_DOUBLE_EQ(a.step, c.step) << what.toStdString();
        EXPECT_NEAR(a.low, c.axisLow, 1e-9) << what.toStdString();
        EXPECT_NEAR(a.high, c.axisHigh, 1e-9) << what.toStdString();
        EXPECT_EQ(a.decimals, c.decimals) << what.toStdString();
        QStringList labels;
        for (int i = 0; i < a.ticks(); ++i)
            labels << QString::number(a.low + i * a.step, 'f', a.decimals);
        EXPECT_EQ(labels.join(QLatin1Char(' ')), c.labels) << what.toStdString();
    }
}
