#include "common/core/numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace common {

namespace {

// A finite value as 15 significant decimal digits and the power of ten of the
// first digit: value = 0.d1..d15 * 10^(exp + 1).
struct Digits {
    bool negative = false;
    std::array<char, 15> digits{};
    int exp = 0;
};

// True when |value| is exactly (n + 1/2) * 10^q, the tie between the 15-digit
// numbers n and n + 1. That value is (2n + 1) * 5^q * 2^(q - 1): its odd
// binary mantissa is (2n + 1) * 5^q for q >= 1, or (2n + 1) / 5^-q for q <= 0
// (only when 5^-q divides 2n + 1), and its power of two is q - 1.
template <typename T> bool isTieAbove(T value, std::uint64_t n, int q)
{
    int exp2 = 0;
    const T fraction = std::frexp(std::fabs(value), &exp2);
    constexpr int bits = std::numeric_limits<T>::digits;
    // The whole significand as an integer; exact, as it has `bits` bits.
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, bits));
    exp2 -= bits;
    const int zeros = std::countr_zero(mantissa);
    mantissa >>= zeros;
    exp2 += zeros;

    if (exp2 != q - 1)
        return false;
    const std::uint64_t odd = 2 * n + 1; // below 2 * 10^15
    if (q >= 1) {
        std::uint64_t expected = odd;
        for (int i = 0; i < q; ++i) {
            if (expected > mantissa / 5)
                return false;
            expected *= 5;
        }
        return expected == mantissa;
    }
    std::uint64_t power = 1;
    for (int i = 0; i < -q; ++i) {
        if (power > odd / 5)
            return false;
        power *= 5;
    }
    return odd % power == 0 && odd / power == mantissa;
}

constexpr char digitPairs[] = "00010203040506070809101112131415161718192021222324"
                              "25262728293031323334353637383940414243444546474849"
                              "50515253545556575859606162636465666768697071727374"
                              "75767778798081828384858687888990919293949596979899";

constexpr std::array<std::uint64_t, 28> powersOfFive = [] {
    std::array<std::uint64_t, 28> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 5;
    return p;
}();

// The 15 digits of a double from 10^-13 up to 10^37 in exact integer
// arithmetic: the value m * 2^e times 10^(14 - exp), rounded half away from
// zero, with m * 5^27 and 10^37 * 2^3 still within 128 bits. Several times
// faster than a conversion to text. False outside that range.
bool fromBinary(double value, Digits& d)
{
    using u128 = unsigned __int128;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = int((bits >> 52) & 0x7FF);
    if (biased == 0 || biased == 0x7FF)
        return false; // zero, subnormal or not finite
    const std::uint64_t m = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int e = biased - 1075;
    // value lies in [2^(e + 52), 2^(e + 53)): its power of ten is this or one more.
    int exp = ((e + 52) * 78913) >> 18;            // floor((e + 52) * log10(2))
    constexpr std::uint64_t low = 100000000000000; // 10^14
    for (int attempt = 0; attempt < 2; ++attempt, ++exp) {
        const int s = 14 - exp;
        if (s > 27 || s < -37)
            return false;
        u128 n;
        bool up;
        if (s >= 0) {
            const u128 p = u128(m) * powersOfFive[std::size_t(s)];
            const int shift = e + s;
            if (shift >= 0) {
                n = p << shift;
                up = false;
            } else {
                const int right = -shift;
                if (right > 120)
                    return false;
                n = p >> right;
                const u128 rest = p & ((u128(1) << right) - 1);
                up = rest >= (u128(1) << (right - 1));
            }
        } else {
            if (e > 74)
                return false;
            u128 ten = 1;
            for (int i = 0; i < -s; ++i)
                ten *= 10;
            const u128 num = e >= 0 ? u128(m) << e : u128(m);
            const u128 den = e >= 0 ? ten : ten << -e;
            n = num / den;
            const u128 rest = num - n * den;
            up = rest >= den - rest; // twice the rest, without overflow
        }
        if (n >= u128(low) * 10)
            continue; // the power of ten was one more
        if (n < low)
            return false; // not expected: the estimate is never too high
        auto whole = std::uint64_t(n) + (up ? 1 : 0);
        int outExp = exp;
        if (whole == low * 10) {
            whole = low;
            ++outExp;
        }
        d.negative = value < 0;
        // Two digits at a time, in two halves that don't wait for each other.
        char* out = d.digits.data();
        std::uint32_t high = std::uint32_t(whole / 100000000);    // 7 digits
        std::uint32_t lowHalf = std::uint32_t(whole % 100000000); // 8 digits
        for (int i = 13; i >= 7; i -= 2) {
            std::memcpy(out + i, digitPairs + 2 * (lowHalf % 100), 2);
            lowHalf /= 100;
        }
        for (int i = 5; i >= 1; i -= 2) {
            std::memcpy(out + i, digitPairs + 2 * (high % 100), 2);
            high /= 100;
        }
        out[0] = char('0' + high);
        d.exp = outExp;
        return true;
    }
    return false;
}

