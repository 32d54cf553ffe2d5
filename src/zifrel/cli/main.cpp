// zifrel-eval: evaluates formulas from standard input, one per line, as the
// calculator's input line in edit mode would, and prints what it shows.

#include "zifrel/calculator/calculator.h"
#include "zifrel/engine/evalerror.h"
#include "common/core/fullstop.h"
#include "common/core/numbers.h"

#include <QLocale>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// A longer line is answered with an error instead of being held in memory.
constexpr std::size_t kMaxLine = 1024 * 1024;

[[noreturn]] void fail(const char* what, int error)
{
    std::fprintf(stderr, "zifrel-eval: %s: %s\n", what, std::strerror(error));
    std::exit(1);
}

// Answers are gathered and written in blocks: one write per line cost more
// than the evaluation. The reader flushes them before it waits for input, so
// a pipe still gets each answer as soon as its line is complete. Output that
// can't be written (a full disk, /dev/full) ends the program with an error.
class Output {
public:
    // Adds one answer: an ASCII prefix, then the text.
    void line(const char* prefix, const QString& text)
    {
        const std::size_t start = buffer_.size();
        const std::size_t prefixSize = std::strlen(prefix);
        const auto n = std::size_t(text.size());
        buffer_.resize(start + prefixSize + n + 1);
        char* p = std::copy_n(prefix, prefixSize, buffer_.data() + start);
        const auto* chars = text.utf16();
        unsigned high = 0;
        for (std::size_t i = 0; i < n; ++i) {
            high |= chars[i];
            p[i] = char(chars[i]);
        }
        if (high >= 0x80) { // rare: a message with an umlaut
            const QByteArray utf8 = text.toUtf8();
            buffer_.resize(start + prefixSize);
            buffer_.append(utf8.constData(), std::size_t(utf8.size()));
            buffer_ += '\n';
        } else {
            p[n] = '\n';
        }
        if (buffer_.size() >= kOutputBlock)
            flush();
    }

    // Adds one answer in ASCII.
    void line(const char* prefix, const char* text, const char* end)
    {
        buffer_.append(prefix);
        buffer_.append(text, end);
        buffer_ += '\n';
        if (buffer_.size() >= kOutputBlock)
            flush();
    }

    void flush()
    {
        const char* p = buffer_.data();
        std::size_t left = buffer_.size();
        while (left > 0) {
            const ssize_t n = ::write(STDOUT_FILENO, p, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                fail("can't write the output", n < 0 ? errno : EIO);
            p += n;
            left -= std::size_t(n);
        }
        buffer_.clear();
    }

private:
    static constexpr std::size_t kOutputBlock = 64 * 1024;
    std::string buffer_;
};

// Splits standard input into lines, reading in pieces: what has arrived is
// answered at once, and a line without end never grows past kMaxLine.
class LineReader {
public:
    explicit LineReader(Output& output) : output_(output) { }

    // Next line without its end; false at the end of the input. `tooLong`
    // is set for a line longer than kMaxLine, whose text is dropped. The
    // line stays valid until the next call.
    bool next(std::string_view& line, bool& tooLong)
    {
        // Usually the whole line is in the buffer: no copy then.
        const std::size_t end = buffer_.find('\n', pos_);
        if (end != std::string::npos && end - pos_ <= kMaxLine + 1) {
            line = std::string_view(buffer_).substr(pos_, end - pos_);
            pos_ = end + 1;
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            tooLong = line.size() > kMaxLine;
            if (tooLong)
                line = {};
            return true;
        }
        const bool more = gather(line_, tooLong);
        line = line_;
        return more;
    }

private:
    // A line that reaches past the buffer: gathered in pieces.
    bool gather(std::string& line, bool& tooLong)
    {
        tooLong = false;
        line.clear();
        for (;;) {
            const std::size_t end = buffer_.find('\n', pos_);
            const std::size_t available = (end == std::string::npos ? buffer_.size() : end) - pos_;
            // One more byte for the CR of a CR LF line end.
            if (!tooLong && line.size() + available > kMaxLine + 1) {
                tooLong = true;
                line.clear();
            }
            if (!tooLong)
                line.append(buffer_, pos_, available);
            if (end != std::string::npos) {
                pos_ = end + 1;
                break;
            }
            buffer_.clear();
            pos_ = 0;
            if (!fill()) {
                if (line.empty() && !tooLong)
                    return false;
                break; // a last line without an end
            }
        }
        if (!tooLong && !line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > kMaxLine) {
            tooLong = true;
            line.clear();
        }
        return true;
    }

