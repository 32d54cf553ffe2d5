// The programs' own files refused as save targets, and the folder the file
// dialogs for the user's documents start in.
#include "support/fakes.h"
#include "support/homefolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::FakeDialogs;

namespace {

class UserFiles : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    testing_support::HomeFolder home{tmp.filePath("home")};
    QString data = tmp.filePath("home/.local/share/velmora"); // the shared data folder

    void SetUp() override
    {
        ASSERT_TRUE(QDir(home.documents()).removeRecursively()); // made again where needed
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_TRUE(QDir().mkpath(tmp.filePath("elsewhere")));
    }
    QString at(const QString& relative) const { return tmp.filePath(relative); }
};

TEST_F(UserFiles, OwnFilesFoundByCanonicalPath)
{
    ASSERT_TRUE(QFile::link(data + "/zaehlerstaende.txt", at("elsewhere/log-link.txt")));
    ASSERT_TRUE(QFile::link(data, at("elsewhere/folder-link")));
    QFile existing(data + "/velmora.ini");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    struct Case {
        QString path;
        const char* own; // the file name refused, or nullptr
        const char* program;
    };
    const Case cases[] = {
        {data + "/velmora.ini", "velmora.ini", "Tarvo"},
        {data + "/znum.dat", "znum.dat", "Tarvo"},
        {data + "/zaehlerstaende.txt", "zaehlerstaende.txt", "Tarvo"},
        {data + "/zifrel-verlauf.txt", "zifrel-verlauf.txt", "Zifrel"},
        {data + "/zifrel.ini", "zifrel.ini", "Zifrel"},
        // The same files by other ways: "..", a link to the file, a link to the folder.
        {data + "/../velmora/znum.dat", "znum.dat", "Tarvo"},
        {at("elsewhere/log-link.txt"), "zaehlerstaende.txt", "Tarvo"},
        {at("elsewhere/folder-link/zifrel.ini"), "zifrel.ini", "Zifrel"},
        // Same names elsewhere, other names and other cases are the user's.
        {at("elsewhere/zaehlerstaende.txt"), nullptr, nullptr},
        {data + "/Zaehlerstaende.txt", nullptr, nullptr},
        {data + "/zaehlerstaende.csv", nullptr, nullptr},
        {data + "/gas01032026.dat", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const auto own = common::ownFileAt(c.path, data);
        if (!c.own) {
            EXPECT_FALSE(own) << c.path.toStdString();
            continue;
        }
        ASSERT_TRUE(own) << c.path.toStdString();
        EXPECT_EQ(own->fileName, c.own);
        EXPECT_EQ(own->program, c.program);
    }
    // Without a data folder nothing is the programs' own.
    EXPECT_FALSE(common::ownFileAt(data + "/velmora.ini", QString()));
}

TEST_F(UserFiles, DocumentsFolderThenHomeThenTheFolderChosen)
{
    EXPECT_EQ(common::documentsFolder(), at("home")); // no documents folder yet
    ASSERT_TRUE(QDir().mkpath(at("home/Documents")));
    EXPECT_EQ(common::documentsFolder(), at("home/Documents"));
    EXPECT_FALSE(common::folderChosen());
    common::rememberFolder(at("elsewhere/rechnung.csv"));
    EXPECT_TRUE(common::folderChosen());
    EXPECT_EQ(common::documentsFolder(), at("elsewhere"));
}

TEST_F(UserFiles, SaveDialogAskedAgainAfterAnOwnFile)
{
    QFile log(data + "/zaehlerstaende.txt");
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("kept");
    log.close();
    FakeDialogs d;
    // The suffix completes "zaehlerstaende" to the log's name: refused too.
    d.textAnswers << data + "/zaehlerstaende" << data + "/znum.dat" << at("elsewhere/stand");
    const auto target = common::askSaveTarget(
        d, data, {QString(), "Verlauf.txt", "Text (*.txt)", "txt", QString()});
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, at("elsewhere/stand.txt"));
    EXPECT_TRUE(target->suffixAdded);
    QStringList whats;
    for (const auto& s : d.shown)
        whats << s.what;
    EXPECT_EQ(whats, QStringList({"saveFile", "message", "saveFile", "message", "saveFile"}));
    EXPECT_EQ(d.messages(),
              QStringList({QStringLiteral(u"Diese Datei verwendet Tarvo selbst "
                                          u"(zaehlerstaende.txt). Bitte einen anderen Namen "
                                          u"wählen."),
                           QStringLiteral(u"Diese Datei verwendet Tarvo selbst (znum.dat). "
                                          u"Bitte einen anderen Namen wählen.")}));
    EXPECT_EQ(d.shown[0].text, at("home")); // documents: home while there is none
    // The folder chosen is offered from now on.
    EXPECT_EQ(common::documentsFolder(), at("elsewhere"));

    // A dialog in a folder of its own leaves the remembered one alone; cancelled: nothing.
    d.clear();
    EXPECT_FALSE(
        common::askSaveTarget(d, data, {data, "gas.dat", QString(), QString(), QString()}));
    EXPECT_EQ(d.shown.size(), 1);
    EXPECT_EQ(d.shown[0].text, data);
    EXPECT_EQ(common::documentsFolder(), at("elsewhere"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), "kept");
}

} // namespace
