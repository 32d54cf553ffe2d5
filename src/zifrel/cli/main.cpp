// zifrel-eval: evaluates formulas from standard input, one per line, as the
// calculator's input line in edit mode would, and prints what it shows.

#include "calculator.h"
#include "fullstop.h"
#include "numbers.h"

#include <QLocale>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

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
    explicit LineReader(Output& output) : output_(output) {}

    // Next line without its end; false at the end of the input. `tooLong`
    // is set for a line longer than kMaxLine, whose text is dropped.
    bool next(std::string& line, bool& tooLong)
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

private:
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
};

// The calculator every line meets: started in German, in edit mode. One is
// made for the whole run: "=" in edit mode takes the line as the whole
// formula and keeps nothing from the line before that it reads again.
class Evaluator {
public:
    explicit Evaluator(bool round) : calc_(QLocale(QLocale::German, QLocale::Germany))
    {
        calc_.formShow();
        if (round)
            calc_.setRounding(true, QString());
        calc_.editKey();
    }

    void answer(const std::string& raw, Output& out)
    {
        setLine(raw);
        if (common::isBlank(line_)) {
            out.line("= ", QString());
            return;
        }
        const zifrel::Effect e = calc_.equals(line_);
        // Lets go of the line, so the next one is decoded into the same buffer.
        calc_.setFormulaText(QString());
        if (e.errorReport)
            out.line("! ", common::withFullStop(*e.errorReport));
        else if (e.subtotal)
            out.line("~ ", *e.subtotal);
        else
            out.line("= ", e.input ? *e.input : line_);
    }

private:
    // UTF-8 to the QString the input line would hold; ASCII, the usual case,
    // is widened in place without a new allocation.
    void setLine(const std::string& raw)
    {
        for (const char c : raw) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                line_ = QString::fromStdString(raw);
                return;
            }
        }
        line_.resize(qsizetype(raw.size()));
        QChar* chars = line_.data();
        for (std::size_t i = 0; i < raw.size(); ++i)
            chars[i] = QLatin1Char(raw[i]);
    }

    zifrel::Calculator calc_;
    QString line_;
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
            std::fprintf(stderr, "usage: zifrel-eval [--round]\n"
                                 "Reads formulas from standard input, one per line, and prints\n"
                                 "'= result', '~ subtotal' or '! error' for each.\n");
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }
    Output out;
    LineReader input(out);
    Evaluator evaluator(round);
    std::string raw;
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
