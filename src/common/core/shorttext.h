#pragma once

#include <QString>
#include <QStringView>

namespace common {

// At most `max` characters of `text`, then "…" when it was longer: input
// echoed in a message (a megabyte pasted into a field, a line of a file)
// must not make its box larger than the screen. A surrogate pair is never
// cut in half.
inline QString shortened(QStringView text, qsizetype max)
{
    if (text.size() <= max)
        return text.toString();
    qsizetype keep = max;
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.first(keep).toString() + QChar(0x2026);
}

} // namespace common
