#pragma once

#include <QByteArray>
#include <QString>

#include "tarvo/core/conversionerror.h"

namespace tarvo {

// "AppName=<name>&MM_SUBMIT=Absenden" as 8-bit text, the name with A..Z
// lowered and nothing percent-encoded: the server compares it as sent.
QByteArray updateRequestBody(const QString& programFileName);

// The version with every "." removed, read as a 32-bit signed number
// (1.4.0.0 -> 1400). Throws ConversionError when that is no whole number.
int versionKey(const QString& version);

// The first line of a reply, trimmed.
QString latestVersionOf(const QString& reply);

// Whether the server names a higher version than the running one. Nothing is
// compared (false) when either key is empty; a key that is no whole number
// throws ConversionError.
bool isUpdateAvailable(const QString& currentVersion, const QString& reply);

} // namespace tarvo
