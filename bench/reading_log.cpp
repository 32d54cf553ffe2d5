// The meter-reading log at scale: writes a log of daily readings for five
// meters (20 years: 36,500 readings), then times what opening its window
// costs: reading the file, the chart's series and the forecast of every
// meter. Prints the median of the runs per step and, as its last line,
// "total: N ms". Before it, what a save costs once another program has
// written since the window read the file: read again, merged, written.
// With --growth it also measures 3,650 to 365,000 readings.
//
//   bench/reading_log [--runs N] [--growth]
#include "tarvo/core/readingforecast.h"
#include "tarvo/core/readinglog.h"
#include "tarvo/core/readinglogsync.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace tarvo;

// Daily readings ending today: gas with a winter peak, electricity, water
// with an exchange and a 5-digit meter that rolls over.
ReadingLog makeLog(int readings)
{
    ReadingLog log = defaultLog();
    log.meters.append(
        {MeterKind::Other, QStringLiteral("Wasser"), QStringLiteral("m³"), 4.2, 0, {}});
    log.meters.append({MeterKind::Other,
                       QStringLiteral("Strom Wärmepumpe"),
                       QStringLiteral("kWh"),
                       std::nullopt,
                       5,
                       {}});
    log.meters.append(
        {MeterKind::Other, QStringLiteral("Garten"), QStringLiteral("m³"), std::nullopt, 0, {}});
    const int perMeter = readings / int(log.meters.size());
    const QDate today = QDate::currentDate();
    for (qsizetype m = 0; m < log.meters.size(); ++m) {
        Meter& meter = log.meters[m];
        meter.readings.reserve(perMeter);
        double value = 1000.0 * double(m + 1);
        for (int i = 0; i < perMeter; ++i) {
            const QDate date = today.addDays(i - perMeter + 1);
            const int month = date.month();
            value += (m == 0 ? (month <= 3 || month >= 11 ? 6.0 : 1.5) : 3.0 + double(m))
                + (i % 7) * 0.1;
            Reading r{date, value, {}, ReadingEvent::None, 0, 0};
            if (m == 2 && i == perMeter / 2) { // water meter replaced
                r.event = ReadingEvent::Exchange;
                r.oldFinal = value;
                r.newStart = 0;
                value = 1.0;
                r.value = value;
            }
            if (meter.digits > 0 && value >= meter.rolloverSpan()) {
                value -= meter.rolloverSpan();
                r.value = value;
                r.event = ReadingEvent::Rollover;
            }
            if (i % 30 == 0)
                r.note = QStringLiteral("Ablesung");
            meter.readings.append(r);
        }
    }
    return log;
}

struct Times {
    double read = 0, chart = 0, forecast = 0;
    double total() const { return read + chart + forecast; }
};

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

Times runOnce(const QString& path)
{
    Times t;
    QElapsedTimer timer;
    timer.start();
    const ReadingLog log = readLog(path).value();
    t.read = ms(timer);
    const QDate yearStart = billingYearStart(QDate::currentDate(), 1, 1);
    timer.restart();
    qsizetype points = 0;
    for (const Meter& m : log.meters)
        points += chartData(m, yearStart,
                            m.kind == MeterKind::Gas ? Spread::DegreeDays : Spread::Days)
                      .readings.size();
    t.chart = ms(timer);
    timer.restart();
    double sum = 0;
    for (const Meter& m : log.meters)
        sum += forecastYear(m, yearStart,
                            m.kind == MeterKind::Gas ? Spread::DegreeDays : Spread::Days)
                   .total;
    t.forecast = ms(timer);
    if (points == 0 || sum <= 0)
        std::fprintf(stderr, "bench: empty result\n");
    return t;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

Times measure(int readings, int runs, const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QString::fromLatin1(kReadingLogFile));
    if (!writeLog(path, makeLog(readings)))
        qFatal("could not write the file");
    runOnce(path); // warm the file cache
    std::vector<double> read, chart, forecast, total;
    for (int i = 0; i < runs; ++i) {
        const Times t = runOnce(path);
        read.push_back(t.read);
        chart.push_back(t.chart);
        forecast.push_back(t.forecast);
        total.push_back(t.total());
    }
    return {median(read), median(chart), median(forecast)};
}

// Each side adds a reading after the last one, on another meter.
double measureSave(int runs, const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QString::fromLatin1(kReadingLogFile));
    const ReadingLog base = makeLog(36500);
    const QDate tomorrow = QDate::currentDate().addDays(1);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        ReadingLog theirs = base;
        theirs.meters[1].readings.append({tomorrow, 1e6, {}, ReadingEvent::None, 0, 0});
        if (!writeLog(path, theirs))
            qFatal("could not write the file");
        ReadingLog mine = base;
        mine.meters[0].readings.append({tomorrow, 1e6, {}, ReadingEvent::None, 0, 0});
        QElapsedTimer timer;
        timer.start();
        const MergedLog merged = mergeLogs(base, mine, readLog(path).value());
        if (!writeLog(path, merged.log))
            qFatal("could not write the file");
        times.push_back(ms(timer));
        if (merged.log.meters[1].readings.size() != theirs.meters[1].readings.size())
            std::fprintf(stderr, "bench: the other's reading was lost\n");
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 9;
    bool growth = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, QByteArray(argv[++i]).toInt());
        else if (a == "--growth")
            growth = true;
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    if (growth) {
        std::printf("%9s %9s %9s %9s %9s  (median of %d runs, ms)\n", "readings", "read", "chart",
                    "forecast", "total", runs);
        for (int n : {3650, 36500, 365000}) {
            const Times t = measure(n, runs, dir);
            std::printf("%9d %9.2f %9.2f %9.2f %9.2f\n", n, t.read, t.chart, t.forecast, t.total());
        }
    }
    const Times t = measure(36500, runs, dir);
    std::printf("36500 readings, 5 meters, median of %d runs: read %.2f ms, chart %.2f ms, "
                "forecast %.2f ms\n",
                runs, t.read, t.chart, t.forecast);
    std::printf("save onto another program's change (read, merge, write): %.2f ms\n",
                measureSave(runs, dir));
    std::printf("total: %.0f ms\n", t.total());
    return 0;
}
