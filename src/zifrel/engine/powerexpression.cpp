/*
 * Evaluates arithmetic formulas with "+ - * / ^", signs and parentheses by recursive descent,
 * computing each value while it parses instead of building a tree. PowerParser reads one character
 * ahead into current_. Each level (expression, term, power, signedValue) stops on the first
 * character it does not consume, and the level above then tests that character for its own
 * operator. A failure is thrown through detail::throwFailure, and evaluateExpression runs the
 * parser inside detail::caught so that the failure comes back as an outcome. The file also raises
 * 32-bit floats to a power and reads a locale number text as a 32-bit float; both work in wider
 * precision and report overflow.
 */
#include "zifrel/engine/powerexpression.h"

#include "zifrel/engine/decimaltext.h"
#include "zifrel/engine/evalthrow.h"
#include "zifrel/engine/floaterrors.h"
#include "common/core/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace zifrel {

namespace {

// e^x in the 80-bit format, as accurate as the C library's expl (within two
// units in the last place) but without its switches of the rounding mode,
// which cost more than the arithmetic. x = n·ln 2 + r with ln 2 split so that
// n·hi is exact; then e^x = 2^n · 2^(r·log2 e), the fraction by f2xm1.
long double exponential(long double x)
{
#if defined(__x86_64__) || defined(__i386__)
    // NaN would pass both range tests below, so it returns here unchanged.
    if (std::isnan(x))
        return x;
    // Beyond these e^x is above the extended range or below its smallest denormal.
    if (x > 11357.3L)
        return HUGE_VALL;
    if (x < -11400.0L)
        return 0;
    constexpr long double log2e = 1.442695040888963407359924681001892137L;
    // ln2Hi keeps only 32 significant bits, so n·ln2Hi is exact for every n reached here (|n|
    // stays below about 16450 after the range tests).
    constexpr long double ln2Hi = 0.693147180369123816490173339843750L; // 32 bits
    constexpr long double ln2Lo = 1.90821492927058781614426568075500134e-10L;
    // Worked example, x = 1: frndint makes n = 1, fraction = (1 − ln 2)·log2 e ≈ 0.4427, f2xm1
    // gives 2^0.4427 − 1 ≈ 0.359, and fscale computes 1.359 · 2^1 ≈ 2.718.
    long double n = x * log2e;
    __asm__("frndint" : "+t"(n));
    long double fraction = ((x - n * ln2Hi) - n * ln2Lo) * log2e; // |fraction| <= 0.5
    __asm__("f2xm1" : "+t"(fraction));
    long double result;
    __asm__("fscale" : "=t"(result) : "0"(fraction + 1.0L), "u"(n));
    return result;
#else
    // On other targets the library's long double exp does the work.
    return std::exp(x);
#endif
}

// Parentheses and sign chains recurse; this keeps deep input from running
// out of stack.
constexpr int maxDepth = 1000;

// Grammar: expression = term {("+"|"-") term}; term = power {("*"|"/") power}; power = signedValue
// {"^" signedValue}; signedValue = blanks, then any chain of signs, then a primary. Every level is
// left-associative, so 2^3^2 is (2^3)^2 = 64. Each instance reads a single text.
class PowerParser {
public:
    explicit PowerParser(QStringView text) : text_(text) { }

    long double run() { return expression(); }

private:
    static bool isBlank(char16_t c) { return c == 9 || c == 32; }
    static bool isDigit(char16_t c) { return c >= '0' && c <= '9'; }

    // Past the end, current_ becomes 0, which no test matches, so every loop ends there.
    // currentIndex_ becomes the length, so a number at the end of the text is sliced up to the
    // end.
    void nextChar()
    {
        if (pos_ < text_.size()) {
            current_ = text_[pos_].unicode();
            currentIndex_ = pos_;
            ++pos_;
        } else {
            current_ = 0;
            currentIndex_ = text_.size();
        }
    }

