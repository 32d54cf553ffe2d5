// Inputs the fuzzers found, kept as regression tests.
#include "zifrel/calculator/calculator.h"

#include <gtest/gtest.h>

namespace {

const QLocale kGerman(QLocale::German, QLocale::Germany);

// fuzz_calculator, timeout: "%" after a failed evaluation builds the next
// percentage formula around the whole failed one, so each further "%" (held
// F8 repeats it) doubles FormulaText: 25 presses need gigabytes and minutes.
TEST(Findings, RepeatedPercentAfterAnErrorStaysBounded)
{
    zifrel::Calculator calc(kGerman);
    calc.formShow();
    calc.press(zifrel::Key::Plus, QStringLiteral("u#"));
    for (int i = 0; i < 30; ++i) {
        const zifrel::Effect e = calc.press(zifrel::Key::Percent, QStringLiteral("u#"));
        EXPECT_TRUE(e.errorReport.has_value());
    }
    EXPECT_LT(calc.formulaText().size(), 100000);
}

} // namespace
