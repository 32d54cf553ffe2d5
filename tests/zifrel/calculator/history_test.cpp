/*
 * Checks the calculator's tape, History: which key sequences add an entry, how an entry is taken
 * up again in each input mode, the limit on kept entries, and the file the tape is saved to. The
 * run helper turns a step string into key presses on a FakeWindow and closes any VAT window after
 * each step, while tape renders entries as text. The TapeFile fixture points each History at a
 * file inside a fresh temporary folder. Tests of saving, merging with other writers, locking,
 * failed writes and odd file contents therefore start from nothing. The remaining tests cover row
 * shortening, text and CSV export and the settings file.
 */
#include "support/qstringprint.h"
#include "zifrel/calculator/datafolder.h"
#include "zifrel/calculator/window.h"

#include "common/core/linefile.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using zifrel::History;
using zifrel::HistoryEntry;
using zifrel::Key;

// Runs a sequence of blank-separated steps: numbers are typed, a step
// starting with ' is typed as it stands (edit mode), the others are keys.
void run(FakeWindow& w, const QString& steps)
{
    static const QHash<QString, Key> keys{
        {"+", Key::Plus},           {"-", Key::Minus},           {"*", Key::Multiply},
        {"/", Key::Divide},         {"=", Key::Equals},          {"%", Key::Percent},
        {"√", Key::SquareRoot},     {"1/x", Key::Reciprocal},    {"+/-", Key::ChangeSign},
        {"x^n", Key::Power},        {"Edit", Key::Edit},         {"M+", Key::MemoryIn},
        {"M-", Key::MemoryOut},     {"MC", Key::MemoryClear},    {"CE", Key::ClearEntry},
        {"Del", Key::ClearInput},   {"Hex->Int", Key::HexToInt}, {"Int->Hex", Key::IntToHex},
        {"Ganzzahl", Key::Integer}, {"Ust+", Key::VatPlus},      {"Ust-", Key::VatMinus},
    };
    // Steps are split on single blanks and empty pieces are skipped, so a quoted edit-mode step
    // can't itself contain a blank. Any step that is not Runden, quoted or a known key is typed.
    for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("Runden"))
            w.toggleRounding(true);
        else if (step.startsWith(QLatin1Char('\'')))
            w.input += step.mid(1);
        else if (keys.contains(step))
            w.press(keys.value(step));
        else
            w.type(step);
        // A VAT key opens the VAT window, and closing it after each step lets the sequence carry
        // on.
        if (w.vat)
            w.calc.vatWindowClosed();
    }
}

QString tape(const History& history)
{
    // Entries become formula = result lines joined by " | ". No entries give an empty string,
    // which is what every row adding nothing expects.
    return zifrel::historyTextLines(history.entries()).join(QStringLiteral(" | "));
}

// A table row's name as GoogleTest takes it.
template <class Case> std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    // GoogleTest accepts only letters, digits and underscores in a test name, so every other byte
    // becomes '_'. The cast keeps isalnum defined for bytes above 127.
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

struct TapeCase {
    const char* name;
    const char* steps;
    const char* tape;
};

class Tape : public ::testing::TestWithParam<TapeCase> { };

TEST_P(Tape, EntriesForResultsAndSubtotalsOnly)
{
    FakeWindow w;
    History history;
    // The tape is attached before any key is pressed; a calculator without one keeps nothing, as
    // NothingKeptWithoutATape checks.
    w.calc.setHistory(&history);
    run(w, QString::fromUtf8(GetParam().steps));
    EXPECT_EQ(tape(history), QString::fromUtf8(GetParam().tape));
}

