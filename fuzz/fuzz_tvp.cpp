// Bill-check files: any bytes parse to a check or an error without a crash,
// and a check that parses computes, warns and answers as tarvo-check does.
// What checkJson writes reads back to a check that writes the same bytes and
// computes the same result: saving a check loses nothing it computes with.
#include "tarvo/core/billcheck.h"
#include "tarvo/core/billcheckfile.h"
#include "tarvo/core/plausibility.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace bc = tarvo::billcheck;

namespace {

[[noreturn]] void fail(const char* what, const QByteArray& a, const QByteArray& b)
{
    std::fprintf(stderr, "%s:\n%s\n---\n%s\n", what, a.constData(), b.constData());
    std::abort();
}

// tarvo-check's answer for a check read from a file.
QByteArray answer(const bc::Check& check)
{
    const auto result = bc::calculate(check);
    if (const auto* e = result.failureIf())
        return bc::errorJson(e->message);
    QStringList warnings;
    for (const bc::Warning& w : bc::plausibilityWarnings(check))
        warnings << w.text;
    return bc::resultJson(result.value(), warnings);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto parsed = bc::parseCheck(bytes);
    if (const auto* e = parsed.failureIf()) {
        if (e->message.isEmpty())
            std::abort();
        (void)bc::errorJson(e->message);
        return 0;
    }
    const bc::Check& check = parsed.value();
    const QByteArray first = answer(check);

    const QByteArray saved = bc::checkJson(check);
    const auto reread = bc::parseCheck(saved);
    if (const auto* e = reread.failureIf())
        fail("a saved check does not read back", saved, e->message.toUtf8());
    const bc::Check& back = reread.value();
    const QByteArray savedAgain = bc::checkJson(back);
    if (savedAgain != saved)
        fail("a saved check saves differently when read back", saved, savedAgain);
    // Only the message of a refusal may differ: it quotes the text as typed,
    // and the file holds it trimmed.
    const QByteArray second = answer(back);
    if (first.startsWith("{\"error\"") != second.startsWith("{\"error\"")
        || (!first.startsWith("{\"error\"") && first != second))
        fail("a saved check computes differently", first, second);
    return 0;
}
