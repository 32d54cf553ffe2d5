#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the calculator keeps in its data folder besides the history tape.
namespace zifrel {

// The settings file: one value per line, taken by position.
struct Settings {
    bool historyVisible = false; // line 1: "1" when the history pane is shown
};

// A missing or unreadable file, or a line that is no setting, gives the defaults.
Settings readSettings(const QString& path);
// Returns the reason of a failure.
std::optional<QString> writeSettings(const QString& path, const Settings& settings);

// Writes a line file crash-safe, creating its folder first: the data folder
// exists only once something is stored there. Returns the reason of a failure.
std::optional<QString> storeLines(const QString& path, const QStringList& lines);
// Creates the folder of `path`; returns the reason of a failure.
std::optional<QString> makeFolderOf(const QString& path);

} // namespace zifrel
