#pragma once

// Shared by the files of TFormAblesung.

#include <QString>

namespace ablesung {

// Dates in the log's table, its entry field and its texts.
inline const QString kDate = QStringLiteral("dd.MM.yyyy");

} // namespace ablesung
