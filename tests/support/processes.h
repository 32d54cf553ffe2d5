#pragma once

// Helpers for tests that start real processes.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace tools_test {

// The pid of a running process started from `program`, 0 if none.
inline int pidOf(const QString& program)
{
    const QString target = QFileInfo(program).canonicalFilePath();
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int pid = entry.toInt(&ok);
        if (ok && QFileInfo("/proc/" + entry + "/exe").symLinkTarget() == target)
            return pid;
    }
    return 0;
}

// A zombie has ended too.
inline bool running(int pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    return !stat.readAll().contains(") Z ");
}

template <typename F> bool waitFor(F condition)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > 5000)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Copies the idle stand-in program to `path`, executable.
inline bool placeIdleProgram(const QString& path)
{
    if (!QFile::copy(TOOLS_IDLE_PROGRAM, path))
        return false;
    return QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

} // namespace tools_test
