#pragma once

#include <QDialog>

class QGroupBox;
class QRadioButton;
class QPushButton;

// Chooser of the VAT window: which of the three amounts to copy.
class TFormSelect : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelect(QWidget* owner = nullptr);

    enum Choice { Brutto = 0, Netto = 1, Steuer = 2 };

    // The chosen item after "Ok", -1 otherwise.
    int Auswahl = -1;

    int exec() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void Button2Click();
    void Button1Click();
    int checkedIndex() const;

    QWidget* owner_;
    QGroupBox* RadioGroup1;
    QList<QRadioButton*> items_;
    QPushButton* Button2;
    QPushButton* Button1;
};
