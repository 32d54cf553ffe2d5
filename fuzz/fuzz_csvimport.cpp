// CSV import of readings: any text parses without a crash into readings and
// "Zeile N" errors, one per row; what the export writes of the readings
// imports again to the same readings; merging them into a meter keeps its
// readings in date order, none falling below the one before.
// The first byte picks the variant: bits 0-1 the decimal style (guessed,
// comma, point), bit 2 the user's locale (German, C), bit 3 "," for every ";"
// (the separator), bit 4 every ISO date's "-" read as "." (dd.mm.yyyy is
// written day first, so this reaches the German form's impossible dates),
// bits 5-7 the number of preview rows.
#include "common/core/linefile.h"
#include "common/core/numbers.h"
#include "tarvo/core/readingcsv.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

[[noreturn]] void fail(const char* what, const QString& a, const QString& b)
{
    std::fprintf(stderr, "%s: '%s' / '%s'\n", what, qPrintable(a), qPrintable(b));
    std::abort();
}

const QLocale& german()
{
    static const QLocale l(QLocale::German, QLocale::Germany);
    return l;
}

// A reading as the import's preview shows it: values to 15 digits, as the
// export writes them.
QString shown(const tarvo::Reading& r)
{
    QString s = r.date.toString(Qt::ISODate) + QLatin1Char('|')
        + common::formatGeneral(r.value, german()) + QLatin1Char('|')
        + QString::number(int(r.event)) + QLatin1Char('|') + common::trimmed(r.note);
    if (r.event == tarvo::ReadingEvent::Exchange)
        s += QLatin1Char('|') + common::formatGeneral(r.oldFinal, german()) + QLatin1Char('|')
            + common::formatGeneral(r.newStart, german());
    return s;
}

// Above the largest 15-digit decimal below DBL_MAX the shown value rounds past
// the double range (known, see fuzz_numbers).
bool showable(double v) { return std::fabs(v) <= 1.79769313486231e308; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t variant = data[0];
    std::optional<tarvo::DecimalStyle> decimal;
    if ((variant & 3) == 1)
        decimal = tarvo::DecimalStyle::Comma;
    else if ((variant & 3) == 2)
        decimal = tarvo::DecimalStyle::Point;
    const QLocale& locale = (variant & 4) ? QLocale::c() : german();
    const int previewRows = variant >> 5;
    QString text = common::decodeText(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    if (variant & 8)
        text.replace(QLatin1Char(';'), QLatin1Char(','));
    if (variant & 16)
        text.replace(QLatin1Char('-'), QLatin1Char('.'));

    const tarvo::CsvImport in = tarvo::parseReadingsCsv(text, decimal, locale, previewRows);
    if (in.readings.size() != in.readingLines.size() || in.preview.size() > previewRows)
        std::abort();
    for (qsizetype i = 1; i < in.readingLines.size(); ++i)
        if (in.readingLines.at(i - 1) >= in.readingLines.at(i))
            std::abort();
    bool allShowable = true;
    for (const tarvo::Reading& r : in.readings) {
        if (!r.date.isValid() || !std::isfinite(r.value))
            std::abort();
        allShowable = allShowable && showable(r.value) && showable(r.oldFinal)
            && showable(r.newStart);
    }

    tarvo::Meter meter;
    meter.readings = in.readings;
    if (allShowable) {
        const tarvo::CsvImport again = tarvo::parseReadingsCsv(
            tarvo::exportLines(meter).join(QLatin1Char('\n')), std::nullopt, locale);
        if (!again.errors.isEmpty())
            fail("the export does not import", again.errors.first(), QString());
        if (again.readings.size() != in.readings.size())
            std::abort();
        for (qsizetype i = 0; i < in.readings.size(); ++i)
            if (shown(again.readings.at(i)) != shown(in.readings.at(i)))
                fail("export and import differ", shown(in.readings.at(i)),
                     shown(again.readings.at(i)));
    }

    tarvo::Meter merged;
    merged.digits = variant % 13;
    const QStringList leftOut = tarvo::mergeImported(merged, in, locale);
    if (merged.readings.size() + leftOut.size() != in.readings.size())
        std::abort();
    for (qsizetype i = 1; i < merged.readings.size(); ++i)
        if (!(merged.readings.at(i - 1).date < merged.readings.at(i).date)
            || merged.consumptionTo(i) < 0)
            std::abort();
    return 0;
}
