/*
 * Evaluates one formula of an expression language and gives back its value or the failure that
 * stopped it. FormulaRun reads the text one token at a time and evaluates it while reading, by
 * precedence climbing in expression(). Intermediate values go on the fixed-size stack of a
 * detail::FormulaStore, and texts go into that store's pool, where a value keeps only an index.
 * Every failure is thrown as detail::EvalThrow. runIn resets the store around a run, and the
 * public functions wrap each step in detail::caught so that a failure comes back as an
 * EvalFailure. A text value from run() can only be converted by toExtended before the next run
 * clears the pool.
 */
#include "zifrel/engine/formulalanguage.h"

#include "zifrel/engine/decimaltext.h"
#include "zifrel/engine/evalthrow.h"
#include "zifrel/engine/floaterrors.h"
#include "common/core/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace zifrel {

namespace {

using Type = FormulaValue::Type;

// The value stack copies values as bytes.
static_assert(std::is_trivially_copyable_v<FormulaValue>);

// Error numbers of the language, as its error table has them.
enum ErrorNumber {
    // Besides internal faults, this number is raised when a value is popped from an empty stack
    // and when a real literal is out of range and does not start with "0".
    errInternal = 2,
    errOverflow = 8,
    errTypeMismatch = 53,
    errRemark = 101,
    errExpected = 103,
    errUndeclared = 104,
    errMustBeInteger = 108,
    errMissingOperator = 110,
};

// Each call of expression() is one level, so every parenthesis, sign, "not" and right operand adds
// one. "((1))" takes three levels: the top call and two parentheses.
constexpr int maxDepth = 1000;

// The order matters: tokenCount is derived from NotEqual being last, and priorities is indexed by
// these values. A token added after NotEqual needs tokenCount changed.
enum class Tok : std::uint8_t {
    None, // nothing read yet in this run
    End,
    Integer,
    Real,
    Text,
    Identifier,
    Stray,
    True,
    False,
    Not,
    Div,
    Mod,
    And,
    Or,
    Xor,
    Shl,
    Shr,
    Keyword, // any other keyword: ends an expression
    LParen,
    RParen,
    LBracket,
    RBracket,
    Comma,
    Semicolon,
    Colon,
    Dot,
    DotDot,
    Plus,
    Minus,
    Star,
    Slash,
    Equal,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    NotEqual,
};

// The number of Tok values, which is the size of the priorities table.
constexpr std::size_t tokenCount = std::size_t(Tok::NotEqual) + 1;

// A higher number binds tighter. Tokens left at 0 (None, End, LParen, RParen, Keyword and the
// punctuation) never end an operand early when used as op, and always end an operand when they are
// read. "1 + 2 * 3" gives 7 because Star (6) beats Plus (4). LessEqual and GreaterEqual (2) sit
// below Equal (3), so "a <= b = c" groups as a <= (b = c).
constexpr std::array<std::int8_t, tokenCount> priorities = [] {
    std::array<std::int8_t, tokenCount> p{};
    p[std::size_t(Tok::Not)] = 8;
    for (Tok t : {Tok::Star, Tok::Slash, Tok::Div, Tok::Mod, Tok::Shl, Tok::Shr})
        p[std::size_t(t)] = 6;
    p[std::size_t(Tok::And)] = 5;
    for (Tok t : {Tok::Plus, Tok::Minus, Tok::Or})
        p[std::size_t(t)] = 4;
    for (Tok t : {Tok::Equal, Tok::NotEqual, Tok::Less, Tok::Greater, Tok::Xor})
        p[std::size_t(t)] = 3;
    p[std::size_t(Tok::LessEqual)] = 2;
    p[std::size_t(Tok::GreaterEqual)] = 2;
    return p;
}();

inline int priority(Tok t) { return priorities[std::size_t(t)]; }

// Tokens after which "+" and "-" join two operands rather than sign one.
bool endsOperand(Tok t)
{
    switch (t) {
    case Tok::Integer:
    case Tok::Real:
    case Tok::Text:
    case Tok::Identifier:
    case Tok::True:
    case Tok::False:
    case Tok::RParen:
    case Tok::RBracket: return true;
    default: return false;
    }
}

// Tokens that form an operand by themselves. Reading one right after another operand fails in
// operandEnds.
bool isValueToken(Tok t)
{
    return t == Tok::Integer || t == Tok::Real || t == Tok::Text || t == Tok::True
        || t == Tok::False || t == Tok::Identifier;
}

struct KeywordEntry {
    const char* word;
    Tok tok;
};

// Searched in order by classifyWord. Words mapped to Tok::Keyword end an expression in the default
// case of expression().
constexpr KeywordEntry keywords[] = {
    // clang-format off
    {"not", Tok::Not}, {"div", Tok::Div}, {"mod", Tok::Mod}, {"and", Tok::And},
    {"or", Tok::Or}, {"xor", Tok::Xor}, {"shl", Tok::Shl}, {"shr", Tok::Shr},
    {"true", Tok::True}, {"false", Tok::False},
    {"begin", Tok::Keyword}, {"end", Tok::Keyword}, {"if", Tok::Keyword},
    {"then", Tok::Keyword}, {"else", Tok::Keyword}, {"while", Tok::Keyword},
    {"do", Tok::Keyword}, {"repeat", Tok::Keyword}, {"until", Tok::Keyword},
    {"procedure", Tok::Keyword}, {"function", Tok::Keyword}, {"for", Tok::Keyword},
    {"to", Tok::Keyword}, {"break", Tok::Keyword}, {"continue", Tok::Keyword},
    {"var", Tok::Keyword}, {"try", Tok::Keyword}, {"finally", Tok::Keyword},
    {"except", Tok::Keyword}, {"on", Tok::Keyword}, {"raise", Tok::Keyword},
    {"external", Tok::Keyword}, {"unit", Tok::Keyword}, {"uses", Tok::Keyword},
    {"const", Tok::Keyword}, {"public", Tok::Keyword}, {"private", Tok::Keyword},
    {"protected", Tok::Keyword}, {"published", Tok::Keyword}, {"property", Tok::Keyword},
    {"class", Tok::Keyword}, {"type", Tok::Keyword}, {"interface", Tok::Keyword},
    {"implementation", Tok::Keyword}, {"exit", Tok::Keyword}, {"array", Tok::Keyword},
    {"of", Tok::Keyword}, {"case", Tok::Keyword}, {"program", Tok::Keyword},
    {"in", Tok::Keyword}, {"record", Tok::Keyword}, {"downto", Tok::Keyword},
    // clang-format on
};

// Words hold only ASCII letters, digits and "_", so lowering them in ASCII
// matches the case-insensitive comparison.
Tok classifyWord(QStringView word)
{
    // No keyword is longer, so a longer word is an identifier at once. The bound also sizes the
    // lowering buffer below.
    constexpr qsizetype longest = 14; // "implementation"
    if (word.size() > longest)
        return Tok::Identifier;
    char lower[longest];
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        // Only A-Z is changed; digits and "_" pass unchanged, so "DIV" and "Div" both match "div".
        lower[i] = static_cast<char>(c >= u'A' && c <= u'Z' ? c + 32 : c);
    }
    const std::string_view w(lower, static_cast<std::size_t>(word.size()));
    // A linear scan of the keyword list; the first exact match wins.
    for (const KeywordEntry& k : keywords) {
        if (w == k.word)
            return k.tok;
    }
    return Tok::Identifier;
}

