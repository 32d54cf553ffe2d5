/*
 * Disarms a text that starts like a formula with a leading "'", then quotes it; csvCellText
 * removes that "'" when the cell is read back.
 */
#include "common/core/csvcell.h"

#include <QRegularExpression>

namespace common {

namespace {

bool plainNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^-?\\d+([.,]\\d+)?([eE][-+]?\\d+)?$"));
    return number.match(text).hasMatch();
}

bool formulaStart(const QString& text)
{
    if (text.isEmpty())
        return false;
    static const QString starts = QStringLiteral("=+-@\t\r'");
    // "-12,50" starts with "-" but stays as it is; "-A1" becomes "'-A1", and "'x" becomes "''x".
    return starts.contains(text.front()) && !plainNumber(text);
}

} // namespace

QString csvCell(const QString& text)
{
    QString cell = formulaStart(text) ? QLatin1Char('\'') + text : text;
    // Quoting comes after disarming, so the "'" sits inside the quotes: a"b; becomes "a""b;".
    if (cell.contains(QLatin1Char(';')) || cell.contains(QLatin1Char('"'))
        || cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r')))
        cell = QLatin1Char('"') + cell.replace(QLatin1Char('"'), QStringLiteral("\"\""))
            + QLatin1Char('"');
    return cell;
}

QString csvCellText(const QString& cell)
{
    return cell.startsWith(QLatin1Char('\'')) ? cell.mid(1) : cell;
}

} // namespace common
