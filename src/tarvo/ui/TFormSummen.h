#pragma once

#include "tarvo/core/panelfields.h"

#include <QDialog>

class KiruToolsHost;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace common {
class Dialogs;
}

// Interim sums: one list of totals per energy type, kept in memory for the
// run. "M+" on the main window adds through addTotal() and shows it modally.
class TFormSummen : public QDialog {
    Q_OBJECT
public:
    explicit TFormSummen(common::Dialogs& dialogs, QWidget* parent = nullptr);
    explicit TFormSummen(KiruToolsHost& host);

    // The list shown at the next opening.
    tarvo::EnergyType Listennummer = tarvo::EnergyType::Gas;

    // "M+": appends the trimmed total (also an empty one) to the list of the
    // energy type and selects that list for the next opening.
    void addTotal(tarvo::EnergyType type, const QString& totalText);
    // "M+" and shown modally.
    void showWithTotal(tarvo::EnergyType type, const QString& totalText);

    void CalcSum();
    void ButtonDelClick();
    void ButtonCopyClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* LabelName;
    QListWidget* ListBox1;
    QListWidget* ListBox2;
    QPushButton* ButtonCopy;
    QLineEdit* Edit1;
    QPushButton* ButtonDel;
    QPushButton* ButtonClose;

    QListWidget* visibleList() const;

    common::Dialogs& dialogs_;
};