    // Only tab and space count as blanks, and they are skipped only before an operand. In "1 +2"
    // the parser stops on the blank after 1, so the result is 1 and "+2" is ignored.
    void nextNonBlank()
    {
        do
            nextChar();
        while (isBlank(current_));
    }

    static long double checked(long double v)
    {
        if (std::isinf(v))
            detail::throwFailure(floaterror::overflow());
        return v;
    }

    long double expression()
    {
        long double value = term();
        while (current_ == '+' || current_ == '-') {
            const bool plus = current_ == '+';
            // The operator is recorded first because term() begins with nextNonBlank(), which
            // moves past it.
            const long double right = term();
            value = checked(plus ? value + right : value - right);
        }
        return value;
    }

    long double term()
    {
        long double value = power();
        while (current_ == '*' || current_ == '/') {
            const bool times = current_ == '*';
            const long double right = power();
            if (times) {
                value = checked(value * right);
            } else {
                // 0/0 fails as an invalid operation; any other value divided by 0 fails as
                // division by zero.
                if (right == 0)
                    detail::throwFailure(value == 0 ? floaterror::invalidOperation()
                                                    : floaterror::divisionByZero());
                value = checked(value / right);
            }
        }
        return value;
    }

    // a ^ b is e^(b * ln a), so a base of zero or below fails like the logarithm.
    long double power()
    {
        // Every base of zero or below fails, whole exponents included: (-2)^2 fails here. For
        // 2^10, l = ln 2 and exponential(10·ln 2) gives 1024.
        long double value = signedValue();
        while (current_ == '^') {
            if (value == 0)
                detail::throwFailure(floaterror::divisionByZero());
            if (value < 0)
                detail::throwFailure(floaterror::invalidOperation());
            const long double l = std::log(value);
            const long double e = signedValue();
            value = checked(exponential(l * e));
        }
        return value;
    }

    long double signedValue()
    {
        // Each sign and each parenthesis level passes through here once (group → expression → … →
        // signedValue), so nesting deeper than 1000 fails. The count drops only on the normal
        // return, because a throw ends the whole run.
        if (++depth_ > maxDepth)
            detail::throwFailure(floaterror::tooComplex());
        nextNonBlank();
        long double value;
        if (current_ == '+')
            value = signedValue();
        else if (current_ == '-')
            value = -signedValue();
        else
            value = primary();
        --depth_;
        return value;
    }

    long double primary()
    {
        if (current_ == '(')
            return group();
        if (isDigit(current_))
            return number();
        // Any other character fails here, and so does the end of the text (0). For example, an
        // empty text, "*2" or ".5" all fail.
        detail::throwFailure(QStringLiteral("Syntax error in expression"));
    }

    long double group()
    {
        const long double value = expression();
        if (current_ != ')')
            detail::throwFailure(QStringLiteral("Missing ')' in expression"));
        // Only ')' is skipped. A blank after it is not, so in "(1) +2" the parse stops at that
        // blank.
        nextChar();
        // The group's value keeps only double precision. A long double beyond the double range
        // becomes infinity, which is reported as overflow.
        const double rounded = static_cast<double>(value);
        if (std::isinf(rounded))
            detail::throwFailure(floaterror::overflow());
        return rounded;
    }

    // A point is taken only directly after a digit, and only once. "1." reads as "1.", and "1.2.3"
    // reads as 1.2 and stops on the second point.
    long double number()
    {
        // The number's characters are contiguous in the text: digits, at most one ".".
        const qsizetype start = currentIndex_;
        bool point = false;
        while (isDigit(current_)) {
            nextChar();
            if (current_ == '.' && !point) {
                point = true;
                nextChar();
            }
        }
        // currentIndex_ now indexes the first character after the number, so the difference is the
        // number's length.
        return convert(text_.sliced(start, currentIndex_ - start));
    }

