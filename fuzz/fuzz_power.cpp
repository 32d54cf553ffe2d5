// Power-expression evaluator and the 32-bit float power of the keys: any
// input gives a value or an EvalError with a message, nothing else.
#include "zifrel/engine/evalerror.h"
#include "fuzz/fuzz_input.h"
#include "zifrel/engine/powerexpression.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QLocale german(QLocale::German, QLocale::Germany);
    try {
        if (size == 9 && data[0] == 0xFF) {
            // Raw operands of the power key.
            float base, exponent;
            std::memcpy(&base, data + 1, 4);
            std::memcpy(&exponent, data + 5, 4);
            (void)zifrel::powerOfSingles(base, exponent);
            return 0;
        }
        const QString text = fuzzText(data, size);
        (void)zifrel::evaluateExpression(text);
        (void)zifrel::parseSingle(text, german);
    } catch (const zifrel::EvalError& e) {
        if (e.message().isEmpty()) {
            std::fprintf(stderr, "error without a message\n");
            std::abort();
        }
    }
    return 0;
}
