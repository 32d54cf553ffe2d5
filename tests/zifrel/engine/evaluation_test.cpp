// Formulas typed in edit mode and evaluated with "=", as the user sees them.

#include "zifrel/calculator/calculator.h"
#include "zifrel/engine/formulalanguage.h"
#include "zifrel/engine/powerexpression.h"
#include "common/core/fullstop.h"
#include "support/qstringprint.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Case {
    const char* formula;
    bool round;
    const char* shown; // "= input", "~ subtotal" or "! error box"
};

// Builds a fresh German calculator, applies rounding, enters edit mode and presses Equals on the
// formula. The effect is encoded as an error report with a full stop ensured, a subtotal with its
// caption, or the new line. "<unchanged>" is used when the effect does not touch the line.
std::string evaluateInEditMode(const QString& formula, bool round)
{
    zifrel::Calculator calc(QLocale(QLocale::German, QLocale::Germany));
    calc.formShow();
    calc.setRounding(round, QString());
    calc.editKey();
    // An effect carries at most the fields it changes. The checks below take the error report
    // first, then the subtotal, then the input.
    const zifrel::Effect e = calc.equals(formula);
    QString out;
    if (e.errorReport)
        out = QStringLiteral("! ") + common::withFullStop(*e.errorReport);
    else if (e.subtotal)
        out = QStringLiteral("~ ") + *e.subtotal + QStringLiteral(" (")
            + e.subtotalCaption.value_or(QString()) + QLatin1Char(')');
    else
        out = QStringLiteral("= ") + e.input.value_or(QStringLiteral("<unchanged>"));
    return out.toStdString();
}

class EditModeEvaluation : public ::testing::TestWithParam<Case> { };

TEST_P(EditModeEvaluation, ShowsResult)
{
    const Case& c = GetParam();
    EXPECT_EQ(evaluateInEditMode(QString::fromUtf8(c.formula), c.round), c.shown) << c.formula;
}

// A trailing blank, operator, letter or full stop turns a result into a subtotal. An empty or
// blank formula leaves the line unchanged. 10^400 shows 1E400 with or without rounding.
INSTANTIATE_TEST_SUITE_P(
    Table, EditModeEvaluation,
    ::testing::Values(
        Case{"(1+2)*3", false, "= 9"}, Case{"3*(1+2)", false, "= 9"},
        Case{"3*(1+2", false, "! ')' expected but End of File found."}, Case{"2^3+1", false, "= 9"},
        Case{"2 ^ 3", false, "= 2"}, Case{"1/3", true, "= 0,33"},
        Case{"1/3", false, "= 0,333333333333333"}, Case{"2+3 ", false, "~ 5,00 (Zwischensumme)"},
        Case{"12+", true, "~ 12,00 (Zwischensumme)"}, Case{"2+3a", false, "~ 5,00 (Zwischensumme)"},
        Case{"2.", false, "~ 2,00 (Zwischensumme)"}, Case{"2,5*2", false, "= 5"},
        Case{"2.5*2", false, "= 5"}, Case{"", false, "= <unchanged>"},
        Case{"   ", false, "= <unchanged>"}, Case{"2^3 ", true, "= 8,00"},
        Case{"2^3+", false, "! Syntax error in expression."},
        Case{"sqrt(16)", false, "! Undeclared Identifier 'sqrt'"},
        Case{"1/0", false, "! Gleitkommadivision durch Null."},
        Case{"*5", false, "! Internal interpreter error: "}, Case{"10^400", false, "= 1E400"},
        Case{"10^400", true, "= 1E400"}, Case{"1E20", false, "! Missing operator or semicolon."},
        Case{"100000000000000000*10", false, "= 1E18"},
        // An exact tie at the 15th digit goes away from zero.
        Case{"1000000000000005", false, "= 1,00000000000001E15"},
        Case{"2166.800048828125", false, "= 2166,80004882813"}));

