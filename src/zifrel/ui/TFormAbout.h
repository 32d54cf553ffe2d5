/*
 * Declares the about dialog: the name, the version and the host of the maker's web address. A left
 * click on the host opens the full address. Sprache is read at each showing, so it must be set
 * before show.
 */
#pragma once

#include "zifrel/calculator/language.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace common {
class Platform;
}

class TFormAbout : public QDialog {
    Q_OBJECT
public:
    TFormAbout(common::Platform& platform, QWidget* owner = nullptr);

    // The caller's language; decides which form of the web address is shown.
    zifrel::Language Sprache = zifrel::Language::German;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* LabelUrl;
    void FormShow();
    void LabelUrlClick();

    common::Platform& platform_;
    QWidget* owner_;
    QLabel* Label64;
    QLabel* LabelRelease;
    QPushButton* BitBtn1;
};
