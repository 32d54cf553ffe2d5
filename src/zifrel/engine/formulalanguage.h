#pragma once

#include "zifrel/engine/evalerror.h"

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
    FormulaValue() : int64(0) { }
};

namespace detail {

// The value stack and text pool of a run. The slots are raw: each run writes
// a slot before reading it, and leaving them unconstructed keeps a store
// cheap to create for one formula.
struct FormulaStore {
    static constexpr int stackSize = 200;
    struct Slot {
        alignas(FormulaValue) unsigned char bytes[sizeof(FormulaValue)];
    };
    std::array<Slot, stackSize> stack;
    int top = 0;
    std::vector<QString> texts;
};

} // namespace detail

// Runs formulas of the expression language: literals, operators with their
// priorities and parentheses; no identifier is defined. One instance can run
// many formulas; its value stack and text pool are reused. Not thread-safe.
class FormulaInterpreter {
public:
    static constexpr int stackSize = detail::FormulaStore::stackSize;

    // The locale reads texts used as numbers, as the calculator does with
    // its results.
    explicit FormulaInterpreter(const QLocale& locale);

    // Runs `formula` and returns its value converted to extended as the
    // calculator shows it, or the failure with its message and error number.
    EvalOutcome<long double> evaluate(QStringView formula);

    // Runs `formula` and returns the raw result value; textOf() reads a text
    // result until the next run.
    EvalOutcome<FormulaValue> run(QStringView formula);
    const QString& textOf(const FormulaValue& value) const { return store_.texts[value.text]; }

    // The result conversion: empty 0, false 0, true -1, numbers as they are,
    // texts read as numbers in the locale; a text that is no number fails.
    EvalOutcome<long double> toExtended(const FormulaValue& value) const;

private:
    QLocale locale_;
    detail::FormulaStore store_;
};

// Shorthand for a single formula, as the calculator runs one per "=":
// no interpreter and no copy of the locale.
EvalOutcome<long double> evaluateFormulaLanguage(QStringView formula, const QLocale& locale);

} // namespace zifrel
