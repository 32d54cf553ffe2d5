#include "formrech.h"
#include "dialogframe.h"
#include "formabout.h"
#include "formhelp.h"
#include "formsaverech.h"
#include "formselect.h"
#include "formsumme.h"
#include "historypane.h"
#include "icons.h"
#include "keytable.h"

#include "accessibility.h"
#include "chrome.h"
#include "datafolder.h"
#include "dialogs.h"
#include "errorreport.h"
#include "numbers.h"
#include "platform.h"
#include "qttranslations.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zifrel::ui;

namespace {

const QString formulaFilter = QStringLiteral("ZRX (*.zrx);;All (*.*)");
const QString historyFilter = QStringLiteral("Text (*.txt);;CSV (*.csv)");

// The data folder the calculator shares with the energy cost calculator.
QString dataFolder(common::Platform& platform)
{
    return platform.appDataFolder() + QStringLiteral("/velmora/");
}

const QString historyFileName = QStringLiteral("zifrel-verlauf.txt");
const QString settingsFileName = QStringLiteral("zifrel.ini");

QToolButton* headerButton(const QString& name, const QIcon& icon, QSize size, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(icon);
    b->setAutoRaise(true);
    b->setFixedSize(size);
    b->setIconSize(size - QSize(6, 6));
    b->setFocusPolicy(Qt::NoFocus); // flat header keys never take the focus
    return b;
}

// The input line takes no input method: the circumflex dead key then reaches
// the key handling as a key of its own instead of waiting for the next key
// to compose with, so "^" can appear at once.
class InputLine : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        if (query == Qt::ImEnabled)
            return false;
        return QLineEdit::inputMethodQuery(query);
    }
};

// The pending formula in a small, quiet line. A formula wider than the line
// loses its beginning, so that the operator just typed stays in sight; the
// tool tip and the name for screen readers carry all of it.
class FormulaLine : public QLabel {
public:
    explicit FormulaLine(QWidget* parent) : QLabel(parent)
    {
        setObjectName(QStringLiteral("LabelFormel"));
        setFont(pixelFont(11));
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setTextFormat(Qt::PlainText);
        // A long formula must not widen the window.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setMinimumHeight(fontMetrics().height());
        QPalette quiet = palette();
        quiet.setColor(QPalette::WindowText, quiet.color(QPalette::PlaceholderText));
        setPalette(quiet);
    }

    void setFormula(const QString& formula, const QString& caption)
    {
        formula_ = formula;
        setToolTip(formula);
        setAccessibleName(formula.isEmpty() ? caption : caption + QStringLiteral(": ") + formula);
        elide();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    void elide() { setText(fontMetrics().elidedText(formula_, Qt::ElideLeft, contentsRect().width())); }

    QString formula_;
};

} // namespace

TFormRech::TFormRech(common::Dialogs& dialogs, common::Platform& platform, QWidget* parent,
                     const QLocale& locale)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), dialogs_(dialogs),
      platform_(platform), calc_(locale), history_(dataFolder(platform) + historyFileName)
{
    setObjectName(QStringLiteral("FormRech"));
    setWindowTitle(QString());
    setWindowIcon(zifrel::icons::window());
    setFont(pixelFont(11));
    resize(264, 331); // the layout widens it where the font needs more

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    buildHeader();
    root->addWidget(Panel4);
    // The keypad, and the history pane beside it once it is shown.
    bodyRow_ = new QHBoxLayout;
    bodyRow_->setContentsMargins(0, 0, 0, 0);
    bodyRow_->setSpacing(0);
    root->addLayout(bodyRow_, 1);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("Body"));
    buildKeypad(body);
    bodyRow_->addWidget(body, 1);
    buildMenu();

    // The other windows, each once, in the order the calculator has always
    // created them.
    windows_.FormAbout = new TFormAbout(platform_, this);
    windows_.FormSelect = new TFormSelect(this);
    windows_.FormSumme = new TFormSumme(dialogs_, *windows_.FormSelect, calc_.locale(), this);
    windows_.FormHelp = new TFormHelp(this);
    windows_.FormSaveRech = new TFormSaveRech(this);
    connect(windows_.FormSumme, &TFormSumme::fieldCopied, this,
            [this](const QString& text) { apply(calc_.copyVatField(text)); });

    // Key preview: every key pressed in this window passes FormKeyDown first,
    // whichever control has the focus.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindChildrenRecursively))
        if (w->window() == this)
            w->installEventFilter(this);
    common::setAccessibleNamesFromBuddies(this);

    calc_.setHistory(&history_);
    // Written after the key's work, in the next pass of the event loop;
    // entries coming faster than that share one write.
    historyWrite_ = new QTimer(this);
    historyWrite_->setSingleShot(true);
    historyWrite_->setInterval(0);
    connect(historyWrite_, &QTimer::timeout, this, [this] { writeHistory(true); });
    if (zifrel::readSettings(dataFolder(platform_) + settingsFileName).historyVisible)
        setHistoryVisible(true);
}

