/*
 * Keeps the folder the user last chose for document dialogs in a file-static string, and guards
 * the files the programs keep in their shared data folder. ownFileAt compares a target with each
 * entry of kOwnFiles by canonical path. removeStaleTemporaries deletes old temporaries named after
 * those files. askSaveTarget repeats the save dialog until the chosen path, with its suffix added,
 * is none of them. The folder is remembered only when a request leaves its folder empty;
 * documentsFolder then returns it until forgetFolder clears it.
 */
#include "common/core/userfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace common {

namespace {

// Empty until rememberFolder runs; read by documentsFolder and folderChosen for the rest of the
// run.
QString chosenFolder;

// Each own file name paired with the program named in the refusal message; also the source of the
// temporary-file pattern below.
const struct {
    const char* name;
    const char* program;
} kOwnFiles[] = {
    {kTarvoSettingsFile, "Tarvo"}, {kMeterNumberFile, "Tarvo"},     {kReadingLogFile, "Tarvo"},
    {kHistoryFile, "Zifrel"},      {kZifrelSettingsFile, "Zifrel"},
};

// Resolves links as far as the path exists; the rest is taken as written. A
// link to a missing file counts as that file: writing through it creates it.
QString canonical(const QString& path, int links = 0)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    // The path is missing. A dangling link is followed to its target, at most 16 links deep, so a
    // link cycle ends in the parent branch instead of recursing without end.
    if (info.isSymLink() && links < 16)
        return canonical(info.symLinkTarget(), links + 1);
    // The last component is kept as written and its parent is resolved instead; a root, whose
    // absolute path equals itself, ends the recursion.
    const QString parent = info.absolutePath();
    if (parent == path)
        return QDir::cleanPath(path);
    return canonical(parent, links) + QLatin1Char('/') + info.fileName();
}

} // namespace

std::optional<OwnFile> ownFileAt(const QString& path, const QString& dataFolder)
{
    // An empty path or an empty data folder matches nothing.
    if (path.isEmpty() || dataFolder.isEmpty())
        return std::nullopt;
    // Both sides go through canonical, so a detour through ".." or a link into the data folder
    // compares equal to the own file.
    const QString target = canonical(path);
    const QDir folder(dataFolder);
    for (const auto& f : kOwnFiles) {
        const QString name = QString::fromLatin1(f.name);
        if (canonical(folder.filePath(name)) == target)
            return OwnFile{name, QString::fromLatin1(f.program)};
    }
    return std::nullopt;
}

void removeStaleTemporaries(const QString& folder)
{
    if (folder.isEmpty())
        return;
    // Built once, from the escaped own names: a name followed by "." and exactly six ASCII letters
    // or digits; any other suffix does not match.
    static const QRegularExpression temporary([] {
        QStringList names;
        for (const auto& f : kOwnFiles)
            names << QRegularExpression::escape(QString::fromLatin1(f.name));
        return QStringLiteral("^(%1)\\.[A-Za-z0-9]{6}$").arg(names.join(QLatin1Char('|')));
    }());
    // A save in progress changes its temporary file with every block; a
    // minute without a change is far longer than any save of these files.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-60);
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (!temporary.match(name).hasMatch())
            continue;
        const QFileInfo info(dir.filePath(name));
        // A regular file is removed only if its UTC modification time lies before the cutoff; a
        // failing remove is ignored.
        if (info.isFile() && !info.isSymLink() && info.lastModified().toUTC() < before)
            QFile::remove(info.filePath());
    }
}

QString ownFileRefusal()
{
    return QStringLiteral(
        u"Diese Datei verwendet %1 selbst (%2). Bitte einen anderen Namen wählen.");
}

QString documentsFolder()
{
    // A remembered folder is returned without checking that it still exists.
    if (!chosenFolder.isEmpty())
        return chosenFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location is used only when it exists as a folder; otherwise the home folder.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

bool folderChosen() { return !chosenFolder.isEmpty(); }

void rememberFolder(const QString& chosenFile)
{
    // Only the folder part is kept; a relative name is made absolute against the current
    // directory.
    chosenFolder = QFileInfo(chosenFile).absolutePath();
}

void forgetFolder() { chosenFolder.clear(); }

std::optional<SaveTarget> askSaveTarget(Dialogs& dialogs, const QString& dataFolder,
                                        const SaveRequest& request)
{
    // An empty request folder means the dialog starts in documentsFolder and the final choice is
    // remembered.
    const bool documents = request.folder.isEmpty();
    for (;;) {
        const std::optional<QString> chosen = dialogs.saveFile(
            documents ? documentsFolder() : request.folder, request.name, request.filter);
        if (!chosen)
            return std::nullopt;
        SaveTarget target{*chosen};
        // The suffix is added only when the chosen name has none, e.g. "bericht" with suffix "csv"
        // becomes "bericht.csv"; suffixAdded tells the caller the dialog's own replace question
        // did not see that name.
        if (!request.suffix.isEmpty() && QFileInfo(target.path).suffix().isEmpty()) {
            target.path += QLatin1Char('.') + request.suffix;
            target.suffixAdded = true;
        }
        // Checked on the final path, after the suffix, so a name that becomes an own file only
        // with the added suffix is caught too.
        if (const auto own = ownFileAt(target.path, dataFolder)) {
            const QString refusal = request.refusal.isEmpty() ? ownFileRefusal() : request.refusal;
            // %1 receives the program and %2 the file name; a refusal given in the request must
            // use the same two places.
            dialogs.message(MessageKind::Warning, refusal.arg(own->program, own->fileName));
            // The dialog opens again in the same start folder until the user picks another file or
            // cancels.
            continue;
        }
        if (documents)
            rememberFolder(target.path);
        return target;
    }
}

} // namespace common
