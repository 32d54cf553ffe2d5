#pragma once

// Shared by the desktop smoke tests: opening a window and closing it again
// the way a user would, and the warnings the run may print.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

namespace smoke {

// Every warning, critical and fatal message of the run, except those Qt's
// own platform plugins print and nothing of ours can avoid.
class WarningLog {
public:
    struct Allowed {
        QString platform; // the platform plugin that prints it
        QRegularExpression pattern;
        const char* reason;
    };

    static WarningLog& instance()
    {
        static WarningLog log;
        return log;
    }

    // Installed after QTest has put up its own handler, which still gets
    // every message.
    void install() { previous_ = qInstallMessageHandler(&WarningLog::handle); }

    QStringList unexpected() const { return unexpected_; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        WarningLog& log = instance();
        if (type != QtDebugMsg && type != QtInfoMsg && !log.isAllowed(text))
            log.unexpected_ << text;
        if (log.previous_)
            log.previous_(type, context, text);
    }

    bool isAllowed(const QString& text) const
    {
        for (const Allowed& a : allowed())
            if (a.platform == QGuiApplication::platformName() && a.pattern.match(text).hasMatch())
                return true;
        return false;
    }

    static const QList<Allowed>& allowed()
    {
        // Under Wayland (Weston, Qt 6.4) Qt prints nothing in this run, so
        // nothing of it is allowed.
        static const QList<Allowed> list{
            // The offscreen plugin of the headless test run has no window
            // system behind it: masks, raising, grabs and size hints go nowhere.
            {QStringLiteral("offscreen"),
             QRegularExpression(QStringLiteral("^This plugin does not support ")),
             "offscreen plugin has no window system"},
        };
        return list;
    }

    QtMessageHandler previous_ = nullptr;
    QStringList unexpected_;
};

// "Class \"objectName\"", marked when the window has no owner: under
// Wayland such a window opens wherever the compositor likes, not by its owner.
inline QString describe(const QWidget* w)
{
    QString out = QStringLiteral("%1 \"%2\"")
                      .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
    if (!w->windowHandle() || !w->windowHandle()->transientParent())
        out += QStringLiteral(" without owner");
    return out;
}

inline QSet<QWidget*> visibleTopLevels()
{
    QSet<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out.insert(w);
    return out;
}

// Runs `open` (which may block in a modal loop), waits until a new window
// is on screen, records it, runs `whileOpen` on it (which may open another
// window the same way) and closes it: reject for a dialog, hide for a pop-up
// menu, close for a window. Returns the windows seen, empty if none came
// within `timeoutMs`, with a last entry in brackets if one would not close.
inline QStringList openAndClose(const std::function<void()>& open,
                                const std::function<void(QWidget*)>& whileOpen = {},
                                int timeoutMs = 20000)
{
    static int depth = 0;
    const int myDepth = ++depth;
    const QSet<QWidget*> before = visibleTopLevels();
    QStringList seen;
    QSet<QWidget*> handled;
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    // Polls while `open` may be in a modal loop of its own.
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (depth != myDepth)
            return; // a window opened from this one is being handled
        for (QWidget* w : visibleTopLevels()) {
            if (before.contains(w) || handled.contains(w))
                continue;
            if (!w->windowHandle() || !w->windowHandle()->isExposed())
                continue; // not on screen yet: next round
            handled.insert(w);
            seen << describe(w);
            QPointer<QWidget> guard(w);
            if (whileOpen) {
                whileOpen(w);
                if (!guard)
                    continue;
            }
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
            else if (auto* menu = qobject_cast<QMenu*>(w))
                menu->hide();
            else
                w->close();
            if (guard && guard->isVisible())
                guard->hide();
        }
        if (clock.elapsed() > timeoutMs) {
            // Nothing came, or it would not close: end any modal loop so
            // the test fails instead of hanging.
            timedOut = true;
            for (QWidget* w : visibleTopLevels())
                if (!before.contains(w))
                    w->hide();
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->hide();
        }
    });
    poll.start();
    open();
    // A window that is not modal shows after `open` returned.
    while (seen.isEmpty() && !timedOut)
        QTest::qWait(50);
    // Let the closing take effect before the next step.
    QTest::qWait(100);
    poll.stop();
    --depth;
    if (timedOut && !seen.isEmpty())
        seen << QStringLiteral("(a window stayed open)");
    return seen;
}

} // namespace smoke
