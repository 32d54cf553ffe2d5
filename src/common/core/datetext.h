#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace common {

// A date as a household types it from a bill, read as a whole: "31.03.2023",
// "31.3.2023", "31.03.23" and "31032023" (a two-digit year is 20yy), and the
// ISO form "2023-03-31". Blanks around are ignored. nullopt for anything else,
// including an impossible day ("31.04.2023"): nothing is moved to another date.
std::optional<QDate> parseDateText(const QString& text);

// "dd.MM.yyyy", the form every date field shows once the user has left it.
QString formatDateText(const QDate& date);

// The earliest date the readers and fields take: earlier days are not in the
// calendar the dates are counted in.
inline QDate earliestDate() { return QDate(1752, 9, 14); }

} // namespace common
