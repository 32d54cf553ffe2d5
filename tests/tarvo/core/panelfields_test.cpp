#include "tarvo/core/panelfields.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace tarvo;

namespace {

// Each name, each role and each file line occurs once, and the file lines
// leave no gap but the ones known.
template <size_t N>
void expectOneRowPerField(const std::array<PanelField, N>& fields, int fileLines,
                          std::set<int> gaps)
{
    std::set<std::string> names;
    std::set<FieldRole> roles;
    std::set<int> lines;
    for (const auto& f : fields) {
        EXPECT_TRUE(names.insert(f.name).second) << f.name;
        EXPECT_TRUE(roles.insert(f.role).second) << f.name;
        if (f.fileLine != 0) {
            EXPECT_TRUE(lines.insert(f.fileLine).second) << f.name;
        }
        // A stored field is typed, never a result.
        EXPECT_FALSE(f.fileLine != 0 && isResult(f.role)) << f.name;
    }
    for (int line = 1; line <= fileLines; ++line)
        EXPECT_EQ(lines.count(line) == 0, gaps.count(line) == 1) << "line " << line;
    EXPECT_EQ(static_cast<int>(lines.size()) + static_cast<int>(gaps.size()), fileLines);
}

TEST(PanelFields, OneRowPerField)
{
    expectOneRowPerField(kGasFields, 9, {});
    expectOneRowPerField(kStromFields, 8, {7});
}

} // namespace
