/*
 * Shows text as the general error report, after the full-stop rule.
 */
#include "common/core/dialogs.h"

#include "common/core/fullstop.h"

namespace common {

void reportError(Dialogs& dialogs, const QString& text)
{
    dialogs.message(MessageKind::Failure, withFullStop(text));
}

} // namespace common