    // Called only when no complete line is left: the answers so far go out
    // before the read that may wait.
    bool fill()
    {
        output_.flush();
        for (;;) {
            buffer_.resize(kChunk);
            const ssize_t n = ::read(STDIN_FILENO, buffer_.data(), kChunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                fail("can't read the input", errno);
            buffer_.resize(std::size_t(n));
            return n > 0;
        }
    }

    static constexpr std::size_t kChunk = 64 * 1024;
    Output& output_;
    std::string buffer_;
    std::size_t pos_ = 0;
    std::string line_;
};

// What "=" shows for each line in the calculator's edit mode, started in
// German: the line is the whole formula, and nothing carries over from the
// line before.
class Evaluator {
public:
    explicit Evaluator(bool round)
        : round_(round), locale_(zifrel::numberLocale(QLocale(QLocale::German, QLocale::Germany)))
    {
        const QString point = locale_.decimalPoint();
        if (point.size() == 1 && point.front().unicode() < 0x80)
            point_ = char(point.front().unicode());
    }

    void answer(std::string_view raw, Output& out)
    {
        if (!setLine(raw)) {
            out.line("= ", QString());
            return;
        }
        zifrel::FormulaKind kind;
        const zifrel::EvalOutcome<long double> computed = zifrel::computeFormula(line_, locale_,
                                                                                 kind);
        if (const zifrel::EvalFailure* failure = computed.failureIf()) {
            out.line("! ", common::withFullStop(failure->message));
            return;
        }
        const long double value = *computed;
        const bool subtotal = kind == zifrel::FormulaKind::Subtotal;
        const char* prefix = subtotal ? "~ " : "= ";
        if (round_ || subtotal) {
            out.line(prefix, zifrel::formatTwoDecimals(value, locale_));
        } else if (point_ != 0) {
            char text[common::maxGeneralText];
            out.line(prefix, text, common::formatGeneral(value, point_, text));
        } else {
            out.line(prefix, common::formatGeneral(value, locale_));
        }
    }

private:
    // UTF-8 to the UTF-16 text the input line would hold, its commas made
    // full stops as "=" does; false when it is blank. ASCII, the usual case,
    // is widened in one pass into a buffer that only grows.
    bool setLine(std::string_view raw)
    {
        const std::size_t n = raw.size();
        if (wide_.size() < n)
            wide_.resize(n);
        char16_t* chars = wide_.data();
        const auto* bytes = reinterpret_cast<const unsigned char*>(raw.data());
        // One pass the compiler can vectorise: the highest byte tells blank
        // lines (all <= 32) and non-ASCII ones apart.
        unsigned char highest = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char c = bytes[i];
            highest = std::max(highest, c);
            chars[i] = c == ',' ? u'.' : char16_t(c);
        }
        line_ = QStringView(chars, qsizetype(n));
        if (highest >= 0x80) {
            nonAscii_ = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
            if (common::isBlank(nonAscii_))
                return false;
            nonAscii_.replace(QLatin1Char(','), QLatin1Char('.'));
            line_ = nonAscii_;
            return true;
        }
        return highest > 32;
    }

    bool round_;
    QLocale locale_;
    char point_ = 0; // the locale's decimal separator when it is one ASCII character
    std::vector<char16_t> wide_;
    QString nonAscii_;
    QStringView line_;
};

} // namespace

int main(int argc, char** argv)
{
    bool round = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--round") {
            round = true;
        } else {
            std::fprintf(stderr,
                         "usage: zifrel-eval [--round]\n"
                         "Reads formulas from standard input, one per line, and prints\n"
                         "'= result', '~ subtotal' or '! error' for each.\n");
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }
    Output out;
    LineReader input(out);
    Evaluator evaluator(round);
    std::string_view raw;
    bool tooLong = false;
    while (input.next(raw, tooLong)) {
        if (tooLong)
            out.line("! ", QStringLiteral("Zeile länger als 1 MiB: nicht berechnet."));
        else
            evaluator.answer(raw, out);
    }
    out.flush();
    return 0;
}
