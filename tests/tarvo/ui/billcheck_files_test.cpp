// Where the bill check's file dialogs start, the folder they remember, and
// the programs' own files refused as the target of a save.
#include "tarvo/ui/TFormPruefung.h"
#include "support/children.h"
#include "support/fakes.h"
#include "support/homefolder.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::child;
using testing_support::FakeDialogs;

namespace {

class BillCheckFiles : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    testing_support::HomeFolder home{tmp.filePath("home")};
    QString data = tmp.filePath("home/.local/share/velmora"); // hidden in the home folder
    QString documents = home.documents();
    FakeDialogs dialogs;

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_TRUE(QDir().mkpath(tmp.filePath("elsewhere")));
    }
    static void click(TFormPruefung& w, const char* button)
    {
        QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(BillCheckFiles, DialogsStartInTheDocumentsAndRememberTheFolder)
{
    TFormPruefung w(dialogs, data);
    click(w, "ButtonSpeichern"); // cancelled
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.last().what, "saveFile");
    EXPECT_EQ(dialogs.shown.last().text, documents);
    click(w, "ButtonLaden");
    EXPECT_EQ(dialogs.shown.last().what, "openFile");
    EXPECT_EQ(dialogs.shown.last().text, documents);

    // Saved elsewhere: that folder is offered from now on, in a new window too.
    dialogs.textAnswers.enqueue(tmp.filePath("elsewhere/heizung"));
    click(w, "ButtonSpeichern");
    EXPECT_TRUE(QFile::exists(tmp.filePath("elsewhere/heizung.tvp")));
    TFormPruefung other(dialogs, data);
    click(other, "ButtonLaden");
    EXPECT_EQ(dialogs.shown.last().text, tmp.filePath("elsewhere"));
    click(other, "ButtonSpeichern");
    EXPECT_EQ(dialogs.shown.last().text, tmp.filePath("elsewhere"));
}

TEST_F(BillCheckFiles, OpenStartsInTheDataFolderWhileItHoldsChecks)
{
    write(data + "/pruefung-gas-2023-01-01.tvp", "{}");
    TFormPruefung w(dialogs, data);
    click(w, "ButtonLaden");
    EXPECT_EQ(dialogs.shown.last().text, data);
    // Once the user has chosen a folder of their own, that one.
    dialogs.textAnswers.enqueue(tmp.filePath("elsewhere/a"));
    click(w, "ButtonSpeichern");
    click(w, "ButtonLaden");
    EXPECT_EQ(dialogs.shown.last().text, tmp.filePath("elsewhere"));
}

TEST_F(BillCheckFiles, OwnFilesAreRefusedAndKept)
{
    const struct {
        const char* answer; // as typed into the dialog, in the data folder
        const char* file;   // the own file it meets
        const char* program;
    } cases[] = {
        {"velmora.ini", "velmora.ini", "Tarvo"},
        {"znum.dat", "znum.dat", "Tarvo"},
        {"zaehlerstaende.txt", "zaehlerstaende.txt", "Tarvo"},
        {"zifrel-verlauf.txt", "zifrel-verlauf.txt", "Zifrel"},
        {"zifrel.ini", "zifrel.ini", "Zifrel"},
    };
    TFormPruefung w(dialogs, data);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString own = data + QLatin1Char('/') + QLatin1String(c.file);
        write(own, "kept");
        dialogs.clear();
        dialogs.textAnswers.enqueue(data + QLatin1Char('/') + QLatin1String(c.answer));
        click(w, "ButtonSpeichern"); // refused, then the dialog again: cancelled
        ASSERT_EQ(dialogs.shown.size(), 3);
        EXPECT_EQ(dialogs.shown[1].what, "message");
        EXPECT_EQ(dialogs.shown[1].text,
                  QStringLiteral(u"Diese Datei verwendet %1 selbst (%2). Bitte einen anderen "
                                 u"Namen wählen.")
                      .arg(QLatin1String(c.program), QLatin1String(c.file)));
        EXPECT_EQ(dialogs.shown[2].what, "saveFile");
        EXPECT_EQ(read(own), "kept");
        EXPECT_TRUE(w.filePath().isEmpty());
    }
    // A link in the documents to the reading log is the reading log.
    ASSERT_TRUE(QFile::link(data + "/zaehlerstaende.txt", documents + "/stand.tvp"));
    dialogs.clear();
    dialogs.textAnswers.enqueue(documents + "/stand.tvp");
    click(w, "ButtonSpeichern");
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(read(data + "/zaehlerstaende.txt"), "kept");
}

} // namespace
