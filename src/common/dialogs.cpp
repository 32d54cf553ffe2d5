/*
 * Shows a failure message through the dialogs, with the full-stop rule applied.
 */
#include "dialogs.h"

#include "fullstop.h"

namespace common {

void reportError(Dialogs& dialogs, const QString& text)
{
    dialogs.message(MessageKind::Failure, withFullStop(text));
}

} // namespace common
