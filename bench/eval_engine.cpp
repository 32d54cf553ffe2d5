// The engine alone on a file of formulas, one per line: what "=" runs for each
// (the power-expression evaluator for a formula with "^", a one-shot run of
// the formula language for the rest), without reading, formatting or writing.
// Prints the best CPU time of five passes over the whole file, in seconds.
//   eval_engine FILE
#include "zifrel/engine/evalerror.h"
#include "zifrel/engine/formulalanguage.h"
#include "zifrel/engine/powerexpression.h"

#include <QFile>
#include <QLocale>
#include <QString>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: eval_engine FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "eval_engine: can't read %s\n", argv[1]);
        return 1;
    }
    // The texts as the calculator hands them over: commas already full stops.
    std::vector<QString> formulas;
    for (QByteArray line; !(line = file.readLine()).isEmpty();)
        formulas.push_back(
            QString::fromUtf8(line.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')));

    const QLocale locale(QLocale::German, QLocale::Germany);
    double best = 0;
    long double sum = 0;
    long failed = 0;
    for (int pass = 0; pass < 5; ++pass) {
        const double start = cpuSeconds();
        for (const QString& f : formulas) {
            const zifrel::EvalOutcome<long double> v = f.contains(QLatin1Char('^'))
                ? zifrel::evaluateExpression(f)
                : zifrel::evaluateFormulaLanguage(f, locale);
            if (v)
                sum += *v;
            else
                ++failed;
        }
        const double t = cpuSeconds() - start;
        if (pass == 0 || t < best)
            best = t;
    }
    volatile long double keep; // the results must be computed
    keep = sum;
    std::printf("%.4f\n", best);
    std::fprintf(stderr, "eval_engine: %zu formulas, %ld failed per pass\n", formulas.size(),
                 failed / 5);
    return 0;
}
