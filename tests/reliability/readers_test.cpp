// Every reader of the two programs against the hostile files: a file that can
// be read gives the reader's ordinary behaviour (no exception at all), one
// that can't gives a clear error (the failure given back or the error report).
#include "tarvo/core/calcfile.h"
#include "tarvo/core/calculation.h"
#include "zifrel/calculator/calculator.h"
#include "tarvo/core/distribution.h"
#include "support/fakes.h"
#include "zifrel/calculator/history.h"
#include "tarvo/core/meternumbers.h"
#include "reliability/hostile_files.h"
#include "common/core/linefile.h"
#include "tarvo/core/settings.h"

#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tuple>
#include <unistd.h>

namespace {

const QLocale kGerman(QLocale::German, QLocale::Germany);

struct Reader {
    const char* name;
    const char* fileName; // the type of a calculation file is told by its name
    // Reads the file as the program does and returns the error text shown,
    // or an empty text when it read the file.
    std::function<QString(const QString& path)> read;
};

void PrintTo(const Reader& r, std::ostream* os) { *os << r.name; }

template <class T> QString failureText(const common::Outcome<T>& read)
{
    return read.ok() ? QString() : read.failure().message;
}

// The main window as loading a calculation sees it: field texts by name, and
// "Berechnen" running the real calculation over them.
class Panel : public tarvo::CalculationHost {
public:
    QMap<QString, QString> fields;
    bool gas = true;

    bool gasVisible() const override { return gas; }
    QString fieldText(const QString& field) const override { return fields.value(field); }
    void setFieldText(const QString& field, const QString& text) override { fields[field] = text; }
    QString filePanelText() const override { return {}; }
    void showFilePath(const QString&) override { }
    QString typedMeterNumber() const override { return {}; }
    void setMeterNumber(tarvo::EnergyType, const QString&) override { }
    void selectEnergyType(tarvo::EnergyType e) override { gas = e == tarvo::EnergyType::Gas; }
    void clearFields() override { fields.clear(); }
    void calculate() override
    {
        if (gas)
            (void)tarvo::CalcGas(from(tarvo::kGasFields), kGerman);
        else
            (void)tarvo::CalcStrom(from(tarvo::kStromFields), kGerman);
    }

private:
    template <class Refs> tarvo::PanelTexts from(const Refs& refs) const
    {
        tarvo::PanelTexts f;
        for (const auto& ref : refs)
            f[ref.role] = fields.value(QString::fromLatin1(ref.name));
        return f;
    }
};

QString loadCalculation(const QString& path)
{
    Panel panel;
    testing_support::FakeDialogs dialogs;
    dialogs.textAnswers.enqueue(path);
    return failureText(tarvo::loadCalculation(panel, dialogs, QString()));
}

const Reader kReaders[] = {
    {"gas calculation", "gas12122026.dat", loadCalculation},
    {"electricity calculation", "strom12122026.dat", loadCalculation},
    {"meter numbers", "znum.dat",
     [](const QString& path) {
         const auto numbers = tarvo::readMeterNumbers(path);
         // No file is the ordinary "no numbers yet".
         return numbers && !*numbers ? QStringLiteral("no file") : failureText(numbers);
     }},
    {"settings", "velmora.ini",
     [](const QString& path) {
         const auto lines = common::readLines(path);
         if (lines)
             (void)tarvo::parseSettings(*lines);
         return failureText(lines);
     }},
    {"distribution", "Verteilung.txt",
     [](const QString& path) {
         const auto lines = common::readLines(path);
         if (lines) {
             auto fields = tarvo::DistributionFields::defaults();
             tarvo::applyDistributionFileLines(fields, *lines);
             (void)tarvo::calcDistribution(fields, kGerman);
         }
         return failureText(lines);
     }},
    {"formula file, then =", "rechnung.zrx",
     [](const QString& path) {
         zifrel::Calculator calc(kGerman);
         calc.formShow();
         calc.loadBegin();
         const zifrel::Effect loaded = calc.loadFormulaFile(path);
         if (loaded.errorReport)
             return loaded.errorReport->isEmpty() ? QStringLiteral("<empty report>")
                                                  : *loaded.errorReport;
         EXPECT_TRUE(loaded.input.has_value());
         (void)calc.equals(loaded.input.value_or(QString()));
         return QString();
     }},
    {"history tape, then a write", "zifrel-verlauf.txt",
     [](const QString& path) {
         zifrel::History history(path);
         if (const auto read = history.load(); !read)
             return read.failure().message.isEmpty() ? QStringLiteral("<empty reason>")
                                                     : read.failure().message;
         // No file is the ordinary empty tape of a first run.
         if (!QFileInfo::exists(path))
             return QStringLiteral("no file");
         EXPECT_LE(history.entries().size(), zifrel::History::capacity);
         history.add({QStringLiteral("1+1"), QStringLiteral("2")});
         // Behind a link into /proc the write fails; it must say why.
         if (const auto saved = history.save(); !saved) {
             EXPECT_FALSE(saved.failure().message.isEmpty());
         }
         return QString();
     }},
};

class HostileFileReaders
    : public ::testing::TestWithParam<std::tuple<reliability::HostileFile, Reader>> { };

TEST_P(HostileFileReaders, ReadOrReportClearly)
{
    const auto& [file, reader] = GetParam();
    if (const char* why = reliability::skipReason(file))
        GTEST_SKIP() << why;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QString::fromLatin1(reader.fileName));
    file.setup(path);
    const QString error = reader.read(path);
    if (file.lines)
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
    else
        EXPECT_FALSE(error.isEmpty()) << "an unreadable file read without error";
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFileReaders,
                         ::testing::Combine(::testing::ValuesIn(reliability::hostileFiles()),
                                            ::testing::ValuesIn(kReaders)));

} // namespace
