#pragma once

#include "estimate.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

// The consumption estimate: two readings some months apart extrapolated to
// the reading after a year.
class TFormHochRech : public QDialog, public tarvo::Estimate {
    Q_OBJECT
public:
    explicit TFormHochRech(QWidget* parent = nullptr);

    // Shown modally with both readings; the new reading to hand over
    // (NeuZaehler), nullopt when there is none.
    std::optional<QString> ask(const QString& oldReading, const QString& newReading);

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
    QLineEdit* EditZ1;
    QLineEdit* EditZ2;
    QLineEdit* EditCurVerbrauch;
    QLineEdit* EditMonate;
    QLineEdit* EditZneu;
    QPushButton* ButtonGet;
    QPushButton* ButtonQuit;
    QPushButton* Button1;

    tarvo::EstimateFields fields() const;
    void display(const tarvo::EstimateFields& f);
};
