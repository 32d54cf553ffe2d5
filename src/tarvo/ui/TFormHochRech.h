#pragma once

#include "tarvo/core/estimate.h"

#include <QDialog>
#include <optional>

class KiruToolsHost;
class QLineEdit;
class QPushButton;

namespace common {
class Dialogs;
}

// The consumption estimate: two readings some months apart extrapolated to
// the reading after a year.
class TFormHochRech : public QDialog, public tarvo::Estimate {
    Q_OBJECT
public:
    explicit TFormHochRech(common::Dialogs& dialogs, QWidget* parent = nullptr);
    explicit TFormHochRech(KiruToolsHost& host);

    // Shown modally with both readings; the new reading to hand over
    // (NeuZaehler), nullopt when there is none.
    std::optional<QString> ask(const QString& oldReading, const QString& newReading);

    // A reading that is no number is shown as the general error report.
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
    // Shows the fields, or the failure that stopped the computation.
    void showOutcome(const tarvo::EstimateFields& f, const QString& failure);

    common::Dialogs& dialogs_;
};
