// Adding an entry to the history tape with 1,000 entries present (the oldest
// falls out): in memory only, and with the pane showing it, painted and put
// on the (offscreen) screen. The file write, which runs after the key, is
// not part of it. And opening the pane on a tape file whose entry is a
// 10 MB line: read, shown and painted.
#include "zifrel/calculator/history.h"
#include "zifrel/ui/historypane.h"
#include "common/core/linefile.h"

#include <QApplication>
#include <QListView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

zifrel::HistoryEntry entry(int i)
{
    return {QString::number(i) + QStringLiteral("*1.19+(200/100 *15)"),
            QString::number(i * 1.19 + 30, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))};
}

zifrel::History fullTape()
{
    zifrel::History history; // no file: the write is measured apart
    for (int i = 0; i < zifrel::History::capacity; ++i)
        history.add(entry(i));
    return history;
}

// Shown at its size beside the keypad, painted.
void open(HistoryPane& pane)
{
    pane.setHeading(QStringLiteral("Verlauf"));
    pane.resize(220, 330);
    pane.show();
    pane.follow();
    QApplication::processEvents();
}

void BM_AddInMemory(benchmark::State& state)
{
    zifrel::History history = fullTape();
    int i = 0;
    for (auto _ : state) {
        history.add(entry(++i));
        benchmark::DoNotOptimize(history.entries().constData());
    }
}

void BM_AddOnScreen(benchmark::State& state)
{
    zifrel::History history = fullTape();
    HistoryPane pane(history);
    open(pane);
    int i = 0;
    for (auto _ : state) {
        history.add(entry(++i));
        pane.follow();
        // What the next pass of the event loop paints and puts on screen.
        QApplication::processEvents();
    }
    if (pane.list()->model()->rowCount() != zifrel::History::capacity)
        state.SkipWithError("the pane lost track of the tape");
}

void BM_OpenOnA10MBEntry(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zifrel-verlauf.txt"));
    if (!common::writeLines(path,
                            {QStringLiteral("1+2"), QStringLiteral("3"),
                             QString(10'000'000, QLatin1Char('7')), QStringLiteral("7")}))
        qFatal("could not write the file");
    for (auto _ : state) {
        zifrel::History history(path);
        if (history.load())
            state.SkipWithError("the tape could not be read");
        HistoryPane pane(history);
        open(pane);
    }
}

BENCHMARK(BM_AddInMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddOnScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenOnA10MBEntry)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
