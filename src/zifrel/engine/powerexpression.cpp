#include "powerexpression.h"

namespace zifrel {

long double evaluateExpression(QStringView) { return 0; }

} // namespace zifrel
