#pragma once

#include <QDialog>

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

    // 1 the gas list, 2 the electricity list; set before each opening.
    int Listennummer = 1;

    // "M+": appends the trimmed total (also an empty one) to the list of the
    // energy type and selects that list for the next opening.
    void addTotal(bool gas, const QString& totalText);
    // "M+" and shown modally.
    void showWithTotal(bool gas, const QString& totalText);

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
