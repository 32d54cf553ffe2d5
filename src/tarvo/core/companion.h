#pragma once

#include <QString>

namespace common {
class Platform;
}

namespace tarvo {

// Starts the program detached, without arguments; a missing or unstartable
// program is left without a message.
void RunFile(common::Platform& platform, const QString& path);

// Ends the running processes whose program file name is the file name part of
// `name` (case ignored), only the current user's. True when one was ended.
bool KillProcessByName(common::Platform& platform, const QString& name);

} // namespace tarvo
