/*
 * Reads typed dates by trying the dotted and packed day-first forms, then the year-first ISO form;
 * each goes through make, which rejects invalid and too-early dates.
 */
#include "common/core/datetext.h"

#include <QRegularExpression>

namespace common {

namespace {

std::optional<QDate> make(int year, int month, int day)
{
    const QDate d(year, month, day);
    if (!d.isValid() || d < earliestDate())
        return std::nullopt;
    return d;
}

int fullYear(const QString& digits)
{
    const int y = digits.toInt();
    // "23" gives 2023, while a four-digit year such as "0023" stays 23 and then fails
    // earliestDate.
    return digits.size() == 2 ? 2000 + y : y;
}

} // namespace

std::optional<QDate> parseDateText(const QString& text)
{
    const QString t = text.trimmed();
    static const QRegularExpression dotted(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
    static const QRegularExpression packed(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    // Both forms capture day, month and year in that order, so "310323" gives 31 March 2023.
    for (const QRegularExpression* form : {&dotted, &packed}) {
        const auto m = form->match(t);
        if (m.hasMatch())
            return make(fullYear(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
    }
    if (const auto m = iso.match(t); m.hasMatch())
        return make(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return std::nullopt;
}

QString formatDateText(const QDate& date)
{
    // An invalid date gives an empty string.
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

} // namespace common
