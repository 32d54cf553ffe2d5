#include "zifrel/calculator/datafolder.h"

#include "common/core/linefile.h"
#include "common/core/userfiles.h"

#include <QDir>
#include <QFileInfo>

namespace zifrel {

Settings readSettings(const QString& path)
{
    Settings settings;
    try {
        if (!QFileInfo::exists(path))
            return settings;
        const QStringList lines = common::readLines(path);
        settings.historyVisible = common::lineAt(lines, 0).trimmed() == QLatin1String("1");
    } catch (const common::FileError&) {
        // Only the pane's place is lost; the calculator starts as built.
    }
    return settings;
}

std::optional<QString> writeSettings(const QString& path, const Settings& settings)
{
    common::removeStaleTemporaries(QFileInfo(path).absolutePath());
    return storeLines(path, {settings.historyVisible ? QStringLiteral("1") : QStringLiteral("0")});
}

std::optional<QString> makeFolderOf(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("Der Ordner %1 kann nicht angelegt werden")
            .arg(QDir::toNativeSeparators(folder));
    return std::nullopt;
}

std::optional<QString> storeLines(const QString& path, const QStringList& lines)
{
    if (const auto failure = makeFolderOf(path))
        return failure;
    try {
        common::writeLines(path, lines);
    } catch (const common::FileError& error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

} // namespace zifrel
