#pragma once

#include <QIcon>

namespace common {

// A small pocket calculator: the calculator's window icon and the picture on
// the cost calculator's key that starts it. Drawn in code, sharp at any scale.
QIcon calculatorIcon();

} // namespace common
