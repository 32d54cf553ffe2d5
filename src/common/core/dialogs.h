#pragma once

#include "common/core/outcome.h"

#include <QString>
#include <exception>
#include <optional>
#include <type_traits>

namespace common {

enum class MessageKind {
    Error,       // caption "Fehler", error icon
    Warning,     // caption "Warnung", warning icon
    Information, // caption "Informationen", information icon
    Plain,       // the application title as caption, no icon
    Failure      // the general error report: application title, error icon
};

// The answers of a question that can also be cancelled.
enum class Choice { Yes, No, Cancel };

// Every standard dialog goes through this interface, so windows can be driven
// in tests by a scripted fake. All calls are modal.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void message(MessageKind kind, const QString& text) = 0;
    // Yes/No with the question icon; true for Yes.
    virtual bool question(const QString& text, const QString& caption) = 0;
    // "Ja", "Nein" and "Abbrechen" with the question icon (save before closing?).
    virtual Choice questionWithCancel(const QString& text, const QString& caption)
    {
        return question(text, caption) ? Choice::Yes : Choice::No;
    }
    // Input dialog with OK and Cancel; nullopt on Cancel.
    virtual std::optional<QString>
    askText(const QString& caption, const QString& prompt, const QString& initial) = 0;
    // filter in Qt's form, e.g. "Rechnungen (*.dat)"
    virtual std::optional<QString> openFile(const QString& dir, const QString& filter) = 0;
    // Qt's standard question before replacing an existing file is kept.
    virtual std::optional<QString>
    saveFile(const QString& dir, const QString& name, const QString& filter) = 0;
};

// The general error report: the error's text with the full-stop rule, the
// application title as caption, an error icon and OK.
void reportError(Dialogs& dialogs, const QString& text);

// A failure the core gave back, shown as the general error report. False
// after a failure.
template <class T, class E> bool okOrReported(Dialogs& dialogs, const Outcome<T, E>& outcome)
{
    if (const E* failure = outcome.failureIf()) {
        reportError(dialogs, failure->message);
        return false;
    }
    return true;
}

// Runs `operation`; a failure it throws or gives back is shown as the general
// error report there, so no exception leaves a command. False after a failure.
template <class Operation> bool reportingFailure(Dialogs& dialogs, Operation&& operation)
{
    try {
        if constexpr (std::is_void_v<decltype(operation())>) {
            operation();
            return true;
        } else {
            return okOrReported(dialogs, operation());
        }
    } catch (const std::exception& e) {
        reportError(dialogs, QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace common
