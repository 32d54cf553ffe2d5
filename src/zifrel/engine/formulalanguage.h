#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <vector>

namespace zifrel {

// A value of the formula language.
struct FormulaValue {
    enum class Type : std::uint8_t { Empty, Boolean, Int32, Int64, Real, Text };
    Type type = Type::Empty;
    union {
        bool boolean;
        std::int32_t int32;
        std::int64_t int64;
        double real;
        std::uint32_t text; // index into the interpreter's text pool
    };
    FormulaValue() : int64(0) {}
};

// Runs formulas of the expression language: literals, operators with their
// priorities and parentheses; no identifier is defined. One instance can run
// many formulas; its value stack and text pool are reused. Not thread-safe.
class FormulaInterpreter {
public:
    static constexpr int stackSize = 200;

    // The locale reads texts used as numbers, as the calculator does with
    // its results.
    explicit FormulaInterpreter(const QLocale& locale);

    // Runs `formula` and returns its value converted to extended as the
    // calculator shows it. Throws EvalError.
    long double evaluate(QStringView formula);

    // Runs `formula` and returns the raw result value; texts() holds a text
    // result until the next run. Throws EvalError.
    FormulaValue run(QStringView formula);
    const QString& textOf(const FormulaValue& value) const { return texts_[value.text]; }

    // The result conversion: empty 0, false 0, true -1, numbers as they are,
    // texts read as numbers in the locale. Throws EvalError.
    long double toExtended(const FormulaValue& value) const;

private:
    friend class FormulaRun;
    QLocale locale_;
    std::array<FormulaValue, stackSize> stack_;
    int top_ = 0;
    std::vector<QString> texts_;
};

// Shorthand for a single formula.
long double evaluateFormulaLanguage(QStringView formula, const QLocale& locale);

} // namespace zifrel
