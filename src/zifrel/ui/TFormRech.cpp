/*
 * Builds the main calculator window: a frameless window with a navy header band, a keypad grid
 * made from keyTable(), a formula line above the input line, a popup menu and an optional history
 * pane. Each key pressed anywhere in the window passes the window's event filter first, and the
 * results of calc_ calls are put on screen by apply(). The window creates the other dialogs once,
 * in its constructor. The history is written through a zero-interval single-shot timer, on close
 * and again on destruction. A real showing resets the calculator and applies its language.
 */
#include "zifrel/ui/TFormRech.h"
#include "zifrel/ui/dialogframe.h"
#include "zifrel/ui/TFormAbout.h"
#include "zifrel/ui/TFormHelp.h"
#include "zifrel/ui/TFormSaveRech.h"
#include "zifrel/ui/TFormSelect.h"
#include "zifrel/ui/TFormSumme.h"
#include "zifrel/ui/historypane.h"
#include "zifrel/ui/icons.h"
#include "zifrel/ui/keytable.h"

#include "common/ui/accessibility.h"
#include "common/ui/calculatoricon.h"
#include "common/ui/chrome.h"
#include "zifrel/calculator/datafolder.h"
#include "common/core/dialogs.h"
#include "common/ui/errorreport.h"
#include "common/core/numbers.h"
#include "common/core/platform.h"
#include "common/ui/qttranslations.h"
#include "common/core/userfiles.h"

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

// The data folder the calculator shares with the energy cost calculator.
QString dataFolder(common::Platform& platform)
{
    // The path ends in "/", so file names are appended directly.
    return platform.appDataFolder() + QStringLiteral("/velmora/");
}

const QString historyFileName = QString::fromLatin1(common::kHistoryFile);
const QString settingsFileName = QString::fromLatin1(common::kZifrelSettingsFile);

// The icon is 6 pixels smaller than the button on each axis; for example, a 28 × 28 button has a
// 22 × 22 icon.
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
    // The minimum height keeps one text line of room even while the formula is empty. The
    // placeholder colour below makes the line quiet in any palette.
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

    // The full formula is kept in formula_, so that each resize can elide it anew. The screen
    // reader name is the caption alone when the formula is empty, for example "Formel", and
    // otherwise caption and formula, for example "Formel: 12+3".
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
    void elide()
    {
        // The width is that of contentsRect, so the right margin set in buildKeypad is excluded.
        setText(fontMetrics().elidedText(formula_, Qt::ElideLeft, contentsRect().width()));
    }

    QString formula_;
};

} // namespace

// The order of steps matters. All controls exist before the event filters are installed,
// FormSelect exists before FormSumme receives it, and calc_ has its history before the settings
// may show the pane.
TFormRech::TFormRech(common::Dialogs& dialogs, common::Platform& platform, QWidget* parent,
                     const QLocale& locale)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), dialogs_(dialogs), platform_(platform),
      calc_(locale), history_(dataFolder(platform) + historyFileName)
{
    setObjectName(QStringLiteral("FormRech"));
    setWindowTitle(QString());
    setWindowIcon(common::calculatorIcon());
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
    // FormSumme receives the FormSelect created just before it and calc_'s locale.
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
    // The frameless window has no title for a screen reader to announce.
    setAccessibleName(QGuiApplication::applicationDisplayName());
    nameForScreenReaders();

    // The calculator holds the address of history_, a member that lives as long as this window.
    calc_.setHistory(&history_);
    // Written after the key's work, in the next pass of the event loop;
    // entries coming faster than that share one write.
    historyWrite_ = new QTimer(this);
    historyWrite_->setSingleShot(true);
    historyWrite_->setInterval(0);
    connect(historyWrite_, &QTimer::timeout, this, [this] { writeHistory(true); });
    // The settings come from the same data folder as the history, and the pane is shown at start
    // when they say so.
    if (zifrel::readSettings(settingsFile()).historyVisible)
        setHistoryVisible(true);
}

TFormRech::~TFormRech()
{
    // Whatever the way out, the last entries reach the file; nobody is left
    // to tell of a failure.
    (void)history_.save();
}

