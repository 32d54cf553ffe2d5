#pragma once

#include <QDialog>

class KiruToolsHost;
class QLineEdit;
class QPushButton;

namespace common {
class Dialogs;
}

// Edits and saves both meter numbers in the meter-number file.
class TFormZNum : public QDialog {
    Q_OBJECT
public:
    explicit TFormZNum(common::Dialogs& dialogs, QWidget* parent = nullptr);
    explicit TFormZNum(KiruToolsHost& host);

    // Shown modally for the numbers of `meterNumberFile` (ZaehlerDatei).
    void edit(const QString& meterNumberFile);

    QString ZaehlerDatei;
    // An edit changed since the window was opened or last saved.
    bool ZNumChanged = false;

    // "Speichern". A file that can't be written is shown as the general
    // error report; ZNumChanged then stays.
    void Button1Click();
    void Button2Click();
    // Every close request passes the question about unsaved changes.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* Button1;
    QPushButton* Button2;

    common::Dialogs& dialogs_;
};
