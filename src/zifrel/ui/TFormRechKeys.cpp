// The calculator's keyboard, its keys and what they bring back, and the
// commands of the header band and the menu.
#include "zifrel/ui/TFormRech.h"
#include "zifrel/ui/TFormAbout.h"
#include "zifrel/ui/TFormHelp.h"
#include "zifrel/ui/TFormSaveRech.h"
#include "zifrel/ui/TFormSumme.h"
#include "zifrel/ui/historypane.h"
#include "zifrel/ui/keytable.h"

#include "common/core/dialogs.h"
#include "common/ui/errorreport.h"
#include "common/core/numbers.h"
#include "common/core/platform.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>

using namespace zifrel::ui;

// ---- keyboard ----

void TFormRech::keyPressEvent(QKeyEvent* event)
{
    if (forwarding_ || !handleKey(event, this))
        QWidget::keyPressEvent(event);
}

bool TFormRech::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched != this && !forwarding_) {
        auto* key = static_cast<QKeyEvent*>(event);
        QObject* target = watched;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (PanelVerlauf && (widget == PanelVerlauf || PanelVerlauf->isAncestorOf(widget))
            && !key->text().isEmpty() && key->text().at(0).isPrint()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Typing goes on in the input line, not into the list's search.
            returnKeyboardToInput();
            target = Edit1;
        }
        if (!handleKey(key, target)) {
            // The control gets the key now; flagged, so that when it bubbles
            // up to the window it doesn't pass the preview a second time.
            forwarding_ = true;
            QCoreApplication::sendEvent(target, event);
            forwarding_ = false;
        }
        event->accept(); // handled here: it must not bubble up a second time
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TFormRech::handleKey(QKeyEvent* event, QObject* target)
{
    // Esc is the window's cancel key in every mode: the first cancel key
    // that can take the focus, which is "M+".
    if (event->key() == Qt::Key_Escape
        && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        const std::span<const KeyDef> table = keyTable();
        for (std::size_t i = 0; i < table.size(); ++i) {
            QAbstractButton* b = keys_.at(qsizetype(i));
            if (table[i].cancel && b->isEnabled() && b->focusPolicy() != Qt::NoFocus) {
                b->click();
                break;
            }
        }
        return true;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (event->key() == Qt::Key_F12
        && !(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        Verlauf->trigger();
        if (Verlauf->isChecked()) {
            // The keyboard reaches the list, the newest entry chosen.
            QListView* list = PanelVerlauf->list();
            list->setFocus(Qt::ShortcutFocusReason);
            const int rows = list->model()->rowCount();
            if (rows > 0)
                list->selectionModel()->setCurrentIndex(list->model()->index(rows - 1, 0),
                                                        QItemSelectionModel::ClearAndSelect);
        }
        return true;
    }
    // Copy and paste work alike in every mode, before the key routing; the
    // history list copies its chosen entries while it has the keyboard.
    if (event->matches(QKeySequence::Copy)) {
        if (onHistoryList(target) && PanelVerlauf->list()->selectionModel()->hasSelection())
            QGuiApplication::clipboard()->setText(PanelVerlauf->selectedText());
        else
            copyInput();
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        apply(calc_.paste(QGuiApplication::clipboard()->text()));
        return true;
    }
    if (onHistoryList(target) && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && PanelVerlauf->currentRow() >= 0) {
        takeUpEntry(PanelVerlauf->currentRow());
        return true;
    }
    if (FormKeyDown(event))
        return true;
    if (target == Edit1)
        return Edit1KeyDown(event);
    return false;
}

bool TFormRech::FormKeyDown(QKeyEvent* event)
{
    if (calc_.inputMode() == zifrel::InputMode::Edit)
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int code = event->key();
    bool routed = true;
    bool consumed = false;
    if (const std::optional<zifrel::Key> typed = keyForCharacter(event->text())) {
        // The character decides, not the key: "*" and "/" need Shift on a
        // German keyboard, "=" needs none on an American one.
        clickKey(*typed);
    } else if (mods & Qt::ShiftModifier) {
        return false;
    } else if (code == Qt::Key_F1) {
        // No help file is configured; the help key shows the help window.
    } else if (code == Qt::Key_Delete || code == Qt::Key_Backspace) {
        pressKey(zifrel::Key::ClearInput);
    } else if (code == Qt::Key_Return || code == Qt::Key_Enter) {
        consumed = true; // "=" runs once, not again in the input line
        clickKey(zifrel::Key::Equals);
    } else {
        routed = false;
        for (const KeyRoute& route : keyRoutes()) {
            if (route.code == code && (!route.keypadOnly || (mods & Qt::KeypadModifier))) {
                clickKey(route.key);
                routed = true;
                break;
            }
        }
    }
    Edit1->setCursorPosition(Edit1->text().size());
    // After x to the power n in edit mode the line is still editable: a routed
    // key would otherwise be typed a second time by the line itself.
    return consumed || (routed && !Edit1->isReadOnly());
}

bool TFormRech::Edit1KeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        clickKey(zifrel::Key::Equals);
        return true;
    }
    if (calc_.inputMode() == zifrel::InputMode::Edit && event->key() == Qt::Key_Dead_Circumflex) {
        Edit1->setFocus();
        Edit1->setCursorPosition(Edit1->text().size());
        Edit1->insert(QStringLiteral("^"));
        return true;
    }
    return false;
}

// ---- keys ----

void TFormRech::pressKey(zifrel::Key k) { apply(calc_.press(k, Edit1->text())); }

void TFormRech::clickKey(zifrel::Key k) { keyButtons_.at(k)->click(); }

void TFormRech::focusInput()
{
    // The input line selects its text when it gains the focus; a key that
    // then puts the caret at the end clears the selection again.
    if (focusWidget() != Edit1 || !Edit1->hasFocus()) {
        Edit1->setFocus();
        Edit1->selectAll();
    }
}

void TFormRech::apply(const zifrel::Effect& effect)
{
    zifrel::applyEffect(effect, *this);
    returnKeyboardToInput();
}

void TFormRech::setInput(const QString& text) { Edit1->setText(text); }

void TFormRech::insertInput(const QString& text) { Edit1->insert(text); }

void TFormRech::setInputReadOnly(bool readOnly) { Edit1->setReadOnly(readOnly); }

void TFormRech::setIndicatorVisible(bool visible) { Image1->setVisible(visible); }

void TFormRech::setRoundingSwitch(bool on)
{
    const QSignalBlocker quiet(CheckBoxRunden);
    CheckBoxRunden->setChecked(on);
}

void TFormRech::setSubtotalCaption(const QString& caption)
{
    windows_.FormSaveRech->setSubtotalCaption(caption);
}

void TFormRech::showSubtotal(const QString& value)
{
    windows_.FormSaveRech->CurLanguage = calc_.language();
    windows_.FormSaveRech->showSubtotal(value);
    activateWindow();
}

void TFormRech::historyAdded()
{
    followHistory();
    historyWrite_->start();
}

void TFormRech::caretToEnd() { Edit1->setCursorPosition(Edit1->text().size()); }

void TFormRech::beep() { platform_.beep(); }

void TFormRech::showMessage(const zifrel::Message& message)
{
    dialogs_.message(message.kind, message.text);
}

void TFormRech::reportError(const QString& text) { common::reportError(dialogs_, text); }

void TFormRech::showVat(const zifrel::VatFigures& figures)
{
    windows_.FormSumme->setFigures(figures);
    windows_.FormSumme->exec();
    calc_.vatWindowClosed();
    showFormula();
}

void TFormRech::returnKeyboardToInput()
{
    // After a key, the switch or a message box the user types on in the
    // input line, as after a click into it: where a key or a closing box
    // left the focus, typed keys and Return went nowhere.
    if (focusWidget() != Edit1)
        Edit1->setFocus(Qt::OtherFocusReason);
    if (!Edit1->isReadOnly()) {
        Edit1->deselect();
        Edit1->setCursorPosition(Edit1->text().size());
    }
}

void TFormRech::copyInput()
{
    // A selection is copied as the line copies it; without one the whole
    // line, as the clipboard key does but without its message.
    if (Edit1->hasSelectedText())
        Edit1->copy();
    else if (!common::trimmed(Edit1->text()).isEmpty())
        QGuiApplication::clipboard()->setText(Edit1->text());
}

void TFormRech::CheckBoxRundenClick(bool checked)
{
    apply(calc_.setRounding(checked, Edit1->text()));
}

void TFormRech::ButtonCipboardClick()
{
    if (common::trimmed(Edit1->text()).isEmpty()) {
        dialogs_.message(common::MessageKind::Error, clipboardEmptyText());
        returnKeyboardToInput();
        return;
    }
    Edit1->selectAll();
    QGuiApplication::clipboard()->setText(Edit1->selectedText());
    dialogs_.message(common::MessageKind::Information, clipboardCopiedText());
    returnKeyboardToInput();
}

// ---- header band and menu ----

void TFormRech::ButtonMenuClick()
{
    // Always at the same place relative to the window, wherever the key was hit.
    PopupMenu1->popup(frameGeometry().topLeft() + QPoint(10, 50));
}

void TFormRech::SpeedButtonHelpClick() { Hilfe2->trigger(); }

void TFormRech::ButtoniMiniClick() { showMinimized(); }

void TFormRech::ButtonCloseClick()
{
    // Ends at once without the close handling, but never leaves the warning
    // beep switched off behind.
    platform_.setWarningBeep(true);
    QCoreApplication::exit(0);
}

void TFormRech::Beenden2Click() { close(); }

void TFormRech::DeutschClick()
{
    calc_.setLanguage(zifrel::Language::German);
    ApplyLanguage();
}

void TFormRech::EnglischClick()
{
    calc_.setLanguage(zifrel::Language::English);
    ApplyLanguage();
}

void TFormRech::Hilfe2Click()
{
    windows_.FormHelp->CurLanguage = calc_.language();
    windows_.FormHelp->exec();
}

void TFormRech::Info2Click()
{
    windows_.FormAbout->Sprache = calc_.language();
    windows_.FormAbout->exec();
}
