/*
 * Drives saveCalculation and loadCalculation through a FakeHost standing in for the main window
 * and FakeDialogs answering file prompts from a queue, then checks written bytes, host fields and
 * the order of host events. Saving asks for a path in the data folder under a proposed name,
 * writes the panel's fields trimmed one per line with CRLF and confirms. Loading clears, picks gas
 * or electricity from the file name, fills fields untrimmed and calculates. Also covers the
 * default name, refusal of the data folder's own files, short files, cancel and unreadable paths.
 */
#include "tarvo/core/calcfile.h"
#include "support/fakes.h"
#include "common/core/linefile.h"
#include "common/core/numbers.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvo;
using testing_support::FakeDialogs;

namespace {

// With this locale 1 March 2026 becomes 01032026 in the proposed names below.
const QLocale de(QLocale::German, QLocale::Germany);

// The main window as the file commands see it; records the order of events.
class FakeHost : public CalculationHost {
public:
    bool gas = true;
    QHash<QString, QString> fields;
    QString panel;
    QString typed;
    // Keyed by whether the meter is gas, so contains(false) tells whether an electricity meter
    // number was set.
    QHash<bool, QString> meter;
    // Records clearFields, selectEnergyType and calculate in call order, so tests can check that
    // loading clears first and calculates last.
    QStringList events;

