/*
 * Runs formulas through the formula interpreter with a German locale and compares the text the
 * calculator would show. For a success that is the long double result formatted by
 * common::formatGeneral; for a failure it is "!" followed by the error number and message.
 * Parameterised suites cover operator priorities, literal forms and result types, trailing text
 * that is ignored, and error reports. Further tests probe the operand stack limit (201 operands
 * fit, 202 overflow), very deep nesting, reuse of one interpreter after a failure, and the
 * FormulaValue type each kind of result gets.
 */
#include "zifrel/engine/evalerror.h"
#include "zifrel/engine/formulalanguage.h"
#include "common/core/numbers.h"
#include "support/qstringprint.h"

#include <gtest/gtest.h>

namespace {

// The German locale gives the decimal comma in formatted results and in quoted texts such as '1,5'
// that are converted to numbers, so expected strings like "3,5" depend on it.
const QLocale german(QLocale::German, QLocale::Germany);

// The result as the calculator shows it, or "!<number> message".
std::string shown(const QString& formula)
{
    // A new interpreter for each formula keeps the rows independent; reuse of one interpreter is
    // tested separately below.
    zifrel::FormulaInterpreter interpreter(german);
    const zifrel::EvalOutcome<long double> r = interpreter.evaluate(formula);
    // failureIf gives null on success, so a non-null pointer selects the failure form, e.g. "1/0"
    // becomes "!0 Gleitkommadivision durch Null".
    if (const zifrel::EvalFailure* failure = r.failureIf())
        return (QStringLiteral("!%1 ").arg(failure->number) + failure->message).toStdString();
    // formatGeneral prints the long double with the German comma and switches to an exponent for
    // large values, as in "1,2E19" for 3000000000*4000000000.
    return common::formatGeneral(*r, german).toStdString();
}

// Joins count copies of part with separator: repeated("1", 3, "+") is "1+1+1", and a count of zero
// gives an empty string.
QString repeated(const QString& part, int count, const QString& separator)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << part;
    return parts.join(separator);
}

// One table row: the formula as UTF-8 and the exact text shown must return for it.
struct Case {
    const char* formula;
    const char* expected;
};

// The fixture only carries the row type; each INSTANTIATE below adds a named suite. The Priorities
// rows also fix integer details: mod takes the sign of the dividend (-7 mod 2 is -1), shl uses the
// count modulo 32 (1 shl 33 is 2), shr on -1 fills with zeros (-1 shr 28 is 15), div rounds a real
// half to even first (2.5 div 1 is 2, 3.5 div 1 is 4), and true is -1.
class FormulaLanguage : public ::testing::TestWithParam<Case> { };

TEST_P(FormulaLanguage, ShowsValueOrMessage)
{
    const Case& c = GetParam();
    // Streaming the formula into the failure output makes a failing row name itself.
    EXPECT_EQ(shown(QString::fromUtf8(c.formula)), c.expected) << c.formula;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Priorities, FormulaLanguage, ::testing::Values(
    Case{"2+3*4", "14"}, Case{"2*3+4", "10"}, Case{"(2+3)*4", "20"}, Case{"7/2", "3,5"},
    Case{"7 div 2", "3"}, Case{"-7 mod 2", "-1"}, Case{"7 MOD -2", "1"},
    Case{"2*-3", "-6"}, Case{"--3", "3"}, Case{"-5+3", "-2"}, Case{"10-2-3", "5"},
    Case{"16/4/2", "2"}, Case{"1+2 and 3", "3"},   // "and" binds tighter than "+"
    Case{"2 >= 1 = 1", "-1"},                       // ">=" looser than "=": 2 >= (1 = 1)
    Case{"3>2", "-1"}, Case{"3<2", "0"}, Case{"1 and 3", "1"}, Case{"5 or 2", "7"},
    Case{"6 xor 3", "5"}, Case{"not 0", "-1"}, Case{"not true", "0"}, Case{"true", "-1"},
    Case{"1 shl 4", "16"}, Case{"1 shl 33", "2"}, Case{"-1 shr 28", "15"},
    Case{"2.5 div 1", "2"}, Case{"3.5 div 1", "4"}, Case{"(1<2) and (2<3)", "-1"}));

