// tarvo-check: checks a bill from a .tvp file and prints the result as one
// JSON object, for scripts. The figures and messages are the window's.

#include "tarvo/core/billcheck.h"
#include "tarvo/core/billcheckfile.h"
#include "tarvo/core/plausibility.h"

#include <QCoreApplication>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const char* const kUsage
    = "Aufruf: tarvo-check DATEI.tvp\n"
      "Prüft eine Energierechnung aus DATEI.tvp und gibt das Ergebnis als JSON aus.\n";

// Everything goes out in one piece; a failed write (a full disk) is an error
// of its own, told on standard error.
int answer(const QByteArray& json, int status)
{
    if (std::fwrite(json.constData(), 1, size_t(json.size()), stdout) != size_t(json.size())
        || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "tarvo-check: standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // No event loop runs.
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 1
        && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        std::fputs(kUsage, stderr);
        return 0;
    }
    // A file whose name starts with "-" is given as ./-name.
    if (args.size() != 1 || args[0].startsWith(QLatin1Char('-'))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    namespace bc = tarvo::billcheck;
    // The name's own bytes: one that is not UTF-8 does not survive a QString.
    const auto file = bc::readCheckFileNative(QByteArray(argv[1]));
    if (const auto* e = file.failureIf())
        return answer(bc::errorJson(e->message), 1);
    // The file's numbers have "." as decimal separator.
    const bc::Check& check = file.value();
    const auto result = bc::calculate(check);
    if (const auto* e = result.failureIf())
        return answer(bc::errorJson(e->message), 1);
    QStringList warnings;
    for (const bc::Warning& w : bc::plausibilityWarnings(check))
        warnings << w.text;
    return answer(bc::resultJson(result.value(), warnings), 0);
}
