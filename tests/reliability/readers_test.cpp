// Every reader of the two programs against the hostile files: a file that can
// be read gives the reader's ordinary behaviour (no exception at all), one
// that can't gives a clear error (FileError or the error report).
#include "calculator.h"
#include "distribution.h"
#include "hostile_files.h"
#include "linefile.h"
#include "settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tuple>
#include <unistd.h>

namespace {

const QLocale kGerman(QLocale::German, QLocale::Germany);

struct Reader {
    const char* name;
    // Reads the file as the program does and returns the error text shown,
    // or an empty text when it read the file.
    std::function<QString(const QString& path)> read;
};

void PrintTo(const Reader& r, std::ostream* os) { *os << r.name; }

QString viaFileError(const std::function<void()>& read)
{
    try {
        read();
        return {};
    } catch (const common::FileError& e) {
        return QString::fromUtf8(e.what());
    }
}

const Reader kReaders[] = {
    {"settings", [](const QString& path) {
         return viaFileError([&] { (void)tarvo::parseSettings(common::readLines(path)); });
     }},
    {"distribution", [](const QString& path) {
         return viaFileError([&] {
             auto fields = tarvo::DistributionFields::defaults();
             tarvo::applyDistributionFileLines(fields, common::readLines(path));
             (void)tarvo::calcDistribution(fields, kGerman);
         });
     }},
    {"formula file, then =", [](const QString& path) {
         zifrel::Calculator calc(kGerman);
         calc.formShow();
         calc.loadBegin();
         const zifrel::Effect loaded = calc.loadFormulaFile(path);
         if (loaded.errorReport)
             return loaded.errorReport->isEmpty() ? QStringLiteral("<empty report>") : *loaded.errorReport;
         EXPECT_TRUE(loaded.input.has_value());
         (void)calc.equals(loaded.input.value_or(QString()));
         return QString();
     }},
};

class HostileFileReaders
    : public ::testing::TestWithParam<std::tuple<reliability::HostileFile, Reader>> {};

TEST_P(HostileFileReaders, ReadOrReportClearly)
{
    const auto& [file, reader] = GetParam();
    if (file.needsNonRoot && ::geteuid() == 0)
        GTEST_SKIP() << "running as root: permission bits don't stop reads";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Verteilung.txt"));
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
