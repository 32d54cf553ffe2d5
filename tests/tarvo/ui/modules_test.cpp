/*
 * Loads plugin modules through common::loadModule, which takes a module name and the interface it
 * expects. It looks in the folder beside the program unless another folder is given, and returns
 * nullptr for a missing file, a file that is no library, or a module that declares a different
 * interface. The chart test then feeds two months of data to the charts module and reads back its
 * vertical value axes.
 */
#include "modules/consumptionchartmodule.h"
#include "common/ui/modules.h"
#include "modules/networkmodule.h"
#include "modules/piechartmodule.h"
#include "modules/printmodule.h"

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QValueAxis>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(Modules, LoadFromBesideTheProgramAndCheckTheirInterface)
{
    EXPECT_TRUE(QDir(common::moduleFolder()).exists()) << qPrintable(common::moduleFolder());
    EXPECT_NE(common::loadModule<modules::PieChartModule>(QStringLiteral("tarvo_charts")), nullptr);
    EXPECT_NE(common::loadModule<modules::NetworkModule>(QStringLiteral("tarvo_network")), nullptr);
    EXPECT_NE(common::loadModule<modules::PrintModule>(QStringLiteral("tarvo_print")), nullptr);
    // A module is only taken for the interface it declares.
    EXPECT_EQ(common::loadModule<modules::NetworkModule>(QStringLiteral("tarvo_charts")), nullptr);
}

TEST(Modules, MissingOrBrokenModuleIsNullNotACrash)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Named like the charts module so the loader finds a file, but the file holds no library.
    QFile junk(dir.filePath(QStringLiteral("tarvo_charts.so")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();
    EXPECT_EQ(
        common::loadModule<modules::PieChartModule>(QStringLiteral("tarvo_charts"), dir.path()),
        nullptr);
    EXPECT_EQ(common::loadModule<modules::PieChartModule>(QStringLiteral("absent"), dir.path()),
              nullptr);
}

// Small consumptions and readings far from zero: the chart's axes run in
// round steps, labelled with the decimals the step needs.
TEST(Modules, ConsumptionChartAxesInRoundSteps)
{
    auto* module = common::loadModule<modules::ConsumptionChartModule>(
        QStringLiteral("tarvo_charts"));
    ASSERT_NE(module, nullptr);
    // Created without a parent, so the unique_ptr owns and deletes the chart widget.
    std::unique_ptr<QWidget> widget(
        module->createConsumptionChart(QStringLiteral("Chart"), nullptr));
    modules::ConsumptionChart data;
    data.unit = QStringLiteral("m³");
    data.months = QStringList{QStringLiteral("Jan."), QStringLiteral("Feb.")};
    data.current = {1.1, 0.4};
    data.previous = {0.7, 0.2};
    data.readings = {QPointF(0, 4711.2), QPointF(1, 4960)};
    data.readingTips = QStringList{QString(), QString()};
    module->setConsumption(widget.get(), data);

    auto* view = qobject_cast<QChartView*>(widget.get());
    ASSERT_TRUE(view);
    QStringList axes;
    // Each value axis becomes one line of title, range, tick count and label format; sorting makes
    // the check independent of axis order.
    for (QAbstractAxis* axis : view->chart()->axes(Qt::Vertical))
        if (auto* values = qobject_cast<QValueAxis*>(axis))
            axes << QStringLiteral("%1: %2..%3, %4 ticks, %5")
                        .arg(values->titleText())
                        .arg(values->min())
                        .arg(values->max())
                        .arg(values->tickCount())
                        .arg(values->labelFormat());
    axes.sort();
    // Readings of 4711.2 and 4960 give 4700..5000 in 7 ticks, steps of 50 with no decimals.
    // Consumptions up to 1.1 give 0..1.25 in 6 ticks, steps of 0.25 with two decimals.
    EXPECT_EQ(axes,
              (QStringList{QStringLiteral("Stand: 4700..5000, 7 ticks, %.0f"),
                           QStringLiteral("m³: 0..1.25, 6 ticks, %.2f")}));
}

} // namespace
