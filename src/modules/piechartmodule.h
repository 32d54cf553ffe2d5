#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace modules {

// The chart module: the only part of the programs that links Qt Charts.
class PieChartModule {
public:
    virtual ~PieChartModule() = default;
    // A pie without legend, labels or background, named objectName.
    virtual QWidget* createPie(const QString& objectName, QWidget* parent) = 0;
    // Replaces the pie's slices: each label with its value.
    virtual void setSlices(QWidget* pie, const QList<std::pair<QString, double>>& slices) = 0;
};

} // namespace modules

#define TARVO_PIECHART_MODULE_IID "example.tarvo.PieChartModule/1"
Q_DECLARE_INTERFACE(modules::PieChartModule, TARVO_PIECHART_MODULE_IID)
