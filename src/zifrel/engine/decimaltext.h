#pragma once

#include <cstdint>
#include <type_traits>

// Number texts of the evaluators ("." as the decimal point, no sign, no
// exponent) converted without the C library. Internal to the engine.
namespace zifrel::decimal {

// Powers of ten that double and the 80-bit extended format hold exactly
// (5^22 fits 53 bits, 5^27 fits 64 bits).
inline constexpr double exactPowersDouble[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};
inline constexpr long double exactPowersExtended[] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L,
};

// The value mantissa / 10^fraction of a text of `digits` digits, `fraction`
// of them after the point. When the type holds the mantissa and the power of
// ten exactly, one correctly rounded division gives the same value as a full
// conversion; then `out` is set and true returned. Otherwise false: the
// caller converts the slow way. Relies on the x86-64 default of double
// arithmetic in SSE and an x87 precision of 64 bits, as on Linux.
template <typename T>
inline bool exactValue(std::uint64_t mantissa, int digits, int fraction, T& out)
{
    static_assert(std::is_same_v<T, double> || std::is_same_v<T, long double>);
    if (digits > 19) // the mantissa may have wrapped; 10^19 - 1 still fits 64 bits
        return false;
    if constexpr (std::is_same_v<T, double>) {
        if (mantissa > (std::uint64_t(1) << 53) || fraction > 22)
            return false;
        out = static_cast<double>(mantissa);
        if (fraction != 0) // a division is slow; whole numbers need none
            out /= exactPowersDouble[fraction];
    } else {
        if (fraction > 27)
            return false;
        out = static_cast<long double>(mantissa);
        if (fraction != 0)
            out /= exactPowersExtended[fraction];
    }
    return true;
}

// The same for the digits with at most one "." in [first, last).
template <typename T> inline bool exactValue(const char16_t* first, const char16_t* last, T& out)
{
    std::uint64_t mantissa = 0;
    int digits = 0;
    const char16_t* point = nullptr;
    for (const char16_t* p = first; p != last; ++p) {
        if (*p == u'.') {
            point = p;
            continue;
        }
        ++digits;
        mantissa = mantissa * 10 + std::uint64_t(*p - u'0');
    }
    return exactValue(mantissa, digits, point ? int(last - point - 1) : 0, out);
}

} // namespace zifrel::decimal
