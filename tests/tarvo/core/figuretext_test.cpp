// Figures as a German bill prints them: which texts are read, to what, and
// what the user is told about the others.
#include "tarvo/core/figuretext.h"

#include <gtest/gtest.h>

using tarvo::FigureRule;

namespace {

const QLocale de(QLocale::German, QLocale::Germany);
const FigureRule money{true, QStringLiteral(u"€")};
const FigureRule reading{true, QStringLiteral(u"m³")};
const FigureRule kwh{true, QStringLiteral("kWh")};
const FigureRule cent{false, QStringLiteral("ct")};
const FigureRule factor{};

struct Case {
    const char* text;
    FigureRule rule;
    std::optional<double> value;
    const char* plain; // plainFigure in German; nullptr: refused
    const char* hint;  // figureHint when refused
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.text; }

class Figure : public ::testing::TestWithParam<Case> { };

TEST_P(Figure, ReadsOrSaysHowToWriteIt)
{
    const Case& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(tarvo::parseFigure(text, de, c.rule), c.value);
    const auto plain = tarvo::plainFigure(text, de, c.rule);
    if (c.plain) {
        EXPECT_EQ(plain, QString::fromUtf8(c.plain));
    } else {
        EXPECT_EQ(plain, std::nullopt);
        EXPECT_EQ(tarvo::figureHint(text, de, c.rule).toStdString(), c.hint);
    }
}

// clang-format off
const Case kCases[] = {
    // Amounts, readings and kWh as printed.
    {"2.160,00", money, 2160, "2160,00", nullptr},
    {" 2.160,00 € ", money, 2160, "2160,00", nullptr},
    {"2.160,00€", money, 2160, "2160,00", nullptr},
    {"-1.234,5", money, -1234.5, "-1234,5", nullptr},
    {"1.234.567,89", money, 1234567.89, "1234567,89", nullptr},
    {"16.500", reading, 16500, "16500", nullptr},
    {"16.500 m³", reading, 16500, "16500", nullptr},
    {"16.500m3", reading, 16500, "16500", nullptr},
    {"15.974 kWh", kwh, 15974, "15974", nullptr},
    {"1800", money, 1800, "1800", nullptr},
    {"1800,5", money, 1800.5, "1800,5", nullptr},
    // A dot that is no thousands dot.
    {"14.50", money, std::nullopt, nullptr, "Bitte mit Komma schreiben (14,50); Tausenderpunkte nur so: 2.160,00"},
    {"1.5", reading, std::nullopt, nullptr, "Bitte mit Komma schreiben (1,5); Tausenderpunkte nur so: 2.160,00"},
    {"0.500", money, std::nullopt, nullptr, "Bitte mit Komma schreiben (0,500); Tausenderpunkte nur so: 2.160,00"},
    {"1.2345", money, std::nullopt, nullptr, "Bitte mit Komma schreiben (1,2345); Tausenderpunkte nur so: 2.160,00"},
    {"16.50.0", reading, std::nullopt, nullptr, "Bitte mit Komma schreiben (14,50); Tausenderpunkte nur so: 2.160,00"},
    {"2.160.00", money, std::nullopt, nullptr, "Bitte mit Komma schreiben (14,50); Tausenderpunkte nur so: 2.160,00"},
    // Prices and factors take no thousands dots; a price its "ct".
    {"14,50 ct", cent, 14.5, "14,50", nullptr},
    {"14.50", cent, std::nullopt, nullptr, "Bitte mit Komma, ohne Tausenderpunkt schreiben: 14,50"},
    {"1.200", cent, std::nullopt, nullptr, "Bitte mit Komma, ohne Tausenderpunkt schreiben: 1200 oder 1,200"},
    {"0,95", factor, 0.95, "0,95", nullptr},
    {"11.2", factor, std::nullopt, nullptr, "Bitte mit Komma, ohne Tausenderpunkt schreiben: 11,2"},
    // The unit must be the field's.
    {"5 ct", money, std::nullopt, nullptr, "Bitte in € angeben"},
    {"14,50 €", cent, std::nullopt, nullptr, "Bitte in ct angeben"},
    {"16.500 kWh", reading, std::nullopt, nullptr, "Bitte in m³ angeben"},
    {"0,95 m³", factor, std::nullopt, nullptr, "Bitte ohne Einheit angeben"},
    // No number at all: nothing better to say.
    {"€", money, std::nullopt, nullptr, ""},
    {"zwölf", money, std::nullopt, nullptr, ""},
    {"", money, std::nullopt, nullptr, ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(BillCheck, Figure, ::testing::ValuesIn(kCases));

TEST(BillCheckFigure, OnlyGermanGroupsAreThousands)
{
    // Where the dot is the decimal point it stays one, and the file's plain
    // form is read as it always was.
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(tarvo::parseFigure("2.160", en, money), 2.16);
    EXPECT_EQ(tarvo::parseFigure("2,160.00", en, money), std::nullopt);
    EXPECT_EQ(tarvo::figureHint("2,160.00", en, money), "");
    EXPECT_EQ(tarvo::parseFigure("2160.00", QLocale::c(), money), 2160);
    EXPECT_EQ(tarvo::plainFigure("2160.00 €", QLocale::c(), money), "2160.00");
}

} // namespace