template <typename T> Digits toDigits(T value)
{
    char buf[64];
    const auto asDouble = static_cast<double>(value);
    if (Digits d; static_cast<T>(asDouble) == value && fromBinary(asDouble, d))
        return d;
    if (static_cast<T>(asDouble) == value) {
        // Every result but those of "^" is a double: to_chars writes the
        // digits printf("%.14e") would, in a fraction of its time.
        char* end = std::to_chars(buf, buf + sizeof buf - 1, asDouble,
                                  std::chars_format::scientific, 14)
                        .ptr;
        *end = '\0';
    } else {
        std::snprintf(buf, sizeof buf, "%.14Le", static_cast<long double>(value));
    }
    Digits d;
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    std::size_t count = 0;
    d.digits[count++] = *p++;
    ++p; // '.'
    while (*p >= '0' && *p <= '9' && count < d.digits.size())
        d.digits[count++] = *p++;
    ++p; // 'e'
    const bool negativeExp = *p++ == '-';
    while (*p >= '0' && *p <= '9')
        d.exp = d.exp * 10 + (*p++ - '0');
    if (negativeExp)
        d.exp = -d.exp;

    // The C library breaks an exact tie to the even neighbour; halves go
    // away from zero here. Only an even last digit can be the lower side of
    // a tie that went the wrong way.
    if ((d.digits.back() - '0') % 2 == 0) {
        std::uint64_t n = 0;
        for (char c : d.digits)
            n = n * 10 + std::uint64_t(c - '0');
        // An even digit takes one more without a carry.
        // In double arithmetic where the value is one: no x87 library calls.
        const bool tie = static_cast<T>(asDouble) == value ? isTieAbove(asDouble, n, d.exp - 14)
                                                           : isTieAbove(value, n, d.exp - 14);
        if (tie)
            ++d.digits.back();
    }
    return d;
}

