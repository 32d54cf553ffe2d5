/*
 * Builds the body of the update request and decides from the server's reply whether a newer
 * version exists, with both versions reduced to integers by dropping their dots.
 */
#include "tarvo/core/updatecheck.h"

#include "common/core/linefile.h"
#include "common/core/numbers.h"

namespace tarvo {

QByteArray updateRequestBody(const QString& programFileName)
{
    // Only A..Z are lowered; other letters stay as the file name has them.
    QString name = programFileName;
    for (QChar& c : name) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return "AppName=" + name.toLocal8Bit() + "&" + "MM_SUBMIT=Absenden";
}

int versionKey(const QString& version)
{
    QString key = version;
    key.remove(QLatin1Char('.'));
    if (const auto n = common::parseInteger(key))
        return *n;
    throw ConversionError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(key));
}

QString latestVersionOf(const QString& reply)
{
    return common::trimmed(common::lineAt(common::splitLines(reply), 0));
}

bool isUpdateAvailable(const QString& currentVersion, const QString& reply)
{
    QString curKey = currentVersion;
    QString latKey = latestVersionOf(reply);
    curKey.remove(QLatin1Char('.'));
    latKey.remove(QLatin1Char('.'));
    // Emptiness is checked after dots and spaces are dropped, so a reply of "..." or a blank line
    // gives false instead of a ConversionError.
    if (common::trimmed(curKey).isEmpty() || common::trimmed(latKey).isEmpty())
        return false;
    // latKey has no dots left; versionKey removes them from currentVersion itself.
    return versionKey(currentVersion) < versionKey(latKey);
}

} // namespace tarvo