    // The exact decimal path is tried first. Otherwise the UTF-16 digits and the point, all ASCII,
    // are narrowed to char for from_chars: up to 128 characters use the stack buffer, and longer
    // ones use a std::string.
    static long double convert(QStringView digits)
    {
        long double exact;
        if (decimal::exactValue(digits.utf16(), digits.utf16() + digits.size(), exact))
            return exact;
        char buffer[128];
        std::string big;
        char* first = buffer;
        const qsizetype n = digits.size();
        if (n > qsizetype(sizeof buffer)) {
            big.resize(static_cast<size_t>(n));
            first = big.data();
        }
        for (qsizetype i = 0; i < n; ++i)
            first[i] = static_cast<char>(digits[i].unicode());
        long double value = 0;
        const auto [ptr, ec] = std::from_chars(first, first + n, value);
        // If the text starts with '0', an out-of-range result gives 0; any other out-of-range text
        // fails as not a float.
        if (ec == std::errc::result_out_of_range) {
            // Only a huge number overflows; a long run of leading zeros in
            // the fraction underflows to zero.
            if (first[0] != '0')
                detail::throwFailure(floaterror::notAFloat(digits.toString()));
            return 0;
        }
        return value;
    }

    QStringView text_;
    qsizetype pos_ = 0;
    char16_t current_ = 0;
    qsizetype currentIndex_ = 0; // index of current_, or the length at the end
    int depth_ = 0;
};

} // namespace

// The parser throws on failure; detail::caught returns either its value or the failure as an
// EvalOutcome.
EvalOutcome<long double> evaluateExpression(QStringView text)
{
    return detail::caught([text] { return PowerParser(text).run(); });
}

} // namespace zifrel

namespace zifrel {

// Worked example, 3^5: n = 5 (binary 101). First product = 3, factor = 9, n = 2. Then factor = 81,
// n = 1. Then product = 243, n = 0. A negative whole exponent takes the reciprocal. A base of 0
// with a non-whole exponent gives 0, and a negative base with a non-whole exponent fails.
EvalOutcome<float> powerOfSingles(float base, float exponent)
{
    long double r;
    const long double b = base;
    if (exponent == std::trunc(exponent)
        && std::fabs(static_cast<double>(exponent)) <= 2147483647.0) {
        // |exponent| is at most 2147483647, so the value fits in uint32_t.
        auto n = static_cast<std::uint32_t>(std::fabs(static_cast<double>(exponent)));
        long double product = 1;
        long double factor = b;
        while (n != 0) {
            if (n & 1)
                product *= factor;
            n >>= 1;
            // The factor is squared only while bits remain, so an unused last square cannot
            // overflow.
            if (n != 0)
                factor *= factor;
        }
        if (std::isinf(product))
            return EvalFailure{floaterror::overflow()};
        if (exponent < 0) {
            // A product of 0, from a zero base or from underflow, cannot be inverted: for example,
            // 0^-1 fails here.
            if (product == 0)
                return EvalFailure{floaterror::divisionByZero()};
            product = 1 / product;
            if (std::isinf(product))
                return EvalFailure{floaterror::overflow()};
        }
        r = product;
    } else if (base == 0) {
        r = 0;
    } else {
        if (base < 0)
            return EvalFailure{floaterror::invalidOperation()};
        r = std::exp2(exponent * std::log2(b));
        if (std::isinf(r))
            return EvalFailure{floaterror::overflow()};
    }
    // A result can be finite in extended precision yet too big for float. 2^200 is an example: it
    // fails as overflow here.
    const auto single = static_cast<float>(r);
    if (std::isinf(single))
        return EvalFailure{floaterror::overflow()};
    return single;
}

// A text that parseDecimal cannot read fails with that text in the message. A double beyond the
// float range fails as overflow.
EvalOutcome<float> parseSingle(const QString& text, const QLocale& locale)
{
    const std::optional<double> d = common::parseDecimal(text, locale);
    if (!d)
        return EvalFailure{floaterror::notAFloat(text)};
    const auto single = static_cast<float>(*d);
    if (std::isinf(single))
        return EvalFailure{floaterror::overflow()};
    return single;
}

} // namespace zifrel
