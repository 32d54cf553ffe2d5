/*
 * Tests reading Settings from the settings file's lines by position, writing them back in the same
 * order, and taking a meter number from the panel in sight.
 */
#include "tarvo/core/settings.h"

#include <gtest/gtest.h>

using namespace tarvo;

namespace {

struct LinesCase {
    QStringList lines;
    Settings expected;
};

class ParseSettings : public ::testing::TestWithParam<LinesCase> { };

TEST_P(ParseSettings, TakesLinesByPosition)
{
    EXPECT_EQ(parseSettings(GetParam().lines), GetParam().expected);
}

// Lines are trimmed at both ends while inner spaces stay, lines after the third are ignored, a
// missing line reads as empty, and no lines give a default Settings.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseSettings,
    ::testing::Values(LinesCase{{"/opt/tarvo/zifrel", "4711", "0815"},
                                {"/opt/tarvo/zifrel", "4711", "0815"}},
                      LinesCase{{" /x/zifrel ", "\t4711 ", " 08 15 ", "more", "lines"},
                                {"/x/zifrel", "4711", "08 15"}},
                      LinesCase{{"/x/zifrel", "4711"}, {"/x/zifrel", "4711", ""}},
                      LinesCase{{}, {}}));

TEST(SaveSettings, LinesInFileOrder)
{
    // An empty field is written as an empty line, so the fields after it keep their positions.
    EXPECT_EQ(settingsLines({"/x/zifrel", "", "0815"}), (QStringList{"/x/zifrel", "", "0815"}));
}

TEST(SaveSettings, FilePanelGivesTheMeterNumberOfTheVisibleType)
{
    Settings s{"r", "gas", "strom"};
    // Blank text leaves the settings as they were.
    takeMeterNumberFromPanel(s, EnergyType::Gas, "  ");
    EXPECT_EQ(s, (Settings{"r", "gas", "strom"}));
    takeMeterNumberFromPanel(s, EnergyType::Gas, " 99 88 ");
    EXPECT_EQ(s, (Settings{"r", "99 88", "strom"}));
    // Strom writes the third field, taking the text as it is, even a path.
    takeMeterNumberFromPanel(s, EnergyType::Strom, "/home/u/gas01032026.dat");
    EXPECT_EQ(s, (Settings{"r", "99 88", "/home/u/gas01032026.dat"}));
}

} // namespace
