// The main window's start-up and shutdown, and the keys and clicks it sees
// before its controls do.
#include "tarvo/ui/TFormKiru.h"

#include "tarvo/ui/energypanel.h"
#include "tarvo/ui/kirutools.h"
#include "common/core/dialogs.h"
#include "common/ui/errorreport.h"
#include "common/core/platform.h"
#include "tarvo/core/settings.h"
#include "tarvo/ui/updatechecker.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

// --- Start-up and shutdown

void TFormKiru::FormShow()
{
    AltCent.clear();
    AltBasis.clear();
    ZaehlerNrGas.clear();
    ZaehlerNrStrom.clear();
    IniDatei.clear();
    for (EnergyPanel* panel : {PanelGas, PanelStrom})
        panel->buttonBeside(tarvo::FieldRole::Paid)->setText(QStringLiteral(u"Σ"));

    RechnerDatei = QCoreApplication::applicationDirPath() + QLatin1Char('/')
        + tarvo::calculatorFileName();
    ProgName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();

    DatenPfad = platform_.appDataFolder() + QLatin1Char('/') + QLatin1String(tarvo::kDataFolderName)
        + QLatin1Char('/');
    // The parents are made too: a fresh account may have no data folder yet.
    if (!QFileInfo(DatenPfad).isDir() && !QDir().mkpath(DatenPfad)) {
        dialogs_.message(common::MessageKind::Error,
                         QStringLiteral("Systemfehler! Kann Verzeichnis ") + DatenPfad
                             + QStringLiteral(" nicht anlegen. Starten Sie die Anwendung als "
                                              "Administrator!"));
    } else {
        IniDatei = DatenPfad + QLatin1String(tarvo::kSettingsFileName);
        ZNumDatei = DatenPfad + QLatin1String(tarvo::kMeterNumberFileName);
    }

    // An unreadable settings file is reported, and the start-up still completes.
    common::okOrReported(dialogs_, LoadSettings());
    LoadMeterNumbers();
    ShowStartScreen();
}

void TFormKiru::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_ || event->spontaneous())
        return;
    started_ = true;
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    PanelGas->edit(tarvo::FieldRole::OldReading)->setFocus();
    {
        // The start-up's messages and the start screen run event loops while
        // this window is being shown; the window system may then hand it its
        // default size. It keeps its own.
        const QSize size = this->size();
        FormShow();
        if (this->size() != size)
            resize(size);
    }
    // The update check keeps nobody waiting: it starts once the window is on screen.
    QTimer::singleShot(0, this, &TFormKiru::CheckForUpdate);
}

bool TFormKiru::event(QEvent* event)
{
    // A modal window has closed: a reply that waited for it may be shown now.
    if ((event->type() == QEvent::WindowUnblocked || event->type() == QEvent::WindowActivate)
        && updateReply_)
        QTimer::singleShot(0, this, &TFormKiru::showUpdateReplyWhenFree);
    return QWidget::event(event);
}

void TFormKiru::closeEvent(QCloseEvent* event)
{
    event->accept();
    // An update request still running ends here, and nothing is told.
    if (windows_.HttpClient1)
        windows_.HttpClient1->cancel();
    updateReply_.reset();
    if (ending_)
        return;
    KillProcessByName(QFileInfo(RechnerDatei).fileName());
    if (!SaveSettings())
        dialogs_.message(common::MessageKind::Plain,
                         QStringLiteral("Access denied. Could not save INI"));
}

void TFormKiru::EndSession()
{
    // Not caught by the window in its own way: the general error report shows it.
    common::okOrReported(dialogs_, SaveSettings());
}

void TFormKiru::commitDataRequest(QSessionManager&)
{
    // The end of the session is never refused: cancel() is not called.
    EndSession();
}

// --- Keys and clicks

bool TFormKiru::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease
        && type != QEvent::MouseButtonRelease)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || (w != this && !isAncestorOf(w)))
        return false;
    // Each handled event is consumed, so it is not seen again as it travels
    // up to the parents.
    if (type == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton
            || !w->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            return false;
        if (w == Label37)
            SpeedButtonHelpClick();
        else if (w == Image1)
            Image1Click();
        else if (w == Image2)
            Image2Click();
        else if (w == StatusBar1 || StatusBar1->isAncestorOf(w))
            StatusBar1Click();
        else
            return false;
        return true;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+Z, with Ctrl as the only modifier, restores a converted price.
    const bool restoreKey = key->key() == Qt::Key_Z && key->modifiers() == Qt::ControlModifier
        && (!AltCent.isEmpty() || !AltBasis.isEmpty());
    if (type == QEvent::KeyPress) {
        // The restore runs on the release; the press must not also run the
        // focused field's own undo. With nothing to restore, the field's undo runs.
        if (restoreKey)
            return true;
        if (key->key() == Qt::Key_F1) {
            SpeedButtonHelpClick();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && qobject_cast<QLineEdit*>(w)
            && (PanelGas->isAncestorOf(w) || PanelStrom->isAncestorOf(w))) {
            Button1Click();
            return true;
        }
        return false;
    }
    if (restoreKey && !key->isAutoRepeat()) {
        restoreConvertedPrice();
        return true;
    }
    return false;
}
