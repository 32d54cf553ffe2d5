// Line files: any bytes decode and split without a crash, lines never hold a
// line break, and what writeLines would store reads back to the same lines.
#include "fuzz/fuzz_input.h"
#include "common/core/linefile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                     qsizetype(size));
    const QString text = common::decodeText(bytes);
    const QStringList lines = common::splitLines(text);

    qsizetype chars = 0;
    for (const QString& line : lines) {
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
            std::abort();
        chars += line.size();
    }
    if (chars > text.size())
        std::abort();
    (void)common::lineAt(lines, int(size % 16) - 2);

    // Lone surrogates can't be stored in UTF-8, and a leading U+FEFF reads as
    // a byte-order mark; both are outside what the programs ever write.
    const QString joined = lines.join(QLatin1Char('\n'));
    if (hasLoneSurrogate(joined) || joined.startsWith(QChar(0xFEFF)))
        return 0;
    const QStringList back = common::splitLines(common::decodeText(lineFileBytes(lines)));
    if (back != lines) {
        std::fprintf(stderr, "round trip: %lld lines became %lld\n", (long long)lines.size(),
                     (long long)back.size());
        std::abort();
    }
    return 0;
}
