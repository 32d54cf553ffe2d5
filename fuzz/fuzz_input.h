#pragma once
// Turns fuzz bytes into the text of an input line. The first byte picks the
// reading: odd as UTF-16 (reaches characters above 255), even as UTF-8.
#include <QString>
#include <cstddef>
#include <cstdint>

inline QString fuzzText(const uint8_t* data, size_t size)
{
    if (size == 0)
        return QString();
    if (data[0] & 1)
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(data + 1),
                                  qsizetype((size - 1) / 2));
    return QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
}
