// Formula language: any text gives a value or a failure, nothing thrown. An
// interpreter reused across formulas gives what a fresh one gives (its value
// stack and text pool are emptied between runs).
#include "zifrel/engine/evalerror.h"
#include "zifrel/engine/formulalanguage.h"
#include "fuzz/fuzz_input.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

struct Outcome {
    std::optional<long double> value;
    QString error;
};

Outcome run(zifrel::FormulaInterpreter& interpreter, const QString& formula)
{
    const zifrel::EvalOutcome<long double> evaluated = interpreter.evaluate(formula);
    if (const zifrel::EvalFailure* failure = evaluated.failureIf())
        return {std::nullopt, failure->message};
    return {*evaluated, QString()};
}

bool same(const Outcome& a, const Outcome& b)
{
    if (a.value.has_value() != b.value.has_value())
        return false;
    if (!a.value)
        return a.error == b.error;
    return std::memcmp(&*a.value, &*b.value, 10) == 0
        || (std::isnan(*a.value) && std::isnan(*b.value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QLocale german(QLocale::German, QLocale::Germany);
    static zifrel::FormulaInterpreter reused(german);
    const QString formula = fuzzText(data, size);

    zifrel::FormulaInterpreter fresh(german);
    const Outcome first = run(fresh, formula);
    const Outcome again = run(reused, formula);
    if (!same(first, again)) {
        std::fprintf(stderr, "reused interpreter differs: '%s' vs '%s'\n", qPrintable(first.error),
                     qPrintable(again.error));
        std::abort();
    }
    if (!first.value && first.error.isEmpty()) {
        std::fprintf(stderr, "error without a message\n");
        std::abort();
    }
    return 0;
}
