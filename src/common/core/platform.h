#pragma once

#include <QString>
#include <QStringList>

namespace common {

// Operating-system services, behind one interface so windows stay testable.
class Platform {
public:
    virtual ~Platform() = default;
    virtual bool openUrl(const QString& url) = 0;
    // Starts a program detached, without arguments.
    virtual bool startDetached(const QString& program) = 0;
    // Ends the processes of the current user whose program file name equals
    // fileName (case ignored). Returns how many were ended.
    virtual int killProcessesByName(const QString& fileName) = 0;
    // The user's application-data folder (no trailing separator).
    virtual QString appDataFolder() = 0;
    // File version "major.minor.release.build" of a program file, empty if none.
    virtual QString fileVersion(const QString& programPath) = 0;
    virtual void forceNumLock() = 0;
    virtual void setWarningBeep(bool on) = 0;
    virtual void beep() = 0;
    virtual bool isOnline() = 0;
};

} // namespace common
