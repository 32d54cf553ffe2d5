#pragma once

#include <QString>

namespace common {

// Appends a full stop when the text's last character has a higher code than
// '.', as every error box of both programs does.
inline QString withFullStop(const QString& text)
{
    if (!text.isEmpty() && text.back().unicode() > u'.')
        return text + QLatin1Char('.');
    return text;
}

} // namespace common