TEST(EditModeEvaluationState, FormulaKeepsFullStopsAndPendingOperator)
{
    zifrel::Calculator calc(QLocale(QLocale::German, QLocale::Germany));
    calc.formShow();
    calc.editKey();
    // A trailing operator makes the result a temporary sum, and the stored formula is rewritten
    // with full stops.
    calc.equals(QStringLiteral("1,5+"));
    EXPECT_EQ(calc.formulaText(), QStringLiteral("1.5+"));
    EXPECT_TRUE(calc.tempSum());
    // A failure after the cut keeps the formula without its pending operator.
    calc.equals(QStringLiteral("1/0+"));
    EXPECT_EQ(calc.formulaText(), QStringLiteral("1/0"));
    EXPECT_TRUE(calc.tempSum());
    // A complete formula evaluates normally and clears the temporary-sum flag.
    calc.equals(QStringLiteral("2+3"));
    EXPECT_FALSE(calc.tempSum());
}

// Every public evaluation of the engine and the calculator library hands its
// failure back with message and error number; none may throw past the edge.
TEST(EvaluationFailure, ComesBackFromEveryPublicFunction)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // A call that unexpectedly succeeds maps to a failure with the message "(no failure)", so it
    // fails the message check instead of passing silently.
    auto failureOf = [](const auto& outcome) {
        return outcome.ok() ? zifrel::EvalFailure{QStringLiteral("(no failure)")}
                            : outcome.failure();
    };
    zifrel::FormulaInterpreter interpreter(german);
    // computeFormula reports the formula kind through this out-parameter; these cases only check
    // the failure it returns.
    zifrel::FormulaKind kind;
    struct FailureCase {
        const char* call;
        std::function<zifrel::EvalFailure()> failure;
        zifrel::EvalFailure expected;
    };
    // Each entry names the call, runs it lazily in a lambda, and gives the message and error
    // number it must return.
    const FailureCase cases[] = {
        {"evaluateFormulaLanguage",
         [&] { return failureOf(zifrel::evaluateFormulaLanguage(u"(2+3", german)); },
         {QStringLiteral("')' expected but End of File found"), 103}},
        {"evaluate",
         [&] { return failureOf(interpreter.evaluate(u"5 mod 0")); },
         {QStringLiteral("Division durch Null"), 0}},
        {"run",
         [&] { return failureOf(interpreter.run(u"'a'*2")); },
         {QStringLiteral("Type mismatch"), 53}},
        {"toExtended",
         [&] { return failureOf(interpreter.toExtended(interpreter.run(u"'x'").value())); },
         {QStringLiteral(
              "Variante des Typs (String) konnte nicht in Typ (Double) konvertiert werden"),
          0}},
        {"evaluateExpression",
         [&] { return failureOf(zifrel::evaluateExpression(u"2^")); },
         {QStringLiteral("Syntax error in expression"), 0}},
        {"powerOfSingles",
         [&] { return failureOf(zifrel::powerOfSingles(-2.0f, 0.5f)); },
         {QStringLiteral("Ungültige Gleitkommaoperation"), 0}},
        {"parseSingle",
         [&] { return failureOf(zifrel::parseSingle(QStringLiteral("1,2,3"), german)); },
         {QStringLiteral("'1,2,3' ist kein gültiger Gleitkommawert"), 0}},
        {"computeFormula subtotal",
         [&] { return failureOf(zifrel::computeFormula(u"1/0+", german, kind)); },
         {QStringLiteral("Gleitkommadivision durch Null"), 0}},
        {"computeFormula power",
         [&] { return failureOf(zifrel::computeFormula(u"0^2", german, kind)); },
         {QStringLiteral("Gleitkommadivision durch Null"), 0}},
    };
    for (const FailureCase& c : cases) {
        zifrel::EvalFailure failure;
        // If the call threw, failure would keep its default value, so the comparisons below would
        // fail as well and name the call.
        EXPECT_NO_THROW(failure = c.failure()) << c.call;
        EXPECT_EQ(failure.message, c.expected.message) << c.call;
        EXPECT_EQ(failure.number, c.expected.number) << c.call;
    }
}

} // namespace
