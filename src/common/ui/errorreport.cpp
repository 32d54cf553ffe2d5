/*
 * Holds back Qt's messages from just before QApplication is constructed until its platform plugin
 * is up, and turns a fatal message in that span into one line on stderr and exit code 1.
 * Application lists PlatformStartGuard as its first base, so the guard's constructor installs the
 * handler before QApplication's constructor starts the plugin. The Application constructor's body
 * then calls platformStarted, which restores the previous handler and replays the held messages.
 * Later, notify catches exceptions that escape event delivery and reports them through the set
 * Dialogs, or as a warning when none is set.
 */
#include "common/ui/errorreport.h"

#include "common/core/dialogs.h"
#include "common/ui/plaintext.h"

#include <QDebug>
#include <QFileInfo>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <unistd.h>

namespace common {

namespace {

struct HeldMessage {
    QtMsgType type;
    const char* category; // Qt's categories are static strings
    QString text;
};

// Shared by the guard's constructor, the handler and platformStarted; held is non-null only
// between the constructor and platformStarted.
QtMessageHandler previousHandler = nullptr;
QList<HeldMessage>* held = nullptr;
QByteArray programName;

bool isSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// What Qt printed before giving up, in its own words: the display it could
// not reach, or the plugin it could not start.
QString platformReason(const QString& fatal)
{
    // A qt.qpa message other than the plugin loader's comes first, then the loader's own, and only
    // then the first line of the fatal text.
    for (const HeldMessage& m : *held)
        if (m.category && qstrncmp(m.category, "qt.qpa.", 7) == 0
            && qstrcmp(m.category, "qt.qpa.plugin") != 0)
            return m.text.trimmed();
    for (const HeldMessage& m : *held)
        if (m.category && qstrcmp(m.category, "qt.qpa.plugin") == 0)
            return m.text.trimmed();
    return fatal.section(QLatin1Char('\n'), 0, 0).trimmed();
}

void holdStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        held->append({type, context.category, text});
        return;
    }
    // When none of the three variables is set, no display was ever named, so the reason needs no
    // held message.
    const QString why = !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM")
        ? QStringLiteral("needs a graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set")
        : QStringLiteral("can't start the graphical session: ") + platformReason(text);
    std::fprintf(stderr, "%s: %s\n", programName.constData(), why.toLocal8Bit().constData());
    std::fflush(stderr);
    ::_exit(1);
}

} // namespace

PlatformStartGuard::PlatformStartGuard(const char* program)
{
    programName
        = QFileInfo(QString::fromLocal8Bit(program ? program : "")).fileName().toLocal8Bit();
    held = new QList<HeldMessage>;
    previousHandler = qInstallMessageHandler(holdStartMessage);
}

void PlatformStartGuard::platformStarted()
{
    qInstallMessageHandler(previousHandler);
    const QList<HeldMessage> messages = std::move(*held);
    delete held;
    held = nullptr;
    for (const HeldMessage& m : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category);
        if (previousHandler)
            previousHandler(m.type, context, m.text);
        else
            std::fprintf(stderr, "%s\n", qUtf8Printable(m.text));
    }
}

Application::Application(int& argc, char** argv)
    : PlatformStartGuard(argc > 0 ? argv[0] : nullptr), QApplication(argc, argv)
{
    platformStarted();
    installPlainTextLabels(this);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // An operation that did not catch its own failure ends here; the program
    // goes on, as after any other message.
    QString text;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("Unbekannter Fehler");
    }
    if (dialogs_)
        reportError(*dialogs_, text);
    else
        qWarning().noquote() << withFullStop(text);
    return false;
}

} // namespace common
