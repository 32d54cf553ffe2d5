// The bill-check window driven as a user would: start values from the main
// window, the period, the VAT-change row, a bill's figure that differs, save,
// load, the question before closing, and the report as PDF and CSV.
#include "TFormKiru.h"
#include "TFormPruefung.h"
#include "billcheckfile.h"
#include "children.h"
#include "fakes.h"
#include "userfiles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::child;

using testing_support::FakeDialogs;
using testing_support::FakePlatform;
namespace bc = tarvo::billcheck;

namespace {

// The row of the result table with this caption, in the block of `when` (a
// segment's first line or "Summe").
int resultRow(const TFormPruefung& w, const QString& when, const QString& caption)
{
    const QTableWidget* t = child<QTableWidget>(w, "TableErgebnis");
    int r = 0;
    while (r < t->rowCount() && t->item(r, 0)->text() != when)
        ++r;
    for (; r < t->rowCount(); ++r)
        if (t->item(r, 1)->text() == caption)
            return r;
    return -1;
}

// Example (a) as a user types it: the main window's gas panel handed over,
// then the period set; the first reading and tariff row take its dates.
void fill(TFormPruefung& w)
{
    TFormPruefung::StartValues s;
    s.readingOld = "10000";
    s.readingNew = "11500";
    s.price = "10";
    s.base = "120";
    s.vat = "7";
    s.z = "0,95";
    s.hs = "11,2";
    s.paid = "1800";
    w.setStartValues(s);
    child<PeriodDateEdit>(w, "DateVon")->setDate(QDate(2023, 10, 1));
    child<PeriodDateEdit>(w, "DateBis")->setDate(QDate(2024, 9, 30));
}

class Pruefung : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeDialogs dialogs;
    void TearDown() override
    {
        if (qEnvironmentVariableIsSet("BILLCHECK_KEEP"))
            dir.setAutoRemove(false), std::printf("kept %s\n", qPrintable(dir.path()));
    }
};

