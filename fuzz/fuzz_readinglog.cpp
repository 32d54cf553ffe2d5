// Reading-log files: any bytes read to a log or a failure without a crash,
// and the log read writes to lines that read back to the same log.
#include "common/core/linefile.h"
#include "tarvo/core/readinglog.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// What a write does on purpose: a text is one line of the file, so a CR
// inside a name, unit or note becomes a blank, and the values of a meter
// exchange are kept only on an exchange.
tarvo::ReadingLog asWritten(tarvo::ReadingLog log)
{
    const auto oneLine = [](QString& text) { text.replace(QLatin1Char('\r'), QLatin1Char(' ')); };
    for (tarvo::Meter& m : log.meters) {
        oneLine(m.name);
        oneLine(m.unit);
        for (tarvo::Reading& r : m.readings) {
            oneLine(r.note);
            if (r.event != tarvo::ReadingEvent::Exchange)
                r.oldFinal = r.newStart = 0.0;
        }
        // Readings that differed only there are copies now, and a read keeps
        // one of each copy on a date.
        auto& r = m.readings;
        for (qsizetype i = r.size() - 1; i > 0; --i)
            for (qsizetype j = i - 1; j >= 0 && r.at(j).date == r.at(i).date; --j)
                if (r.at(j) == r.at(i)) {
                    r.removeAt(i);
                    break;
                }
    }
    return log;
}

bool same(const tarvo::Meter& a, const tarvo::Meter& b)
{
    return a.kind == b.kind && a.name == b.name && a.unit == b.unit && a.price == b.price
        && a.digits == b.digits && a.readings == b.readings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                     qsizetype(size));
    const auto read = tarvo::logFromBytes(bytes);
    if (!read)
        return 0;
    const tarvo::ReadingLog& log = *read;
    for (const tarvo::Meter& m : log.meters)
        for (qsizetype i = 1; i < m.readings.size(); ++i)
            // Two readings on one date are kept for the user to pick from.
            if (m.readings.at(i).date < m.readings.at(i - 1).date)
                std::abort();

    const QStringList lines = tarvo::logToLines(log);
    const auto reread = tarvo::logFromLines(lines);
    if (!reread) {
        std::fprintf(stderr, "written log does not read back: %s\n",
                     qUtf8Printable(reread.failure().message));
        std::abort();
    }
    const tarvo::ReadingLog& back = *reread;
    const tarvo::ReadingLog expected = asWritten(log);
    if (back.meters.size() != expected.meters.size())
        std::abort();
    for (qsizetype i = 0; i < back.meters.size(); ++i) {
        if (!same(back.meters.at(i), expected.meters.at(i))) {
            std::fprintf(stderr, "meter %lld differs after writing and reading\n", (long long)i);
            std::abort();
        }
    }
    return 0;
}
