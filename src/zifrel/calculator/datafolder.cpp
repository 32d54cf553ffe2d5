/*
 * Reads and writes the calculator's settings file, and stores line files after creating their
 * folder. readSettings looks only at the first line, where "1" means the history pane is shown.
 * writeSettings first clears leftover temporaries in the file's folder. storeLines runs
 * makeFolderOf first and returns its failure unchanged before calling common::writeLines.
 */
#include "zifrel/calculator/datafolder.h"

#include "common/core/linefile.h"
#include "common/core/userfiles.h"

#include <QDir>
#include <QFileInfo>

namespace zifrel {

Settings readSettings(const QString& path)
{
    Settings settings;
    // A missing file gives the defaults without trying to read it.
    if (!QFileInfo::exists(path))
        return settings;
    // An unreadable file loses only the pane's place; the calculator starts as built.
    if (const auto lines = common::readLines(path))
        settings.historyVisible = common::lineAt(*lines, 0).trimmed() == QLatin1String("1");
    return settings;
}

common::Status writeSettings(const QString& path, const Settings& settings)
{
    common::removeStaleTemporaries(QFileInfo(path).absolutePath());
    return storeLines(path, {settings.historyVisible ? QStringLiteral("1") : QStringLiteral("0")});
}

common::Status makeFolderOf(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists, so repeated stores pass here.
    if (!QDir().mkpath(folder))
        return common::Failure{QStringLiteral("Der Ordner %1 kann nicht angelegt werden")
                                   .arg(QDir::toNativeSeparators(folder))};
    return {};
}

common::Status storeLines(const QString& path, const QStringList& lines)
{
    if (auto made = makeFolderOf(path); !made)
        return made;
    return common::writeLines(path, lines);
}

} // namespace zifrel