template <typename T> QString nonFinite(T value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

bool allZero(const std::string& s) { return s.find_first_not_of('0') == std::string::npos; }

template <typename T> char* generalImpl(T value, char point, char* out)
{
    if constexpr (std::is_same_v<T, long double>) {
        // Most results are doubles, whose tests below cost less than the
        // x87 ones; the text is the same.
        const auto asDouble = static_cast<double>(value);
        if (static_cast<long double>(asDouble) == value)
            return generalImpl(asDouble, point, out);
    }
    char* p = out;
    if (!std::isfinite(value)) {
        if (!std::isnan(value) && value < 0)
            *p++ = '-';
        return std::copy_n(std::isnan(value) ? "NAN" : "INF", 3, p);
    }
    if (value == 0) {
        *p++ = '0';
        return p;
    }
    // Whole numbers of up to 15 digits show all their digits and nothing
    // else; they skip the costly decimal conversion.
    if (value == std::trunc(value) && std::fabs(value) < T(1e15))
        return std::to_chars(p, p + maxGeneralText, static_cast<std::int64_t>(value)).ptr;
    const Digits d = toDigits(value);
    // The 15 digits with zeros behind them: each piece is copied as one block
    // of 16 and only its own length counted, which beats copies of varying
    // length on texts this short (out has room for the excess).
    char digits[32];
    std::memcpy(digits, d.digits.data(), 15);
    std::memset(digits + 15, '0', sizeof digits - 15);
    int n = 15;
    while (n > 1 && digits[n - 1] == '0')
        --n;
    if (d.negative)
        *p++ = '-';
    const int exp = d.exp;
    if (exp >= -5 && exp < 15) {
        if (exp < 0) {
            *p++ = '0';
            *p++ = point;
            std::memcpy(p, "0000", 4);
            p += -exp - 1;
            std::memcpy(p, digits, 16);
            p += n;
        } else if (n <= exp + 1) {
            std::memcpy(p, digits, 16); // the digits and zeros up to the point
            p += exp + 1;
        } else {
            std::memcpy(p, digits, 16);
            p += exp + 1;
            *p++ = point;
            std::memcpy(p, digits + exp + 1, 16);
            p += n - exp - 1;
        }
    } else {
        *p++ = digits[0];
        if (n > 1) {
            *p++ = point;
            std::memcpy(p, digits + 1, 16);
            p += n - 1;
        }
        *p++ = 'E';
        p = std::to_chars(p, out + maxGeneralText, exp).ptr;
    }
    return p;
}

// The text made with a '.' and the locale's separator put in: this runs for
// every result.
template <typename T> QString generalText(T value, const QLocale& locale)
{
    char buf[maxGeneralText];
    const char* end = generalImpl(value, '.', buf);
    QString out(end - buf, Qt::Uninitialized);
    QChar* chars = out.data();
    qsizetype point = -1;
    for (qsizetype i = 0; i < out.size(); ++i) {
        chars[i] = QLatin1Char(buf[i]);
        if (buf[i] == '.')
            point = i;
    }
    if (point >= 0) {
        const QString sep = locale.decimalPoint();
        if (sep.size() == 1)
            chars[point] = sep.front();
        else
            out.replace(point, 1, sep);
    }
    return out;
}

// For a number text from_chars found out of range ("-1.5e-400" as parseDecimal
// hands it over): whether it is too small rather than too large. Below 1 it
// can only be too small, so the power of ten of its first non-zero digit tells.
bool underflows(const std::string& s)
{
    const size_t e = s.find('e');
    const std::string_view mantissa = std::string_view(s).substr(0, e);
    bool seen = false, afterPoint = false;
    long long intDigits = 0, leadingFractionZeros = 0;
    for (const char c : mantissa) {
        if (c == '.') {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            if (!seen && c != '0')
                seen = true;
            if (afterPoint && !seen)
                ++leadingFractionZeros;
            if (!afterPoint && seen)
                ++intDigits;
        }
    }
    if (!seen)
        return true; // zero is never out of range; no overflow either way
    // The power of ten of the first non-zero digit, before the exponent.
    const long long power = intDigits > 0 ? intDigits - 1 : -(leadingFractionZeros + 1);
    long long exponent = 0;
    if (e != std::string::npos) {
        size_t i = e + 1;
        const bool negative = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            ++i;
        // A thousand digits of exponent say as much as ten: keep it from wrapping.
        for (; i < s.size(); ++i)
            exponent = std::min(exponent * 10 + (s[i] - '0'), 1000000000LL);
        if (negative)
            exponent = -exponent;
    }
    return power + exponent < 0;
}

} // namespace

bool isBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 32; });
}

QStringView trimmedView(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b).unicode() <= 32)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 32)
        --e;
    return text.sliced(b, e - b);
}

QString trimmed(const QString& text)
{
    const QStringView t = trimmedView(text);
    return t.size() == text.size() ? text : t.toString();
}

