#include "common/core/filelock.h"

#include "common/core/linefile.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace common {

namespace {

// Far longer than a read and write of the largest file takes, so that a
// slow disk never has its lock broken by the other program.
constexpr std::chrono::milliseconds kStaleAfter = std::chrono::seconds(30);

// QLockFile does not say why it could not make its file; making one like it
// finds the system's reason (a full disk, a read-only folder). 0 when the
// probe succeeds.
int whyNotCreatable(const QString& path)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EEXIST ? 0 : errno;
    // As long as the process id, program and host name the lock holds.
    const char filler[256] = {};
    const ssize_t written = ::write(fd, filler, sizeof filler);
    const int error = written < 0 ? errno : 0;
    ::close(fd);
    ::unlink(name.constData());
    return error;
#else
    Q_UNUSED(path);
    return 0;
#endif
}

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
    if (const int error = whyNotCreatable(lock_.fileName()))
        return writeFailure(lock_.fileName(), error, QString());
    return QStringLiteral("Die Sperrdatei %1 kann nicht angelegt werden")
        .arg(QDir::toNativeSeparators(lock_.fileName()));
}

} // namespace common
