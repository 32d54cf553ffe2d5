#pragma once

#include <QApplication>
#include <QString>

#include "fullstop.h"

namespace common {

class Dialogs;

// The general error report: the error's text with the full-stop rule, the
// application title as caption, an error icon and OK.
void reportError(Dialogs& dialogs, const QString& text);

// Catches what an operation did not catch and reports it; the program goes on.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // The dialogs the general error report uses; not owned.
    void setDialogs(Dialogs* dialogs) { dialogs_ = dialogs; }
    Dialogs* dialogs() const { return dialogs_; }

private:
    Dialogs* dialogs_ = nullptr;
};

} // namespace common
