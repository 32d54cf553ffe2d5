#pragma once

#include <QStringView>

namespace zifrel {

// Value of a formula with "+ - * / ^", signs and parentheses, computed while
// parsing in extended precision. Throws EvalError.
long double evaluateExpression(QStringView text);

} // namespace zifrel
