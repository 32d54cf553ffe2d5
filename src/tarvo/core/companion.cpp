/*
 * Hands program starts and process ending to the platform. Ending matches only the file name part,
 * with any directory dropped.
 */
#include "tarvo/core/companion.h"

#include "common/core/platform.h"

#include <QFileInfo>

namespace tarvo {

void RunFile(common::Platform& platform, const QString& path) { platform.startDetached(path); }

bool KillProcessByName(common::Platform& platform, const QString& name)
{
    return platform.killProcessesByName(QFileInfo(name).fileName()) > 0;
}

} // namespace tarvo
