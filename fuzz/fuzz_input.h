#pragma once
// Helpers shared by the fuzz targets: fuzz bytes as the text of an input
// line, and the bytes a line file holds.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

// The first byte picks the reading: odd as UTF-16 (reaches characters above
// 255), even as UTF-8.
inline QString fuzzText(const uint8_t* data, size_t size)
{
    if (size == 0)
        return QString();
    if (data[0] & 1)
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(data + 1),
                                  qsizetype((size - 1) / 2));
    return QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
}

// Lone surrogates can't be stored in UTF-8: a text holding one does not
// survive a write, by design.
inline bool hasLoneSurrogate(const QString& s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

// The bytes writeLines stores for these lines (UTF-8, CR LF after each).
inline QByteArray lineFileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}
