#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>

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

// A value axis with round ticks: `low` down and `high` up to a multiple of
// the smallest step of 1, 2, 2.5 or 5 times a power of ten that spans the
// values in `intervals` steps (one more when `low` is not 0), labelled with
// as many decimals as the step needs, so small values never read 0, 0, 1, 1.
struct NiceAxis {
    double low = 0.0;
    double high = 1.0;
    double step = 0.2;
    int decimals = 1;
    int ticks() const { return int(std::lround((high - low) / step)) + 1; }
};

inline NiceAxis niceAxis(double low, double high, int intervals = 5)
{
    if (!std::isfinite(low) || !std::isfinite(high) || intervals < 1)
        return {};
    if (high < low)
        std::swap(low, high);
    if (high == low) // one value: a unit's room above it
        high = low + std::max(1.0, std::abs(low) * 0.1);
    const double raw = (high - low) / intervals;
    int exponent = int(std::floor(std::log10(raw)));
    // Rounding noise of raw / 10^exponent must not push it to the next mantissa.
    const double scaled = raw / std::pow(10.0, exponent) * (1.0 - 1e-12);
    double mantissa = 1.0;
    if (scaled > 5.0)
        ++exponent; // 10 × 10^n
    else
        for (double m : {1.0, 2.0, 2.5, 5.0})
            if (scaled <= m) {
                mantissa = m;
                break;
            }
    NiceAxis a;
    a.step = mantissa * std::pow(10.0, exponent);
    a.decimals = std::max(0, -exponent + (mantissa == 2.5 ? 1 : 0));
    const double slack = 1e-9;
    a.low = std::floor(low / a.step + slack) * a.step;
    a.high = std::ceil(high / a.step - slack) * a.step;
    return a;
}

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