TFormRech::~TFormRech()
{
    // Whatever the way out, the last entries reach the file.
    history_.save();
}

void TFormRech::buildHeader()
{
    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedHeight(28);
    Panel4->setAutoFillBackground(true);
    QPalette band = Panel4->palette();
    band.setColor(QPalette::Window, QColor(0x1c, 0x33, 0x63));
    band.setColor(QPalette::WindowText, Qt::white);
    band.setColor(QPalette::ButtonText, Qt::white);
    Panel4->setPalette(band);

    ButtonMenu = headerButton(QStringLiteral("ButtonMenu"), zifrel::icons::menu(), {28, 28}, Panel4);
    ButtonMenu->setToolTip(QStringLiteral("Show about screen"));
    Label4 = new QLabel(QStringLiteral("Calculator"), Panel4);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFont(pixelFont(13, QStringLiteral("Century Gothic")));
    SpeedButtonHelp = headerButton(QStringLiteral("SpeedButtonHelp"), zifrel::icons::help(),
                                   {22, 25}, Panel4);
    SpeedButtonHelp->setToolTip(QStringLiteral("Hilfe anzeigen"));
    // These two carry their hint but never show it.
    ButtoniMini = headerButton(QStringLiteral("ButtoniMini"), zifrel::icons::minimise(), {22, 25},
                               Panel4);
    ButtoniMini->setAccessibleName(QStringLiteral("Minimize window"));
    ButtonClose = headerButton(QStringLiteral("ButtonClose"), zifrel::icons::close(), {22, 25},
                               Panel4);
    ButtonClose->setAccessibleName(QStringLiteral("Quit"));

    auto* row = new QHBoxLayout(Panel4);
    row->setContentsMargins(11, 0, 8, 0);
    row->setSpacing(3);
    row->addWidget(ButtonMenu);
    row->addSpacing(42);
    row->addWidget(Label4);
    row->addStretch(1);
    row->addWidget(SpeedButtonHelp);
    row->addWidget(ButtoniMini);
    row->addWidget(ButtonClose);

    common::installHeaderDrag(Panel4);
    common::installHeaderDrag(Label4);
    connect(ButtonMenu, &QToolButton::clicked, this, &TFormRech::ButtonMenuClick);
    connect(SpeedButtonHelp, &QToolButton::clicked, this, &TFormRech::SpeedButtonHelpClick);
    connect(ButtoniMini, &QToolButton::clicked, this, &TFormRech::ButtoniMiniClick);
    connect(ButtonClose, &QToolButton::clicked, this, &TFormRech::ButtonCloseClick);
}

