// The .tvp file: what scripts write is read, what the program writes reads back
// the same, damaged files are refused with a message, writes are all or nothing.
#include "tarvo/core/billcheck.h"
#include "tarvo/core/billcheckfile.h"
#include "common/core/linefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvo::billcheck;
using tarvo::EnergyType;

namespace {

// The core of the format, as a script writes it: nothing but these keys.
const char* kMinimal = R"({"energy": "gas", "from": "2023-01-01", "to": "2023-12-31",
 "readings": [{"date": "2023-01-01", "value": "5000"}, {"date": "2023-12-31", "value": 6500}],
 "tariffs": [{"from": "2023-01-01", "price_ct": "15", "base_eur_year": 150, "vat": "7",
              "levy_ct": "0.5", "z": "1", "hs": 10},
             {"from": "2023-07-01", "price_ct": "10", "base_eur_year": null, "vat": "", "z": null}],
 "paid_eur": "1800.00", "credits": [{"text": "Dezember-Soforthilfe", "eur": 250}],
 "brake": {"cap_ct": "12", "forecast_kwh": "15000"},
 "comment": "unknown keys are ignored", "split": "days"})";

Check parsed(const char* json)
{
    auto r = parseCheck(QByteArray(json));
    if (auto* e = r.failureIf()) {
        ADD_FAILURE() << e->message.toStdString();
        return {};
    }
    return r.value();
}

TEST(BillCheckFile, ReadsWhatAScriptWritesAndComputesExampleC)
{
    const Check c = parsed(kMinimal);
    EXPECT_EQ(c.energy, EnergyType::Gas);
    EXPECT_EQ(c.readings[1].value, "6500"); // a plain JSON number
    EXPECT_EQ(c.tariffs[0].base, "150");
    EXPECT_EQ(c.tariffs[1].base, ""); // null: as the row before
    EXPECT_EQ(c.tariffs[1].levy, ""); // absent likewise
    const auto r = calculate(c);
    ASSERT_TRUE(r.ok());
    // The worked example (c), as tarvo-check prints it: the relief by calendar
    // month, 6 x 45,85 (see billcheck_examples_test.cpp); 16,585 ct gross to
    // June, 11,235 from July, below the 12 ct cap.
    EXPECT_EQ(
        resultJson(r.value(), {}).toStdString(),
        R"({"segments":[)"
        R"({"from":"2023-01-01","to":"2023-06-30","days":181,"consumption":"743.8356","kwh":"7438","work":"1115.70","levy":"37.19","base":"74.38","vat_rate":"7","vat":"85.91","gross":"1313.18","relief":"275.10"},)"
        R"({"from":"2023-07-01","to":"2023-12-31","days":184,"consumption":"756.1644","kwh":"7562","work":"756.20","levy":"37.81","base":"75.62","vat_rate":"7","vat":"60.87","gross":"930.50","relief":"0.00"}],)"
        R"("kwh":"15000","work":"1871.90","levy":"75.00","base":"150.00","vat":"146.78","gross":"2243.68","relief":"275.10",)"
        R"("credits":"250.00","to_pay":"1718.58","paid":"1800.00","balance":"81.42","label":"Guthaben","warnings":[],)"
        R"("brake_months":[{"month":"2023-01","price_ct":"16.5850","relief":"45.85"},)"
        R"({"month":"2023-02","price_ct":"16.5850","relief":"45.85"},)"
        R"({"month":"2023-03","price_ct":"16.5850","relief":"45.85"},)"
        R"({"month":"2023-04","price_ct":"16.5850","relief":"45.85"},)"
        R"({"month":"2023-05","price_ct":"16.5850","relief":"45.85"},)"
        R"({"month":"2023-06","price_ct":"16.5850","relief":"45.85"},)"
        R"({"month":"2023-07","price_ct":"11.2350","relief":"0.00"},)"
        R"({"month":"2023-08","price_ct":"11.2350","relief":"0.00"},)"
        R"({"month":"2023-09","price_ct":"11.2350","relief":"0.00"},)"
        R"({"month":"2023-10","price_ct":"11.2350","relief":"0.00"},)"
        R"({"month":"2023-11","price_ct":"11.2350","relief":"0.00"},)"
        R"({"month":"2023-12","price_ct":"11.2350","relief":"0.00"}]})"
        "\n");
}

// The CSV lists the brake's months after the balance, each rounded on its own;
// without a brake there is no such block.
TEST(BillCheckFile, CsvListsTheBrakeMonths)
{
    Check c = parsed(kMinimal);
    const QString csv = QString::fromUtf8(resultCsv(c, calculate(c).value()));
    EXPECT_TRUE(csv.contains(QStringLiteral(u"\r\nGuthaben;81,42\r\n\r\n"
                                            u"Monat;Preis ct/kWh;Entlastung €\r\n"
                                            u"Januar 2023;16,5850;45,85\r\n")))
        << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral(u"\r\nJuni 2023;16,5850;45,85\r\n"
                                            u"Juli 2023;11,2350;0,00\r\n")));
    EXPECT_TRUE(csv.endsWith(QStringLiteral(u"\r\nDezember 2023;11,2350;0,00\r\n")));
    c.brake.reset();
    EXPECT_FALSE(QString::fromUtf8(resultCsv(c, calculate(c).value())).contains("Monat"));
}

