/*
 * One Qt plugin object serves two chart modules: a pie without labels or legend, and a monthly
 * consumption chart of two bar sets, with optional reading points on a scale of their own. Each
 * create function builds a QChartView whose chart is filled later. setSlices and setConsumption
 * find that chart again from the widget they are given, and do nothing when it isn't a QChartView.
 * setConsumption rebuilds all series and axes on every call, so it can be called again with new
 * data.
 */
#include "modules/consumptionchartmodule.h"
#include "modules/piechartmodule.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCursor>
#include <QLocale>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>

#include <QChart>
#include <QChartView>
#include <QPieSeries>

namespace {

// Ticks on every step of the round range, labelled with the step's decimals.
void setNiceRange(QValueAxis* axis, const modules::NiceAxis& a)
{
    axis->setRange(a.low, a.high);
    axis->setTickCount(a.ticks());
    // With a.decimals of 1 the format becomes "%.1f".
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(a.decimals));
}

class PieChartPlugin : public QObject,
                       public modules::PieChartModule,
                       public modules::ConsumptionChartModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TARVO_PIECHART_MODULE_IID)
    Q_INTERFACES(modules::PieChartModule modules::ConsumptionChartModule)

public:
    QWidget* createPie(const QString& objectName, QWidget* parent) override
    {
        auto* series = new QPieSeries;
        // setSlices takes the chart's first series as the pie, so this must stay the chart's first
        // series.
        series->setObjectName(QStringLiteral("Series1"));
        series->setLabelsVisible(false);
        auto* chart = new QChart;
        chart->addSeries(series);
        chart->legend()->hide();
        chart->setTheme(QChart::ChartThemeBlueNcs);
        chart->setBackgroundVisible(false);
        chart->setMargins(QMargins(0, 0, 0, 0));
        auto* view = new QChartView(chart, parent);
        view->setObjectName(objectName);
        view->setRenderHint(QPainter::Antialiasing);
        view->setStyleSheet(QStringLiteral("background: transparent;"));
        return view;
    }

    void setSlices(QWidget* pie, const QList<std::pair<QString, double>>& slices) override
    {
        auto* view = qobject_cast<QChartView*>(pie);
        // A widget of another kind, or a chart without series, is left as it is.
        if (!view || view->chart()->series().isEmpty())
            return;
        auto* series = qobject_cast<QPieSeries*>(view->chart()->series().constFirst());
        if (!series)
            return;
        // Clearing first makes each call replace the slices rather than add to them.
        series->clear();
        for (const auto& [label, value] : slices)
            series->append(label, value);
    }

    QWidget* createConsumptionChart(const QString& objectName, QWidget* parent) override
    {
        auto* chart = new QChart;
        chart->setTheme(QChart::ChartThemeBlueNcs);
        // Axis labels with the user's decimal comma, and no thousands dots
        // as the readings show nowhere else.
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        chart->setLocalizeNumbers(true);
        chart->setLocale(locale);
        chart->legend()->setAlignment(Qt::AlignBottom);
        auto* view = new QChartView(chart, parent);
        view->setObjectName(objectName);
        view->setRenderHint(QPainter::Antialiasing);
        return view;
    }

    void setConsumption(QWidget* widget, const modules::ConsumptionChart& data) override
    {
        auto* view = qobject_cast<QChartView*>(widget);
        if (!view)
            return;
        QChart* chart = view->chart();
        // Removing every series and axis first keeps repeated calls from stacking bars, points and
        // axes.
        chart->removeAllSeries();
        for (QAbstractAxis* axis : chart->axes())
            chart->removeAxis(axis);

        auto* bars = new QBarSeries;
        bars->setObjectName(QStringLiteral("SeriesMonate"));
        const auto addSet = [bars](const QString& name, const QList<double>& values,
                                   const QStringList& tips) {
            auto* set = new QBarSet(name);
            for (double v : values)
                set->append(v);
            bars->append(set);
            // The figures of a bar while the mouse is on it.
            QObject::connect(set, &QBarSet::hovered, set, [tips](bool on, int index) {
                if (on && index >= 0 && index < tips.size())
                    QToolTip::showText(QCursor::pos(), tips.at(index));
                else
                    QToolTip::hideText();
            });
        };
        addSet(data.previousName, data.previous, data.previousTips);
        addSet(data.currentName, data.current, data.currentTips);
        chart->addSeries(bars);

        auto* months = new QBarCategoryAxis;
        months->append(data.months);
        chart->addAxis(months, Qt::AlignBottom);
        bars->attachAxis(months);
        auto* amount = new QValueAxis;
        amount->setTitleText(data.unit);
        // The value axis always starts at zero; top is the largest value of both sets, and stays 0
        // when both lists are empty or no value is above zero.
        double top = 0;
        for (double v : data.current + data.previous)
            top = std::max(top, v);
        setNiceRange(amount, modules::niceAxis(0, top));
        chart->addAxis(amount, Qt::AlignLeft);
        bars->attachAxis(amount);

        // Without readings the chart ends with the bars; minmax_element below needs at least one
        // reading to dereference.
        if (data.readings.isEmpty())
            return;
        auto* points = new QScatterSeries;
        points->setObjectName(QStringLiteral("SeriesStaende"));
        points->setName(data.readingsName);
        points->setMarkerSize(7);
        points->append(data.readings);
        chart->addSeries(points);
        // The readings on their own scale, placed along the same months.
        auto* along = new QValueAxis;
        // The bar categories sit at 0, 1, 2 and so on, so a range of -0.5 to n - 0.5 puts a
        // reading with x = i over month i; for example, 12 months give -0.5 to 11.5.
        along->setRange(-0.5, double(data.months.size()) - 0.5);
        along->setVisible(false);
        chart->addAxis(along, Qt::AlignBottom);
        points->attachAxis(along);
        auto* reading = new QValueAxis;
        reading->setTitleText(QStringLiteral("Stand"));
        // The reading axis spans the smallest to the largest y of the readings, not from zero like
        // the bars.
        const auto [low, high] = std::minmax_element(
            data.readings.cbegin(), data.readings.cend(),
            [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
        setNiceRange(reading, modules::niceAxis(low->y(), high->y()));
        chart->addAxis(reading, Qt::AlignRight);
        points->attachAxis(reading);
        QObject::connect(
            points, &QScatterSeries::hovered, points,
            [readings = data.readings, tips = data.readingTips](const QPointF& p, bool on) {
                // The hovered point is matched back to its tip by equal coordinates; with two
                // equal points, the first one's tip shows.
                const qsizetype i = readings.indexOf(p);
                if (on && i >= 0 && i < tips.size())
                    QToolTip::showText(QCursor::pos(), tips.at(i));
                else
                    QToolTip::hideText();
            });
    }
};

} // namespace

#include "chartsplugin.moc"
