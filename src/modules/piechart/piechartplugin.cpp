/*
 * Implements the pie chart module as a Qt plugin. createPie builds a chart view holding one empty
 * pie series, without legend, labels, background or margins. setSlices later finds that series as
 * the chart's first series and refills it. The widget is all the two calls share, so setSlices
 * quietly ignores any widget that is not a chart view with a pie as its first series.
 */
#include "piechartmodule.h"

#include <QChart>
#include <QChartView>
#include <QPieSeries>

namespace {

class PieChartPlugin : public QObject, public modules::PieChartModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TARVO_PIECHART_MODULE_IID)
    Q_INTERFACES(modules::PieChartModule)

public:
    QWidget* createPie(const QString& objectName, QWidget* parent) override
    {
        auto* series = new QPieSeries;
        series->setObjectName(QStringLiteral("Series1"));
        series->setLabelsVisible(false);
        auto* chart = new QChart;
        chart->addSeries(series);
        chart->legend()->hide();
        chart->setTheme(QChart::ChartThemeBlueNcs);
        chart->setBackgroundVisible(false);
        chart->setMargins(QMargins(0, 0, 0, 0));
        // The view takes ownership of the chart, and `parent` owns the view.
        auto* view = new QChartView(chart, parent);
        view->setObjectName(objectName);
        view->setRenderHint(QPainter::Antialiasing);
        view->setStyleSheet(QStringLiteral("background: transparent;"));
        return view;
    }

    void setSlices(QWidget* pie, const QList<std::pair<QString, double>>& slices) override
    {
        auto* view = qobject_cast<QChartView*>(pie);
        if (!view || view->chart()->series().isEmpty())
            return;
        auto* series = qobject_cast<QPieSeries*>(view->chart()->series().constFirst());
        if (!series)
            return;
        // Clearing removes the old slices before the new ones are appended in list order.
        series->clear();
        for (const auto& [label, value] : slices)
            series->append(label, value);
    }
};

} // namespace

#include "piechartplugin.moc"