TEST(BillCheckFile, DefaultsOfAbsentKeys)
{
    const Check c = parsed(R"({"energy": "strom", "from": "2024-01-01", "to": "2024-01-31",
        "readings": [{"date": "2024-01-01", "value": "0"}, {"date": "2024-01-31", "value": "100"}],
        "tariffs": [{"from": "2024-01-01", "price_ct": "30", "base_eur_year": "0", "vat": "19.0"}]})");
    EXPECT_EQ(c.split, Split::Days);
    EXPECT_TRUE(c.credits.isEmpty());
    EXPECT_FALSE(c.brake.has_value());
    const auto r = calculate(c);
    ASSERT_TRUE(r.ok());
    const Totals& t = r.value().totals;
    // 100 kWh x 30 ct = 30,00 + 19 % = 35,70; nothing paid.
    EXPECT_EQ(moneyText(t.gross), "35.70");
    EXPECT_EQ(moneyText(t.balance), "-35.70");
}

TEST(BillCheckFile, RoundTripKeepsEverything)
{
    Check c = parsed(kMinimal);
    c.billFigures.insert("total/gross", "2243.69");
    c.billFigures.insert("2023-01-01/kwh", "7440");
    c.notes = QStringLiteral("Rechnung vom 15.1.2024, \"Nr. 4711\"\nzweite Zeile");
    c.split = Split::DegreeDays;
    const Check back = parsed(checkJson(c).constData());
    EXPECT_EQ(back, c);
    // And the window's form: German decimal commas to the file and back.
    const QLocale de(QLocale::German, QLocale::Germany);
    const Check window = withNumbers(c, de);
    EXPECT_EQ(window.tariffs[0].levy, "0,5");
    EXPECT_EQ(window.billFigures.value("total/gross"), "2243,69");
    EXPECT_EQ(withNumbers(window, QLocale::c()), c);
    // The file gets "." whatever the form of the check it is given.
    EXPECT_EQ(checkJson(window), checkJson(c));
}

// Whatever the window can hold, saved before it is complete, opens again:
// a date not typed yet is null, "" from older files reads as empty too.
TEST(BillCheckFile, HalfFilledChecksOpenAgain)
{
    Check empty;
    Check started = empty;
    started.readings = {{{}, "12.345"}, {{}, ""}};
    started.tariffs = {{{}, "12,5", "", "", "", "", ""}};
    Check partial = parsed(kMinimal);
    partial.to = {};
    partial.readings[1].date = {};
    partial.tariffs[1].from = {};
    for (const Check& c : {empty, started, partial}) {
        const QByteArray json = checkJson(c);
        for (const char* key : {"from", "to", "date"})
            EXPECT_FALSE(json.contains(QByteArray("\"") + key + "\": \"\""))
                << key << json.constData();
        EXPECT_EQ(parsed(json.constData()), c) << json.constData();
    }
    const Check old = parsed(R"({"energy": "gas", "from": "", "to": "",
        "readings": [{"date": "", "value": "1"}], "tariffs": [{"from": ""}]})");
    EXPECT_FALSE(old.from.isValid());
    EXPECT_FALSE(old.readings[0].date.isValid());
    EXPECT_FALSE(old.tariffs[0].from.isValid());
    // An early date is kept, not blanked; one before the calendar is named.
    EXPECT_EQ(parsed(R"({"energy": "gas", "from": "1900-01-01"})").from, QDate(1900, 1, 1));
}

struct Damaged {
    const char* name;
    const char* json;
    const char* detail;
};

class DamagedFile : public ::testing::TestWithParam<Damaged> { };

TEST_P(DamagedFile, IsRefusedWithAMessage)
{
    const auto r = parseCheck(QByteArray(GetParam().json));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.failure().message.toStdString(),
              std::string("Die Datei ist keine Abrechnungsprüfung (.tvp): ") + GetParam().detail);
}

