/*
 * Covers the CSV export and import of meter readings. writeReadingsCsv writes a German spreadsheet
 * file, and readReadingsCsv or parseReadingsCsv turn bytes or text into a CsvImport. A CsvImport
 * holds the readings with their file lines, the guessed and the used decimal style, the separator,
 * a preview and one error text per refused line. mergeImported then adds those readings to a Meter
 * and returns the lines it left out, which leftOutMessage condenses for the box shown after an
 * import.
 */
#include "common/core/linefile.h"
#include "tarvo/core/readingcsv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvo;

namespace {

const QLocale de(QLocale::German, QLocale::Germany);

// Takes day, month and year in the order German dates are written, since QDate wants the year
// first.
QDate d(int day, int month, int year) { return QDate(year, month, day); }

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the bytes unchanged to import.csv and returns its path, so a test sets BOM, line ends and
// code page exactly.
QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("import.csv"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

} // namespace

TEST(ReadingCsv, ExportIsGermanSpreadsheetTextAndReadsBack)
{
    Meter m{MeterKind::Gas, {}, QStringLiteral("m³"), std::nullopt, 0, {}};
    m.readings = {
        {d(1, 1, 2024), 10000.5, QStringLiteral("Ablesung; \"Vermieter\""), ReadingEvent::None, 0,
         0},
        {d(1, 2, 2024), 25, {}, ReadingEvent::Exchange, 10100, 0.5},
        {d(1, 3, 2024), 125, {}, ReadingEvent::None, 0, 0},
        // A note a spreadsheet would run as a formula goes out disarmed.
        {d(1, 4, 2024), 130, QStringLiteral("=HYPERLINK(\"x\")"), ReadingEvent::None, 0, 0}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gas.csv"));
    // The expected file starts with a UTF-8 byte order mark, separates fields with semicolons, and
    // writes comma decimals and CR LF line ends. It quotes a note that holds a semicolon or a
    // quote and doubles its quotes. It fills the exchange columns only on the exchange row and
    // prefixes the formula-like note with an apostrophe.
    EXPECT_TRUE(writeReadingsCsv(path, m).ok());
    EXPECT_EQ(fileBytes(path),
              QByteArray("\xEF\xBB\xBF"
                         "Datum;Stand;Notiz;Ereignis;Endstand alt;Anfangsstand neu\r\n"
                         "01.01.2024;10000,5;\"Ablesung; \"\"Vermieter\"\"\";;;\r\n"
                         "01.02.2024;25;;Z\xC3\xA4hlerwechsel;10100;0,5\r\n"
                         "01.03.2024;125;;;;\r\n"
                         "01.04.2024;130;\"'=HYPERLINK(\"\"x\"\")\";;;\r\n"));
    const CsvImport in = readReadingsCsv(path, std::nullopt, de).value();
    EXPECT_TRUE(in.errors.isEmpty()) << in.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(in.decimal, DecimalStyle::Comma);
    EXPECT_EQ(in.readings, m.readings);
    EXPECT_EQ(in.readingLines, (QList<int>{2, 3, 4, 5}));
}

// The mark that disarms a formula comes off before the note is trimmed, so a
// note read from "' '" is saved and read again as the same note.
TEST(ReadingCsv, DisarmingMarkComesOffBeforeTrimming)
{
    // The apostrophe comes off first and the rest is then trimmed. So "' '" leaves " '" and then
    // "'", while "'  =1 " leaves "=1".
    const CsvImport in = parseReadingsCsv(
        QStringLiteral("01.01.2024;100;' '\n01.02.2024;110;'  =1 \n"), std::nullopt, de, 10);
    ASSERT_TRUE(in.errors.isEmpty()) << in.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(in.readings.size(), 2);
    EXPECT_EQ(in.readings[0].note, QStringLiteral("'"));
    EXPECT_EQ(in.readings[1].note, QStringLiteral("=1"));
    Meter m{MeterKind::Gas, {}, QStringLiteral("m³"), std::nullopt, 0, in.readings};
    // exportLines read back through the parser must reproduce the notes exactly, the lone
    // apostrophe included.
    EXPECT_EQ(parseReadingsCsv(exportLines(m).join(QLatin1Char('\n')), std::nullopt, de).readings,
              in.readings);
}

// A file without a header whose first date is impossible: a bad line, listed,
// not a header that swallows it.
TEST(ReadingCsv, AnImpossibleFirstDateIsABadLine)
{
    const CsvImport in = parseReadingsCsv(QStringLiteral("31.02.2023;100;erste\n01.03.2023;110;\n"),
                                          std::nullopt, de, 10);
    EXPECT_EQ(in.errors,
              (QStringList{QStringLiteral(
                  "Zeile 1: kein Datum (dd.mm.yyyy oder yyyy-mm-dd): \"31.02.2023\"")}));
    ASSERT_EQ(in.readings.size(), 1);
    EXPECT_EQ(in.readings[0].date, d(1, 3, 2023));
}

TEST(ReadingCsv, FileFromAGermanSpreadsheetWithBomAndCrLf)
{
    // Thousands grouped with ".", a decimal comma in one row, Windows line ends.
    QTemporaryDir dir;
    const QString path = writeFile(dir,
                                   "\xEF\xBB\xBF"
                                   "Datum;Z\xC3\xA4hlerstand;Bemerkung\r\n"
                                   "01.01.2024;10.000;\r\n"
                                   "1.2.2024;10.250,5;Ablesung\r\n"
                                   "\r\n"
                                   "31.02.2024;10.300;\r\n"
                                   "01.04.2024;zehn;\r\n");
    CsvImport in = readReadingsCsv(path, std::nullopt, de).value();
    EXPECT_EQ(in.separator, QLatin1Char(';'));
    EXPECT_EQ(in.guessed, DecimalStyle::Comma);
    ASSERT_EQ(in.readings.size(), 2);
    EXPECT_EQ(in.readings[0].value, 10000);
    EXPECT_EQ(in.readings[1].date, d(1, 2, 2024));
    EXPECT_EQ(in.readings[1].value, 10250.5);
    EXPECT_EQ(in.readings[1].note, QStringLiteral("Ablesung"));
    EXPECT_EQ(in.errors,
              (QStringList{QStringLiteral(
                               "Zeile 5: kein Datum (dd.mm.yyyy oder yyyy-mm-dd): \"31.02.2024\""),
                           QStringLiteral("Zeile 6: kein Zählerstand: \"zehn\"")}));
    // The preview shows the rows as read, errors included.
    ASSERT_EQ(in.preview.size(), 4);
    EXPECT_EQ(in.preview[0].value, QStringLiteral("10000"));
    EXPECT_EQ(in.preview[1].value, QStringLiteral("10250,5"));
    EXPECT_EQ(in.preview[1].date, QStringLiteral("01.02.2024"));
    EXPECT_EQ(in.preview[3].line, 6);
    EXPECT_FALSE(in.preview[3].error.isEmpty());
    // Switched to "." decimals, "10.250,5" no longer reads.
    in = readReadingsCsv(path, DecimalStyle::Point, de).value();
    EXPECT_EQ(in.guessed, DecimalStyle::Comma);
    EXPECT_EQ(in.readings.size(), 1);
    EXPECT_EQ(in.readings[0].value, 10);
}

// Two exports put together, one from a spreadsheet of the old code page:
// each line keeps its umlauts.
TEST(ReadingCsv, ALineInTheOldCodePageGarblesNoOther)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir,
                                   "Datum;Z\xC3\xA4hlerstand;Notiz\r\n"
                                   "01.01.2024;100;Z\xC3\xA4hler neu\r\n"
                                   "01.02.2024;110;Gr\xFC\xDF"
                                   "e \x80\r\n"
                                   "01.03.2024;120;\xE2\x88\x9A"
                                   "2 \xC3\x97 3\r\n");
    // The middle line is in the old code page while the lines around it are UTF-8, and each note
    // must come out as listed.
    const CsvImport in = readReadingsCsv(path, std::nullopt, de).value();
    EXPECT_TRUE(in.errors.isEmpty()) << in.errors.join(QLatin1Char('\n')).toStdString();
    QStringList notes;
    for (const Reading& r : in.readings)
        notes << r.note;
    EXPECT_EQ(notes,
              (QStringList{QStringLiteral(u"Zähler neu"), QStringLiteral(u"Grüße €"),
                           QStringLiteral(u"√2 × 3")}));
}