void TFormRech::buildKeypad(QWidget* body)
{
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(37, 12, 14, 14);
    column->setSpacing(6);

    CheckBoxRunden = new QCheckBox(QStringLiteral("auf 2 Nachkommastellen runden"), body);
    CheckBoxRunden->setObjectName(QStringLiteral("CheckBoxRunden"));
    CheckBoxRunden->setFocusPolicy(Qt::TabFocus);
    column->addWidget(CheckBoxRunden);
    connect(CheckBoxRunden, &QCheckBox::toggled, this, &TFormRech::CheckBoxRundenClick);

    LabelFormel = new FormulaLine(body);
    column->addWidget(LabelFormel);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    column->addLayout(grid, 1);

    Edit1 = new InputLine(body);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit1->setFont(pixelFont(13));
    Edit1->setMinimumHeight(24);
    Edit1->setReadOnly(true);
    setFieldColours(Edit1, QColor(0xF0, 0xF0, 0xF0));
    grid->addWidget(Edit1, 0, 0, 1, 6);

    QWidget* previous = Edit1;
    setTabOrder(Edit1, CheckBoxRunden);
    previous = CheckBoxRunden;
    for (const KeyDef& def : keyTable()) {
        QAbstractButton* button;
        if (def.picture == Picture::None) {
            button = new QPushButton(QString::fromUtf8(def.caption), body);
            // At least the designed width, wider where the font needs it.
            const int designed = def.columnSpan == 1 && def.column > 0 ? 25 : 30;
            const int needed = button->fontMetrics().horizontalAdvance(button->text()) + 8;
            button->setMinimumSize(std::max(def.columnSpan == 1 ? designed : 0, needed), 25);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        } else {
            auto* tool = new QToolButton(body);
            tool->setIcon(def.picture == Picture::Power ? zifrel::icons::power()
                                                        : zifrel::icons::clipboard());
            tool->setIconSize(def.picture == Picture::Power ? QSize(18, 18) : QSize(16, 16));
            if (def.picture == Picture::Power) {
                // As wide as the keys above and below it when the font widens the column.
                tool->setMinimumSize(25, 25);
                tool->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            } else {
                tool->setFixedSize(22, 22);
                tool->setAutoRaise(true);
            }
            button = tool;
        }
        button->setObjectName(QString::fromLatin1(def.name));
        button->setToolTip(QString::fromUtf8(def.hint));
        // Tab reaches the keys; a click leaves the keyboard with the input line.
        button->setFocusPolicy(Qt::TabFocus);
        grid->addWidget(button, def.row, def.column, 1, def.columnSpan);
        setTabOrder(previous, button);
        previous = button;
        keys_ << button;
        if (def.key) {
            const zifrel::Key k = *def.key;
            connect(button, &QAbstractButton::clicked, this, [this, k] { pressKey(k); });
        } else {
            connect(button, &QAbstractButton::clicked, this, &TFormRech::ButtonCipboardClick);
        }
    }

    PanelImage = new QFrame(body);
    PanelImage->setObjectName(QStringLiteral("PanelImage"));
    PanelImage->setFrameShape(QFrame::StyledPanel);
    PanelImage->setFrameShadow(QFrame::Sunken);
    PanelImage->setFixedSize(22, 20);
    Image1 = new QLabel(PanelImage);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(zifrel::icons::editMode());
    Image1->setGeometry(2, 2, 18, 16);
    Image1->hide();
    grid->addWidget(PanelImage, 6, 5, Qt::AlignCenter);

    for (int c = 0; c < 6; ++c)
        grid->setColumnMinimumWidth(c, c == 0 ? 30 : 25);
    // The formula ends where the text of the input line ends, not over the
    // clipboard key beside it.
    const int lineMargin = Edit1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
    LabelFormel->setContentsMargins(0, 0, key("ButtonCipboard")->width() + grid->horizontalSpacing() + lineMargin, 0);
}

void TFormRech::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

    auto* sprache = PopupMenu1->addMenu(QStringLiteral("Sprache"));
    sprache->setObjectName(QStringLiteral("Sprache2"));
    sprache->menuAction()->setObjectName(QStringLiteral("Sprache2"));
    sprache->menuAction()->setVisible(false);
    QAction* deutsch = sprache->addAction(QStringLiteral("Deutsch"), this, &TFormRech::DeutschClick);
    deutsch->setObjectName(QStringLiteral("Deutsch"));
    QAction* englisch =
        sprache->addAction(QStringLiteral("Englisch"), this, &TFormRech::EnglischClick);
    englisch->setObjectName(QStringLiteral("Englisch"));
    QAction* n3 = PopupMenu1->addSeparator();
    n3->setObjectName(QStringLiteral("N3"));
    n3->setVisible(false);

    PopupMenu1->addAction(QStringLiteral("Berechnung speichern"), this,
                          &TFormRech::Savecalculation1Click)
        ->setObjectName(QStringLiteral("Speichern"));
    PopupMenu1->addAction(QStringLiteral("Berechnung laden"), this,
                          &TFormRech::Loadcalculation1Click)
        ->setObjectName(QStringLiteral("Laden"));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N4"));
    Verlauf = PopupMenu1->addAction(QStringLiteral("Verlauf"), this, &TFormRech::VerlaufClick);
    Verlauf->setObjectName(QStringLiteral("Verlauf"));
    Verlauf->setCheckable(true);
    // Shown in the menu; the window's key handling runs it everywhere else.
    Verlauf->setShortcut(QKeySequence(Qt::Key_F12));
    Verlauf->setShortcutContext(Qt::WidgetShortcut);
    PopupMenu1->addAction(QStringLiteral("Verlauf löschen"), this,
                          &TFormRech::VerlaufLoeschenClick)
        ->setObjectName(QStringLiteral("VerlaufLoeschen"));
    PopupMenu1->addAction(QStringLiteral("Verlauf exportieren"), this,
                          &TFormRech::VerlaufExportierenClick)
        ->setObjectName(QStringLiteral("VerlaufExportieren"));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
    Hilfe2 = PopupMenu1->addAction(QStringLiteral("Hilfe"), this, &TFormRech::Hilfe2Click);
    Hilfe2->setObjectName(QStringLiteral("Hilfe2"));
    Hilfe2->setVisible(false);
    PopupMenu1->addAction(QStringLiteral("Info"), this, &TFormRech::Info2Click)
        ->setObjectName(QStringLiteral("Info2"));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    PopupMenu1->addAction(QStringLiteral("Beenden"), this, &TFormRech::Beenden2Click)
        ->setObjectName(QStringLiteral("Beenden2"));
}

