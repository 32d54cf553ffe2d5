/*
 * Checks common::csvCell against a table of texts and the CSV cells expected from them.
 */
#include "common/core/csvcell.h"

#include <gtest/gtest.h>

namespace {

struct CellCase {
    const char* text;
    const char* cell;
};

class CsvCell : public ::testing::TestWithParam<CellCase> { };

// Plain words and the program's numbers pass unchanged. Text starting with =, +, @, a tab, a
// quote, or a minus that does not begin a plain number gets a leading quote. Text containing ';',
// a newline or '"' is wrapped in quotes, with its inner quotes doubled.
TEST_P(CsvCell, FormulasDisarmedNumbersKept)
{
    const auto& c = GetParam();
    EXPECT_EQ(common::csvCell(QString::fromUtf8(c.text)).toStdString(), c.cell);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, CsvCell, ::testing::Values(
    CellCase{"Ablesung", "Ablesung"},
    CellCase{"-12,50", "-12,50"},            // the program's numbers stay numbers
    CellCase{"1234.5", "1234.5"},
    CellCase{"-1,5E-7", "-1,5E-7"},
    CellCase{"-1+E7", "'-1+E7"},
    CellCase{"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
    CellCase{"+1+1", "'+1+1"},
    CellCase{"-2+3", "'-2+3"},
    CellCase{"@SUM(1+1)", "'@SUM(1+1)"},
    CellCase{"\tx", "'\tx"},
    CellCase{"'schon", "''schon"},
    CellCase{"=HYPERLINK(\"http://x\";\"y\")", "\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\""},
    CellCase{"a;b", "\"a;b\""},
    CellCase{"zwei\nZeilen", "\"zwei\nZeilen\""},
    CellCase{"", ""}));
// clang-format on

TEST(CsvCellText, OneLeadingQuoteRemoved)
{
    // For each text, csvCellText removes the single quote csvCell added and leaves text that
    // needed none as it was.
    for (const char* text : {"=1+1", "-2+3", "'schon", "Notiz", "-12,50"})
        EXPECT_EQ(common::csvCellText(common::csvCell(QString::fromUtf8(text))).toStdString(),
                  text);
}

} // namespace