TEST_F(Pruefung, FillCompareSaveLoad)
{
    TFormPruefung w(dialogs, dir.path());
    fill(w);
    w.show();
    auto* readings = child<QTableWidget>(w, "TableZaehler");
    auto* tariffs = child<QTableWidget>(w, "TableTarife");
    auto* results = child<QTableWidget>(w, "TableErgebnis");
    EXPECT_FALSE(readings->isColumnHidden(0));
    EXPECT_EQ(readings->item(0, 0)->data(Qt::EditRole).toDate(), QDate(2023, 10, 1));
    EXPECT_EQ(readings->item(1, 0)->data(Qt::EditRole).toDate(), QDate(2024, 9, 30));
    EXPECT_EQ(tariffs->item(0, 0)->data(Qt::EditRole).toDate(), QDate(2023, 10, 1));

    // "Prüfen" offers the row for 19 % from 1.4.2024; the user agrees.
    dialogs.questionAnswers.enqueue(true);
    QTest::mouseClick(child<QPushButton>(w, "ButtonPruefen"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral(
                  u"Der Zeitraum enthält die Änderung der Umsatzsteuer am 01.04.2024 (7 % → 19 %). "
                  u"Eine Tarifzeile dafür einfügen?"));
    ASSERT_EQ(tariffs->rowCount(), 2);
    EXPECT_EQ(tariffs->item(1, 3)->text(), "19");
    EXPECT_EQ(child<QLabel>(w, "LabelFehler")->text(), "");
    EXPECT_EQ(child<QLabel>(w, "LabelSaldo")->text(), QStringLiteral(u"Nachzahlung: -139,17 €"));

    // The bill's figures: one cent on the work price counts as rounding, two
    // cents on the gross total are marked.
    const int work = resultRow(w, "Summe", "Arbeitspreis");
    const int gross = resultRow(w, "Summe", "Brutto");
    ASSERT_GE(work, 0);
    ASSERT_GE(gross, 0);
    EXPECT_EQ(results->item(gross, 2)->text(), "1939,17");
    results->item(work, 3)->setText("1596,01");
    results->item(gross, 3)->setText("1939,19");
    EXPECT_EQ(results->item(work, 4)->text(), "0,01");
    EXPECT_FALSE(results->item(work, 4)->data(Qt::UserRole).toBool());
    EXPECT_EQ(results->item(gross, 4)->text(), "0,02");
    EXPECT_TRUE(results->item(gross, 4)->data(Qt::UserRole).toBool());
    const QString summary = QStringLiteral(
        u"1 Zeile weicht ab, zusammen 0,02 € (Rechnung minus Prüfung).");
    EXPECT_EQ(child<QLabel>(w, "LabelZusammenfassung")->text(), summary);
    EXPECT_TRUE(w.isModified());

    // Saved under the proposed name, the dialog offering the user's documents...
    common::forgetFolder();
    const QString documents = common::documentsFolder();
    const QString path = dir.filePath("pruefung-gas-2023-10-01.tvp");
    dialogs.textAnswers.enqueue(path);
    QTest::mouseClick(child<QPushButton>(w, "ButtonSpeichern"), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.last().what, "saveFile");
    EXPECT_EQ(dialogs.shown.last().text, documents);
    EXPECT_EQ(dialogs.shown.last().caption, "pruefung-gas-2023-10-01.tvp");
    EXPECT_FALSE(w.isModified());
    EXPECT_TRUE(QFile::exists(path));

    // The pictures of the README: BILLCHECK_SCREENSHOTS=folder writes them there.
    const QString shots = qEnvironmentVariable("BILLCHECK_SCREENSHOTS");
    if (!shots.isEmpty()) {
        w.resize(900, 820);
        results->scrollToBottom();
        w.grab().save(shots + "/tarvo-billcheck.png");
        dialogs.textAnswers.enqueue(shots + "/tarvo-billcheck.pdf");
        QTest::mouseClick(child<QPushButton>(w, "ButtonPdf"), Qt::LeftButton);
    }

    // ... and loaded into a fresh window: the same inputs and the same marks.
    FakeDialogs other;
    TFormPruefung w2(other, dir.path());
    other.textAnswers.enqueue(path);
    QTest::mouseClick(child<QPushButton>(w2, "ButtonLaden"), Qt::LeftButton);
    EXPECT_TRUE(other.messages().isEmpty()) << other.messages().join("\n").toStdString();
    EXPECT_EQ(w2.check(), w.check());
    EXPECT_EQ(child<QLabel>(w2, "LabelSaldo")->text(), child<QLabel>(w, "LabelSaldo")->text());
    EXPECT_EQ(child<QLabel>(w2, "LabelZusammenfassung")->text(), summary);
    EXPECT_TRUE(child<QTableWidget>(w2, "TableErgebnis")
                    ->item(resultRow(w2, "Summe", "Brutto"), 4)
                    ->data(Qt::UserRole)
                    .toBool());
    EXPECT_FALSE(w2.isModified());

    // tarvo-check reads the same file to the same result.
    const auto read = bc::readCheckFile(path);
    ASSERT_TRUE(std::holds_alternative<bc::Check>(read));
    EXPECT_EQ(bc::convertNumbers(std::get<bc::Check>(read), QLocale::c(), QLocale()), w.check());
}

TEST_F(Pruefung, PeriodTypedIntoTheBlankFields)
{
    TFormPruefung w(dialogs, dir.path());
    w.show();
    auto* from = child<PeriodDateEdit>(w, "DateVon");
    auto* to = child<PeriodDateEdit>(w, "DateBis");
    ASSERT_FALSE(from->value().isValid());
    QTest::keyClicks(from, "01.01.2024");
    EXPECT_EQ(from->value(), QDate(2024, 1, 1));

    // A click into the blank text starts from today, ready to be typed over.
    ASSERT_FALSE(to->value().isValid());
    QTest::mouseClick(to->findChild<QLineEdit*>(), Qt::LeftButton);
    EXPECT_EQ(to->value(), QDate::currentDate());
    QTest::keyClicks(to, "31.12.2024");
    EXPECT_EQ(to->value(), QDate(2024, 12, 31));
    // Without dots, and with a short day and month.
    to->setValue({});
    QTest::keyClicks(to, "30092024");
    EXPECT_EQ(to->value(), QDate(2024, 9, 30));
    to->setValue({});
    QTest::keyClicks(to, "1.2.2024");
    EXPECT_EQ(to->value(), QDate(2024, 2, 1));
}

TEST_F(Pruefung, DamagedFileLeavesTheScreenAsItWas)
{
    TFormPruefung w(dialogs, dir.path());
    fill(w);
    const bc::Check before = w.check();
    const QString path = dir.filePath("kaputt.tvp");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"energy\": \"gas\", \"readings\": 5}");
    f.close();
    dialogs.choiceAnswers.enqueue(common::Choice::No); // changed: don't save first
    dialogs.textAnswers.enqueue(path);
    QTest::mouseClick(child<QPushButton>(w, "ButtonLaden"), Qt::LeftButton);
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral(
                  u"Die Datei ist keine Abrechnungsprüfung (.tvp): „readings“ ist keine Liste.")});
    EXPECT_EQ(w.check(), before);
}