// Worked rows: 200 + 15 % adds 15 percent of 200 to give 230, while 200 * 15 % gives 30. A
// trailing operator makes a subtotal with two decimals (12+ = 12,00), and VAT entries are written
// as multiplication or division by 1.19.
INSTANTIATE_TEST_SUITE_P(
    Table, Tape,
    ::testing::Values(
        TapeCase{"sum", "12 + 5 =", "12+5 = 17"},
        TapeCase{"result continues", "3 + 4 = * 2 =", "3+4 = 7 | 7*2 = 14"},
        TapeCase{"decimal result continues", "5 / 2 = * 2 =", "5/2 = 2,5 | 2,5*2 = 5"},
        TapeCase{"subtotal", "12 + =", "12+ = 12,00"},
        TapeCase{"power mode", "2 x^n 10 =", "2^10 = 1024"},
        TapeCase{"percent of a sum", "200 + 15 %", "200+15% = 230"},
        TapeCase{"percent of a product", "200 * 15 %", "200*15% = 30"},
        TapeCase{"square root as shown", "2 √", "√2 = 1,41421353816986"},
        TapeCase{"reciprocal", "4 1/x", "1/4 = 0,25"},
        TapeCase{"reciprocal of nothing is a subtotal", "1/x", "1/ = 1,00"},
        TapeCase{"VAT added", "100 Ust+", "100,00*1.19 = 119,00"},
        TapeCase{"VAT taken out", "119 Ust-", "119,00/1.19 = 100,00"},
        TapeCase{"rounded as shown", "Runden 1 / 3 =", "1/3 = 0,33"},
        TapeCase{"edit mode", "Edit '(1+2)*3 =", "(1+2)*3 = 9"},
        TapeCase{"edit mode, power evaluator", "Edit '2^3+1 =", "2^3+1 = 9"},
        TapeCase{"edit mode, comma as typed", "Edit '1,5*2 =", "1,5*2 = 3"},
        TapeCase{"edit mode, subtotal", "Edit '2+3+ =", "2+3+ = 5,00"},
        TapeCase{"an error adds none", "1 / 0 =", ""},
        TapeCase{"an interpreter error adds none", "15 %", ""},
        TapeCase{"a refused root adds none", "Edit '-4 √", ""},
        TapeCase{"a bare number adds none", "17 =", ""},
        TapeCase{"a second = on the result adds none", "12 + 5 = =", "12+5 = 17"},
        TapeCase{"edit mode, a bare number adds none", "Edit '2,5 =", ""},
        TapeCase{"sign change adds none", "5 +/-", ""},
        TapeCase{"memory adds none", "7 M+ CE M- MC", ""},
        TapeCase{"conversions add none", "255 Int->Hex CE 2.7 Ganzzahl Edit 'FF Hex->Int", ""},
        TapeCase{"rounding switch adds none", "2.555 Runden", ""},
        TapeCase{"clearing adds none", "3 + 4 Del CE", ""},
        TapeCase{"empty power base adds none", "x^n 3 =", ""}),
    caseName<TapeCase>);

TEST(Tape, NothingKeptWithoutATape)
{
    // The command-line evaluator has no tape.
    FakeWindow w;
    // equals on a calculator given no tape reports historyAdded false, and history() stays null.
    const zifrel::Effect e = w.calc.equals(QStringLiteral("1+1"));
    EXPECT_FALSE(e.historyAdded);
    EXPECT_EQ(w.calc.history(), nullptr);
}

TEST(Tape, TakeUpByMode)
{
    const HistoryEntry entry{QStringLiteral("12+5"), QStringLiteral("17")};
    // Keypad mode: the result, and a pending formula goes on with it.
    FakeWindow keypad;
    run(keypad, QStringLiteral("3 +"));
    // In keypad mode, taking up an entry asks for focus with the caret at the end and puts the
    // result on the input line. The pending 3 + then gives 3 + 17 = 20.
    const zifrel::Effect e = keypad.calc.takeUp(entry);
    EXPECT_TRUE(e.focusInput);
    EXPECT_TRUE(e.caretToEnd);
    keypad.apply(e);
    EXPECT_EQ(keypad.input, QStringLiteral("17"));
    keypad.press(Key::Equals);
    EXPECT_EQ(keypad.input, QStringLiteral("20"));

    // Edit mode: the formula, to be changed or run again.
    FakeWindow edit;
    run(edit, QStringLiteral("Edit '99"));
    edit.apply(edit.calc.takeUp(entry));
    // The typed 99 is replaced by the formula, not extended.
    EXPECT_EQ(edit.input, QStringLiteral("12+5"));
    edit.press(Key::Equals);
    EXPECT_EQ(edit.input, QStringLiteral("17"));

    // Power mode waits for a number: the result.
    FakeWindow power;
    run(power, QStringLiteral("2 x^n"));
    // The result 3 becomes the exponent: 2^3 = 8.
    power.apply(power.calc.takeUp({QStringLiteral("1+2"), QStringLiteral("3")}));
    power.press(Key::Equals);
    EXPECT_EQ(power.input, QStringLiteral("8"));
}

