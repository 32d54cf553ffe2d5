// Power-expression evaluator and the 32-bit float power of the keys: any
// input gives a value or a failure with a message, nothing thrown.
#include "zifrel/engine/evalerror.h"
#include "fuzz/fuzz_input.h"
#include "zifrel/engine/powerexpression.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <class T> void check(const zifrel::EvalOutcome<T>& outcome)
{
    const zifrel::EvalFailure* failure = outcome.failureIf();
    if (failure && failure->message.isEmpty()) {
        std::fprintf(stderr, "error without a message\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QLocale german(QLocale::German, QLocale::Germany);
    if (size == 9 && data[0] == 0xFF) {
        // Raw operands of the power key.
        float base, exponent;
        std::memcpy(&base, data + 1, 4);
        std::memcpy(&exponent, data + 5, 4);
        check(zifrel::powerOfSingles(base, exponent));
        return 0;
    }
    const QString text = fuzzText(data, size);
    check(zifrel::evaluateExpression(text));
    check(zifrel::parseSingle(text, german));
    return 0;
}
