// The reading log's CSV import at scale: writes a file of 100,000 bad lines
// and one of 1,000,000 valid rows, then times what "Importieren" costs for
// each, from reading the file to the text of the box listing the lines left
// out, and reports the process's peak memory. Each file is imported in a
// process of its own, so that the peak belongs to that file alone.
//
//   bench/csv_import [--bad N] [--valid N]
#include "tarvo/core/readingcsv.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace tarvo;

// As a spreadsheet exports it: a header, then lines the import must refuse
// (an impossible date, a value that is no number, a missing date in turn).
QByteArray badLines(int n)
{
    QByteArray out = "Datum;Stand;Notiz\r\n";
    for (int i = 0; i < n; ++i) {
        switch (i % 3) {
        case 0: out += "31.02.2023;" + QByteArray::number(i) + ",5;\r\n"; break;
        case 1: out += "01.01.2023;abc" + QByteArray::number(i) + ";Notiz\r\n"; break;
        default: out += "Ablesung " + QByteArray::number(i) + ";12,5;\r\n"; break;
        }
    }
    return out;
}

// Daily readings, rising, with a note now and then.
QByteArray validRows(int n)
{
    QByteArray out = "\xEF\xBB\xBF"
                     "Datum;Stand;Notiz\r\n";
    const QDate start(1800, 1, 1);
    for (int i = 0; i < n; ++i) {
        out += start.addDays(i).toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
        out += ';';
        out += QByteArray::number(1000 + i * 3) + ",25;";
        if (i % 30 == 0)
            out += "Ablesung";
        out += "\r\n";
    }
    return out;
}

struct Outcome {
    qsizetype readings = 0, leftOut = 0, boxChars = 0;
    double readMs = 0; // of the whole: reading and parsing the file
};

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// What the window does, with a log that has no readings yet.
Outcome importFile(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    const QLocale de(QLocale::German, QLocale::Germany);
    Meter meter{MeterKind::Gas, {}, QStringLiteral("m³"), std::nullopt, 0, {}};
    const CsvImport in = readReadingsCsv(path, std::nullopt, de).value();
    const double readMs = ms(timer);
    const QStringList leftOut = in.errors + mergeImported(meter, in, de);
    return {meter.readings.size(), leftOut.size(), leftOutMessage(leftOut).size(), readMs};
}

// Runs the import in a child and prints its time and peak memory.
void measure(const char* what, const QString& path)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        QElapsedTimer timer;
        timer.start();
        const Outcome o = importFile(path);
        const double total = ms(timer);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
            + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
        std::printf("%-20s %6.0f ms (file %.0f ms), cpu %6.0f ms, %5.0f MB peak; %lld read, "
                    "%lld left out, box %lld chars\n",
                    what, total, o.readMs, cpu, double(usage.ru_maxrss) / 1024.0,
                    (long long)o.readings, (long long)o.leftOut, (long long)o.boxChars);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::printf("%-22s failed\n", what);
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int bad = 100000, valid = 1000000;
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--bad")
            bad = QByteArray(argv[++i]).toInt();
        else if (a == "--valid")
            valid = QByteArray(argv[++i]).toInt();
    }
    QTemporaryDir dir;
    const QString badPath = dir.filePath(QStringLiteral("bad.csv"));
    const QString validPath = dir.filePath(QStringLiteral("valid.csv"));
    if (!dir.isValid() || !write(badPath, badLines(bad)) || !write(validPath, validRows(valid)))
        return 1;
    measure(qPrintable(QStringLiteral("%1 bad lines").arg(bad)), badPath);
    measure(qPrintable(QStringLiteral("%1 valid rows").arg(valid)), validPath);
    return 0;
}
