#pragma once

#include <QString>

namespace common {
class Platform;
}

namespace tarvo {

// The calculator's program file name: "zifrel", on Windows "zifrel.exe".
QString companionFileName();

// The calculator next to the running program.
QString companionPath(const QString& programFolder);

// Starts the program detached, without arguments; a missing or unstartable
// program is left without a message.
void RunFile(common::Platform& platform, const QString& path);

// Ends the running processes whose program file name is `name` (case
// ignored), only the current user's. True when at least one was ended.
bool KillProcessByName(common::Platform& platform, const QString& name);

} // namespace tarvo
