#pragma once

#include "distribution.h"

#include <QDialog>
#include <array>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace common {
class Dialogs;
}
namespace modules {
class PieChartModule;
}

// Splits the gas total into its cost components, with a pie chart of the
// two main parts and the CO2 levy.
class TFormProz : public QDialog {
    Q_OBJECT
public:
    TFormProz(common::Dialogs& dialogs, QWidget* parent = nullptr);

    // Hands over the main window's total and consumption. Shows the error and
    // returns false when either is empty; the caller then doesn't open the window.
    bool takeOver(const QString& total, const QString& kwh);

    void ClearAmounts();
    void CalcDistribution();
    void SaveDistribution();
    void LoadDistribution();

    // The pie chart; null until the window is first shown.
    QWidget* chart() const { return chart1_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    tarvo::DistributionFields readFields() const;
    void writeFields(const tarvo::DistributionFields& f);
    void createChart();
    void showSlices();
    QString programFolder() const;

    common::Dialogs& dialogs_;
    QLineEdit* editSumme_;
    QLineEdit* editSummeP_;
    QLineEdit* editKW_;
    QLineEdit* editBelast_;
    QLineEdit* editCO2_;
    QLineEdit* editZahl_;
    QLineEdit* editSTSum_;
    QLineEdit* labeledEdit1_;
    QLineEdit* labeledEdit2_;
    std::array<QLineEdit*, tarvo::DistributionFields::kRows> rowPct_{};
    std::array<QLineEdit*, tarvo::DistributionFields::kRows> rowAmt_{};
    QLineEdit* editSumme2_;
    QVBoxLayout* chartHolder_;
    modules::PieChartModule* chartModule_ = nullptr;
    QWidget* chart1_ = nullptr;
    std::optional<tarvo::PieSlices> slices_;
};
