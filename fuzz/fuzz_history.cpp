// The history tape's file: any bytes read to entries without a crash, the
// entries give their export lines, and the lines a save writes read back to
// the same entries.
#include "fuzz/fuzz_input.h"
#include "zifrel/calculator/history.h"
#include "common/core/linefile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                     qsizetype(size));
    const QStringList lines = common::splitLines(common::decodeText(bytes));
    const QList<zifrel::HistoryEntry> entries = zifrel::historyFromLines(lines);
    if (entries.size() > lines.size() / 2 + 1)
        std::abort();
    (void)zifrel::historyTextLines(entries);
    (void)zifrel::historyCsvLines(entries);

    const QStringList saved = zifrel::historyFileLines(entries);
    const QString joined = saved.join(QLatin1Char('\n'));
    // Outside what the calculator ever writes (see fuzz_linefile).
    if (hasLoneSurrogate(joined) || joined.startsWith(QChar(0xFEFF)))
        return 0;
    const QList<zifrel::HistoryEntry> back = zifrel::historyFromLines(
        common::splitLines(common::decodeText(lineFileBytes(saved))));
    if (back != entries) {
        std::fprintf(stderr, "round trip: %lld entries became %lld\n", (long long)entries.size(),
                     (long long)back.size());
        std::abort();
    }
    return 0;
}
