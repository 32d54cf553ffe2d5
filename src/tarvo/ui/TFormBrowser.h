#pragma once

#include "instalment.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace common {
class Dialogs;
}

// The instalment window: yearly advance payment to monthly instalment and
// back. The main window sets AltAbschlag, shows it modally and reads Summe
// (0 = nothing to take over); LastChange follows the field entered last.
class TFormBrowser : public QDialog, public tarvo::Instalment {
    Q_OBJECT
public:
    explicit TFormBrowser(common::Dialogs& dialogs, QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QLineEdit* EditMonate;
    QLineEdit* Edit2;
    QPushButton* ButtonGet;
    QPushButton* ButtonQuit;
    QPushButton* Button1;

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
    tarvo::InstalmentFields fields() const;
    void display(const tarvo::InstalmentFields& f, const QString& error);

    common::Dialogs& dialogs_;
};
