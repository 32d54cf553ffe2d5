#include "companion.h"

#include "platform.h"

#include <QDir>
#include <QFileInfo>

namespace tarvo {

QString companionFileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("zifrel.exe");
#else
    return QStringLiteral("zifrel");
#endif
}

QString companionPath(const QString& programFolder)
{
    return QDir(programFolder).filePath(companionFileName());
}

void RunFile(common::Platform& platform, const QString& path)
{
    platform.startDetached(path);
}

bool KillProcessByName(common::Platform& platform, const QString& name)
{
    return platform.killProcessesByName(QFileInfo(name).fileName()) > 0;
}

} // namespace tarvo
