#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

// Number texts as the user sees them. Every function takes the locale as an
// argument; callers pass QLocale() (the user's) and tests pin German.
namespace common {

// Trims leading and trailing blanks and control characters (code <= 32).
QString trimmed(const QString& text);
// The same as a view into `text`, for readers of long files.
QStringView trimmedView(QStringView text);
// True when trimmed() would give an empty text; copies nothing.
bool isBlank(QStringView text);

// A decimal number in the locale: its decimal separator, no group separators,
// an optional sign and exponent ("1,5E3"), blanks around ignored. A value
// too small for a double ("1E-400") is 0, as the arithmetic's underflow is;
// one too large is no number.
std::optional<double> parseDecimal(const QString& text, const QLocale& locale);

// A whole 32-bit number, optional sign, blanks around ignored. "7,5" fails.
std::optional<int> parseInteger(const QString& text);

// Patterns "0", "0.00", "0.0000" (decimals 0, 2, 4 or any other count): the
// value is first brought to 15 significant digits, then rounded half away from
// zero in decimal. No group separators, no minus on a zero.
QString formatFixed(double value, int decimals, const QLocale& locale);

// General format: at most 15 significant digits, no trailing zeros; fixed for
// 1E-5 <= |v| < 1E15, otherwise scientific ("1E20", "1,5E-7").
QString formatGeneral(double value, const QLocale& locale);
QString formatGeneral(long double value, const QLocale& locale);

// The same text in ASCII with `point` as the decimal separator, for callers
// that write bytes: at most maxGeneralText characters go to `out`; returns
// their end.
inline constexpr int maxGeneralText = 40;
char* formatGeneral(long double value, char point, char* out);

// Values held as 32-bit floats are formatted from their exact (widened) value.
inline QString formatFixed(float value, int decimals, const QLocale& locale)
{
    return formatFixed(static_cast<double>(value), decimals, locale);
}
inline QString formatGeneral(float value, const QLocale& locale)
{
    return formatGeneral(static_cast<double>(value), locale);
}

// Stores a double result in a 32-bit float (round to nearest).
inline float toSingle(double value) { return static_cast<float>(value); }

} // namespace common
