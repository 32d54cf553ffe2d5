#pragma once

#include "common/core/dialogs.h"

#include <QString>
#include <optional>

// Where the file dialogs start, and the files the two programs keep for
// themselves in their shared data folder, which no save dialog may replace.
namespace common {

inline constexpr const char* kTarvoSettingsFile = "velmora.ini";
inline constexpr const char* kMeterNumberFile = "znum.dat";
inline constexpr const char* kReadingLogFile = "zaehlerstaende.txt";
inline constexpr const char* kHistoryFile = "zifrel-verlauf.txt";
inline constexpr const char* kZifrelSettingsFile = "zifrel.ini";

struct OwnFile {
    QString fileName; // e.g. "zaehlerstaende.txt"
    QString program;  // "Tarvo" or "Zifrel"
};

// The own file that writing to `path` would replace, compared by canonical
// path, so a link to one or a detour through ".." counts as well.
std::optional<OwnFile> ownFileAt(const QString& path, const QString& dataFolder);

// German; %1 the program, %2 the file name.
QString ownFileRefusal();

// Removes what a save killed half-way left in `folder`: a regular file named
// like one of the own files followed by "." and six letters or digits (the
// temporary file of writeLines), last changed over a minute ago. Nothing
// else, no subfolder, no link. Writers of the data folder call it first.
void removeStaleTemporaries(const QString& folder);

// The folder a dialog for the user's own documents starts in: the folder
// last chosen in this run, otherwise the documents folder, or the home folder
// where there is none.
QString documentsFolder();
bool folderChosen();
// Remembers the folder of a file the user chose, for the rest of the run.
void rememberFolder(const QString& chosenFile);
// Back to the documents folder (tests start each case afresh).
void forgetFolder();

struct SaveRequest {
    QString folder; // empty: the documents folder, and the choice is remembered
    QString name;   // proposed file name
    QString filter;
    QString suffix;  // added when the user typed none
    QString refusal; // ownFileRefusal() unless given
};
struct SaveTarget {
    QString path;
    bool suffixAdded = false; // the dialog's own replace question did not see this name
};

// The save dialog, shown again after a message while the user picks one of
// the programs' own files; nothing when cancelled.
std::optional<SaveTarget> askSaveTarget(Dialogs& dialogs, const QString& dataFolder,
                                        const SaveRequest& request);

} // namespace common
