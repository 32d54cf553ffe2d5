#pragma once

#include "zifrel/engine/evalerror.h"

#include <QLocale>
#include <QString>
#include <QStringView>

namespace zifrel {

// Value of a formula with "+ - * / ^", signs and parentheses, computed while
// parsing in extended precision (a group is rounded to double). Blanks are
// skipped only where an operand is expected; text after a complete expression
// is ignored. A failure comes back with its message, never thrown.
EvalOutcome<long double> evaluateExpression(QStringView text);

} // namespace zifrel

namespace zifrel {

// b to the power e for 32-bit float operands, computed in extended precision
// and stored as a 32-bit float: a whole e (|e| <= 2147483647) by repeated
// squaring, any other e as 2^(e * log2 b). Fails with the platform's
// arithmetic message.
EvalOutcome<float> powerOfSingles(float base, float exponent);

// A number text in the locale stored as a 32-bit float; fails with the
// platform's conversion message or, beyond the float range, with overflow.
EvalOutcome<float> parseSingle(const QString& text, const QLocale& locale);

} // namespace zifrel