const Damaged kDamaged[] = {
    {"Empty", "", "kein gültiges JSON (Fehler bei Zeichen 0)."},
    {"Truncated", R"({"energy": "gas", "from": )", "kein gültiges JSON (Fehler bei Zeichen 26)."},
    {"LineFile", "10000\r\n11500\r\n0,9599\r\n", "kein gültiges JSON (Fehler bei Zeichen 1)."},
    {"Array", "[1, 2]", "kein JSON-Objekt."},
    {"ForeignObject", R"({"name": "x"})", "„energy“ muss „gas“ oder „strom“ sein."},
    {"BadEnergy", R"({"energy": "oil"})", "„energy“ muss „gas“ oder „strom“ sein."},
    {"BadDate", R"({"energy": "gas", "from": "1.10.2023"})",
     "„from“ ist kein Datum der Form JJJJ-MM-TT."},
    {"NoSuchDay", R"({"energy": "gas", "to": "2023-02-29"})",
     "„to“ ist kein Datum der Form JJJJ-MM-TT."},
    {"BeforeTheCalendar", R"({"energy": "gas", "readings": [{"date": "1700-03-01"}]})",
     "„readings[1].date“ liegt vor dem 14.09.1752."},
    {"ReadingsNotAList", R"({"energy": "gas", "readings": {}})", "„readings“ ist keine Liste."},
    {"ReadingNotAnObject", R"({"energy": "gas", "readings": [5]})",
     "„readings[1]“ ist kein Objekt."},
    {"ValueIsABoolean", R"({"energy": "gas", "readings": [{"date": "2023-01-01", "value": true}]})",
     "„readings[1].value“ ist weder Zahl noch Text."},
    {"BadSplit", R"({"energy": "gas", "split": "weather"})",
     "„split“ muss „days“ oder „degree-days“ sein."},
    {"BrakeAsText", R"({"energy": "gas", "brake": "yes"})", "„brake“ ist weder Objekt noch null."},
    {"CreditTextNumber", R"({"energy": "gas", "credits": [{"text": 5, "eur": "1"}]})",
     "„credits[1].text“ ist kein Text."},
};

INSTANTIATE_TEST_SUITE_P(BillCheck, DamagedFile, ::testing::ValuesIn(kDamaged),
                         [](const ::testing::TestParamInfo<Damaged>& info) {
                             return std::string(info.param.name);
                         });

// A note edited in an editor of the old code page arrives as written, the
// other texts unchanged; the next save writes it in UTF-8, the rest byte for byte.
TEST(BillCheckFile, ANoteInTheOldCodePageGarblesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("heizung.tvp");
    Check c = parsed(kMinimal);
    c.credits[0].text = QStringLiteral(u"Gutschrift März");
    c.notes = QStringLiteral(u"Zähler getauscht");
    EXPECT_TRUE(writeCheckFile(path, c).ok());
    const QByteArray utf8 = common::readFileBytes(path).value();
    QByteArray mixed = utf8;
    mixed.replace("Z\xC3\xA4hler", "Z\xE4hler");
    ASSERT_NE(mixed, utf8);
    EXPECT_TRUE(common::writeFileBytes(path, mixed).ok());
    const auto back = readCheckFile(path);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value(), c);
    EXPECT_TRUE(writeCheckFile(path, back.value()).ok());
    EXPECT_EQ(common::readFileBytes(path).value(), utf8);
}

TEST(BillCheckFile, ReadAndWriteOnDisk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("heizung.tvp");
    const Check c = parsed(kMinimal);
    EXPECT_TRUE(writeCheckFile(path, c).ok());
    auto back = readCheckFile(path);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value(), c);

    // Missing files and folders are refused with the reason.
    auto missing = readCheckFile(dir.filePath("fehlt.tvp"));
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.failure().message.startsWith("Die Datei " + dir.filePath("fehlt.tvp")
                                                     + " kann nicht gelesen werden: "));
    EXPECT_FALSE(readCheckFile(dir.path()).ok());

    // A write that can't happen leaves the old file as it was, and no temporary file.
    const QByteArray before = common::readFileBytes(path).value();
    QDir(dir.path()).mkdir("ordner.tvp");
    EXPECT_FALSE(writeCheckFile(dir.filePath("ordner.tvp"), c).ok());
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    Check changed = c;
    changed.paid = "1";
    if (QFileInfo(dir.path()).isWritable()) {
        // root writes anyway; the folder's rights prove nothing then.
    } else {
        EXPECT_FALSE(writeCheckFile(path, changed).ok());
        EXPECT_EQ(common::readFileBytes(path).value(), before);
    }
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"heizung.tvp"});
}

TEST(BillCheckFile, MoneyAndErrorTexts)
{
    EXPECT_EQ(moneyText(-0.004), "0.00");
    EXPECT_EQ(moneyText(-0.0), "0.00");
    EXPECT_EQ(moneyText(2.345), "2.35");
    EXPECT_EQ(moneyText(-2.345), "-2.35");
    EXPECT_EQ(kwhText(15959.5), "15960");
    EXPECT_EQ(
        errorJson(QStringLiteral(u"Der Zählerstand vom 01.01.2023 „9\"O\\O\n“")).toStdString(),
        "{\"error\":\"Der Zählerstand vom 01.01.2023 „9\\\"O\\\\O\\u000a“\"}\n");
}

} // namespace
