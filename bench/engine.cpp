// One-shot formula evaluation (parse + evaluate afresh each time) of the
// calculator against the lower bound and two peer libraries, on one corpus.
// Prints Google Benchmark's table, then ns per formula, the ratios to the
// lower bound and to fparser, and the geometric means.
#include "zifrel/engine/formulalanguage.h"
#include "zifrel/engine/powerexpression.h"

#include <benchmark/benchmark.h>
#include <fparser.hh>
#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<std::string> corpus()
{
    std::string ones = "1";
    for (int i = 1; i < 200; ++i)
        ones += "+1";
    return {"12.5*1.19",
            "(1+2)*3-4/5",
            "200+(200/100*15)",
            "99999*99999",
            "2*-3+4*5-6/7",
            "((((1+2)*3)+4)*5)",
            ones,
            "1.5+2.25*3.125-4.0625/5.5",
            "7/2",
            "2^10"};
}

const std::vector<std::string>& formulas()
{
    static const std::vector<std::string> f = corpus();
    return f;
}

// The calculator holds its input line as a QString already.
const std::vector<QString>& qformulas()
{
    static const std::vector<QString> f = [] {
        std::vector<QString> out;
        for (const auto& s : formulas())
            out.push_back(QString::fromStdString(s));
        return out;
    }();
    return f;
}

// The floor any evaluator pays: look at every character once and convert
// every number with strtod.
double lowerBound(const std::string& s)
{
    double sum = 0;
    const char* p = s.c_str();
    while (*p) {
        if (*p >= '0' && *p <= '9') {
            char* end;
            sum += std::strtod(p, &end);
            p = end;
        } else {
            ++p;
        }
    }
    return sum;
}

void BM_LowerBound(benchmark::State& state)
{
    const std::string& f = formulas()[size_t(state.range(0))];
    for (auto _ : state)
        benchmark::DoNotOptimize(lowerBound(f));
}

// What "=" runs: the power-expression evaluator for a formula with "^",
// the formula language (one interpreter, reused) for the rest.
void BM_Zifrel(benchmark::State& state)
{
    const QString& f = qformulas()[size_t(state.range(0))];
    zifrel::FormulaInterpreter interpreter(QLocale(QLocale::German, QLocale::Germany));
    for (auto _ : state) {
        zifrel::EvalOutcome<long double> v = f.contains(QLatin1Char('^'))
            ? zifrel::evaluateExpression(f)
            : interpreter.evaluate(f);
        benchmark::DoNotOptimize(v);
    }
}

// Each evaluator alone on the whole corpus (the formula language stops at
// "^", a stray token for it).
void BM_FormulaLanguage(benchmark::State& state)
{
    const QString& f = qformulas()[size_t(state.range(0))];
    zifrel::FormulaInterpreter interpreter(QLocale(QLocale::German, QLocale::Germany));
    for (auto _ : state)
        benchmark::DoNotOptimize(interpreter.evaluate(f));
}

void BM_PowerExpression(benchmark::State& state)
{
    const QString& f = qformulas()[size_t(state.range(0))];
    for (auto _ : state)
        benchmark::DoNotOptimize(zifrel::evaluateExpression(f));
}

void BM_Fparser(benchmark::State& state)
{
    const std::string& f = formulas()[size_t(state.range(0))];
    FunctionParser fp;
    for (auto _ : state) {
        if (fp.Parse(f, "") >= 0)
            state.SkipWithError("fparser rejected the formula");
        benchmark::DoNotOptimize(fp.Eval(nullptr));
    }
}

void BM_Muparser(benchmark::State& state)
{
    const std::string& f = formulas()[size_t(state.range(0))];
    mu::Parser p;
    for (auto _ : state) {
        p.SetExpr(f); // a new text is parsed again on the next Eval
        benchmark::DoNotOptimize(p.Eval());
    }
}

void corpusArgs(benchmark::internal::Benchmark* b)
{
    for (size_t i = 0; i < formulas().size(); ++i)
        b->Arg(int64_t(i));
}

BENCHMARK(BM_LowerBound)->Apply(corpusArgs);
BENCHMARK(BM_Zifrel)->Apply(corpusArgs);
BENCHMARK(BM_FormulaLanguage)->Apply(corpusArgs);
BENCHMARK(BM_PowerExpression)->Apply(corpusArgs);
BENCHMARK(BM_Fparser)->Apply(corpusArgs);
BENCHMARK(BM_Muparser)->Apply(corpusArgs);

// Keeps ns per run ("BM_X/i" -> time), the median when repetitions are asked for.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::map<int, double>> ns;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const bool aggregate = r.run_type == Run::RT_Aggregate;
            if (r.error_occurred || (aggregate && r.aggregate_name != "median"))
                continue;
            const std::string name = r.run_name.function_name;
            const int arg = std::atoi(r.run_name.args.c_str());
            if (aggregate || !ns[name].count(arg))
                ns[name][arg] = r.GetAdjustedCPUTime(); // ns; CPU time, as the machine is shared
        }
    }
};

std::string shortName(std::string s, size_t width)
{
    if (s.size() > width)
        s = s.substr(0, width - 3) + "...";
    return s;
}

void printSummary(SummaryReporter& rep)
{
    // Only the evaluators measured on the whole corpus (a filter may drop some).
    std::erase_if(rep.ns,
                  [](const auto& entry) { return entry.second.size() != formulas().size(); });
    const auto& bound = rep.ns.at("BM_LowerBound");
    const auto fp = rep.ns.find("BM_Fparser");
    std::printf("\nns per formula (ratio to the lower bound / to fparser)\n%-28s", "formula");
    for (const auto& [name, _] : rep.ns)
        std::printf(" %22s", name.c_str() + 3);
    std::printf("\n");
    std::map<std::string, double> logSum;
    for (size_t i = 0; i < formulas().size(); ++i) {
        std::printf("%-28s", shortName(formulas()[i], 28).c_str());
        for (const auto& [name, times] : rep.ns) {
            const double t = times.at(int(i));
            const double vsFp = fp != rep.ns.end() ? t / fp->second.at(int(i)) : NAN;
            std::printf(" %8.0f (%5.2f/%5.2f)", t, t / bound.at(int(i)), vsFp);
            logSum[name] += std::log(t);
        }
        std::printf("\n");
    }
    std::printf("%-28s", "geometric mean");
    const double n = double(formulas().size());
    const double boundMean = std::exp(logSum["BM_LowerBound"] / n);
    const double fpMean = fp != rep.ns.end() ? std::exp(logSum["BM_Fparser"] / n) : NAN;
    for (const auto& [name, _] : rep.ns) {
        const double g = std::exp(logSum[name] / n);
        std::printf(" %8.0f (%5.2f/%5.2f)", g, g / boundMean, g / fpMean);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.ns.count("BM_LowerBound")
        && reporter.ns["BM_LowerBound"].size() == formulas().size())
        printSummary(reporter);
    benchmark::Shutdown();
    return 0;
}
