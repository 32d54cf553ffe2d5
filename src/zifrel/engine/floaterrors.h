#pragma once

#include <QString>

// The platform arithmetic's failure texts, shared by both evaluators and the
// calculator keys.
namespace zifrel::floaterror {

inline QString divisionByZero() { return QStringLiteral("Gleitkommadivision durch Null"); }
inline QString invalidOperation() { return QStringLiteral("Ungültige Gleitkommaoperation"); }
inline QString overflow() { return QStringLiteral("Gleitkommaüberlauf"); }
inline QString notAFloat(const QString& text)
{
    return QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text);
}
// Nesting deeper than the evaluators allow.
inline QString tooComplex() { return QStringLiteral("Expression is too complex - overflow"); }

} // namespace zifrel::floaterror
