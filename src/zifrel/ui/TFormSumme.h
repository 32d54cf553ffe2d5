#pragma once

#include "zifrel/calculator/language.h"

#include <QDialog>
#include <QLocale>

class QLabel;
class QLineEdit;
class QPushButton;
class TFormSelect;

namespace common {
class Dialogs;
}
namespace zifrel {
struct VatFigures;
}

// Net amount, tax and gross amount side by side after "Ust+" or "Ust-".
class TFormSumme : public QDialog {
    Q_OBJECT
public:
    TFormSumme(common::Dialogs& dialogs, TFormSelect& chooser, const QLocale& locale,
               QWidget* owner = nullptr);

    // The calculator's language; decides the button captions.
    zifrel::Language CurLanguage = zifrel::Language::German;

    // What a VAT key hands over before the window is shown.
    void setFigures(const zifrel::VatFigures& figures);

signals:
    // "Kopieren": the chosen field's text (untrimmed), already on the clipboard.
    void fieldCopied(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    QLabel* LabelNetto;
    QLabel* LabelTax;
    QLabel* LabelBrutto;
    QLineEdit* EditNetto;
    QLineEdit* EditTax;
    QLineEdit* EditBrutto;
    void FormShow();
    void FormActivate();
    void FormClose();
    void Button1Click();
    void Button2Click();
    QLineEdit* fieldForChoice(int auswahl) const;

    common::Dialogs& dialogs_;
    TFormSelect& chooser_;
    QLocale locale_;
    QWidget* owner_;
    QPushButton* Button2;
    QPushButton* Button1;
};
