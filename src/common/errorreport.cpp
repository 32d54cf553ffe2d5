#include "errorreport.h"

#include "dialogs.h"
#include "plaintext.h"

#include <QDebug>
#include <exception>

namespace common {

void reportError(Dialogs& dialogs, const QString& text)
{
    dialogs.message(MessageKind::Failure, withFullStop(text));
}

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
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
