// The calculator's formula files and its history tape.
#include "zifrel/ui/TFormRech.h"
#include "zifrel/ui/TFormSaveRech.h"
#include "zifrel/ui/historypane.h"

#include "zifrel/calculator/datafolder.h"
#include "common/core/dialogs.h"
#include "common/ui/errorreport.h"
#include "common/core/numbers.h"
#include "common/core/platform.h"
#include "common/core/userfiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

namespace {

// The filter for formula files; the save dialog adds "zrx" when the user types no suffix.
const QString formulaFilter = QStringLiteral("ZRX (*.zrx);;All (*.*)");
// Export picks the format by the chosen name: a name ending in csv, in any case, gets CSV lines,
// and every other name gets the text lines.
const QString historyFilter = QStringLiteral("Text (*.txt);;CSV (*.csv)");

} // namespace

// ---- formula files ----

void TFormRech::Savecalculation1Click()
{
    // saveProposal fills this only when it refuses; applying it shows why, and no dialog opens.
    zifrel::Effect refusal;
    const std::optional<QString> proposal = calc_.saveProposal(Edit1->text(), &refusal);
    if (!proposal) {
        apply(refusal);
        return;
    }
    // Set just before asking, as the menu can switch the language between saves.
    windows_.FormSaveRech->CurLanguage = calc_.language();
    // Surrounding blanks are dropped; an empty or all-blank formula ends the save before the file
    // dialog opens.
    const QString formula = common::trimmed(windows_.FormSaveRech->askFormula(*proposal));
    if (formula.isEmpty())
        return;
    const std::optional<QString> path = askSavePath(DatenPfad, QString(), formulaFilter,
                                                    QStringLiteral("zrx"));
    if (!path)
        return;
    // Only a failure shows anything: the error is reported and the keyboard goes back to the input
    // line.
    if (const auto saved = calc_.saveFormulaFile(*path, formula); !saved) {
        common::reportError(dialogs_, saved.failure().message);
        returnKeyboardToInput();
    }
}

void TFormRech::Loadcalculation1Click()
{
    // Applied before the file dialog, so the load's start shows even when the user cancels the
    // dialog.
    apply(calc_.loadBegin());
    const std::optional<QString> path = dialogs_.openFile(DatenPfad, formulaFilter);
    if (!path)
        return;
    apply(calc_.loadFormulaFile(*path));
}

std::optional<QString> TFormRech::askSavePath(const QString& folder, const QString& name,
                                              const QString& filter, const QString& suffix)
{
    // The data folder goes along besides `folder`, and the ownFile text in the current language
    // lets the dialog refuse the programs' own files.
    const auto target = common::askSaveTarget(
        dialogs_, DatenPfad,
        {folder, name, filter, suffix, zifrel::historyTexts(calc_.language()).ownFile});
    if (!target)
        return std::nullopt;
    // The dialog asked about the name as typed; ask again for the real one.
    if (target->suffixAdded && QFileInfo::exists(target->path)
        && !dialogs_.question(replaceQuestion(QFileInfo(target->path).fileName()),
                              QGuiApplication::applicationDisplayName()))
        return std::nullopt;
    return target->path;
}

// ---- history tape ----

bool TFormRech::onHistoryList(QObject* target) const
{
    // False while the pane has never been built, so no key counts as typed on the list before the
    // first F12 or menu click.
    return PanelVerlauf && target == PanelVerlauf->list();
}

void TFormRech::buildHistoryPane()
{
    // Built once, at the first showing, and hidden at first so that setHistoryVisible alone
    // decides when it appears.
    PanelVerlauf = new HistoryPane(history_, this);
    PanelVerlauf->hide();
    bodyRow_->addWidget(PanelVerlauf);
    PanelVerlauf->setHeading(zifrel::historyTexts(calc_.language()).heading);
    // The pane and each of its children pass their keys through the window's filter, so typing
    // there gets the same preview as the keypad.
    PanelVerlauf->installEventFilter(this);
    for (QWidget* w : PanelVerlauf->findChildren<QWidget*>())
        w->installEventFilter(this);
    // Tab moves from the last keypad key into the list.
    setTabOrder(keys_.last(), PanelVerlauf->list());
    connect(PanelVerlauf, &HistoryPane::entryClicked, this, &TFormRech::takeUpEntry);
    // A failed read is reported but the pane stays built and usable, showing what history_ holds.
    if (const auto read = history_.load(); !read)
        reportStoreFailure(&zifrel::HistoryTexts::readFailed, history_.path(),
                           read.failure().message);
}