// "_" counts as a letter, so identifiers may start with it.
bool isAsciiLetter(char16_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isDigit(char16_t c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char16_t c)
{
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// Expects a character that passed isHexDigit. Setting bit 0x20 lowers A-F, so 'B' and 'b' both
// give 11.
int hexValue(char16_t c)
{
    if (isDigit(c))
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// The text of error number 53, raised when a text does not parse as a number.
QString mismatch() { return QStringLiteral("Type mismatch"); }

} // namespace

// One run of a formula over the interpreter's stack and text pool.
class FormulaRun {
public:
    // text_ and len_ are taken from the view once so the reader can index the characters directly.
    // The view must stay valid for the whole run.
    FormulaRun(detail::FormulaStore& store, const QLocale& locale, QStringView text)
        : in_(store), locale_(locale), src_(text), text_(text.utf16()), len_(text.size())
    {
    }

    // next() reads the first token. expression(Tok::None) leaves the final value on the stack, and
    // pop() takes it. An empty formula reaches the default case with no value and fails with
    // "Expression expected but End of File found".
    FormulaValue run()
    {
        next();
        expression(Tok::None);
        return pop();
    }

private:
    // --- reader -------------------------------------------------------
    [[noreturn, gnu::cold, gnu::noinline]] void fail(int number, const QString& message)
    {
        // The message and the error number go into the thrown failure, and the recursion unwinds
        // to detail::caught.
        detail::throwFailure(message, number);
    }

    [[noreturn, gnu::cold, gnu::noinline]] void failExpected(const QString& expected)
    {
        // At the end of the text the message names "End of File"; otherwise it quotes the current
        // token's source text, as in "')' expected but 'x' found".
        const QString found = tok_ == Tok::End
            ? QStringLiteral("End of File")
            : QLatin1Char('\'') + src_.sliced(tokStart_, tokLen_).toString() + QLatin1Char('\'');
        fail(errExpected, QStringLiteral("%1 expected but %2 found").arg(expected, found));
    }

    // Gives 0 past the end, so one-character lookahead needs no bounds check; 0 matches none of
    // the characters tested.
    char16_t at(qsizetype i) const { return i < len_ ? text_[i] : 0; }

    void skipBlanksAndComments()
    {
        // Only tab, line feed, carriage return and space count as blanks. Any other character at
        // or below '/' that does not open a comment returns, so the reader sees it as a token.
        while (pos_ < len_) {
            const char16_t c = text_[pos_];
            // Digits, letters and most symbols start a token at once.
            if (c > u'/' && c != u'{' && c != u'}')
                return;
            if (c == 9 || c == 10 || c == 13 || c == 32) {
                ++pos_;
            } else if (c == '{') {
                // A brace comment ends at the first "}", so braces do not nest. An unclosed one
                // fails with error 101.
                const qsizetype close = src_.indexOf(u'}', pos_ + 1);
                if (close < 0)
                    fail(errRemark, QStringLiteral("Error in remark"));
                pos_ = close + 1;
            } else if (c == '(' && at(pos_ + 1) == '*') {
                // A "(*" comment ends at the first "*)"; without one it fails in the same way.
                const qsizetype close = src_.indexOf(u"*)", pos_ + 2);
                if (close < 0)
                    fail(errRemark, QStringLiteral("Error in remark"));
                pos_ = close + 2;
            } else if (c == '/' && at(pos_ + 1) == '/') {
                // A "//" comment runs up to the line end, which is left to be skipped as a blank.
                pos_ += 2;
                while (pos_ < len_ && text_[pos_] != 10 && text_[pos_] != 13)
                    ++pos_;
            } else if (c == '}' || (c == '*' && at(pos_ + 1) == ')')) {
                // A closing "}" or "*)" with no opener is an error rather than a token.
                fail(errRemark, QStringLiteral("Error in remark"));
            } else {
                return;
            }
        }
    }

    void next()
    {
        // The previous token is kept so that expression() can tell a sign from a binary "+" or
        // "-".
        prev_ = tok_;
        skipBlanksAndComments();
        tokStart_ = pos_;
        if (pos_ >= len_) {
            tok_ = Tok::End;
            tokLen_ = 0;
            return;
        }
        const char16_t c = text_[pos_];
        if (isDigit(c)) {
            readNumber();
        } else if (isAsciiLetter(c)) {
            // Gathers letters, digits and "_" after the first letter, then classifyWord decides
            // between keyword and identifier.
            qsizetype e = pos_ + 1;
            while (e < len_ && (isAsciiLetter(text_[e]) || isDigit(text_[e])))
                ++e;
            finish(e, Tok::Identifier);
            tok_ = classifyWord(src_.sliced(tokStart_, tokLen_));
        } else if (c == '$' && isHexDigit(at(pos_ + 1))) {
            readHex();
        } else if (c == '\'' || c == '#') {
            readText();
        } else if (c > 127 && QChar(c).isLetter()) {
            finish(pos_ + 1, Tok::Identifier);
        } else {
            readSymbol(c);
        }
    }

    // Ends the current token at `end`: it sets the token's length, moves the read position and
    // stores the token kind.
    void finish(qsizetype end, Tok t)
    {
        tokLen_ = end - tokStart_;
        pos_ = end;
        tok_ = t;
    }

    void readNumber()
    {
        // Digits and points, a point only when no second one follows; the
        // value of up to 19 digits is gathered on the way.
        qsizetype e = pos_;
        int dots = 0;
        qsizetype point = 0;
        std::uint64_t v = 0;
        for (;;) {
            if (e >= len_)
                break;
            const char16_t c = text_[e];
            if (isDigit(c)) {
                v = v * 10 + std::uint64_t(c - '0');
                ++e;
            } else if (c == '.' && at(e + 1) != '.') {
                ++dots;
                point = e;
                ++e;
            } else {
                break;
            }
        }
        // Two or more single points, as in "1.2.3", make a stray token, which ends the expression
        // or is reported as found.
        finish(e, dots == 0 ? Tok::Integer : dots == 1 ? Tok::Real : Tok::Stray);
        if (tok_ == Tok::Integer) {
            // v may have wrapped, so the digits are gathered again with an overflow check.
            // "000000000000000000001" has 21 characters and still gives 1.
            if (tokLen_ > 19) {
                // Leading zeros may still make it fit.
                v = 0;
                for (qsizetype i = tokStart_; i < e; ++i) {
                    // Stops before v * 10 + 9 could pass the uint64 range.
                    if (v > (std::numeric_limits<std::uint64_t>::max() - 9) / 10)
                        fail(errMustBeInteger,
                             QStringLiteral("Type of expression must be integer"));
                    v = v * 10 + (text_[i] - '0');
                }
            }
            // Values from 2^63 upward, such as "9223372036854775808", fail because an integer
            // literal has no sign and must fit int64.
            if (v > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                fail(errMustBeInteger, QStringLiteral("Type of expression must be integer"));
            setInteger(static_cast<std::int64_t>(v));
        } else if (tok_ == Tok::Real) {
            // The digits were gathered above (wrapping past 19, which
            // exactValue declines): no second pass over them.
            double real = 0;
            // The digit count leaves out the point, and the fraction counts the digits after it.
            // "12.5" gives v = 125, 3 digits and fraction 1, so 125 / 10 = 12.5. "1." gives
            // fraction 0 and no division.
            if (!decimal::exactValue(v, int(tokLen_ - 1), int(e - point - 1), real))
                real = convertReal();
            tokValue_.type = Type::Real;
            tokValue_.real = real;
        }
    }

    double convertReal()
    {
        // The token holds only ASCII digits and a point, so narrowing each code unit to char keeps
        // it. Tokens longer than 64 characters use the heap string.
        char buffer[64];
        std::string big;
        char* first = buffer;
        if (tokLen_ > qsizetype(sizeof buffer)) {
            big.resize(static_cast<size_t>(tokLen_));
            first = big.data();
        }
        for (qsizetype i = 0; i < tokLen_; ++i)
            first[i] = static_cast<char>(text_[tokStart_ + i]);
        double v = 0;
        const auto [ptr, ec] = std::from_chars(first, first + tokLen_, v);
        // A result out of range whose text starts with "0" is taken as 0; any other fails with
        // error 2.
        if (ec == std::errc::result_out_of_range) {
            if (first[0] != '0')
                fail(errInternal, QStringLiteral("Internal interpreter error: "));
            v = 0; // a long run of zeros after the point underflows
        }
        return v;
    }

    // Hexadecimal literals convert like the platform's integer conversion:
    // up to 8 digits as 32 bits (FFFFFFFF is -1), up to 16 as 64 bits.
    void readHex()
    {
        qsizetype e = pos_ + 1;
        std::uint64_t v = 0;
        int significant = 0;
        // `significant` starts counting at the first nonzero digit, so leading zeros do not count
        // against the 16-digit limit even though v shifts through them.
        while (e < src_.size() && isHexDigit(at(e))) {
            if (significant > 0 || at(e) != '0')
                ++significant;
            v = (v << 4) | std::uint64_t(hexValue(at(e)));
            ++e;
        }
        finish(e, Tok::Integer);
        // More than 16 significant digits cannot fit 64 bits. v has lost its high digits by then,
        // but the check rejects it anyway.
        if (significant > 16)
            fail(errMustBeInteger, QStringLiteral("Type of expression must be integer"));
        // "$FFFFFFFF" gives Int32 -1 and "$80000000" gives the 32-bit minimum. "$100000000" needs
        // Int64, and "$FFFFFFFFFFFFFFFF" is Int64 -1.
        if (v <= 0xFFFFFFFFu) {
            tokValue_.type = Type::Int32;
            tokValue_.int32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        } else {
            tokValue_.type = Type::Int64;
            tokValue_.int64 = static_cast<std::int64_t>(v);
        }
    }

    // The narrowest type that holds v: "2147483647" is Int32 and "2147483648" is Int64.
    void setInteger(std::int64_t v)
    {
        if (v >= std::numeric_limits<std::int32_t>::min()
            && v <= std::numeric_limits<std::int32_t>::max()) {
            tokValue_.type = Type::Int32;
            tokValue_.int32 = static_cast<std::int32_t>(v);
        } else {
            tokValue_.type = Type::Int64;
            tokValue_.int64 = v;
        }
    }

    // A quoted text or a character code; the decoded text goes to tokText_.
    void readText()
    {
        tokText_.clear();
        qsizetype e = pos_;
        if (at(e) == '#') {
            qsizetype d = e + 1;
            std::uint32_t code = 0;
            while (d < src_.size() && isDigit(at(d))) {
                code = (code * 10 + (at(d) - '0')) & 0xFFFFFF;
                ++d;
            }
            // A "#" with no digits becomes a one-character stray token.
            if (d == e + 1) {
                finish(e + 1, Tok::Stray);
                return;
            }
            tokText_.append(QChar(char16_t(code & 0xFFFF)));
            finish(d, Tok::Text);
            return;
        }
        ++e;
        for (;;) {
            // A quote that is not closed before the line end or the end of the text makes a stray
            // token up to that point, and tokText_ is not used.
            if (e >= src_.size() || at(e) == 10 || at(e) == 13) {
                finish(e, Tok::Stray);
                return;
            }
            if (at(e) == '\'') {
                // A doubled quote inside the text stands for one quote, so 'it''s' decodes to
                // it's.
                if (at(e + 1) == '\'') {
                    tokText_.append(QLatin1Char('\''));
                    e += 2;
                    continue;
                }
                finish(e + 1, Tok::Text);
                return;
            }
            tokText_.append(src_[e]);
            ++e;
        }
    }

    void readSymbol(char16_t c)
    {
        // The one-character lookahead needed to read "..", ">=", "<=" and "<>".
        const char16_t d = at(pos_ + 1);
        auto two = [&](Tok t) { finish(pos_ + 2, t); };
        auto one = [&](Tok t) { finish(pos_ + 1, t); };
        switch (c) {
        case '.': return d == '.' ? two(Tok::DotDot) : one(Tok::Dot);
        case '>': return d == '=' ? two(Tok::GreaterEqual) : one(Tok::Greater);
        case '<':
            if (d == '=')
                return two(Tok::LessEqual);
            return d == '>' ? two(Tok::NotEqual) : one(Tok::Less);
        case '(': return one(Tok::LParen);
        case ')': return one(Tok::RParen);
        case '[': return one(Tok::LBracket);
        case ']': return one(Tok::RBracket);
        case ',': return one(Tok::Comma);
        case ';': return one(Tok::Semicolon);
        case ':': return one(Tok::Colon);
        case '+': return one(Tok::Plus);
        case '-': return one(Tok::Minus);
        case '*': return one(Tok::Star);
        case '/': return one(Tok::Slash);
        case '=': return one(Tok::Equal);
        // Characters with no meaning here, such as "@" or a control character, become a
        // one-character stray token.
        default: return one(Tok::Stray);
        }
    }

    // --- value stack ---------------------------------------------------
    void push(const FormulaValue& v)
    {
        // The stack has a fixed size, so deep nesting or many operands fail with error 8 instead
        // of growing it.
        if (in_.top == detail::FormulaStore::stackSize)
            fail(errOverflow, QStringLiteral("Expression is too complex - overflow"));
        // Allowed because FormulaValue is trivially copyable, as the static_assert above checks.
        std::memcpy(in_.stack[size_t(in_.top++)].bytes, &v, sizeof v);
    }

    FormulaValue pop()
    {
        // Reached by an operator with no operand before it, as in "* 2" at the start of a formula.
        if (in_.top == 0)
            fail(errInternal, QStringLiteral("Internal interpreter error: "));
        FormulaValue v;
        std::memcpy(&v, in_.stack[size_t(--in_.top)].bytes, sizeof v);
        return v;
    }

    FormulaValue makeText(QString text)
    {
        FormulaValue v;
        v.type = Type::Text;
        // The value holds only the text's index in the pool. The index stays valid until runIn
        // clears the pool at the next run.
        v.text = static_cast<std::uint32_t>(in_.texts.size());
        in_.texts.push_back(std::move(text));
        return v;
    }

    // --- expression procedure E(op) -------------------------------------
    FormulaValue expression(Tok op)
    {
        // Raises depth_ for this call and lowers it again on every exit, including a thrown
        // failure, so the count stays right when parsing unwinds.
        struct DepthGuard {
            int& depth;
            explicit DepthGuard(int& d) : depth(d) { ++depth; }
            ~DepthGuard() { --depth; }
        } guard(depth_);
        if (depth_ > maxDepth)
            fail(errOverflow, floaterror::tooComplex());

        FormulaValue result;
        // With Tok::None the caller has already read the first token. For any other op the current
        // token is the operator, "not", the sign or "(" itself, so it is skipped first.
        if (op != Tok::None)
            next();
        // Each case leaves its value pushed and in result. An operator pops the operand pushed by
        // the previous pass as its left side. The loop returns result when the next operator binds
        // no tighter than op.
        for (;;) {
            switch (tok_) {
            case Tok::Integer:
            case Tok::Real:
                // The common operand: its value was read with the token.
                result = tokValue_;
                next();
                if (operandEnds(op))
                    return result;
                push(result);
                break;
            case Tok::True:
            case Tok::False:
            case Tok::Identifier:
            case Tok::Text:
                result = operand();
                if (operandEnds(op))
                    return result;
                push(result);
                break;
            case Tok::Not:
                // expression(Tok::Not) returns after one operand because every binary operator is
                // weaker than 8. So "not 1 + 2" is (not 1) + 2 = -2 + 2 = 0.
                result = notOf(expression(Tok::Not));
                push(result);
                break;
            case Tok::Plus:
            case Tok::Minus:
                // After an operator or "(" a sign applies to the next operand only: "2*-3" reads
                // "-" with prev_ Star, negates 3 and multiplies to -6.
                if (!endsOperand(prev_)) {
                    const bool minus = tok_ == Tok::Minus;
                    result = expression(Tok::Not);
                    if (minus)
                        result = negate(result);
                    push(result);
                    break;
                }
                [[fallthrough]];
            case Tok::Star:
            case Tok::Slash:
            case Tok::Div:
            case Tok::Mod:
            case Tok::And:
            case Tok::Or:
            case Tok::Equal:
            case Tok::NotEqual:
            case Tok::Less:
            case Tok::Greater:
            case Tok::LessEqual:
            case Tok::GreaterEqual:
            case Tok::Shl:
            case Tok::Shr:
            case Tok::Xor: {
                const Tok x = tok_;
                // Returning at equal priority makes operators group from the left: "8 - 3 - 2"
                // gives (8 - 3) - 2 = 3.
                if (priority(op) >= priority(x))
                    return result;
                const FormulaValue left = pop();
                const FormulaValue right = expression(x);
                result = binary(x, left, right);
                push(result);
                break;
            }
            case Tok::LParen:
                // Tok::LParen has priority 0, so the inner call takes everything up to the closing
                // ")", which is checked and skipped here.
                result = expression(Tok::LParen);
                if (tok_ != Tok::RParen)
                    failExpected(QStringLiteral("')'"));
                next();
                push(result);
                break;
            default:
                // Set constructors, statements and declarations belong to the
                // scripting language around the formulas; they end up here.
                if (result.type != Type::Empty)
                    return result;
                failExpected(QStringLiteral("Expression"));
            }
        }
    }

    // After an operand: a second value in a row fails; an operator weaker
    // than op ends the operand of op.
    bool operandEnds(Tok op)
    {
        // Two operands in a row, as in "2 3" or "2 'a'", fail with error 110.
        if (isValueToken(tok_))
            fail(errMissingOperator, QStringLiteral("Missing operator or semicolon"));
        // End and the other priority-0 tokens end the operand of any operator but never that of
        // Tok::None or Tok::LParen.
        return priority(tok_) < priority(op);
    }

    // A literal, joined texts, or an identifier (always undeclared); reads on.
    FormulaValue operand()
    {
        if (tok_ == Tok::Identifier) {
            // The name is taken before reading on, because the next token replaces tokStart_ and
            // tokLen_.
            const QString name = src_.sliced(tokStart_, tokLen_).toString();
            next();
            // A call's arguments are evaluated before the undeclared-name failure, so an error
            // inside them is reported instead.
            if (tok_ == Tok::LParen)
                arguments();
            fail(errUndeclared, QStringLiteral("Undeclared Identifier '%1'").arg(name));
        }
        FormulaValue v;
        if (tok_ == Tok::Text) {
            // Adjacent text tokens join into one text: "'a' #66 'c'" gives "aBc".
            QString text = tokText_;
            next();
            while (tok_ == Tok::Text) {
                text += tokText_;
                next();
            }
            return makeText(std::move(text));
        }
        if (tok_ == Tok::True || tok_ == Tok::False) {
            v.type = Type::Boolean;
            v.boolean = tok_ == Tok::True;
        } else {
            // An integer or real value that was read with its token.
            v = tokValue_;
        }
        next();
        return v;
    }

    // Evaluates an argument list so that its errors come first.
    void arguments()
    {
        // An empty list "()" is skipped. Otherwise the read position is moved back and tok_ set to
        // "(" so that each expression(Tok::LParen) call reads the next argument after "(" or ",".
        const qsizetype save = pos_;
        next();
        if (tok_ == Tok::RParen)
            return;
        pos_ = save;
        tok_ = Tok::LParen;
        for (;;) {
            expression(Tok::LParen);
            if (tok_ == Tok::Comma)
                continue;
            if (tok_ != Tok::RParen)
                failExpected(QStringLiteral("')'"));
            return;
        }
    }

    // --- operations ------------------------------------------------------
    QString textOf(const FormulaValue& v) const
    {
        // Empty gives an empty string, so an empty value joins and compares like "".
        return v.type == Type::Text ? in_.texts[v.text] : QString();
    }

    // Texts become reals in the locale, truth values -1 or 0, empty 0.
    FormulaValue numeric(const FormulaValue& v) const
    {
        FormulaValue r;
        switch (v.type) {
        case Type::Empty:
            r.type = Type::Int32;
            r.int32 = 0;
            return r;
        case Type::Boolean:
            r.type = Type::Int32;
            r.int32 = v.boolean ? -1 : 0;
            return r;
        case Type::Text: {
            // The text is read as a decimal number in the run's locale. When that gives no value,
            // the operation fails with error 53.
            const auto d = common::parseDecimal(in_.texts[v.text], locale_);
            if (!d)
                detail::throwFailure(mismatch(), errTypeMismatch);
            r.type = Type::Real;
            r.real = *d;
            return r;
        }
        default: return v;
        }
    }

    // Expects a value already passed through numeric or integral; any type other than Int32 and
    // Int64 is read as a real.
    static double asDouble(const FormulaValue& v)
    {
        switch (v.type) {
        case Type::Int32: return v.int32;
        case Type::Int64: return static_cast<double>(v.int64);
        default: return v.real;
        }
    }

    // Expects an Int32 or Int64 value; any other type is read as int64.
    static std::int64_t asInt64(const FormulaValue& v)
    {
        return v.type == Type::Int32 ? v.int32 : v.int64;
    }

    static FormulaValue real(double d)
    {
        // An infinite result fails as an overflow, so no Real value holds an infinity.
        if (std::isinf(d))
            detail::throwFailure(floaterror::overflow());
        FormulaValue r;
        r.type = Type::Real;
        r.real = d;
        return r;
    }

    // Without `wide` the value is cut to 32 bits, so callers pass false only for results that fit.
    static FormulaValue integer(std::int64_t i, bool wide)
    {
        FormulaValue r;
        if (wide) {
            r.type = Type::Int64;
            r.int64 = i;
        } else {
            r.type = Type::Int32;
            r.int32 = static_cast<std::int32_t>(i);
        }
        return r;
    }

    static FormulaValue boolean(bool b)
    {
        FormulaValue r;
        r.type = Type::Boolean;
        r.boolean = b;
        return r;
    }

    // Reals round to the nearest integer, halves to even, before div, mod,
    // shifts and bitwise operations.
    FormulaValue integral(const FormulaValue& v) const
    {
        FormulaValue n = numeric(v);
        if (n.type != Type::Real)
            return n;
        // Rounds in the current rounding mode, halves to even by default: 2.5 gives 2 and 3.5
        // gives 4.
        const double r = std::nearbyint(n.real);
        // NaN and values outside [-2^63, 2^63) fail as an invalid operation instead of being
        // converted.
        if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
            detail::throwFailure(floaterror::invalidOperation());
        FormulaValue i;
        i.type = Type::Int64;
        i.int64 = static_cast<std::int64_t>(r);
        // A result that fits 32 bits becomes Int32, like an integer literal.
        if (i.int64 >= std::numeric_limits<std::int32_t>::min()
            && i.int64 <= std::numeric_limits<std::int32_t>::max()) {
            i.type = Type::Int32;
            i.int32 = static_cast<std::int32_t>(r);
        }
        return i;
    }

    FormulaValue negate(const FormulaValue& v) const
    {
        const FormulaValue n = numeric(v);
        switch (n.type) {
        case Type::Int32:
            if (n.int32 == std::numeric_limits<std::int32_t>::min())
                return integer(-std::int64_t(n.int32), true);
            return integer(-n.int32, false);
        case Type::Int64:
            // The negation is done in unsigned arithmetic, so the 64-bit minimum wraps to itself.
            return integer(static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(n.int64)),
                           true);
        default: return real(-n.real);
        }
    }

    FormulaValue notOf(const FormulaValue& v) const
    {
        // A truth value is negated logically; any other value is complemented bitwise after
        // rounding, so "not 0" gives -1 and "not 2.5" gives -3.
        if (v.type == Type::Boolean)
            return boolean(!v.boolean);
        const FormulaValue n = integral(v);
        return n.type == Type::Int64 ? integer(~n.int64, true) : integer(~n.int32, false);
    }

    FormulaValue binary(Tok op, const FormulaValue& a, const FormulaValue& b)
    {
        switch (op) {
        case Tok::Plus:
        case Tok::Minus:
        case Tok::Star: return arithmetic(op, a, b);
        case Tok::Slash: {
            const double x = asDouble(numeric(a));
            const double y = asDouble(numeric(b));
            // Dividing by zero fails with one of two messages: 0/0 gives the invalid-operation
            // text and any other x/0 the division-by-zero text. "7/2" gives Real 3.5 even for
            // integers.
            if (y == 0)
                detail::throwFailure(x == 0 ? floaterror::invalidOperation()
                                            : floaterror::divisionByZero());
            return real(x / y);
        }
        case Tok::Div:
        case Tok::Mod: return divMod(op == Tok::Div, integral(a), integral(b));
        case Tok::Shl:
        case Tok::Shr: {
            // Both operands are cut to their low 32 bits, and the result is always Int32.
            const auto x = static_cast<std::uint32_t>(asInt64(integral(a)));
            // Only the low 5 bits of the count are used: "1 shl 33" gives 2, and "-1 shr 28"
            // shifts the unsigned 0xFFFFFFFF and gives 15.
            const auto n = static_cast<unsigned>(asInt64(integral(b)) & 31);
            const std::uint32_t r = op == Tok::Shl ? x << n : x >> n;
            return integer(static_cast<std::int32_t>(r), false);
        }
        case Tok::And:
        case Tok::Or:
        case Tok::Xor: return bitwise(op, a, b);
        default: return compare(op, a, b);
        }
    }

    FormulaValue arithmetic(Tok op, const FormulaValue& a, const FormulaValue& b)
    {
        // Two Int32 operands take the direct path, the most common case.
        if (a.type == Type::Int32 && b.type == Type::Int32)
            return arithmetic32(op, a.int32, b.int32);
        const bool aText = a.type == Type::Text, bText = b.type == Type::Text;
        // "+" joins texts when one side is a text and the other is a text or empty. "'1' + 1"
        // instead converts the text in the locale and gives a real.
        if (op == Tok::Plus && (aText || bText) && (aText || a.type == Type::Empty)
            && (bText || b.type == Type::Empty))
            return makeText(textOf(a) + textOf(b));
        const FormulaValue x = numeric(a), y = numeric(b);
        if (x.type == Type::Real || y.type == Type::Real) {
            const double p = asDouble(x), q = asDouble(y);
            return real(op == Tok::Plus ? p + q : op == Tok::Minus ? p - q : p * q);
        }
        const std::int64_t p = asInt64(x), q = asInt64(y);
        // Here neither value is real and at least one is Int64. Sums and differences wrap modulo
        // 2^64, and an overflowing product becomes a double.
        if (x.type == Type::Int64 || y.type == Type::Int64) {
            // 64-bit sums wrap around; products move to doubles.
            const auto up = static_cast<std::uint64_t>(p), uq = static_cast<std::uint64_t>(q);
            if (op == Tok::Plus)
                return integer(static_cast<std::int64_t>(up + uq), true);
            if (op == Tok::Minus)
                return integer(static_cast<std::int64_t>(up - uq), true);
            std::int64_t r;
            if (__builtin_mul_overflow(p, q, &r))
                return real(static_cast<double>(p) * static_cast<double>(q));
            return integer(r, true);
        }
        return arithmetic32(op, p, q);
    }

    // Two 32-bit operands: exact in 64 bits; a result beyond 32 bits is done on doubles.
    static FormulaValue arithmetic32(Tok op, std::int64_t p, std::int64_t q)
    {
        // Two 32-bit values never overflow 64 bits here. A result outside 32 bits becomes Real,
        // not Int64, so 2147483647 + 1 gives Real 2147483648.
        const std::int64_t r = op == Tok::Plus ? p + q : op == Tok::Minus ? p - q : p * q;
        if (r < std::numeric_limits<std::int32_t>::min()
            || r > std::numeric_limits<std::int32_t>::max())
            return real(op == Tok::Plus        ? double(p) + double(q)
                            : op == Tok::Minus ? double(p) - double(q)
                                               : double(p) * double(q));
        return integer(r, false);
    }

    static FormulaValue divMod(bool isDiv, const FormulaValue& x, const FormulaValue& y)
    {
        const std::int64_t p = asInt64(x), q = asInt64(y);
        // Unlike "/", a zero divisor fails with a single message for every dividend.
        if (q == 0)
            detail::throwFailure(QStringLiteral("Division durch Null"));
        const bool wide = x.type == Type::Int64 || y.type == Type::Int64;
        // The 64-bit minimum divided by -1 stays the minimum, and the 32-bit minimum becomes Int64
        // 2147483648. Any value mod -1 is 0.
        if (q == -1) // the one quotient that can leave the range
            return isDiv
                ? (p == std::numeric_limits<std::int64_t>::min()
                       ? integer(p, true)
                       : integer(-p, wide || p == std::numeric_limits<std::int32_t>::min()))
                : integer(0, wide);
        // C++ division truncates toward zero, so -7 div 2 gives -3 and -7 mod 2 gives -1.
        return integer(isDiv ? p / q : p % q, wide);
    }

    FormulaValue bitwise(Tok op, const FormulaValue& a, const FormulaValue& b) const
    {
        // Two truth values combine logically. Otherwise both sides are rounded, truth values
        // become -1 or 0, and the bits combine: "true and 3" gives 3.
        if (a.type == Type::Boolean && b.type == Type::Boolean) {
            const bool p = a.boolean, q = b.boolean;
            return boolean(op == Tok::And ? (p && q) : op == Tok::Or ? (p || q) : (p != q));
        }
        const FormulaValue x = integral(a), y = integral(b);
        const std::int64_t p = asInt64(x), q = asInt64(y);
        const std::int64_t r = op == Tok::And ? (p & q) : op == Tok::Or ? (p | q) : (p ^ q);
        return integer(r, x.type == Type::Int64 || y.type == Type::Int64);
    }

    FormulaValue compare(Tok op, const FormulaValue& a, const FormulaValue& b) const
    {
        int c;
        const bool aText = a.type == Type::Text, bText = b.type == Type::Text;
        // Texts and empty values compare as strings, by character values and case-sensitively.
        if ((aText || a.type == Type::Empty) && (bText || b.type == Type::Empty)) {
            c = textOf(a).compare(textOf(b));
        } else if (a.type == Type::Boolean && b.type == Type::Boolean) {
            // Two truth values order false before true. Compared with a number, a truth value
            // counts as -1, so "true < 0" holds.
            c = int(a.boolean) - int(b.boolean);
        } else {
            const FormulaValue x = numeric(a), y = numeric(b);
            // Integers compare exactly in 64 bits. A real on either side makes both doubles.
            if (x.type != Type::Real && y.type != Type::Real) {
                const std::int64_t p = asInt64(x), q = asInt64(y);
                c = p < q ? -1 : p > q ? 1 : 0;
            } else {
                const double p = asDouble(x), q = asDouble(y);
                c = p < q ? -1 : p > q ? 1 : 0;
            }
        }
        switch (op) {
        case Tok::Equal: return boolean(c == 0);
        case Tok::NotEqual: return boolean(c != 0);
        case Tok::Less: return boolean(c < 0);
        case Tok::Greater: return boolean(c > 0);
        case Tok::LessEqual: return boolean(c <= 0);
        // Only GreaterEqual reaches this case, since binary sends just the six comparisons here.
        default: return boolean(c >= 0);
        }
    }

    // The stack and text pool shared with the interpreter; runIn resets them.
    detail::FormulaStore& in_;
    const QLocale& locale_;
    QStringView src_;
    // Raw code units of src_; len_ is their count.
    const char16_t* text_;
    qsizetype len_;
    // Read position of the next token in text_.
    qsizetype pos_ = 0;
    // Current token and the one before it, which decides whether "+" or "-" is a sign.
    Tok tok_ = Tok::None;
    Tok prev_ = Tok::None;
    // Source span of the current token, used for names and error messages.
    qsizetype tokStart_ = 0;
    qsizetype tokLen_ = 0;
    // Value of the current Integer or Real token.
    FormulaValue tokValue_;
    // Decoded contents of the current Text token.
    QString tokText_;
    // Current nesting of expression(), checked against maxDepth.
    int depth_ = 0;
};

namespace {

FormulaValue runIn(detail::FormulaStore& store, const QLocale& locale, QStringView formula)
{
    // Values left on the stack by earlier runs or nested calls are dropped here, and the text pool
    // starts empty.
    store.top = 0;
    store.texts.clear();
    try {
        FormulaValue v = FormulaRun(store, locale, formula).run();
        // The text pool is kept after the run, so a Text result can still be read through its
        // index.
        store.top = 0;
        return v;
    } catch (...) {
        // The stack is emptied on a failure too, and the failure is rethrown to the caller's
        // detail::caught.
        store.top = 0;
        throw;
    }
}

long double toExtendedIn(const detail::FormulaStore& store, const QLocale& locale,
                         const FormulaValue& value)
{
    switch (value.type) {
    case Type::Empty: return 0;
    // Truth values convert as -1 or 0, the same as in numeric.
    case Type::Boolean: return value.boolean ? -1 : 0;
    case Type::Int32: return value.int32;
    case Type::Int64: return static_cast<long double>(value.int64);
    case Type::Real: return value.real;
    case Type::Text: break;
    }
    // A text converts only if it parses in the locale. Otherwise the variant conversion message is
    // thrown with error number 0.
    const auto d = common::parseDecimal(store.texts[value.text], locale);
    if (!d)
        detail::throwFailure(QStringLiteral(
            "Variante des Typs (String) konnte nicht in Typ (Double) konvertiert werden"));
    return *d;
}

} // namespace

FormulaInterpreter::FormulaInterpreter(const QLocale& locale) : locale_(locale) { }

EvalOutcome<FormulaValue> FormulaInterpreter::run(QStringView formula)
{
    // Only failures thrown as EvalThrow become an EvalFailure; the value is returned as it is.
    return detail::caught([&] { return runIn(store_, locale_, formula); });
}

EvalOutcome<long double> FormulaInterpreter::toExtended(const FormulaValue& value) const
{
    // A Text value must come from this interpreter's latest run, since its index refers to store_.
    return detail::caught([&] { return toExtendedIn(store_, locale_, value); });
}

EvalOutcome<long double> FormulaInterpreter::evaluate(QStringView formula)
{
    // Runs and converts in one guarded step, so the text pool is still intact when a Text result
    // is converted.
    return detail::caught(
        [&] { return toExtendedIn(store_, locale_, runIn(store_, locale_, formula)); });
}

EvalOutcome<long double> evaluateFormulaLanguage(QStringView formula, const QLocale& locale)
{
    // A fresh local store for each call, so nothing is shared between calls and the pool ends with
    // the call.
    detail::FormulaStore store;
    return detail::caught(
        [&] { return toExtendedIn(store, locale, runIn(store, locale, formula)); });
}

} // namespace zifrel