    bool gasVisible() const override { return gas; }
    QString fieldText(const QString& f) const override { return fields.value(f); }
    void setFieldText(const QString& f, const QString& t) override { fields[f] = t; }
    QString filePanelText() const override { return panel; }
    // Loading shows the chosen path here before the energy type is selected, which is why a type
    // switch leaves the panel empty.
    void showFilePath(const QString& p) override { panel = p; }
    QString typedMeterNumber() const override { return typed; }
    void setMeterNumber(EnergyType e, const QString& n) override
    {
        meter[e == EnergyType::Gas] = n;
    }
    void selectEnergyType(EnergyType e) override
    {
        const bool g = e == EnergyType::Gas;
        events << (g ? "select gas" : "select strom");
        // A switch of energy type empties the file panel; selecting the type already shown keeps
        // it.
        if (g != gas)
            panel.clear();
        gas = g;
    }
    void clearFields() override { events << "clear"; }
    void calculate() override { events << "calculate"; }
};

FakeHost gasExample()
{
    FakeHost h;
    // Edit2 carries blanks so the save test can show they are trimmed; the decimal commas stay as
    // typed.
    h.fields = {{"Edit1", "10000"},       {"Edit2", " 11500 "},    {"EditZahl", "0,9599"},
                {"EditBrenn", "11,3670"}, {"EditUstCent", "19"},   {"EditBasis", "100"},
                {"EditUstBasis", "19"},   {"EditAbschlag", "900"}, {"EditCent", "6,7684"}};
    return h;
}

// Bytes go to disk exactly as given, so load tests control CR, LF and the final newline.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

TEST(CalcFileName, DefaultNameAndType)
{
    EXPECT_EQ(defaultCalculationName(EnergyType::Gas, QDate(2026, 3, 1), de), "gas01032026.dat");
    EXPECT_EQ(defaultCalculationName(EnergyType::Strom, QDate(2025, 12, 11), de),
              "strom11122025.dat");
    // A slash in another locale's short date would make the name a path.
    const QString us = defaultCalculationName(EnergyType::Gas, QDate(2026, 3, 1),
                                              QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_FALSE(us.contains('/')) << us.toStdString();

    struct Case {
        const char* path;
        bool gas;
    };
    // Gas when the file's own name starts with "gas" in any case; a folder named gas does not
    // count, nor does the prefix "ga" alone.
    for (const Case c : {Case{"/x/gas01032026.dat", true}, Case{"/x/GAS-alt.txt", true},
                         Case{"/x/Gasrechnung", true}, Case{"/x/Winter.dat", false},
                         Case{"/gas/strom.dat", false}, Case{"/x/ga", false}})
        EXPECT_EQ(isGasFileName(c.path), c.gas) << c.path;
}

TEST(CalcFileSave, GasLinesTrimmedInFileOrder)
{
    QTemporaryDir dir;
    FakeHost h = gasExample();
    FakeDialogs d;
    const QString path = dir.filePath("gas.dat");
    // With an empty queue the dialog counts as cancelled, as
    // CancelWritesNothingAndUnwritableThrows relies on.
    d.textAnswers.enqueue(path);
    EXPECT_TRUE(saveCalculation(h, d, dir.path(), QDate(2026, 3, 1), de).ok());

    ASSERT_EQ(d.shown.size(), 2);
    EXPECT_EQ(d.shown[0].what, "saveFile");
    // The dialog opens in the data folder and proposes the default name.
    EXPECT_EQ(d.shown[0].text, dir.path());
    EXPECT_EQ(d.shown[0].caption, "gas01032026.dat");
    EXPECT_EQ(d.messages(), QStringList{path + " gespeichert"});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(),
              "10000\r\n11500\r\n0,9599\r\n11,3670\r\n19\r\n100\r\n19\r\n900\r\n6,7684\r\n");
}

// Calculation files stay in the data folder, beside tarvo's own files: those
// are refused, and the dialog comes again.
TEST(CalcFileSave, OwnFilesOfTheDataFolderRefused)
{
    QTemporaryDir dir;
    FakeHost h = gasExample();
    FakeDialogs d;
    const QString settings = dir.filePath("velmora.ini");
    QFile f(settings);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kept");
    f.close();
    // Two refused answers, then none: the third dialog is cancelled, so the save ends ok without
    // writing.
    d.textAnswers << settings << dir.filePath("znum.dat");
    EXPECT_TRUE(saveCalculation(h, d, dir.path(), QDate(2026, 3, 1), de).ok());
    QStringList whats;
    for (const auto& s : d.shown)
        whats << s.what;
    EXPECT_EQ(whats, QStringList({"saveFile", "message", "saveFile", "message", "saveFile"}));
    // After a refusal the dialog reopens in the data folder, not at the refused file.
    EXPECT_EQ(d.shown[2].text, dir.path());
    EXPECT_EQ(common::readLines(settings).value(), QStringList{"kept"});
    EXPECT_FALSE(QFile::exists(dir.filePath("znum.dat")));
}

TEST(CalcFileSave, ElectricityLineSevenAndMeterNumber)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QString panel, typed;
        bool meterSet;
    };
    // Only a number typed through the status bar becomes the meter number;
    // a loaded file's path or an emptied panel leave the stored one alone.
    for (const Case& c : {Case{"typed", " 4711 ", " 4711 ", true},
                          Case{"path", "/x/strom.dat", "", false}, Case{"empty", "", "", false}}) {
        FakeHost h;
        h.gas = false;
        h.fields = {{"EditStrom1", "5000"},    {"EditStrom2", "8500"},
                    {"EditStromUst1", "19"},   {"EditStromBasisN", "60"},
                    {"EditStromUst2", "19"},   {"EditStromAbschlag", "800"},
                    {"EditStromCent", "26,46"}};
        h.panel = c.panel;
        h.typed = c.typed;
        FakeDialogs d;
        const QString path = dir.filePath(QString("strom-%1.dat").arg(c.name));
        d.textAnswers.enqueue(path);
        EXPECT_TRUE(saveCalculation(h, d, dir.path(), QDate(2025, 12, 11), de).ok());
        const QStringList lines = common::readLines(path).value();
        // Eight lines: six fields, the panel text on line seven, the price on line eight.
        ASSERT_EQ(lines.size(), 8) << c.name;
        EXPECT_EQ(lines[6], common::trimmed(c.panel)) << c.name;
        EXPECT_EQ(lines[7], "26,46") << c.name;
        // Only the typed case stores an electricity meter number, trimmed to 4711.
        EXPECT_EQ(h.meter.contains(false), c.meterSet) << c.name;
        if (c.meterSet) {
            EXPECT_EQ(h.meter[false], "4711");
        }
    }
}

