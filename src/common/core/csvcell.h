#pragma once

#include <QString>

namespace common {

// One cell of the CSV files the programs write (";" between cells): quoted
// when it holds ";", a quote or a line break, and disarmed when a spreadsheet
// would run it as a formula. A text starting with "=", "+", "-", "@", a tab
// or a CR, or with "'" itself, gets a leading "'"; a plain number ("-12,50",
// "1e5" is no plain number) stays a number.
QString csvCell(const QString& text);

// The text of a cell as read back: one leading "'" of a disarmed cell removed.
QString csvCellText(const QString& cell);

} // namespace common
