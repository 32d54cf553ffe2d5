/*
 * Loads the plugin modules through common::loadModule, each typed by the interface it declares,
 * and checks that a missing file, a file that is no library, or the wrong interface yields
 * nullptr.
 */
#include "modules.h"
#include "networkmodule.h"
#include "piechartmodule.h"
#include "printmodule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Modules, LoadFromBesideTheProgramAndCheckTheirInterface)
{
    // The message names the folder, because every load below depends on it.
    EXPECT_TRUE(QDir(common::moduleFolder()).exists()) << qPrintable(common::moduleFolder());
    EXPECT_NE(common::loadModule<modules::PieChartModule>(QStringLiteral("tarvo_piechart")),
              nullptr);
    EXPECT_NE(common::loadModule<modules::NetworkModule>(QStringLiteral("tarvo_network")), nullptr);
    EXPECT_NE(common::loadModule<modules::PrintModule>(QStringLiteral("tarvo_print")), nullptr);
    // A module is only taken for the interface it declares.
    EXPECT_EQ(common::loadModule<modules::NetworkModule>(QStringLiteral("tarvo_piechart")),
              nullptr);
}

TEST(Modules, MissingOrBrokenModuleIsNullNotACrash)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file with the library's name but text inside.
    QFile junk(dir.filePath(QStringLiteral("tarvo_piechart.so")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();
    // The second argument is the folder to load from, in place of the default module folder.
    EXPECT_EQ(
        common::loadModule<modules::PieChartModule>(QStringLiteral("tarvo_piechart"), dir.path()),
        nullptr);
    EXPECT_EQ(common::loadModule<modules::PieChartModule>(QStringLiteral("absent"), dir.path()),
              nullptr);
}

} // namespace