void TFormRech::followHistory()
{
    if (PanelVerlauf && !PanelVerlauf->isHidden())
        PanelVerlauf->follow();
}

void TFormRech::setHistoryVisible(bool visible)
{
    // Blocked so that ticking the menu entry does not run VerlaufClick again.
    const QSignalBlocker quiet(Verlauf);
    Verlauf->setChecked(visible);
    const bool shown = PanelVerlauf && !PanelVerlauf->isHidden();
    // Nothing changes when the pane already is as asked; this also keeps keypadSize_ from being
    // taken while the pane widens the window.
    if (visible == shown)
        return;
    if (visible) {
        // The layout is settled first, so size() is the keypad's own size, restored when the pane
        // hides.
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
            // Example: frame's left edge at 1500, wide width 500, screen's right edge at 1919
            // gives 1500+500-1-1919 = 80, so the window moves 80 to the left.
            const int overflow = frameGeometry().left() + wide.width() - 1
                - screen()->availableGeometry().right();
            if (overflow > 0)
                move(x() - overflow, y());
        }
    } else {
        // Asked before hiding, since hiding takes the focus away from the pane.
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
    // The switch is stored at every click; a failed write is shown once until storing works again.
    const QString settings = settingsFile();
    if (const auto written = zifrel::writeSettings(settings, {checked}); !written)
        reportStoreFailure(&zifrel::HistoryTexts::settingsFailed, settings,
                           written.failure().message);
    returnKeyboardToInput();
}

void TFormRech::writeHistory(bool report)
{
    // A pending timed write is dropped, as this call writes now.
    historyWrite_->stop();
    if (const auto saved = history_.save(); !saved) {
        // With report false a failure passes silently and storeFailureShown_ keeps its value.
        if (report)
            reportStoreFailure(&zifrel::HistoryTexts::writeFailed, history_.path(),
                               saved.failure().message);
        return;
    }
    // A successful write re-arms the failure message.
    storeFailureShown_ = false;
    followHistory(); // the write may have brought another calculator's entries
}

QString TFormRech::storeFailureText(QString zifrel::HistoryTexts::*text, const QString& path,
                                    const QString& reason) const
{
    // The pattern takes the path in native separators as %1 and the reason as %2.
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
    // A row outside the tape, such as -1, is ignored.
    if (row < 0 || row >= history_.entries().size())
        return;
    apply(calc_.takeUp(history_.entries().at(row)));
}

void TFormRech::VerlaufLoeschenClick()
{
    if (dialogs_.question(zifrel::historyTexts(calc_.language()).clearQuestion,
                          QGuiApplication::applicationDisplayName())) {
        // Cleared in memory, shown at once, then written right away with any failure reported.
        history_.clear();
        followHistory();
        writeHistory(true);
    }
    returnKeyboardToInput();
}

void TFormRech::VerlaufExportierenClick()
{
    // The tape as the file holds it, with another calculator's entries.
    if (const auto read = history_.load(); !read) {
        // Asked for: said every time.
        dialogs_.message(common::MessageKind::Error,
                         storeFailureText(&zifrel::HistoryTexts::readFailed, history_.path(),
                                          read.failure().message));
        returnKeyboardToInput();
        return;
    }
    followHistory();
    // An empty tape brings an information message instead of a save dialog.
    if (history_.entries().isEmpty()) {
        dialogs_.message(common::MessageKind::Information,
                         zifrel::historyTexts(calc_.language()).empty);
        returnKeyboardToInput();
        return;
    }
    // The user's documents, not the data folder: the tape's own file and the
    // reading log lie there.
    const std::optional<QString> path = askSavePath(QString(), QStringLiteral("Verlauf.txt"),
                                                    historyFilter, QStringLiteral("txt"));
    // A cancelled dialog writes nothing; the keyboard still returns to the input line.
    if (path) {
        const bool csv
            = QFileInfo(*path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
        const QList<zifrel::HistoryEntry>& entries = history_.entries();
        const auto stored = zifrel::storeLines(
            *path, csv ? zifrel::historyCsvLines(entries) : zifrel::historyTextLines(entries));
        common::okOrReported(dialogs_, stored);
    }
    returnKeyboardToInput();
}
