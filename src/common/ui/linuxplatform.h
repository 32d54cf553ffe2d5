/*
 * The Linux Platform, whose only state is the beep switch: it is true from construction,
 * setWarningBeep stores it, and beep sounds only while it is true.
 */
#pragma once

#include "common/core/platform.h"

namespace common {

// The real implementation: /proc, QDesktopServices, QProcess, XKB under X11.
class LinuxPlatform : public Platform {
public:
    bool openUrl(const QString& url) override;
    bool startDetached(const QString& program) override;
    int killProcessesByName(const QString& fileName) override;
    QString appDataFolder() override;
    QString fileVersion(const QString& programPath) override;
    void forceNumLock() override;
    void setWarningBeep(bool on) override;
    void beep() override;
    bool isOnline() override;

private:
    bool beepOn_ = true;
};

} // namespace common
