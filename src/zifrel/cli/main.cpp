// zifrel-eval: evaluates formulas from standard input, one per line, as the
// calculator's input line in edit mode would, and prints what it shows.

#include "calculator.h"
#include "fullstop.h"
#include "numbers.h"

#include <QLocale>
#include <QString>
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

// Each answer goes out at once, so a pipe gets it line by line; output that
// can't be written (a full disk, /dev/full) ends the program with an error.
void writeLine(const QString& text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size())
        || std::fflush(stdout) != 0)
        fail("can't write the output", errno ? errno : EIO);
}

// Splits standard input into lines, reading in pieces: what has arrived is
// answered at once, and a line without end never grows past kMaxLine.
class LineReader {
public:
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
    bool fill()
    {
        char chunk[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                fail("can't read the input", errno);
            if (n == 0)
                return false;
            buffer_.assign(chunk, std::size_t(n));
            return true;
        }
    }

    std::string buffer_;
    std::size_t pos_ = 0;
};

QString evaluateLine(const QString& line, bool round)
{
    // Each line meets a freshly started calculator in German.
    zifrel::Calculator calc(QLocale(QLocale::German, QLocale::Germany));
    calc.formShow();
    if (round)
        calc.setRounding(true, QString());
    calc.editKey();
    if (common::trimmed(line).isEmpty())
        return QStringLiteral("= ");
    const zifrel::Effect e = calc.equals(line);
    if (e.errorReport)
        return QStringLiteral("! ") + common::withFullStop(*e.errorReport);
    if (e.subtotal)
        return QStringLiteral("~ ") + *e.subtotal;
    return QStringLiteral("= ") + e.input.value_or(line);
}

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
    LineReader input;
    std::string raw;
    bool tooLong = false;
    while (input.next(raw, tooLong)) {
        if (tooLong)
            writeLine(QStringLiteral("! Zeile länger als 1 MiB: nicht berechnet."));
        else
            writeLine(evaluateLine(QString::fromStdString(raw), round));
    }
    return 0;
}
