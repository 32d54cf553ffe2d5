#include "filelock.h"

#include <QDir>

namespace common {

namespace {

// Far longer than a read and write of the largest file takes, so that a
// slow disk never has its lock broken by the other program.
constexpr std::chrono::milliseconds kStaleAfter = std::chrono::seconds(30);

} // namespace

FileLock::FileLock(const QString& path, std::chrono::milliseconds wait) : lock_(lockPath(path))
{
    lock_.setStaleLockTime(kStaleAfter);
    lock_.tryLock(wait);
}

QString FileLock::failure() const
{
    if (held() || busy())
        return {};
    return QStringLiteral("Die Sperrdatei %1 kann nicht angelegt werden")
        .arg(QDir::toNativeSeparators(lock_.fileName()));
}

} // namespace common
