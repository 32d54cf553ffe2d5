// tarvo-check as scripts run it: the answer on standard output, nothing else
// there, and the exit status.
#include "tarvo/core/billcheck.h"
#include "tarvo/core/billcheckfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// The exit status is -1 unless the program exited normally, so a crash can never pass as status 0,
// 1 or 2. The two byte arrays hold all it wrote to standard output and standard error.
struct Outcome {
    int status = -1;
    QByteArray out, err;
};

// Runs tarvo-check with args and waits up to 30 seconds. A timeout fails the test but still
// returns an Outcome. With outputFile set, standard output goes to that file, so out stays empty
// and only err can be checked.
Outcome run(const QStringList& args, const QString& outputFile = {})
{
    QProcess p;
    if (!outputFile.isEmpty())
        p.setStandardOutputFile(outputFile);
    // The program's path is the string macro TARVO_CHECK_PROGRAM; each test starts a separate
    // process, not a function call.
    p.start(QStringLiteral(TARVO_CHECK_PROGRAM), args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Writes bytes to name inside dir and returns the path. f closes when it leaves scope, so the file
// is complete before run reads it.
QString write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// Example D: 4660 - 1000 = 3660 kWh over the leap year 2024, at 30 ct until February and 35 ct
// from March. The second tariff row gives only a price and keeps the first row's base and 19 %
// VAT.
const char* kBill = R"({"energy": "strom", "from": "2024-01-01", "to": "2024-12-31",
 "readings": [{"date": "2024-01-01", "value": "1000"}, {"date": "2024-12-31", "value": "4660"}],
 "tariffs": [{"from": "2024-01-01", "price_ct": "30", "base_eur_year": "120", "vat": "19"},
             {"from": "2024-03-01", "price_ct": "35"}], "paid_eur": "1600"})";

// Worked through: 600 kWh x 30 ct = 180,00 and 3060 x 35 ct = 1071,00. The base is 120 x 60 / 366
// = 19,67 and 120 x 306 / 366 = 100,33. The balance is 1600 - 1631,49 = -31,49, labelled
// Nachzahlung. Amounts are dot-decimal strings and the output is one line ending in a newline.
TEST(TarvoCheck, PrintsTheResultOfExampleD)
{
    QTemporaryDir dir;
    const Outcome r = run({write(dir, "strom.tvp", kBill)});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(
        r.out.toStdString(),
        R"({"segments":[)"
        R"({"from":"2024-01-01","to":"2024-02-29","days":60,"consumption":"600.0000","kwh":"600","work":"180.00","levy":"0.00","base":"19.67","vat_rate":"19","vat":"37.94","gross":"237.61","relief":"0.00"},)"
        R"({"from":"2024-03-01","to":"2024-12-31","days":306,"consumption":"3060.0000","kwh":"3060","work":"1071.00","levy":"0.00","base":"100.33","vat_rate":"19","vat":"222.55","gross":"1393.88","relief":"0.00"}],)"
        R"("kwh":"3660","work":"1251.00","levy":"0.00","base":"120.00","vat":"260.49","gross":"1631.49","relief":"0.00",)"
        R"("credits":"0.00","to_pay":"1631.49","paid":"1600.00","balance":"-31.49","label":"Nachzahlung","warnings":[],"brake_months":[]})"
        "\n");
}

TEST(TarvoCheck, ListsTheUnusualValuesBesideTheResult)
{
    // A Brennwert typed without its comma and a VAT rate no bill has: the
    // result as always, status 0, and the window's sentences without its question.
    const char* bill = R"({"energy": "gas", "from": "2023-01-01", "to": "2023-12-31",
     "readings": [{"date": "2023-01-01", "value": "5000"}, {"date": "2023-12-31", "value": "6500"}],
     "tariffs": [{"from": "2023-01-01", "price_ct": "12", "base_eur_year": "150", "vat": "7",
                  "z": "0.95", "hs": "112"},
                 {"from": "2023-07-01", "vat": "17"}], "paid_eur": "1800"})";
    QTemporaryDir dir;
    const Outcome r = run({write(dir, "gas.tvp", bill)});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Only the label is checked from the result; the point is the warnings, which close the output
    // just before brake_months.
    EXPECT_TRUE(r.out.contains(R"("label":"Nachzahlung")")) << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith(
        QStringLiteral(u"\"warnings\":["
                       u"\"Die Umsatzsteuer 17 % (Tarif ab 01.07.2023) ist keiner der Sätze 0, 5, "
                       u"7, 16 oder 19 %.\","
                       u"\"Der Brennwert 112 kWh/m³ (Tarif ab 01.01.2023) liegt außerhalb von 8 "
                       u"bis 13 kWh/m³.\"],\"brake_months\":[]}\n")
            .toUtf8()))
        << r.out.toStdString();
}

