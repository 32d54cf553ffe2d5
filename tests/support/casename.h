#pragma once

// Readable names for the rows of a case table: the row's tag ("Ust+",
// "de: Shift+7 for the slash") in CamelCase, its operators spelt out, as
// GoogleTest takes only letters and digits.
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>

namespace testing_support {

inline std::string caseName(const char* tag)
{
    static const struct {
        const char* symbol;
        const char* word;
    } spelt[] = {{"+", "Plus"},   {"-", "Minus"},   {"*", "Times"}, {"/", "Slash"},
                 {"=", "Equals"}, {"%", "Percent"}, {"^", "Power"}, {"\xE2\x88\x9A", "Root"}};
    std::string name;
    bool wordStart = true;
    for (const char* c = tag; *c;) {
        const auto byte = static_cast<unsigned char>(*c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z')
            || (byte >= 'A' && byte <= 'Z')) {
            name += wordStart && byte >= 'a' ? char(byte - 'a' + 'A') : char(byte);
            wordStart = false;
            ++c;
            continue;
        }
        bool found = false;
        for (const auto& s : spelt) {
            if (std::string_view(c).starts_with(s.symbol)) {
                name += s.word;
                c += std::string_view(s.symbol).size();
                found = true;
                break;
            }
        }
        if (!found)
            ++c;
        // "tarvo's" stays one word.
        wordStart = byte != '\'';
    }
    return name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for rows with a `tag`.
struct CaseName {
    template <class Row> std::string operator()(const ::testing::TestParamInfo<Row>& info) const
    {
        return caseName(info.param.tag);
    }
};

} // namespace testing_support

// A row in GoogleTest's messages: its tag, not its bytes. Global, as the
// rows are, for GoogleTest to find it.
template <class Row>
requires requires(const Row& row) { std::string_view(row.tag); }
void PrintTo(const Row& row, std::ostream* os) { *os << '"' << row.tag << '"'; }