// These rows show how literals become results: products beyond 32 bits stay exact, an eight-digit
// $ hex value wraps to a signed 32-bit number ($FFFFFFFF is -1) while nine digits stay positive,
// and quoted text converts with the locale's comma. # codes build text, and '+' joins two texts,
// so '2'+'3' shows 23, not 5. Past the 64-bit range the sum wraps to a negative real.
INSTANTIATE_TEST_SUITE_P(ValuesAndTypes, FormulaLanguage, ::testing::Values(
    Case{"99999*99999", "9999800001"}, Case{"2147483647+1", "2147483648"},
    Case{"$FF+1", "256"}, Case{"$ff", "255"}, Case{"$FFFFFFFF", "-1"},
    Case{"$100000000", "4294967296"},
    Case{"1.5", "1,5"}, Case{"12.", "12"}, Case{"9223372036854775807+1", "-9,22337203685478E18"},
    Case{"3000000000*4000000000", "1,2E19"}, Case{"'1,5'*2", "3"}, Case{"'2'+'3'", "23"},
    Case{"#50#51", "23"}, Case{"'it''s'", "!0 Variante des Typs (String) konnte nicht in Typ (Double) konvertiert werden"},
    Case{"'abc'*2", "!53 Type mismatch"}, Case{"1e308*10", "!110 Missing operator or semicolon"}));

// Parsing stops after the first complete expression. A stray ')', ';', '%', a trailing // note or
// a keyword such as begin leaves the value read so far. Brace and (* *) remarks, line breaks and
// tabs count as blanks, and "1..2" reads only the 1.
INSTANTIATE_TEST_SUITE_P(RestIgnored, FormulaLanguage, ::testing::Values(
    Case{"2+3)", "5"}, Case{"2+3;x", "5"}, Case{"50%", "50"}, Case{"{comment} 2+3", "5"},
    Case{"(* c *)2+3", "5"}, Case{"2+3 // note", "5"}, Case{"2+3 begin", "5"},
    Case{"1..2", "1"}, Case{"2\n+\t3", "5"}));

// Each row pins both the error number and the message text. The rows with number 0 carry German
// messages, the others English ones, and "*5" gives error 2 with an empty detail after the colon.
INSTANTIATE_TEST_SUITE_P(Errors, FormulaLanguage, ::testing::Values(
    Case{"2 3", "!110 Missing operator or semicolon"},
    Case{"1.5e3", "!110 Missing operator or semicolon"},
    Case{"(2+3", "!103 ')' expected but End of File found"},
    Case{"2+", "!103 Expression expected but End of File found"},
    Case{"", "!103 Expression expected but End of File found"},
    Case{"*5", "!2 Internal interpreter error: "},
    Case{"sqrt(16)", "!104 Undeclared Identifier 'sqrt'"},
    Case{"pi", "!104 Undeclared Identifier 'pi'"},
    Case{"f(1/0)", "!0 Gleitkommadivision durch Null"},
    Case{"\xC3\xA4", "!104 Undeclared Identifier '\xC3\xA4'"},
    Case{"1/0", "!0 Gleitkommadivision durch Null"}, Case{"0/0", "!0 Ungültige Gleitkommaoperation"},
    Case{"1 div 0", "!0 Division durch Null"}, Case{"1 mod 0", "!0 Division durch Null"},
    Case{"1.2.3", "!103 Expression expected but '1.2.3' found"},
    Case{"{ 2", "!101 Error in remark"}, Case{"(* 2", "!101 Error in remark"},
    Case{"2 } 3", "!101 Error in remark"}, Case{"2*)", "!101 Error in remark"},
    Case{"99999999999999999999", "!108 Type of expression must be integer"},
    Case{"$1FFFFFFFFFFFFFFFF", "!108 Type of expression must be integer"},
    Case{"begin end", "!103 Expression expected but 'begin' found"},
    Case{"program x", "!103 Expression expected but 'program' found"},
    Case{"[1]", "!103 Expression expected but '[' found"},
    Case{"'abc", "!103 Expression expected but ''abc' found"},
    Case{"^2", "!103 Expression expected but '^' found"}));
