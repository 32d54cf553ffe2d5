#pragma once

#include "zifrel/calculator/calculator.h"
#include "zifrel/calculator/effectview.h"

#include <QLocale>
#include <QWidget>
#include <map>

class QAbstractButton;
class QAction;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;

class HistoryPane;

class TFormAbout;
class TFormHelp;
class TFormSaveRech;
class TFormSelect;
class TFormSumme;

namespace common {
class Dialogs;
class Platform;
} // namespace common

// The calculator's main window: the input line, the keypad and the header
// band. Every key hands the input line's text to the calculator and shows
// what comes back; the window itself computes nothing. Its code, by concern:
// formrech.cpp (controls, showing, closing, language), formrech_keys.cpp
// (keyboard, keys, header band and menu) and formrech_files.cpp (formula
// files, history tape).
class TFormRech : public QWidget, private zifrel::EffectView {
    Q_OBJECT
public:
    TFormRech(common::Dialogs& dialogs, common::Platform& platform, QWidget* parent = nullptr,
              const QLocale& locale = QLocale());
    ~TFormRech() override;

    zifrel::Calculator& calculator() { return calc_; }
    // The history pane; null until it is first shown.
    HistoryPane* historyPane() const { return PanelVerlauf; }

    // The data folder proposed for formula files, with a trailing separator.
    QString DatenPfad;

    // The windows of the calculator, created once with it and owned by it.
    struct Windows {
        TFormAbout* FormAbout = nullptr;
        TFormSumme* FormSumme = nullptr;
        TFormHelp* FormHelp = nullptr;
        TFormSaveRech* FormSaveRech = nullptr;
        TFormSelect* FormSelect = nullptr;
    };
    const Windows& windows() const { return windows_; }

    void ApplyLanguage();

    static QString clipboardEmptyText();
    static QString clipboardCopiedText();
    static QString replaceQuestion(const QString& fileName);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Names for screen readers in the current language, where captions and
    // hints do not give one.
    void nameForScreenReaders();
    void buildHeader();
    void buildKeypad(QWidget* body);
    void buildMenu();
    // A key of the keyboard runs its keypad key as a click would.
    void clickKey(zifrel::Key key);

    void FormShow();
    void FormClose();
    // Key preview: true when the key goes no further.
    bool FormKeyDown(QKeyEvent* event);
    bool Edit1KeyDown(QKeyEvent* event);
    bool handleKey(QKeyEvent* event, QObject* target);
    void pressKey(zifrel::Key key);
    void apply(const zifrel::Effect& effect);
    void returnKeyboardToInput();

    // How an Effect shows in this window.
    void setInput(const QString& text) override;
    void insertInput(const QString& text) override;
    void setInputReadOnly(bool readOnly) override;
    void setIndicatorVisible(bool visible) override;
    void setRoundingSwitch(bool on) override;
    void setSubtotalCaption(const QString& caption) override;
    void showSubtotal(const QString& value) override;
    void showFormula() override;
    void historyAdded() override;
    void focusInput() override;
    void caretToEnd() override;
    void beep() override;
    void showMessage(const zifrel::Message& message) override;
    void reportError(const QString& text) override;
    void showVat(const zifrel::VatFigures& figures) override;
    QString settingsFile() const;
    void copyInput();
    // The save dialog in `folder` (empty: the user's documents), refusing the
    // programs' own files; `suffix` is added when the user typed none, and
    // the file that name meets is replaced only after asking.
    std::optional<QString> askSavePath(const QString& folder, const QString& name,
                                       const QString& filter, const QString& suffix);

    // The history tape.
    void setHistoryVisible(bool visible);
    void buildHistoryPane();
    void followHistory();
    void writeHistory(bool report);
    void takeUpEntry(int row);
    // `text` of the tape's texts with the file and the reason.
    QString storeFailureText(QString zifrel::HistoryTexts::*text, const QString& path,
                             const QString& reason) const;
    // Shows it, once until storing works again.
    void reportStoreFailure(QString zifrel::HistoryTexts::*text, const QString& path,
                            const QString& reason);
    bool onHistoryList(QObject* target) const;
    void VerlaufClick(bool checked);
    void VerlaufLoeschenClick();
    void VerlaufExportierenClick();

    void CheckBoxRundenClick(bool checked);
    void ButtonCipboardClick();
    void ButtonMenuClick();
    void SpeedButtonHelpClick();
    void ButtoniMiniClick();
    void ButtonCloseClick();
    void Savecalculation1Click();
    void Loadcalculation1Click();
    void DeutschClick();
    void EnglischClick();
    void Hilfe2Click();
    void Info2Click();
    void Beenden2Click();

    common::Dialogs& dialogs_;
    common::Platform& platform_;
    Windows windows_;
    zifrel::Calculator calc_;
    zifrel::History history_;

    QFrame* Panel4;
    QToolButton* ButtonMenu;
    QLabel* Label4;
    QToolButton* SpeedButtonHelp;
    QToolButton* ButtoniMini;
    QToolButton* ButtonClose;
    QCheckBox* CheckBoxRunden;
    QLineEdit* Edit1;
    QLabel* LabelFormel; // FormulaText while it is not empty
    QFrame* PanelImage;
    QLabel* Image1;
    QList<QAbstractButton*> keys_; // in key table order
    std::map<zifrel::Key, QAbstractButton*> keyButtons_;
    QHBoxLayout* bodyRow_;
    HistoryPane* PanelVerlauf = nullptr;
    QSize keypadSize_;               // the window without the pane
    QTimer* historyWrite_;           // writes the tape once the key's work is done
    bool storeFailureShown_ = false; // one message until storing works again

    bool forwarding_ = false;
    QMenu* PopupMenu1;
    QAction* Hilfe2;
    QAction* Verlauf;
};
