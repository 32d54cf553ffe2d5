#pragma once

#include <QApplication>
#include <QString>

#include "common/core/dialogs.h"
#include "common/core/fullstop.h"

namespace common {

// Watches the start of Qt's platform plugin. When it can't start (no display,
// a display that does not answer), the program prints one line that says why
// and exits with 1, instead of Qt's abort. Whether it starts is left to the
// plugin itself, so offscreen and Wayland sessions work as before.
class PlatformStartGuard {
protected:
    explicit PlatformStartGuard(const char* program);
    // The platform is up: Qt's messages of the start go out as they would have.
    void platformStarted();
};

// Catches what an operation did not catch and reports it; the program goes on.
class Application : private PlatformStartGuard, public QApplication {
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