TEST(CalcFileSave, CancelWritesNothingAndUnwritableThrows)
{
    QTemporaryDir dir;
    FakeHost h = gasExample();
    h.typed = "99";
    FakeDialogs d;
    EXPECT_TRUE(saveCalculation(h, d, dir.path(), QDate(2026, 3, 1), de).ok());
    // A cancelled save keeps the typed number from becoming the meter number.
    EXPECT_TRUE(h.meter.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // The parent folders don't exist, so the write fails.
    d.textAnswers.enqueue(dir.filePath("missing/sub/gas.dat"));
    EXPECT_FALSE(saveCalculation(h, d, dir.path(), QDate(2026, 3, 1), de).ok());
    EXPECT_TRUE(d.messages().isEmpty()); // no confirmation after a failure
}

TEST(CalcFileLoad, GasFileIntoGasPanel)
{
    QTemporaryDir dir;
    // Ten lines for a nine-field gas file; the extra last line is ignored.
    const QString path = writeFile(
        dir, "GAS-alt.txt",
        "10000\r\n11500\r\n0,9599\r\n11,3670\r\n19\r\n100\r\n19\r\n 900\r\n6,7684\r\nextra\r\n");
    FakeHost h;
    h.gas = false;
    FakeDialogs d;
    d.textAnswers.enqueue(path);
    EXPECT_TRUE(loadCalculation(h, d, dir.path()).ok());
    EXPECT_EQ(h.events, (QStringList{"clear", "select gas", "calculate"}));
    EXPECT_EQ(d.shown[0].what, "openFile");
    EXPECT_EQ(d.shown[0].text, dir.path());
    EXPECT_TRUE(d.messages().isEmpty());
    EXPECT_EQ(h.fields["EditAbschlag"], " 900"); // lines go in untrimmed
    EXPECT_EQ(h.fields["EditCent"], "6,7684");
    EXPECT_EQ(h.fields.size(), 9);
    EXPECT_TRUE(h.panel.isEmpty()); // the switch emptied the panel

    FakeHost same;
    d.textAnswers.enqueue(path);
    // A host already on gas gets no switch, so the shown path stays.
    EXPECT_TRUE(loadCalculation(same, d, dir.path()).ok());
    EXPECT_EQ(same.panel, path); // no switch: the path stays
}

TEST(CalcFileLoad, AnyOtherNameIsElectricity)
{
    QTemporaryDir dir;
    const QString path = writeFile(
        dir, "Winter.dat",
        "10000\r\n11500\r\n0,9599\r\n11,3670\r\n19\r\n100\r\n19\r\n900\r\n6,7684\r\n");
    FakeHost h;
    FakeDialogs d;
    d.textAnswers.enqueue(path);
    EXPECT_TRUE(loadCalculation(h, d, dir.path()).ok());
    EXPECT_EQ(h.events, (QStringList{"clear", "select strom", "calculate"}));
    EXPECT_EQ(h.fields["EditStromUst1"], "0,9599"); // the Z-number lands in a VAT field
    EXPECT_EQ(h.fields["EditStromCent"], "900");    // line 8; line 7 skipped
    EXPECT_EQ(h.fields.size(), 7);
}

TEST(CalcFileLoad, ShortFilesReportDateifehlerThenCalculate)
{
    QTemporaryDir dir;
    // clang-format off
    struct Case { const char* name; QByteArray bytes; int filled; };
    // filled counts the fields reached: gas stops at 8 of 9 lines, an empty file fills none,
    // electricity's line seven fills no field, and LF-only lines without a final newline still
    // give two.
    for (const Case& c : {Case{"gas8.dat", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n", 8},
                          Case{"gas0.dat", "", 0},
                          Case{"strom7.dat", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n", 6},
                          Case{"strom2.dat", "1\n2", 2}}) {
        // clang-format on
        const QString path = writeFile(dir, c.name, c.bytes);
        FakeHost h;
        // Both price fields come last in their files, so no short file reaches them and their
        // earlier texts survive.
        h.fields["EditCent"] = "kept";
        h.fields["EditStromCent"] = "kept";
        FakeDialogs d;
        d.textAnswers.enqueue(path);
        EXPECT_TRUE(loadCalculation(h, d, dir.path()).ok());
        EXPECT_EQ(d.messages(), QStringList{"Dateifehler!"}) << c.name;
        EXPECT_EQ(h.events.last(), "calculate") << c.name;
        EXPECT_EQ(h.fields.size(), c.filled + 2) << c.name;
        EXPECT_EQ(h.fields["EditCent"], "kept");
        EXPECT_EQ(h.fields["EditStromCent"], "kept");
    }
}

TEST(CalcFileLoad, CancelStillClearsAndCalculates)
{
    FakeHost h;
    FakeDialogs d;
    // A cancelled open still clears and recalculates, and shows no path.
    EXPECT_TRUE(loadCalculation(h, d, "/data").ok());
    EXPECT_EQ(h.events, (QStringList{"clear", "calculate"}));
    EXPECT_TRUE(h.panel.isEmpty());
}

TEST(CalcFileLoad, UnreadableFileThrowsWithoutCalculation)
{
    QTemporaryDir dir;
    FakeHost h;
    FakeDialogs d;
    d.textAnswers.enqueue(dir.path()); // a folder can't be read as a file
    EXPECT_FALSE(loadCalculation(h, d, dir.path()).ok());
    // The path is shown and the form cleared before reading fails, but calculate is never called.
    EXPECT_EQ(h.events, QStringList{"clear"});
    EXPECT_EQ(h.panel, dir.path());
}

} // namespace
