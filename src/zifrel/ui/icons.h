#pragma once

#include <QIcon>
#include <QPixmap>

// The calculator's pictures, drawn in code so they stay sharp at any scale
// and need no resource files.
namespace zifrel::icons {

QIcon menu();
QIcon help();
QIcon minimise();
QIcon close();
QIcon power(); // x to the power n
QIcon clipboard();
QPixmap editMode(); // 18 x 16 indicator shown in edit mode

} // namespace zifrel::icons
