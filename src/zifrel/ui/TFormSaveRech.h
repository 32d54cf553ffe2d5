#pragma once

#include "zifrel/calculator/language.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Two roles: the modal save window that shows the formula before it is saved,
// and the non-modal subtotal window beside the calculator.
class TFormSaveRech : public QDialog {
    Q_OBJECT
public:
    explicit TFormSaveRech(QWidget* owner = nullptr);

    zifrel::Language CurLanguage = zifrel::Language::German;

    // Save role: shows the formula modally; returns the (possibly edited)
    // text, empty when the user chose "Schliessen".
    QString askFormula(const QString& formula);
    // Subtotal role: writes the subtotal and shows the window without
    // blocking if it is not yet visible.
    void showSubtotal(const QString& value);
    // The subtotal's caption, in the calculator's language.
    void setSubtotalCaption(const QString& caption);
    bool inSubtotalRole() const { return isVisible() && !isModal(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* Label1;
    QLineEdit* EditFormel;
    void Button2Click();
    void Button1Click();

    QWidget* owner_;
    QPushButton* Button2;
    QPushButton* Button1;
};
