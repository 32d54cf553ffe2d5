#pragma once

#include "common/core/outcome.h"

#include <QString>
#include <QStringList>

// What the calculator keeps in its data folder besides the history tape.
namespace zifrel {

// The settings file: one value per line, taken by position.
struct Settings {
    bool historyVisible = false; // line 1: "1" when the history pane is shown
};

// A missing or unreadable file, or a line that is no setting, gives the defaults.
Settings readSettings(const QString& path);
common::Status writeSettings(const QString& path, const Settings& settings);

// Writes a line file crash-safe, creating its folder first: the data folder
// exists only once something is stored there.
common::Status storeLines(const QString& path, const QStringList& lines);
// Creates the folder of `path`.
common::Status makeFolderOf(const QString& path);

} // namespace zifrel