void TFormRech::buildHeader()
{
    // The band keeps fixed colours, navy with white text, whatever the application palette.
    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedHeight(28);
    Panel4->setAutoFillBackground(true);
    QPalette band = Panel4->palette();
    band.setColor(QPalette::Window, QColor(0x1c, 0x33, 0x63));
    band.setColor(QPalette::WindowText, Qt::white);
    band.setColor(QPalette::ButtonText, Qt::white);
    Panel4->setPalette(band);

    ButtonMenu = headerButton(QStringLiteral("ButtonMenu"), zifrel::icons::menu(), {28, 28},
                              Panel4);
    ButtonMenu->setToolTip(QStringLiteral("Show about screen"));
    Label4 = new QLabel(QStringLiteral("Calculator"), Panel4);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFont(pixelFont(13, QStringLiteral("Century Gothic")));
    SpeedButtonHelp = headerButton(QStringLiteral("SpeedButtonHelp"), zifrel::icons::help(),
                                   {22, 25}, Panel4);
    SpeedButtonHelp->setToolTip(QStringLiteral("Hilfe anzeigen"));
    ButtoniMini = headerButton(QStringLiteral("ButtoniMini"), zifrel::icons::minimise(), {22, 25},
                               Panel4);
    ButtonClose = headerButton(QStringLiteral("ButtonClose"), zifrel::icons::close(), {22, 25},
                               Panel4);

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
    // Typing does not write into the input line; the window's key handling decides what it shows.
    Edit1->setReadOnly(true);
    setFieldColours(Edit1, QColor(0xF0, 0xF0, 0xF0));
    grid->addWidget(Edit1, 0, 0, 1, 6);

    QWidget* previous = Edit1;
    // Tab order: input line, check box, then the keys in the order of keyTable().
    setTabOrder(Edit1, CheckBoxRunden);
    previous = CheckBoxRunden;
    QAbstractButton* clipboardKey = nullptr;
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
        // A definition without a key is the clipboard key, the only one wired to
        // ButtonCipboardClick.
        if (def.key) {
            const zifrel::Key k = *def.key;
            // keyButtons_ finds the button of a calculator key.
            keyButtons_[k] = button;
            connect(button, &QAbstractButton::clicked, this, [this, k] { pressKey(k); });
        } else {
            clipboardKey = button;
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
    // The picture sits in row 6, column 5; FormShow hides it again at each showing.
    grid->addWidget(PanelImage, 6, 5, Qt::AlignCenter);

    // These minimums repeat the designed widths used for the keys: 30 for column 0 and 25 for the
    // others.
    for (int c = 0; c < 6; ++c)
        grid->setColumnMinimumWidth(c, c == 0 ? 30 : 25);
    // The formula ends where the text of the input line ends, not over the
    // clipboard key beside it.
    const int lineMargin = Edit1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
    // The clipboard key has a fixed size of 22, so its width is right before any layout pass. The
    // margin is 22 + 6 spacing + the frame width + 2.
    LabelFormel->setContentsMargins(
        0, 0, clipboardKey->width() + grid->horizontalSpacing() + lineMargin, 0);
}

void TFormRech::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

    auto* sprache = PopupMenu1->addMenu(QStringLiteral("Sprache"));
    sprache->setObjectName(QStringLiteral("Sprache2"));
    sprache->menuAction()->setObjectName(QStringLiteral("Sprache2"));
    // The language submenu, its separator and the help entry stay hidden. Their actions still
    // exist under their object names.
    sprache->menuAction()->setVisible(false);
    QAction* deutsch = sprache->addAction(QStringLiteral("Deutsch"), this,
                                          &TFormRech::DeutschClick);
    deutsch->setObjectName(QStringLiteral("Deutsch"));
    QAction* englisch = sprache->addAction(QStringLiteral("Englisch"), this,
                                           &TFormRech::EnglischClick);
    englisch->setObjectName(QStringLiteral("Englisch"));
    QAction* n3 = PopupMenu1->addSeparator();
    n3->setObjectName(QStringLiteral("N3"));
    n3->setVisible(false);

    PopupMenu1
        ->addAction(QStringLiteral("Berechnung speichern"), this, &TFormRech::Savecalculation1Click)
        ->setObjectName(QStringLiteral("Speichern"));
    PopupMenu1
        ->addAction(QStringLiteral("Berechnung laden"), this, &TFormRech::Loadcalculation1Click)
        ->setObjectName(QStringLiteral("Laden"));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N4"));
    Verlauf = PopupMenu1->addAction(QStringLiteral("Verlauf"), this, &TFormRech::VerlaufClick);
    Verlauf->setObjectName(QStringLiteral("Verlauf"));
    Verlauf->setCheckable(true);
    // Shown in the menu; the window's key handling runs it everywhere else.
    Verlauf->setShortcut(QKeySequence(Qt::Key_F12));
    Verlauf->setShortcutContext(Qt::WidgetShortcut);
    PopupMenu1->addAction(QStringLiteral("Verlauf löschen"), this, &TFormRech::VerlaufLoeschenClick)
        ->setObjectName(QStringLiteral("VerlaufLoeschen"));
    PopupMenu1
        ->addAction(QStringLiteral("Verlauf exportieren"), this,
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

// These message texts are German only.
QString TFormRech::clipboardEmptyText() { return QStringLiteral("Ergebnisfeld ist leer!"); }

QString TFormRech::replaceQuestion(const QString& fileName)
{
    return QStringLiteral("Die Datei %1 existiert bereits.\nSoll sie ersetzt werden?")
        .arg(fileName);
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

// ApplyLanguage reads calc_'s language and formula, so it must run after formShow() has been
// applied. The input line is left empty whatever apply() put there, and DatenPfad is computed anew
// at each showing.
void TFormRech::FormShow()
{
    apply(calc_.formShow());
    // The warning beep is off while the calculator is shown; FormClose turns it back on.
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
    // The history is written now instead of waiting for the timer.
    writeHistory(true);
}

void TFormRech::ApplyLanguage()
{
    // A hint whose object name matches no button is skipped.
    for (const zifrel::KeyHint& hint : calc_.texts().hints)
        if (auto* b = findChild<QAbstractButton*>(QString::fromLatin1(hint.objectName)))
            b->setToolTip(hint.hint);
    // PanelVerlauf exists only once the history pane has been shown.
    if (PanelVerlauf)
        PanelVerlauf->setHeading(zifrel::historyTexts(calc_.language()).heading);
    nameForScreenReaders();
    // This refreshes the "Formel"/"Formula" caption in the formula line's screen reader name.
    showFormula();
    // Qt's own dialogs in the calculator's language.
    common::setQtLanguage(calc_.language() == zifrel::Language::German ? QLocale::German
                                                                       : QLocale::English);
}

void TFormRech::nameForScreenReaders()
{
    const bool english = calc_.language() != zifrel::Language::German;
    for (const SpokenName& spoken : spokenNames()) {
        // The controls of this window, and the other windows themselves.
        for (QWidget* w : findChildren<QWidget*>(QString::fromLatin1(spoken.objectName))) {
            // The match by object name also reaches the dialogs, which are windows of their own;
            // their inner controls are left out.
            if (w->window() == this || w->isWindow())
                w->setAccessibleName(QString::fromUtf8(english ? spoken.english : spoken.german));
        }
    }
    // The input line is where every result appears.
    Edit1->setAccessibleDescription(common::resultFieldDescription(english));
    common::setAccessibleNamesFromBuddies(this);
}

void TFormRech::showFormula()
{
    // The cast holds because buildKeypad always creates LabelFormel as a FormulaLine.
    static_cast<FormulaLine*>(LabelFormel)
        ->setFormula(calc_.formulaText(),
                     calc_.language() != zifrel::Language::German ? QStringLiteral("Formula")
                                                                  : QStringLiteral("Formel"));
}

// The settings file sits in the same data folder as the history file.
QString TFormRech::settingsFile() const { return dataFolder(platform_) + settingsFileName; }