// clang-format on

TEST(FormulaLanguageStack, TwoHundredOneOperandsFitTwoHundredTwoOverflow)
{
    // All the operators have the same level, so the only difference between the two sums is the
    // single extra operand that crosses the limit and gives error 8.
    const QString one = QStringLiteral("1"), plus = QStringLiteral("+");
    EXPECT_EQ(shown(repeated(one, 201, plus)), "201");
    EXPECT_EQ(shown(repeated(one, 202, plus)), "!8 Expression is too complex - overflow");
    // Every operand continued by an operator of its own level stays behind.
    EXPECT_EQ(shown(repeated(QStringLiteral("2*3"), 100, plus)), "600");
}

TEST(FormulaLanguageStack, DeepNestingFailsClearly)
{
    // Both strings nest one level per character, 100000 levels deep, and must end in the same
    // error 8 as the too-wide sum.
    EXPECT_EQ(shown(QString(100000, QLatin1Char('(')) + QStringLiteral("1")),
              "!8 Expression is too complex - overflow");
    EXPECT_EQ(shown(QString(100000, QLatin1Char('-')) + QStringLiteral("1")),
              "!8 Expression is too complex - overflow");
}

TEST(FormulaLanguageStack, InterpreterIsReusableAfterFailure)
{
    // One interpreter serves both calls: the failed 202-operand run must leave nothing behind that
    // would make the following 201-operand run overflow as well.
    zifrel::FormulaInterpreter interpreter(german);
    const zifrel::EvalOutcome<long double> full = interpreter.evaluate(
        repeated(QStringLiteral("1"), 202, QStringLiteral("+")));
    ASSERT_FALSE(full.ok());
    // EvalFailure is compared as a whole, so message and number are both pinned.
    EXPECT_EQ(full.failure(),
              (zifrel::EvalFailure{QStringLiteral("Expression is too complex - overflow"), 8}));
    EXPECT_EQ(interpreter.evaluate(repeated(QStringLiteral("1"), 201, QStringLiteral("+"))).value(),
              201);
}

TEST(FormulaLanguageValues, TypesOfResults)
{
    using Type = zifrel::FormulaValue::Type;
    // run returns the raw FormulaValue, whose type shows how results are promoted. 2*3 stays
    // Int32, the overflowing 99999*99999 becomes Real, a literal just past the 32-bit range is
    // Int64, '/' gives Real even for 7/7, and a comparison gives Boolean.
    zifrel::FormulaInterpreter interpreter(german);
    EXPECT_EQ(interpreter.run(u"2*3")->type, Type::Int32);
    EXPECT_EQ(interpreter.run(u"99999*99999")->type, Type::Real);
    EXPECT_EQ(interpreter.run(u"2147483648")->type, Type::Int64);
    EXPECT_EQ(interpreter.run(u"7/7")->type, Type::Real);
    EXPECT_EQ(interpreter.run(u"3>2")->type, Type::Boolean);
    // 'a', 'b' and the character code #67 are joined into one Text value; textOf on the same
    // interpreter turns it back into the QString "abC".
    const zifrel::FormulaValue text = interpreter.run(u"'a'+'b'#67").value();
    ASSERT_EQ(text.type, Type::Text);
    EXPECT_EQ(interpreter.textOf(text), QStringLiteral("abC"));
}

} // namespace
