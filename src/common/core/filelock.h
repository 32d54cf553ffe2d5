#pragma once

#include <QLockFile>
#include <QString>
#include <chrono>

namespace common {

// Holds `<path>.lock` beside a file while it is read, changed and written,
// so that two running programs take turns on it. Advisory: only those who
// take the same lock wait for each other. A lock left by a killed process is
// taken over (Qt checks the process id it holds, and counts a lock older than
// the stale time as left behind); otherwise the constructor gives up after
// `wait`, and held() says so. Creates no file but the lock itself.
class FileLock {
public:
    explicit FileLock(const QString& path,
                      std::chrono::milliseconds wait = std::chrono::milliseconds(1000));
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return lock_.isLocked(); }
    // Not held because another program holds it (not for want of rights).
    bool busy() const { return !held() && lock_.error() == QLockFile::LockFailedError; }
    // Why the lock could not be taken, for a message: empty when held or busy.
    QString failure() const;
    void release() { lock_.unlock(); }

    static QString lockPath(const QString& path) { return path + QStringLiteral(".lock"); }

private:
    QLockFile lock_;
};

} // namespace common
