#pragma once

#include <QLocale>

namespace common {

// Qt's own texts (the file dialogs, the input dialog, message buttons, an
// edit's context menu) in `language`. English is Qt's built-in text: it only
// takes a translation away. At most one translation is installed at a time,
// so switching back and forth never stacks them. False when Qt's
// translation for the language is not installed; Qt's English stays then.
bool setQtLanguage(QLocale::Language language);

} // namespace common