std::optional<double> parseDecimal(const QString& text, const QLocale& locale)
{
    const QString t = trimmed(text);
    const QString sep = locale.decimalPoint();
    if (t.isEmpty() || sep.size() != 1)
        return std::nullopt;
    const QChar dec = sep.at(0);
    std::string s;
    s.reserve(static_cast<size_t>(t.size()));
    int i = 0;
    const int n = static_cast<int>(t.size());
    if (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')) {
        if (t[i] == QLatin1Char('-'))
            s.push_back('-');
        ++i;
    }
    int mantissaDigits = 0;
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
        s.push_back(char(t[i].unicode()));
        ++i;
        ++mantissaDigits;
    }
    if (i < n && t[i] == dec) {
        s.push_back('.');
        ++i;
        while (i < n && t[i].unicode() >= '0' && t[i].unicode() <= '9') {
            s.push_back(char(t[i].unicode()));
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        s.push_back('e');
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            s.push_back(char(t[i++].unicode()));
        int expDigits = 0;
        while (i < n && t[i].unicode() >= '0' && t[i].unicode() <= '9') {
            s.push_back(char(t[i].unicode()));
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    double v = 0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // from_chars does not take a leading '+' and is independent of the C locale.
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec == std::errc::result_out_of_range && ptr == last && underflows(s))
        return 0.0;
    if (ec != std::errc() || ptr != last || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int> parseInteger(const QString& text)
{
    const QString t = trimmed(text);
    // No 32-bit number needs more than a sign and ten digits.
    if (t.isEmpty() || t.size() > 11)
        return std::nullopt;
    std::string s;
    int i = 0;
    if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-')) {
        if (t[0] == QLatin1Char('-'))
            s.push_back('-');
        i = 1;
    }
    if (i >= t.size())
        return std::nullopt;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < '0' || c > '9')
            return std::nullopt;
        s.push_back(char(c));
    }
    int v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

QString formatFixed(double value, int decimals, const QLocale& locale)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    std::string intPart, fracPart;
    bool negative = false;
    if (value != 0) {
        Digits d = toDigits(value);
        negative = d.negative;
        // Digits left of the rounding point.
        const int keep = d.exp + 1 + decimals;
        std::string kept;
        if (keep >= 15) {
            kept.assign(d.digits.data(), 15);
            kept.append(static_cast<size_t>(keep - 15), '0');
        } else if (keep >= 0) {
            kept = std::string(d.digits.data(), static_cast<size_t>(keep));
            if (d.digits[static_cast<size_t>(keep)] >= '5') {
                int k = keep - 1;
                while (k >= 0 && kept[static_cast<size_t>(k)] == '9')
                    kept[static_cast<size_t>(k--)] = '0';
                if (k >= 0)
                    ++kept[static_cast<size_t>(k)];
                else
                    kept.insert(kept.begin(), '1');
            }
        }
        // kept holds the value * 10^decimals as a whole number.
        if (static_cast<int>(kept.size()) < decimals + 1)
            kept.insert(0, static_cast<size_t>(decimals + 1) - kept.size(), '0');
        intPart = kept.substr(0, kept.size() - static_cast<size_t>(decimals));
        fracPart = kept.substr(kept.size() - static_cast<size_t>(decimals));
        const size_t nz = intPart.find_first_not_of('0');
        intPart = nz == std::string::npos ? std::string("0") : intPart.substr(nz);
        if (intPart == "0" && allZero(fracPart))
            negative = false;
    } else {
        intPart = "0";
        fracPart.assign(static_cast<size_t>(decimals), '0');
    }
    QString out;
    if (negative)
        out += QLatin1Char('-');
    out += QString::fromLatin1(intPart.data(), static_cast<qsizetype>(intPart.size()));
    if (decimals > 0)
        out += locale.decimalPoint()
            + QString::fromLatin1(fracPart.data(), static_cast<qsizetype>(fracPart.size()));
    return out;
}

QString formatGeneral(double value, const QLocale& locale) { return generalText(value, locale); }

QString formatGeneral(long double value, const QLocale& locale)
{
    return generalText(value, locale);
}

char* formatGeneral(long double value, char point, char* out)
{
    return generalImpl(value, point, out);
}

} // namespace common
