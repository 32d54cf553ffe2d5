#pragma once

#include "tarvo/core/distribution.h"

#include <QDialog>
#include <array>
#include <optional>

class KiruToolsHost;
class QLayout;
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
    // dataFolder: the folder of tarvo's own files, which a save never replaces.
    explicit TFormProz(common::Dialogs& dialogs, const QString& dataFolder = QString(),
                       QWidget* parent = nullptr);
    // The host's dialogs and data folder; without a parent, as the window
    // keeps its own font and palette.
    explicit TFormProz(KiruToolsHost& host);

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
    // The parts of the window, top to bottom; each makes its controls in tab order.
    QLayout* buildHeader(QWidget* content);
    QWidget* buildToolBar(QWidget* content);
    QLayout* buildFigures(QWidget* content);
    QLayout* buildShares(QWidget* content);
    QLayout* buildChartColumn(QWidget* content);
    tarvo::DistributionFields readFields() const;
    void writeFields(const tarvo::DistributionFields& f);
    void createChart();
    void showSlices();
    QString programFolder() const;

    // The figures above the shares, in the order of their table.
    enum Figure { Total, TotalCheck, Kwh, Levy, Co2Rate, FigureCount };
    // The two parts, then the itemised charges.
    static constexpr int kShareCount = 2 + tarvo::DistributionFields::kRows;

    common::Dialogs& dialogs_;
    QString dataFolder_;
    std::array<QLineEdit*, FigureCount> figures_{};
    std::array<QLineEdit*, kShareCount> sharePct_{};
    std::array<QLineEdit*, kShareCount> shareAmt_{};
    QLineEdit* editSumme2_ = nullptr;
    QVBoxLayout* chartHolder_;
    modules::PieChartModule* chartModule_ = nullptr;
    QWidget* chart1_ = nullptr;
    std::optional<tarvo::PieSlices> slices_;
};
