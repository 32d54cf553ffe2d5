#pragma once

#include "estimate.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// The consumption estimate: two readings some months apart extrapolated to
// the reading after a year. The main window fills EditZ1 and EditZ2, shows it
// modally and reads NeuZaehler (empty = nothing to hand over).
class TFormHochRech : public QDialog, public tarvo::Estimate {
    Q_OBJECT
public:
    explicit TFormHochRech(QWidget* parent = nullptr);

    QLineEdit* EditZ1;
    QLineEdit* EditZ2;
    QLineEdit* EditCurVerbrauch;
    QLineEdit* EditMonate;
    QLineEdit* EditZneu;
    QPushButton* ButtonGet;
    QPushButton* ButtonQuit;
    QPushButton* Button1;

    // A reading that is no number throws tarvo::ConversionError, which is
    // left to the application's general error report.
    void ButtonGetClick();
    void ButtonQuitClick();
    void Button1Click();

signals:
    void helpRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    tarvo::EstimateFields fields() const;
    void display(const tarvo::EstimateFields& f);
};