TEST(Tape, KeepsTheNewestThousand)
{
    History history;
    // capacity + 5 entries push out the five oldest, so the tape starts at result 5 and ends at
    // capacity + 4 = 1004.
    for (int i = 0; i < History::capacity + 5; ++i)
        history.add({QString::number(i) + QStringLiteral("+0"), QString::number(i)});
    ASSERT_EQ(history.entries().size(), History::capacity);
    EXPECT_EQ(history.entries().first().result, QStringLiteral("5"));
    EXPECT_EQ(history.entries().last().result, QStringLiteral("1004"));
}

class TapeFile : public ::testing::Test {
protected:
    QTemporaryDir temp;
    // The tape lies in a subfolder the fixture never creates, so saving has to create it.
    QString path() const { return temp.path() + QStringLiteral("/velmora/zifrel-verlauf.txt"); }
    static HistoryEntry entry(int i)
    {
        return {QString::number(i) + QStringLiteral("*1"), QString::number(i)};
    }
    // The tape as another program or an editor left it.
    void writeFile(const QByteArray& bytes) const
    {
        // The folder is created here because these files are written before any History has made
        // it.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).path()));
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray fileBytes() const
    {
        QFile f(path());
        // A file that can't be opened reads as empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(TapeFile, WrittenAndReadAgainCreatingTheFolder)
{
    History first(path());
    first.add({QStringLiteral("12+5"), QStringLiteral("17")});
    first.add({QStringLiteral("1/3"), QStringLiteral("0,333333333333333")});
    EXPECT_TRUE(first.unsaved());
    ASSERT_TRUE(first.save().ok());
    EXPECT_FALSE(first.unsaved());
    // Each entry takes two lines, the formula and then the result.
    EXPECT_EQ(common::readLines(path()).value(),
              (QStringList{"12+5", "17", "1/3", "0,333333333333333"}));

    History second(path());
    ASSERT_TRUE(second.load().ok());
    EXPECT_EQ(second.entries(), first.entries());
    // A freshly loaded tape has nothing unsaved.
    EXPECT_FALSE(second.unsaved());
}

TEST_F(TapeFile, ANewRunAddsToTheOldTape)
{
    History before(path());
    before.add(entry(1));
    ASSERT_TRUE(before.save().ok());

    // Entries of a new run before its tape was ever read: the write keeps
    // the old ones in front.
    History after(path());
    after.add(entry(2));
    const int generation = after.generation();
    ASSERT_TRUE(after.save().ok());
    // The save reads the file and puts its older entry in front of the new one in memory as well,
    // and the generation changes because the entries changed.
    EXPECT_EQ(tape(after), QStringLiteral("1*1 = 1 | 2*1 = 2"));
    EXPECT_NE(after.generation(), generation);
    History check(path());
    ASSERT_TRUE(check.load().ok());
    EXPECT_EQ(check.entries(), after.entries());
}

TEST_F(TapeFile, TwoCalculatorsAtOnceLoseNothing)
{
    History a(path());
    History b(path());
    a.add(entry(1));
    ASSERT_TRUE(a.save().ok());
    b.add(entry(2));
    ASSERT_TRUE(b.save().ok());
    a.add(entry(3));
    // a's second save merges in b's entry, which was written after a's first save, so the file
    // holds all three in the order they were saved.
    ASSERT_TRUE(a.save().ok());
    History check(path());
    ASSERT_TRUE(check.load().ok());
    EXPECT_EQ(tape(check), QStringLiteral("1*1 = 1 | 2*1 = 2 | 3*1 = 3"));
}

// Between its reading and its writing the tape is locked: while another
// calculator holds the lock, a write waits briefly, then gives up keeping
// its entries; a lock left by a killed calculator is taken over.
TEST_F(TapeFile, AWriteTakesTurnsWithAnotherCalculator)
{
    History first(path());
    first.add(entry(1));
    ASSERT_TRUE(first.save().ok());

    // Another process's lock on the tape, taken through QLockFile on the tape's path plus .lock.
    QLockFile other(path() + QStringLiteral(".lock"));
    ASSERT_TRUE(other.tryLock());
    History history(path());
    history.add(entry(2));
    // The save fails with a busy message, keeps its entry unsaved and leaves the file untouched.
    // Once the lock is released, the same entry is written.
    const auto busy = history.save();
    ASSERT_FALSE(busy.ok());
    EXPECT_EQ(busy.failure().message,
              QStringLiteral("Die Datei wird gerade von einem anderen Programm gespeichert"));
    EXPECT_TRUE(history.unsaved());
    EXPECT_EQ(common::readLines(path()).value(), (QStringList{"1*1", "1"}));
    other.unlock();
    ASSERT_TRUE(history.save().ok());
    EXPECT_EQ(common::readLines(path()).value(), (QStringList{"1*1", "1", "2*1", "2"}));

    // Left behind an hour ago: taken over, and gone after the write.
    QFile stale(path() + QStringLiteral(".lock"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("4242\nzifrel\nanderswo\n");
    ASSERT_TRUE(stale.flush());
    // The lock file's modification time is set an hour back. The save takes the lock over, writes
    // the third entry (six lines in all), and the lock file is gone afterwards.
    ASSERT_TRUE(stale.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                  QFileDevice::FileModificationTime));
    stale.close();
    history.add(entry(3));
    ASSERT_TRUE(history.save().ok());
    EXPECT_EQ(common::readLines(path()).value().size(), 6);
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".lock")));
}

TEST_F(TapeFile, FileKeepsTheNewestThousand)
{
    History full(path());
    for (int i = 0; i < History::capacity; ++i)
        full.add(entry(i));
    ASSERT_TRUE(full.save().ok());
    History next(path());
    // The 1001st entry pushes out entry 0, so the file keeps 2000 lines running from 1*1 to 1000.
    next.add(entry(1000));
    ASSERT_TRUE(next.save().ok());
    const QStringList lines = common::readLines(path()).value();
    ASSERT_EQ(lines.size(), 2 * History::capacity);
    EXPECT_EQ(lines.first(), QStringLiteral("1*1"));
    EXPECT_EQ(lines.last(), QStringLiteral("1000"));
}

TEST_F(TapeFile, ClearingEmptiesTheFile)
{
    History history(path());
    history.add(entry(1));
    ASSERT_TRUE(history.save().ok());
    const int generation = history.generation();
    // Clearing changes the generation and marks the tape unsaved. The next save therefore writes
    // an empty file instead of merging the old entries back.
    history.clear();
    EXPECT_NE(history.generation(), generation);
    EXPECT_TRUE(history.unsaved());
    ASSERT_TRUE(history.save().ok());
    EXPECT_EQ(common::readLines(path()).value(), QStringList());
    // Cleared, then a new entry before the write: only the new one.
    history.add(entry(2));
    ASSERT_TRUE(history.save().ok());
    // A clear followed by an add before saving still drops the file's older entries, so only entry
    // 3 is written.
    history.clear();
    history.add(entry(3));
    ASSERT_TRUE(history.save().ok());
    EXPECT_EQ(common::readLines(path()).value(), (QStringList{"3*1", "3"}));
}

TEST_F(TapeFile, AFailedWriteLosesNothing)
{
    // A file where the data folder belongs: the folder can't be created.
    QFile blocker(temp.path() + QStringLiteral("/velmora"));
    // While this file stands in the folder's place, every save fails. Both entries stay in memory
    // and are written in order once the file is removed.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    History history(path());
    history.add(entry(1));
    EXPECT_FALSE(history.save().ok());
    history.add(entry(2));
    EXPECT_FALSE(history.save().ok());
    EXPECT_TRUE(history.unsaved());
    ASSERT_TRUE(QFile::remove(blocker.fileName()));
    ASSERT_TRUE(history.save().ok());
    EXPECT_EQ(common::readLines(path()).value(), (QStringList{"1*1", "1", "2*1", "2"}));
}

TEST_F(TapeFile, AnUnreadableTapeIsNotReplaced)
{
    // A folder of the tape's name can't be read; nothing is written over it.
    ASSERT_TRUE(QDir().mkpath(path()));
    History history(path());
    history.add(entry(1));
    // A folder at the tape's path makes load fail, and save then fails without replacing it; the
    // entry in memory stays.
    EXPECT_FALSE(history.load().ok());
    EXPECT_FALSE(history.save().ok());
    EXPECT_TRUE(QFileInfo(path()).isDir());
    EXPECT_EQ(tape(history), QStringLiteral("1*1 = 1"));
}

TEST_F(TapeFile, LinesOfTheFile)
{
    // A line break inside an entry would shift every later one.
    EXPECT_EQ(zifrel::historyFileLines({{QStringLiteral("1+\n2"), QStringLiteral("3\r")}}),
              (QStringList{"1+ 2", "3 "}));
}

struct PairCase {
    const char* name;
    QStringList lines;
    const char* tape;
};

class TapePairs : public ::testing::TestWithParam<PairCase> { };

TEST_P(TapePairs, BlankLinesSkippedAnOddLastLineKept)
{
    // historyFromLines pairs lines in order and skips empty ones. An odd last line becomes a
    // formula with an empty result. A line of one blank stands for an empty field, while two or
    // more blanks are kept as they are.
    EXPECT_EQ(zifrel::historyTextLines(zifrel::historyFromLines(GetParam().lines))
                  .join(QStringLiteral(" | ")),
              QString::fromUtf8(GetParam().tape));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, TapePairs, ::testing::Values(
    PairCase{"pairs", {"1+2", "3", "4*2", "8"}, "1+2 = 3 | 4*2 = 8"},
    PairCase{"blank first line", {"", "1+2", "3", "4*2", "8"}, "1+2 = 3 | 4*2 = 8"},
    PairCase{"blank lines between and after", {"1+2", "", "3", "", "", "4*2", "8", ""},
             "1+2 = 3 | 4*2 = 8"},
    PairCase{"odd last line", {"1+2", "3", "4*"}, "1+2 = 3 | 4* = "},
    PairCase{"one blank is an empty field", {"4*", " ", "1+2", "3"}, "4* =  | 1+2 = 3"},
    PairCase{"more blanks are kept", {"4*", "  ", "1+2", "3"}, "4* =    | 1+2 = 3"}));
// clang-format on

struct RowCase {
    const char* name;
    HistoryEntry entry;
    QString row;
};

class TapeRow : public ::testing::TestWithParam<RowCase> { };

TEST_P(TapeRow, AtMostWhatTheInputLineTakes)
{
    EXPECT_EQ(zifrel::historyRow(GetParam().entry), GetParam().row);
}

std::vector<RowCase> rowCases()
{
    const auto digits = [](qsizetype n, char digit) { return QString(n, QLatin1Char(digit)); };
    const QString smiley = QStringLiteral(u"\U0001F600"); // two UTF-16 code units
    const QString cut = QStringLiteral(u"…");
    // at is five short of historyRowLength, so with " = 17" the row is exactly at the limit and is
    // kept whole.
    const QString at = digits(zifrel::historyRowLength - 5, '1');
    // Longer rows keep a start and an end around one ellipsis: a long formula is cut inside the
    // formula, a long result inside the result. Each shortened row here totals 32767 UTF-16 units,
    // or 32766 where the cut would have split the surrogate pair, which is then dropped whole.
    return {
        {"short, whole", {"12+5", "17"}, "12+5 = 17"},
        {"at the limit, whole", {at, "17"}, at + " = 17"},
        {"a long formula: its start and the result",
         {digits(16383, '1') + digits(100000, '2'), "3"},
         digits(16383, '1') + cut + digits(16379, '2') + " = 3"},
        {"a long result: the formula and its end",
         {"1/3", "0," + digits(100000, '3')},
         "1/3 = 0," + digits(16375, '3') + cut + digits(16383, '3')},
        {"no half character before the cut",
         {digits(16382, '1') + smiley + digits(100000, '2'), "3"},
         digits(16382, '1') + cut + digits(16379, '2') + " = 3"},
        {"no half character after the cut",
         {"1", digits(100000, '5') + smiley + digits(16382, '4')},
         "1 = " + digits(16379, '5') + cut + digits(16382, '4')},
    };
}

INSTANTIATE_TEST_SUITE_P(Table, TapeRow, ::testing::ValuesIn(rowCases()), caseName<RowCase>);

TEST_F(TapeFile, AnOddLastLineIsWrittenBack)
{
    // The file starts with an empty line and ends with a formula lacking its result.
    writeFile("\r\n1+2\r\n3\r\n4*\r\n");
    History history(path());
    history.add(entry(5));
    ASSERT_TRUE(history.save().ok());
    EXPECT_EQ(tape(history), QStringLiteral("1+2 = 3 | 4* =  | 5*1 = 5"));
    // The empty result is written back as a single blank, so the pairs still line up and read back
    // into the same entries.
    EXPECT_EQ(common::readLines(path()).value(), (QStringList{"1+2", "3", "4*", " ", "5*1", "5"}));
    History again(path());
    ASSERT_TRUE(again.load().ok());
    EXPECT_EQ(again.entries(), history.entries());
}

TEST_F(TapeFile, ALineInTheOldCodePageGarblesNoOther)
{
    // Two entries in UTF-8 and one a Windows program wrote in its code page.
    const QByteArray utf8 = "\xE2\x88\x9A"
                            "2 \xC3\x97 3\r\n4,24264068711928\r\n";
    writeFile(utf8 + "5 \xD7 2\r\n10\r\n" + utf8);
    History history(path());
    history.add(entry(1));
    ASSERT_TRUE(history.save().ok());
    // Saving re-encodes only the middle entry as UTF-8. The lines around it come back byte for
    // byte, and the new entry follows with CR LF endings.
    EXPECT_EQ(fileBytes(), utf8 + "5 \xC3\x97 2\r\n10\r\n" + utf8 + "1*1\r\n1\r\n");
}

TEST(TapeExport, TextAndCsv)
{
    const QList<HistoryEntry> entries{
        {QStringLiteral("12+5"), QStringLiteral("17")},
        {QStringLiteral("1/3"), QStringLiteral("0,33")},
        {QStringLiteral("2.5*2"), QStringLiteral("1.5E-7")}, // as a decimal-point locale shows it
        {QStringLiteral("a;\"b\""), QStringLiteral("1")},
        // A formula a spreadsheet would run goes out disarmed; a negative result stays a number.
        {QStringLiteral("-2+3"), QStringLiteral("1")},
        {QStringLiteral("2-14,5"), QStringLiteral("-12,5")},
    };
    // Text export joins formula and result with " = " and changes nothing else, not even a decimal
    // point.
    EXPECT_EQ(zifrel::historyTextLines(entries),
              (QStringList{"12+5 = 17", "1/3 = 0,33", "2.5*2 = 1.5E-7", "a;\"b\" = 1", "-2+3 = 1",
                           "2-14,5 = -12,5"}));
    // CSV uses semicolons under a Formel;Ergebnis header. A field holding a semicolon or quote is
    // quoted with its quotes doubled, and a decimal point in a result becomes a comma while
    // formulas keep theirs. A formula starting with '-' gets a leading apostrophe.
    EXPECT_EQ(zifrel::historyCsvLines(entries),
              (QStringList{"Formel;Ergebnis", "12+5;17", "1/3;0,33", "2.5*2;1,5E-7",
                           "\"a;\"\"b\"\"\";1", "'-2+3;1", "2-14,5;-12,5"}));
    // An empty list still gives the header line.
    EXPECT_EQ(zifrel::historyCsvLines({}), QStringList{"Formel;Ergebnis"});
}

TEST_F(TapeFile, SettingsRemembered)
{
    const QString file = temp.path() + QStringLiteral("/velmora/zifrel.ini");
    EXPECT_FALSE(zifrel::readSettings(file).historyVisible); // no file yet
    ASSERT_TRUE(zifrel::writeSettings(file, {true}).ok());
    EXPECT_EQ(common::readLines(file).value(), QStringList{"1"});
    EXPECT_TRUE(zifrel::readSettings(file).historyVisible);
    ASSERT_TRUE(zifrel::writeSettings(file, {false}).ok());
    EXPECT_FALSE(zifrel::readSettings(file).historyVisible);
    EXPECT_TRUE(common::writeLines(file, {QStringLiteral("ja")}).ok());
    EXPECT_FALSE(zifrel::readSettings(file).historyVisible);
}

} // namespace
