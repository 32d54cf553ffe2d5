#pragma once

#include "tarvo/core/instalment.h"

#include <QDialog>
#include <optional>

class KiruToolsHost;
class QLineEdit;
class QPushButton;

namespace common {
class Dialogs;
}

// The instalment window: yearly advance payment to monthly instalment and
// back. LastChange follows the field entered last.
class TFormBrowser : public QDialog, public tarvo::Instalment {
    Q_OBJECT
public:
    explicit TFormBrowser(common::Dialogs& dialogs, QWidget* parent = nullptr);
    explicit TFormBrowser(KiruToolsHost& host);

    // Shown modally for the advance paid so far (AltAbschlag); the yearly sum
    // to take over, nullopt when there is none (Summe 0).
    std::optional<double> ask(const QString& paid);

    void ButtonGetClick();
    void ButtonQuitClick();
    void Button1Click();
    void reject() override;

signals:
    void helpRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* Edit1;
    QLineEdit* EditMonate;
    QLineEdit* Edit2;
    QPushButton* ButtonGet;
    QPushButton* ButtonQuit;
    QPushButton* Button1;

    tarvo::InstalmentFields fields() const;
    void display(const tarvo::InstalmentFields& f, const QString& error);

    common::Dialogs& dialogs_;
};
