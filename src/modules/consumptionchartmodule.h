#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>

class QWidget;

namespace modules {

// What the consumption chart shows: a bar per month for two years, and
// the meter readings as points on their own axis.
struct ConsumptionChart {
    QString unit;
    QStringList months; // one label per bar position
    QString currentName, previousName;
    QList<double> current, previous;
    QStringList currentTips, previousTips; // shown when the mouse is on a bar
    QString readingsName;
    QList<QPointF> readings; // x: position on the month axis (0 = middle of the first), y: reading
    QStringList readingTips;
};

// The consumption chart lives in the chart module beside the pie, so Qt
// Charts stays out of the program until a chart is first shown.
class ConsumptionChartModule {
public:
    virtual ~ConsumptionChartModule() = default;
    virtual QWidget* createConsumptionChart(const QString& objectName, QWidget* parent) = 0;
    virtual void setConsumption(QWidget* chart, const ConsumptionChart& data) = 0;
};

} // namespace modules

#define TARVO_CONSUMPTION_CHART_MODULE_IID "example.tarvo.ConsumptionChartModule/1"
Q_DECLARE_INTERFACE(modules::ConsumptionChartModule, TARVO_CONSUMPTION_CHART_MODULE_IID)
