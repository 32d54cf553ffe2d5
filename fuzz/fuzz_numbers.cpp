// Number texts: parsers must never crash, and what the formatters write must
// read back to the same shown text (a saved field survives a load).
#include "common/core/numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>

namespace {

const QLocale& german()
{
    static const QLocale l(QLocale::German, QLocale::Germany);
    return l;
}

const QLocale& english()
{
    static const QLocale l(QLocale::C);
    return l;
}

[[noreturn]] void fail(const char* what, const QString& a, const QString& b)
{
    std::fprintf(stderr, "%s: '%s' / '%s'\n", what, qPrintable(a), qPrintable(b));
    std::abort();
}

// A formatted text must parse again; formatting what it parses to gives the
// same text (the 15-digit rounding is idempotent).
void checkFormatted(double value, const QLocale& locale)
{
    const QString general = common::formatGeneral(value, locale);
    // Above the largest 15-digit decimal below DBL_MAX the shown text rounds
    // up past the double range and can't be read back; known and accepted.
    if (!std::isfinite(value) || std::fabs(value) > 1.79769313486231e308)
        return;
    const auto back = common::parseDecimal(general, locale);
    if (!back)
        fail("formatGeneral not parseable", general, QString());
    const QString again = common::formatGeneral(*back, locale);
    if (again != general)
        fail("formatGeneral round trip", general, again);

    for (int decimals : {0, 2, 4}) {
        const QString fixed = common::formatFixed(value, decimals, locale);
        const auto fixedBack = common::parseDecimal(fixed, locale);
        if (!fixedBack)
            fail("formatFixed not parseable", fixed, QString());
        const QString fixedAgain = common::formatFixed(*fixedBack, decimals, locale);
        if (fixedAgain != fixed)
            fail("formatFixed round trip", fixed, fixedAgain);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // First byte picks how the rest is read; the rest is the text or raw value.
    const uint8_t mode = data[0];
    ++data;
    --size;

    if (mode & 0x80) {
        // Raw bit patterns: every double and extended value must format.
        if (size >= sizeof(double)) {
            double d;
            std::memcpy(&d, data, sizeof d);
            checkFormatted(d, german());
            checkFormatted(d, english());
            (void)common::formatGeneral(common::toSingle(d), german());
        }
        if (size >= 10) {
            long double ld = 0;
            std::memcpy(&ld, data, 10);
            const QString g = common::formatGeneral(ld, german());
            if (g.isEmpty())
                fail("formatGeneral(long double) empty", g, QString());
        }
        return 0;
    }

    const QString text = (mode & 1)
        ? QString::fromUtf16(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2))
        : QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const auto de = common::parseDecimal(text, german());
    const auto c = common::parseDecimal(text, english());
    if (de && !std::isfinite(*de))
        fail("parseDecimal gave a non-finite value", text, QString());
    // With no full stop in the text, a German comma means what a C point does.
    if (!text.contains(QLatin1Char('.'))) {
        QString swapped = text;
        swapped.replace(QLatin1Char(','), QLatin1Char('.'));
        const auto viaC = common::parseDecimal(swapped, english());
        if (de.has_value() != viaC.has_value() || (de && *de != *viaC))
            fail("German and C parse differ", text, swapped);
    }
    if (de)
        checkFormatted(*de, german());
    if (c)
        checkFormatted(*c, english());

    if (const auto i = common::parseInteger(text)) {
        const auto back = common::parseInteger(QString::number(*i));
        if (!back || *back != *i)
            fail("parseInteger round trip", text, QString::number(*i));
        const auto asDecimal = common::parseDecimal(text, german());
        if (!asDecimal || *asDecimal != double(*i))
            fail("whole number not a decimal", text, QString());
    }
    return 0;
}
