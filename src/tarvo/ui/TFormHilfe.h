#pragma once

#include <QDialog>

class QLabel;

// The help window: two fixed texts, filled anew on every showing.
class TFormHilfe : public QDialog {
    Q_OBJECT
public:
    explicit TFormHilfe(QWidget* parent = nullptr);

    static QString generalHelpText();
    static QString instalmentHelpText(); // heading and text

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* labelHilfe_;
    QLabel* labelHilfe2_;
};
