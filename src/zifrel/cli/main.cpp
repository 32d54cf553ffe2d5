// zifrel-eval: evaluates formulas from standard input, one per line, as the
// calculator's input line in edit mode would, and prints what it shows.

#include "calculator.h"
#include "fullstop.h"
#include "numbers.h"

#include <QLocale>
#include <QString>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void writeLine(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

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
    std::string raw;
    while (std::getline(std::cin, raw)) {
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        writeLine(evaluateLine(QString::fromStdString(raw), round));
    }
    return 0;
}
