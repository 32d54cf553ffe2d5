/*
 * Declares the help dialog. CurLanguage picks the German or English text for the next showing, and
 * helpText is static, so the text can be read without a dialog.
 */
#pragma once

#include "zifrel/calculator/language.h"

#include <QDialog>

class QLabel;
class QPushButton;

class TFormHelp : public QDialog {
    Q_OBJECT
public:
    explicit TFormHelp(QWidget* owner = nullptr);

    // The caller's language.
    zifrel::Language CurLanguage = zifrel::Language::German;

    static QString helpText(zifrel::Language language);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void Button1Click();

    QWidget* owner_;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Button1;
};