TEST(TarvoCheck, BadInputAndBadFilesGiveTheErrorAlone)
{
    QTemporaryDir dir;
    // The end reading drops to 999, below the start reading 1000.
    QByteArray lower = kBill;
    lower.replace("\"4660\"", "\"999\"");
    // Each case expects status 1, an empty standard error, and on standard output exactly the JSON
    // that errorJson builds for its message.
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {write(dir, "lower.tvp", lower),
         QStringLiteral(u"Der Zählerstand vom 31.12.2024 ist kleiner als der vorige.")},
        {write(dir, "damaged.tvp", "{\"energy\": \"gas\", "),
         QStringLiteral(u"Die Datei ist keine Abrechnungsprüfung (.tvp): kein gültiges JSON "
                        u"(Fehler bei Zeichen 18).")},
        {dir.filePath("missing.tvp"),
         QStringLiteral("Die Datei %1 kann nicht gelesen werden: No such file or directory")
             .arg(dir.filePath("missing.tvp"))},
    };
    // The missing file's message carries the system's error text, so this case expects the English
    // wording of the C library.
    for (const auto& c : cases) {
        const Outcome r = run({c.path});
        EXPECT_EQ(r.status, 1) << c.path.toStdString();
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(QString::fromUtf8(r.out),
                  QString::fromUtf8(tarvo::billcheck::errorJson(c.message)));
    }
}

// A file name that is not UTF-8 ("m\xFCller.tvp" from an old Latin-1 system)
// is opened by its bytes; the size is still checked first.
TEST(TarvoCheck, OpensANameThatIsNotUtf8)
{
    QTemporaryDir dir;
    // The name is built as bytes: its last part contains 0xFC, which is no valid UTF-8.
    const QByteArray name = QFile::encodeName(dir.path()) + "/m\xFCller.tvp";
    // In the error message the byte that cannot be decoded shows as U+FFFD.
    const QString shown = dir.path() + QStringLiteral(u"/m\uFFFDller.tvp");
    const struct {
        QByteArray content;
        int status;
        QByteArray answer; // the start of it
    } cases[] = {
        {kBill, 0, R"({"segments":[{"from":"2024-01-01")"},
        {QByteArray(5 * 1024 * 1024, ' '), 1,
         tarvo::billcheck::errorJson(
             QStringLiteral(u"Die Datei %1 kann nicht gelesen werden: Die Datei ist zu groß: "
                            u"5,0 MiB, höchstens 4 MiB")
                 .arg(shown))},
    };
    for (const auto& c : cases) {
        // fopen takes the raw bytes, so the file gets exactly that name.
        std::FILE* f = std::fopen(name.constData(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(c.content.constData(), 1, size_t(c.content.size()), f);
        std::fclose(f);
        // QProcess passes its arguments as UTF-8: the shell makes the byte.
        QProcess p;
        // In the shell $0 is the program and $1 the folder; printf '\374' writes the octal byte
        // 0xFC into the argument.
        p.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral(R"(exec "$0" "$1/m$(printf '\374')ller.tvp")"),
                 QStringLiteral(TARVO_CHECK_PROGRAM), dir.path()});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), c.status);
        // Only the start is compared; the full answer for kBill is checked in
        // PrintsTheResultOfExampleD.
        EXPECT_TRUE(p.readAllStandardOutput().startsWith(c.answer)) << c.status;
    }
}

TEST(TarvoCheck, UsageAndAFullDisk)
{
    // No file, two files, or an unknown option each give status 2, the usage on standard error,
    // and nothing on standard output.
    for (const QStringList& args :
         {QStringList{}, QStringList{"a.tvp", "b.tvp"}, QStringList{"--json"}}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.startsWith("Aufruf: tarvo-check DATEI.tvp"));
    }
    EXPECT_EQ(run({"--help"}).status, 0);
    // Writes to /dev/full fail with ENOSPC, so the write error of the result must show as status 1
    // with one line on standard error. The check is skipped where the device does not exist.
    if (QFile::exists("/dev/full")) {
        QTemporaryDir dir;
        const Outcome r = run({write(dir, "strom.tvp", kBill)}, QStringLiteral("/dev/full"));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "tarvo-check: standard output: No space left on device\n");
    }
}

} // namespace

// Every example file of the format's documentation gives the output documented
// beside it (NAME.tvp -> NAME.json), so the documentation can't drift.
TEST(TarvoCheck, DocumentedExamplesGiveTheirDocumentedOutput)
{
    const QDir dir(QStringLiteral(DOCS_EXAMPLES_DIR));
    const QStringList examples = dir.entryList({QStringLiteral("*.tvp")}, QDir::Files);
    // An empty folder would let the loop pass without checking anything.
    ASSERT_FALSE(examples.isEmpty());
    for (const QString& name : examples) {
        SCOPED_TRACE(name.toStdString());
        // completeBaseName strips only the last suffix, so a.b.tvp is paired with a.b.json.
        QFile documented(
            dir.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".json")));
        ASSERT_TRUE(documented.open(QIODevice::ReadOnly));
        const Outcome r = run({dir.filePath(name)});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        // The comparison is byte for byte, so the documented file must include the trailing
        // newline too.
        EXPECT_EQ(r.out.toStdString(), documented.readAll().toStdString());
    }
}