QAbstractButton* TFormRech::key(const char* name) const
{
    return findChild<QAbstractButton*>(QString::fromLatin1(name));
}

QString TFormRech::clipboardEmptyText() { return QStringLiteral("Ergebnisfeld ist leer!"); }

QString TFormRech::replaceQuestion(const QString& fileName)
{
    return QStringLiteral("Die Datei %1 existiert bereits.\nSoll sie ersetzt werden?").arg(fileName);
}

QString TFormRech::clipboardCopiedText()
{
    return QStringLiteral("Daten kopiert. Einfügen mit STRG+V");
}

// ---- showing and closing ----

void TFormRech::showEvent(QShowEvent* event)
{
    // Only a real showing resets; coming back from the taskbar does not.
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void TFormRech::FormShow()
{
    apply(calc_.formShow());
    platform_.setWarningBeep(false);
    ApplyLanguage();
    Edit1->clear();
    Image1->hide();
    Edit1->setFocus();
    platform_.forceNumLock();
    DatenPfad = dataFolder(platform_);
}

void TFormRech::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void TFormRech::FormClose()
{
    platform_.setWarningBeep(true);
    writeHistory(true);
}

void TFormRech::ApplyLanguage()
{
    for (const zifrel::KeyHint& hint : calc_.texts().hints)
        if (QAbstractButton* b = key(hint.objectName))
            b->setToolTip(hint.hint);
    if (PanelVerlauf)
        PanelVerlauf->setHeading(zifrel::historyTexts(calc_.language()).heading);
    // Picture and symbol keys are spoken by their hints.
    common::setAccessibleNamesFromBuddies(this);
    showFormula();
    // Qt's own dialogs in the calculator's language.
    common::setQtLanguage(calc_.language() == 0 ? QLocale::German : QLocale::English);
}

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
        for (const KeyDef& def : keyTable()) {
            QAbstractButton* b = key(def.name);
            if (def.cancel && b->isEnabled() && b->focusPolicy() != Qt::NoFocus) {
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
    if (calc_.inputMode() == QLatin1String("Edit"))
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int code = event->key();
    bool routed = true;
    bool consumed = false;
    if (const char* button = keyForCharacter(event->text())) {
        // The character decides, not the key: "*" and "/" need Shift on a
        // German keyboard, "=" needs none on an American one.
        key(button)->click();
    } else if (mods & Qt::ShiftModifier) {
        return false;
    } else if (code == Qt::Key_F1) {
        // No help file is configured; the help key shows the help window.
    } else if (code == Qt::Key_Delete || code == Qt::Key_Backspace) {
        pressKey(zifrel::Key::ClearInput);
    } else if (code == Qt::Key_Return || code == Qt::Key_Enter) {
        consumed = true; // "=" runs once, not again in the input line
        key("BitBtn19")->click();
    } else {
        routed = false;
        for (const KeyRoute& route : keyRoutes()) {
            if (route.key == code && (!route.keypadOnly || (mods & Qt::KeypadModifier))) {
                key(route.button)->click();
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
        key("BitBtn19")->click();
        return true;
    }
    if (calc_.inputMode() == QLatin1String("Edit") && event->key() == Qt::Key_Dead_Circumflex) {
        Edit1->setFocus();
        Edit1->setCursorPosition(Edit1->text().size());
        Edit1->insert(QStringLiteral("^"));
        return true;
    }
    return false;
}

// ---- keys ----

void TFormRech::pressKey(zifrel::Key k) { apply(calc_.press(k, Edit1->text())); }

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
    if (effect.input)
        Edit1->setText(*effect.input);
    if (effect.insert)
        Edit1->insert(*effect.insert);
    if (effect.inputReadOnly)
        Edit1->setReadOnly(*effect.inputReadOnly);
    if (effect.indicatorVisible)
        Image1->setVisible(*effect.indicatorVisible);
    if (effect.rounding) {
        const QSignalBlocker quiet(CheckBoxRunden);
        CheckBoxRunden->setChecked(*effect.rounding);
    }
    if (effect.subtotalCaption)
        windows_.FormSaveRech->setSubtotalCaption(*effect.subtotalCaption);
    if (effect.subtotal) {
        windows_.FormSaveRech->CurLanguage = calc_.language();
        windows_.FormSaveRech->showSubtotal(*effect.subtotal);
        activateWindow();
    }
    showFormula(); // before any message, which may talk about it
    if (effect.historyAdded) {
        followHistory();
        historyWrite_->start();
    }
    if (effect.focusInput)
        focusInput();
    if (effect.caretToEnd)
        Edit1->setCursorPosition(Edit1->text().size());
    if (effect.beep)
        platform_.beep();
    if (effect.message)
        dialogs_.message(effect.message->kind, effect.message->text);
    if (effect.errorReport)
        common::reportError(dialogs_, *effect.errorReport);
    if (effect.vat) {
        windows_.FormSumme->setFigures(*effect.vat);
        windows_.FormSumme->exec();
        calc_.vatWindowClosed();
        showFormula();
    }
    returnKeyboardToInput();
}

void TFormRech::showFormula()
{
    static_cast<FormulaLine*>(LabelFormel)
        ->setFormula(calc_.formulaText(), calc_.language() != 0 ? QStringLiteral("Formula")
                                                                 : QStringLiteral("Formel"));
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

void TFormRech::CheckBoxRundenClick(bool checked) { apply(calc_.setRounding(checked, Edit1->text())); }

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
    calc_.setLanguage(0);
    ApplyLanguage();
}

void TFormRech::EnglischClick()
{
    calc_.setLanguage(1);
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

// ---- formula files ----

void TFormRech::Savecalculation1Click()
{
    zifrel::Effect refusal;
    const std::optional<QString> proposal = calc_.saveProposal(Edit1->text(), &refusal);
    if (!proposal) {
        apply(refusal);
        return;
    }
    windows_.FormSaveRech->CurLanguage = calc_.language();
    const QString formula = common::trimmed(windows_.FormSaveRech->askFormula(*proposal));
    if (formula.isEmpty())
        return;
    std::optional<QString> path = dialogs_.saveFile(DatenPfad, QString(), formulaFilter);
    if (path)
        path = withSuffix(*path, QStringLiteral("zrx"));
    if (!path)
        return;
    if (const auto failure = calc_.saveFormulaFile(*path, formula)) {
        common::reportError(dialogs_, *failure);
        returnKeyboardToInput();
    }
}

void TFormRech::Loadcalculation1Click()
{
    apply(calc_.loadBegin());
    const std::optional<QString> path = dialogs_.openFile(DatenPfad, formulaFilter);
    if (!path)
        return;
    apply(calc_.loadFormulaFile(*path));
}

std::optional<QString> TFormRech::withSuffix(QString path, const QString& suffix)
{
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    path += QLatin1Char('.') + suffix;
    // The dialog asked about the name as typed; ask again for the real one.
    if (QFileInfo::exists(path)
        && !dialogs_.question(replaceQuestion(QFileInfo(path).fileName()),
                              QGuiApplication::applicationDisplayName()))
        return std::nullopt;
    return path;
}

// ---- history tape ----

bool TFormRech::onHistoryList(QObject* target) const
{
    return PanelVerlauf && target == PanelVerlauf->list();
}

void TFormRech::buildHistoryPane()
{
    PanelVerlauf = new HistoryPane(history_, this);
    PanelVerlauf->hide();
    bodyRow_->addWidget(PanelVerlauf);
    PanelVerlauf->setHeading(zifrel::historyTexts(calc_.language()).heading);
    PanelVerlauf->installEventFilter(this);
    for (QWidget* w : PanelVerlauf->findChildren<QWidget*>())
        w->installEventFilter(this);
    setTabOrder(keys_.last(), PanelVerlauf->list());
    connect(PanelVerlauf, &HistoryPane::entryClicked, this, &TFormRech::takeUpEntry);
    if (const std::optional<QString> failure = history_.load())
        reportStoreFailure(&zifrel::HistoryTexts::readFailed, history_.path(), *failure);
}

void TFormRech::followHistory()
{
    if (PanelVerlauf && !PanelVerlauf->isHidden())
        PanelVerlauf->follow();
}

void TFormRech::setHistoryVisible(bool visible)
{
    const QSignalBlocker quiet(Verlauf);
    Verlauf->setChecked(visible);
    const bool shown = PanelVerlauf && !PanelVerlauf->isHidden();
    if (visible == shown)
        return;
    if (visible) {
        layout()->activate();
        keypadSize_ = size();
        if (!PanelVerlauf)
            buildHistoryPane();
        PanelVerlauf->show();
        followHistory();
        const QSize wide(keypadSize_.width() + PanelVerlauf->width(), keypadSize_.height());
        resize(wide);
        // Growing to the right must not push the window off the screen.
        if (isVisible() && screen()) {
            const int overflow =
                frameGeometry().left() + wide.width() - 1 - screen()->availableGeometry().right();
            if (overflow > 0)
                move(x() - overflow, y());
        }
    } else {
        const bool hadKeyboard = PanelVerlauf->isAncestorOf(focusWidget());
        PanelVerlauf->hide();
        layout()->activate(); // the window may be narrow again
        resize(keypadSize_);
        if (hadKeyboard)
            returnKeyboardToInput();
    }
}

void TFormRech::VerlaufClick(bool checked)
{
    setHistoryVisible(checked);
    const QString settings = dataFolder(platform_) + settingsFileName;
    if (const auto failure = zifrel::writeSettings(settings, {checked}))
        reportStoreFailure(&zifrel::HistoryTexts::settingsFailed, settings, *failure);
    returnKeyboardToInput();
}

void TFormRech::writeHistory(bool report)
{
    historyWrite_->stop();
    if (const std::optional<QString> failure = history_.save()) {
        if (report)
            reportStoreFailure(&zifrel::HistoryTexts::writeFailed, history_.path(), *failure);
        return;
    }
    storeFailureShown_ = false;
    followHistory(); // the write may have brought another calculator's entries
}

QString TFormRech::storeFailureText(QString zifrel::HistoryTexts::*text, const QString& path,
                                   const QString& reason) const
{
    const QString pattern = zifrel::historyTexts(calc_.language()).*text;
    return pattern.arg(QDir::toNativeSeparators(path), reason);
}

void TFormRech::reportStoreFailure(QString zifrel::HistoryTexts::*text, const QString& path,
                                   const QString& reason)
{
    // Once, not at every key, until storing works again.
    if (storeFailureShown_)
        return;
    storeFailureShown_ = true;
    dialogs_.message(common::MessageKind::Error, storeFailureText(text, path, reason));
    returnKeyboardToInput();
}

void TFormRech::takeUpEntry(int row)
{
    if (row < 0 || row >= history_.entries().size())
        return;
    apply(calc_.takeUp(history_.entries().at(row)));
}

void TFormRech::VerlaufLoeschenClick()
{
    if (dialogs_.question(zifrel::historyTexts(calc_.language()).clearQuestion,
                          QGuiApplication::applicationDisplayName())) {
        history_.clear();
        followHistory();
        writeHistory(true);
    }
    returnKeyboardToInput();
}

void TFormRech::VerlaufExportierenClick()
{
    // The tape as the file holds it, with another calculator's entries.
    if (const std::optional<QString> failure = history_.load()) {
        // Asked for: said every time.
        dialogs_.message(common::MessageKind::Error,
                         storeFailureText(&zifrel::HistoryTexts::readFailed, history_.path(),
                                          *failure));
        returnKeyboardToInput();
        return;
    }
    followHistory();
    if (history_.entries().isEmpty()) {
        dialogs_.message(common::MessageKind::Information,
                         zifrel::historyTexts(calc_.language()).empty);
        returnKeyboardToInput();
        return;
    }
    std::optional<QString> path =
        dialogs_.saveFile(DatenPfad, QStringLiteral("Verlauf.txt"), historyFilter);
    if (path)
        path = withSuffix(*path, QStringLiteral("txt"));
    if (path) {
        const bool csv =
            QFileInfo(*path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
        const QList<zifrel::HistoryEntry>& entries = history_.entries();
        if (const auto failure = zifrel::storeLines(
                *path, csv ? zifrel::historyCsvLines(entries) : zifrel::historyTextLines(entries)))
            common::reportError(dialogs_, *failure);
    }
    returnKeyboardToInput();
}
