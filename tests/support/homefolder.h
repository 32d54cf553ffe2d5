#pragma once

#include "common/core/userfiles.h"

#include <QByteArray>
#include <QDir>
#include <QString>

namespace testing_support {

// A home folder of the test's own, with a documents folder, for as long as
// it lives: the file dialogs' start folder is then known, and the folder
// the last test chose is forgotten.
class HomeFolder {
public:
    explicit HomeFolder(const QString& path)
        : path_(path), home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", path.toUtf8());
        // Without a user-dirs file the documents are ~/Documents.
        qputenv("XDG_CONFIG_HOME", (path + QStringLiteral("/.config")).toUtf8());
        QDir().mkpath(documents());
        common::forgetFolder();
    }
    ~HomeFolder()
    {
        qputenv("HOME", home_);
        if (config_.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", config_);
        common::forgetFolder();
    }
    HomeFolder(const HomeFolder&) = delete;
    HomeFolder& operator=(const HomeFolder&) = delete;

    QString documents() const { return path_ + QStringLiteral("/Documents"); }

private:
    QString path_;
    QByteArray home_, config_;
};

} // namespace testing_support