TEST_F(Pruefung, ClosingAChangedCheckAsks)
{
    TFormPruefung w(dialogs, dir.path());
    fill(w);
    w.show();
    ASSERT_TRUE(w.isModified());
    // "Abbrechen": the window stays.
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(dialogs.shown.last().what, "questionWithCancel");
    EXPECT_EQ(dialogs.shown.last().text,
              QStringLiteral(u"Die Prüfung wurde geändert. Änderungen speichern?"));
    // "Ja" with the save dialog cancelled: nothing saved, the window stays.
    dialogs.choiceAnswers.enqueue(common::Choice::Yes);
    w.close();
    EXPECT_TRUE(w.isVisible());
    // "Ja" and a name: saved, then closed.
    dialogs.choiceAnswers.enqueue(common::Choice::Yes);
    dialogs.textAnswers.enqueue(dir.filePath("zu"));
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(QFile::exists(dir.filePath("zu.tvp")));
    // Unchanged since: no question.
    dialogs.clear();
    w.show();
    w.close();
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(Pruefung, MenuEntryOpensTheWindowWithTheMainWindowsFigures)
{
    FakePlatform platform;
    TFormKiru form(dialogs, platform);
    auto* entry = form.findChild<PruefungEntry*>("PruefungEntry");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->window(), nullptr); // made only when first used
    child<QLineEdit>(form, "Edit1")->setText("10000");
    child<QLineEdit>(form, "Edit2")->setText("11500");
    auto* action = child<QMenu>(form, "Popup2")->findChild<QAction*>("AbrechnungPruefen1");
    ASSERT_TRUE(action);
    EXPECT_EQ(action->text(), QStringLiteral(u"Abrechnung prüfen…"));
    action->trigger();
    TFormPruefung* w = entry->window();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    const bc::Check c = w->check();
    EXPECT_EQ(c.energy, tarvo::EnergyType::Gas);
    ASSERT_EQ(c.readings.size(), 2);
    EXPECT_EQ(c.readings[1].value, "11500");
    ASSERT_EQ(c.tariffs.size(), 1);
    EXPECT_EQ(c.tariffs[0].price, "6,7684");
    EXPECT_EQ(c.tariffs[0].vat, "19");
    EXPECT_EQ(c.tariffs[0].hs, "11,3670");
    EXPECT_EQ(c.paid, "900");
    EXPECT_FALSE(c.from.isValid()); // the period is the user's to fill

    // Ending tarvo with a changed check: "Abbrechen" keeps it running, both
    // by "Beenden" and by closing the main window.
    child<QLineEdit>(*w, "EditNotiz")->setText("geändert");
    dialogs.clear();
    child<QAction>(form, "Beenden1")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].what, "questionWithCancel");
    form.show();
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(dialogs.shown.last().what, "questionWithCancel");
    dialogs.choiceAnswers.enqueue(common::Choice::No);
    EXPECT_TRUE(form.close());
}

TEST_F(Pruefung, PdfAndCsvReports)
{
    TFormPruefung w(dialogs, dir.path());
    fill(w);
    // Many interim readings: the inputs fill two pages, the segments two more.
    child<QTableWidget>(w, "TableZaehler")->setRowCount(2);
    bc::Check c = w.check();
    c.readings = {{c.from, "10000"}};
    for (int i = 1; i <= 70; ++i)
        c.readings << bc::Reading{c.from.addDays(i * 5), QString::number(10000 + i * 20)};
    c.readings << bc::Reading{c.to, "11500"};
    c.billFigures.insert("total/gross", "1,00");
    w.setCheck(c);
    ASSERT_EQ(child<QLabel>(w, "LabelFehler")->text(), "");

    const QString pdf = dir.filePath("bericht.pdf");
    dialogs.textAnswers.enqueue(pdf);
    QTest::mouseClick(child<QPushButton>(w, "ButtonPdf"), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs.messages().join("\n").toStdString();

    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm is missing (tools/bootstrap.sh installs poppler-utils)";
    QProcess render;
    render.start(pdftoppm, {"-r", "40", "-png", pdf, dir.filePath("seite")});
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    // Inputs on pages 1 and 2, the 73 segments on pages 3 and 4, then totals
    // and differences.
    EXPECT_TRUE(QFile::exists(dir.filePath("seite-4.png")));
    EXPECT_FALSE(QFile::exists(dir.filePath("seite-5.png")));
    const QImage first(dir.filePath("seite-1.png"));
    ASSERT_FALSE(first.isNull());
    EXPECT_NEAR(double(first.height()) / first.width(), 297.0 / 210.0, 0.01); // A4 portrait
    int dark = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            dark += qGray(first.pixel(x, y)) < 128;
    EXPECT_GT(dark, 500) << "the first page is blank";

    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (!pdftotext.isEmpty()) {
        QProcess text;
        text.start(pdftotext, {"-layout", pdf, "-"});
        ASSERT_TRUE(text.waitForFinished(60000));
        const QString all = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(all.contains(QStringLiteral(u"Abrechnungsprüfung Gas")));
        EXPECT_TRUE(all.contains("01.10.2023")) << all.left(400).toStdString();
        EXPECT_TRUE(all.contains("Nachzahlung"));
        EXPECT_TRUE(all.contains(QStringLiteral(u"1 Zeile weicht ab")));
        EXPECT_EQ(all.count('\f'), 4); // four pages
        EXPECT_TRUE(all.contains(QStringLiteral("16.09.2024 – 30.09.2024")));
    }

    const QString csv = dir.filePath("bericht.csv");
    dialogs.textAnswers.enqueue(csv);
    QTest::mouseClick(child<QPushButton>(w, "ButtonCsv"), Qt::LeftButton);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFvon;bis;Tage;Verbrauch m\xC2\xB3;kWh;"));
    EXPECT_TRUE(bytes.contains("\r\nSumme;;;;15974;1597,40;0,00;"));
    EXPECT_TRUE(bytes.contains("\r\nSumme;Brutto;"));
}

} // namespace