TEST(ReadingCsv, DecimalGuess)
{
    struct Case {
        const char* name;
        QByteArray text;
        DecimalStyle guessed;
        double first;
    };
    // The guess, as the cases show it: a comma decimal, even only the 0,5 of an exchange's new
    // start, chooses Comma. So do semicolons with dots that are followed only by three-digit
    // groups. A point decimal such as 10.5 or 1234.5 chooses Point, and so do whole numbers alone.
    const QList<Case> cases = {
        {"comma separator, ISO dates, point decimals",
         "Datum,Stand\n2024-01-01,1234.5\n2024-02-01,10.000\n", DecimalStyle::Point, 1234.5},
        {"any comma makes 10.000 ten thousand", "01.01.2024;10.000\n01.02.2024;10100,5\n",
         DecimalStyle::Comma, 10000},
        {"semicolons with grouped thousands only", "01.01.2024;10.000\n01.02.2024;12.345\n",
         DecimalStyle::Comma, 10000},
        {"semicolons with a plain decimal point", "01.01.2024;10.5\n01.02.2024;12.345\n",
         DecimalStyle::Point, 10.5},
        {"quoted comma decimals with comma separator", "2024-01-01,\"1234,5\"\n",
         DecimalStyle::Comma, 1234.5},
        {"whole numbers", "01.01.2024;1234\n", DecimalStyle::Point, 1234},
        // As the export writes a meter exchange among whole readings.
        {"only a meter exchange's start shows the comma",
         "Datum;Stand;Notiz;Ereignis;Endstand alt;Anfangsstand neu\n"
         "01.02.2024;25;;Z\xC3\xA4hlerwechsel;10100;0,5\n01.03.2024;125;;;;\n",
         DecimalStyle::Comma, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvImport in = parseReadingsCsv(QString::fromUtf8(c.text), std::nullopt, de);
        EXPECT_EQ(in.guessed, c.guessed);
        EXPECT_TRUE(in.errors.isEmpty()) << in.errors.join(QLatin1Char('\n')).toStdString();
        ASSERT_FALSE(in.readings.isEmpty());
        EXPECT_EQ(in.readings[0].value, c.first);
    }
    // "1.2.3" is no grouping: an error line in comma style.
    EXPECT_EQ(
        parseReadingsCsv(QStringLiteral("01.01.2024;1.2,3\n01.02.2024;1,5\n"), std::nullopt, de)
            .errors,
        QStringList{QStringLiteral("Zeile 1: kein Zählerstand: \"1.2,3\"")});
    // A quote that is still open at the end of the text is reported as a line error.
    EXPECT_EQ(parseReadingsCsv(QStringLiteral("01.01.2024;\"1,5\n"), std::nullopt, de).errors,
              QStringList{QStringLiteral("Zeile 1: Anführungszeichen nicht geschlossen")});
}

TEST(ReadingCsv, MergeLeavesOutDuplicatesAndFalls)
{
    Meter m{MeterKind::Electricity, {}, QStringLiteral("kWh"), std::nullopt, 0, {}};
    m.readings = {{d(1, 1, 2024), 100, {}, ReadingEvent::None, 0, 0},
                  {d(1, 5, 2024), 500, {}, ReadingEvent::None, 0, 0}};
    // Merged in date order, whatever the file's order.
    // A date twice in the file: the first is taken.
    const CsvImport in = parseReadingsCsv(QStringLiteral("01.03.2024;300\n01.01.2024;101\n"
                                                         "01.02.2024;200\n15.03.2024;50\n"
                                                         "01.04.2024;600\n01.02.2024;250\n"),
                                          std::nullopt, de);
    const QStringList leftOut = mergeImported(m, in, de);
    EXPECT_EQ(leftOut,
              (QStringList{
                  QStringLiteral("Zeile 2: für den 01.01.2024 ist schon ein Stand eingetragen"),
                  QStringLiteral("Zeile 6: für den 01.02.2024 ist schon ein Stand eingetragen"),
                  QStringLiteral("Zeile 4: der Stand 50 passt nicht zum Stand 300 vom 01.03.2024 "
                                 "(Zählerwechsel? bitte einzeln eintragen)"),
                  QStringLiteral("Zeile 5: der Stand 600 passt nicht zum Stand 500 vom 01.05.2024 "
                                 "(Zählerwechsel? bitte einzeln eintragen)")}));
    QList<double> values;
    for (const Reading& r : m.readings)
        values << r.value;
    EXPECT_EQ(values, (QList<double>{100, 200, 300, 500}));
}

// The box after an import names how many lines were left out and lists the
// first 20, so that 100,000 of them still give a box that fits the screen.
TEST(ReadingCsv, LeftOutLinesAreSummed)
{
    // Builds n error lines numbered from 2, as an import after a header line would report them.
    const auto lines = [](int n) {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << QStringLiteral("Zeile %1: kein Zählerstand: \"x\"").arg(i + 2);
        return out;
    };
    const auto listed = [&lines](int n) { return QLatin1Char('\n') + lines(n).join(u'\n'); };
    const struct {
        int lines;
        QString text;
    } cases[] = {
        {0, QString()},
        {1, QStringLiteral("Nicht übernommen: 1 Zeile") + listed(1)},
        {20, QStringLiteral("Nicht übernommen: 20 Zeilen") + listed(20)},
        {21,
         QStringLiteral("Nicht übernommen: 21 Zeilen") + listed(20)
             + QStringLiteral("\n… und 1 weitere")},
        {2000,
         QStringLiteral("Nicht übernommen: 2000 Zeilen") + listed(20)
             + QStringLiteral("\n… und 1980 weitere")},
    };
    // Up to 20 lines are listed in full under a count, with "Zeile" singular for one. Beyond 20,
    // the rest are only counted, so 2000 lines list 20 and add "1980 weitere". No lines give an
    // empty text.
    for (const auto& c : cases)
        EXPECT_EQ(leftOutMessage(lines(c.lines)), c.text) << c.lines;

    // A line of a megabyte is cut.
    const QString longLine = QStringLiteral("Zeile 2: kein Zählerstand: \"%1\"")
                                 .arg(QString(1 << 20, QLatin1Char('9')));
    // A listed line is cut to its first 120 characters and ended with an ellipsis.
    EXPECT_EQ(leftOutMessage({longLine}),
              QStringLiteral("Nicht übernommen: 1 Zeile\n") + longLine.left(120) + QChar(0x2026));
}
