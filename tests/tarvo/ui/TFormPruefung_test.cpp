// The bill-check window driven as a user would: start values from the main
// window, the period, the VAT-change row, a bill's figure that differs, save,
// load, the question before closing, and the report as PDF and CSV.
#include "tarvo/ui/TFormKiru.h"
#include "tarvo/ui/TFormPruefung.h"
#include "tarvo/core/billcheckfile.h"
#include "support/children.h"
#include "support/fakes.h"
#include "support/keyboard.h"
#include "support/qtprint.h"
#include "common/core/userfiles.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::child;
using testing_support::press;
using testing_support::tabTo;
using testing_support::type;

using testing_support::FakeDialogs;
using testing_support::FakePlatform;
namespace bc = tarvo::billcheck;

namespace {

// A line of the result: the segments' table or the totals' one, and its row.
struct ResultLine {
    QTableWidget* table = nullptr;
    int row = -1;
    bool found() const { return row >= 0; }
    QTableWidgetItem* item(int column) const { return table->item(row, column); }
};

// The result line with this caption, in the block of `when`: a segment's
// first line, or "Summe" for the totals, which have a table of their own.
ResultLine resultRow(const TFormPruefung& w, const QString& when, const QString& caption)
{
    ResultLine line{child<QTableWidget>(w, when == "Summe" ? "TableSumme" : "TableErgebnis")};
    const QTableWidget* t = line.table;
    int r = 0;
    while (r < t->rowCount() && t->item(r, 0)->text() != when)
        ++r;
    for (; r < t->rowCount(); ++r)
        if (t->item(r, 1)->text() == caption) {
            line.row = r;
            break;
        }
    return line;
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
    child<DateField>(w, "DateVon")->setDate(QDate(2023, 10, 1));
    child<DateField>(w, "DateBis")->setDate(QDate(2024, 9, 30));
}

// Puts the focus into a field and replaces its text by typing.
void retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    press(Qt::Key_A, Qt::ControlModifier);
    type(text);
    press(Qt::Key_Tab);
}

// Types into a table cell and leaves it with Tab.
void typeIntoCell(QTableWidget* table, int row, int column, const QString& text)
{
    table->setFocus();
    table->setCurrentCell(row, column);
    type(text);
    press(Qt::Key_Tab);
}

const QLocale de(QLocale::German, QLocale::Germany);

// Shows `w` as the active window, so that the focus and F1 work offscreen.
void activate(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// The text pdftotext finds on pages `first` to `last` of `pdf`; empty when
// poppler-utils are missing.
QString pdfText(const QString& pdf, int first, int last)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        return {};
    QProcess text;
    text.start(pdftotext,
               {"-layout", "-f", QString::number(first), "-l", QString::number(last), pdf, "-"});
    if (!text.waitForFinished(60000))
        return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Whether `word` stands in `text` on its own, not cut short or run into a neighbour.
bool hasWord(const QString& text, const QString& word)
{
    return text.contains(QRegularExpression(
        QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(word))));
}

// The words on page `page` of `pdf` that are cut or run into another: a blank
// stretch in the rendered word (the text layer keeps the whole word), or its
// box overlapping a neighbour's on the same line.
QStringList cutWords(const QString& pdf, int page, const QString& work)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    const QString n = QString::number(page);
    QProcess boxes, render;
    boxes.start(pdftotext, {"-f", n, "-l", n, "-bbox", pdf, "-"});
    render.start(pdftoppm, {"-f", n, "-l", n, "-r", "144", "-png", "-singlefile", pdf, work});
    if (!boxes.waitForFinished(60000) || !render.waitForFinished(60000))
        return {"(poppler failed)"};
    const QImage image(work + ".png");
    if (image.isNull())
        return {"(no image)"};
    const double scale = 144.0 / 72.0;
    // Some ink between left and right (points) over the word's height.
    const auto inked = [&](double left, double right, double top, double bottom) {
        for (int y = int(top * scale); y <= int(bottom * scale) && y < image.height(); ++y)
            for (int x = int(left * scale); x <= int(right * scale) && x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    struct Word {
        QString text;
        double left, top, right, bottom;
    };
    QList<Word> words;
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    auto it = word.globalMatch(QString::fromUtf8(boxes.readAllStandardOutput()));
    while (it.hasNext()) {
        const auto m = it.next();
        words << Word{m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                      m.captured(3).toDouble(), m.captured(4).toDouble()};
    }
    QStringList cut;
    for (const Word& w : words) {
        // Strips of half a glyph: wider than the gap between two letters, narrower
        // than a glyph cut away at an end or where a cut word runs into its neighbour.
        const int strips = 2 * std::max<int>(1, int(w.text.size()));
        const double strip = (w.right - w.left) / strips;
        bool bad = false;
        for (int i = 0; i < strips; ++i)
            bad = bad || !inked(w.left + i * strip, w.left + (i + 1) * strip, w.top, w.bottom);
        for (const Word& o : words)
            bad = bad
                || (&o != &w && std::abs(o.top - w.top) < 1 && o.left < w.right - 0.5
                    && w.left < o.right - 0.5);
        if (bad)
            cut << w.text;
    }
    return cut;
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
    EXPECT_EQ(child<QLabel>(w, "LabelSaldo")->text(), QStringLiteral(u"Nachzahlung: 139,17 €"));

    // The bill's figures: one cent on the work price counts as rounding, two
    // cents on the gross total are marked.
    const ResultLine work = resultRow(w, "Summe", "Arbeitspreis");
    const ResultLine gross = resultRow(w, "Summe", "Brutto");
    ASSERT_TRUE(work.found());
    ASSERT_TRUE(gross.found());
    EXPECT_EQ(gross.item(2)->text(), "1939,17");
    work.item(3)->setText("1596,01");
    gross.item(3)->setText("1939,19");
    EXPECT_EQ(work.item(4)->text(), "0,01");
    EXPECT_FALSE(work.item(4)->data(Qt::UserRole).toBool());
    EXPECT_EQ(gross.item(4)->text(), "0,02");
    EXPECT_TRUE(gross.item(4)->data(Qt::UserRole).toBool());
    const QString summary = QStringLiteral(
        u"Die Rechnung weicht ab: 1 Zeile, zuerst Brutto gesamt; die Einzelposten weichen nicht "
        u"ab");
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
    EXPECT_TRUE(resultRow(w2, "Summe", "Brutto").item(4)->data(Qt::UserRole).toBool());
    EXPECT_FALSE(w2.isModified());

    // tarvo-check reads the same file to the same result.
    const auto read = bc::readCheckFile(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(bc::withNumbers(read.value(), QLocale()), w.check());
}

// The brake switched on from the keyboard: the statutory cap fills the empty
// field, and the months of 2023 in the period are listed.
TEST_F(Pruefung, PriceBrakeFromTheKeyboard)
{
    TFormPruefung w(dialogs, dir.path());
    fill(w);
    activate(w);
    auto* months = child<QTableWidget>(w, "TableBremsmonate");
    auto* note = child<QLabel>(w, "LabelBremsmonate");
    EXPECT_FALSE(months->isVisible());
    EXPECT_FALSE(note->isVisible());
    // 15 ct net instead of 10, so that the cap is passed.
    typeIntoCell(child<QTableWidget>(w, "TableTarife"), 0, 1, "15");
    child<QCheckBox>(w, "CheckPreisbremse")->setFocus();
    press(Qt::Key_Space);
    EXPECT_EQ(child<QLineEdit>(w, "EditDeckel")->text(), "12");
    ASSERT_TRUE(tabTo("EditPrognose"));
    type("15000");
    EXPECT_EQ(w.check().brake, (bc::Brake{"12", "15000"}));
    dialogs.questionAnswers.enqueue(true); // the VAT change of 1.4.2024
    QTest::mouseClick(child<QPushButton>(w, "ButtonPruefen"), Qt::LeftButton);
    ASSERT_EQ(child<QLabel>(w, "LabelFehler")->text(), "");
    EXPECT_TRUE(months->isVisible());
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(),
              QStringLiteral(u"Die Monatsbeträge sind einzeln gerundet; ihre Summe "
                             u"kann um Cent von der Entlastung abweichen."));
    // October to December 2023: 15 x 1,07 = 16,05 ct, 4,05 over the cap:
    // 4,05 / 100 x 0,8 x 15000 / 12 = 40,50 a month.
    QStringList rows;
    for (int r = 0; r < months->rowCount(); ++r)
        rows << months->item(r, 0)->text() + " " + months->item(r, 1)->text() + " "
                + months->item(r, 2)->text();
    EXPECT_EQ(rows,
              QStringList({"Oktober 2023 16,0500 40,50", "November 2023 16,0500 40,50",
                           "Dezember 2023 16,0500 40,50"}));
    EXPECT_EQ(resultRow(w, "Summe", "Entlastung Preisbremse").item(2)->text(), "121,50");
    EXPECT_FALSE(months->item(0, 2)->flags() & Qt::ItemIsEditable);

    // Off again: the months go; a cap already there is kept when it comes back.
    retype(child<QLineEdit>(w, "EditDeckel"), "13");
    child<QCheckBox>(w, "CheckPreisbremse")->setFocus();
    press(Qt::Key_Space);
    EXPECT_FALSE(months->isVisible());
    EXPECT_FALSE(note->isVisible());
    press(Qt::Key_Space);
    press(Qt::Key_Space);
    EXPECT_EQ(child<QLineEdit>(w, "EditDeckel")->text(), "13");
}

// The cap filled in for electricity; a saved empty cap stays empty on loading.
TEST_F(Pruefung, PriceBrakeCapByEnergy)
{
    const struct {
        int energy;
        const char* cap;
    } cases[] = {{0, "12"}, {1, "40"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cap);
        FakeDialogs d;
        TFormPruefung w(d, dir.path());
        child<QComboBox>(w, "ComboEnergie")->setCurrentIndex(c.energy);
        child<QCheckBox>(w, "CheckPreisbremse")->setChecked(true);
        EXPECT_EQ(child<QLineEdit>(w, "EditDeckel")->text(), c.cap);
        EXPECT_EQ(w.check().brake->capCt, c.cap);
    }
    bc::Check loaded;
    loaded.brake = bc::Brake{"", "15000"};
    FakeDialogs d;
    TFormPruefung w(d, dir.path());
    w.setCheck(bc::withNumbers(loaded, QLocale()));
    EXPECT_EQ(child<QLineEdit>(w, "EditDeckel")->text(), "");
}

TEST_F(Pruefung, AmountsTypedAsABillPrintsThem)
{
    TFormPruefung w(dialogs, dir.path());
    fill(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    retype(child<QLineEdit>(w, "EditGezahlt"), QStringLiteral(u"2.160,00 €"));
    // The final reading as the meter shows it.
    typeIntoCell(child<QTableWidget>(w, "TableZaehler"), 1, 1, "16.500");
    EXPECT_EQ(child<QLabel>(w, "LabelFehler")->text(), "");
    const bc::Check typed = w.check();
    EXPECT_EQ(typed.paid, QStringLiteral(u"2.160,00 €"));
    EXPECT_EQ(typed.readings[1].value, "16.500");
    // 6500 m³ × 0,95 × 11,2 = 69160 kWh at 10 ct.
    EXPECT_EQ(resultRow(w, "Summe", "Verbrauch (kWh)").item(2)->text(), "69160");
    EXPECT_EQ(resultRow(w, "Summe", "Bereits gezahlt").item(2)->text(), "2160,00");

    // The bill's work price as printed, 5 € above the check.
    const ResultLine work = resultRow(w, "Summe", "Arbeitspreis");
    ASSERT_TRUE(work.found());
    ASSERT_EQ(work.item(2)->text(), "6916,00");
    typeIntoCell(work.table, work.row, 3, QStringLiteral(u"6.921,00 €"));
    EXPECT_EQ(work.item(4)->text(), "5,00");
    EXPECT_TRUE(work.item(4)->data(Qt::UserRole).toBool());

    // The file holds the plain numbers.
    const QString path = dir.filePath("gedruckt.tvp");
    dialogs.textAnswers.enqueue(path);
    QTest::mouseClick(child<QPushButton>(w, "ButtonSpeichern"), Qt::LeftButton);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject file = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(file["paid_eur"].toString(), "2160.00");
    EXPECT_EQ(file["readings"].toArray()[1].toObject()["value"].toString(), "16500");
    EXPECT_EQ(file["bill"].toObject()["total/work"].toString(), "6921.00");
}

TEST_F(Pruefung, BadInputIsMarkedAndTheLastResultStaysGreyed)
{
    TFormPruefung w(dialogs, dir.path());
    fill(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* results = child<QTableWidget>(w, "TableErgebnis");
    auto* totals = child<QTableWidget>(w, "TableSumme");
    auto* paid = child<QLineEdit>(w, "EditGezahlt");
    auto* error = child<QLabel>(w, "LabelFehler");
    const int rows = results->rowCount();
    const int totalRows = totals->rowCount();
    ASSERT_GT(rows, 0);
    ASSERT_GT(totalRows, 0);
    const QColor normal = paid->palette().color(QPalette::Base);

    // A decimal point typed the English way: refused with how to write it.
    retype(paid, "14.50");
    EXPECT_EQ(error->text(),
              QStringLiteral(u"Bereits gezahlt: „14.50“ ist keine Zahl. Bitte "
                             u"mit Komma schreiben (14,50); Tausenderpunkte nur "
                             u"so: 2.160,00."));
    EXPECT_EQ(results->rowCount(), rows) << "the result vanished";
    EXPECT_EQ(totals->rowCount(), totalRows) << "the totals vanished";
    EXPECT_FALSE(results->isEnabled());
    EXPECT_FALSE(totals->isEnabled());
    EXPECT_FALSE(child<QLabel>(w, "LabelSaldo")->text().isEmpty());
    EXPECT_FALSE(child<QLabel>(w, "LabelSaldo")->isEnabled());
    EXPECT_NE(paid->palette().color(QPalette::Base), normal);

    // Mended: the mark goes, the result is current again.
    retype(paid, "14,50");
    EXPECT_EQ(error->text(), "");
    EXPECT_TRUE(results->isEnabled());
    EXPECT_TRUE(totals->isEnabled());
    EXPECT_EQ(paid->palette().color(QPalette::Base), normal);

    // In a table the cell is marked and says why.
    auto* tariffs = child<QTableWidget>(w, "TableTarife");
    typeIntoCell(tariffs, 0, 6, "11.2");
    EXPECT_TRUE(error->text().endsWith(
        QStringLiteral(u"Bitte mit Komma, ohne Tausenderpunkt schreiben: 11,2.")))
        << error->text().toStdString();
    EXPECT_EQ(tariffs->item(0, 6)->background().color(), QColor(0xff, 0xa8, 0xa8));
    EXPECT_EQ(tariffs->item(0, 6)->toolTip(), error->text());
    EXPECT_EQ(results->rowCount(), rows);
    typeIntoCell(tariffs, 0, 6, "11,2");
    EXPECT_EQ(error->text(), "");
    EXPECT_EQ(tariffs->item(0, 6)->background().style(), Qt::NoBrush);

    // A bill's figure that is no amount is marked in its cell.
    const ResultLine gross = resultRow(w, "Summe", "Brutto");
    ASSERT_TRUE(gross.found());
    typeIntoCell(gross.table, gross.row, 3, "1.5");
    EXPECT_EQ(gross.item(3)->background().color(), QColor(0xff, 0xa8, 0xa8));
    EXPECT_EQ(gross.item(3)->toolTip(),
              QStringLiteral(u"Bitte mit Komma schreiben (1,5); Tausenderpunkte nur so: 2.160,00"));
}

TEST_F(Pruefung, BalanceAsTheBillPrintsIt)
{
    TFormPruefung w(dialogs, dir.path());
    fill(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* side = child<QComboBox>(w, "ComboSaldoRechnung");
    // 1.10.2023-30.9.2024 at 7 % throughout: 1836,21 € against 1800 € paid.
    EXPECT_EQ(child<QLabel>(w, "LabelSaldo")->text(), QStringLiteral(u"Nachzahlung: 36,21 €"));
    const ResultLine balance = resultRow(w, "Summe", "Nachzahlung");
    ASSERT_TRUE(balance.found());
    EXPECT_EQ(balance.item(2)->text(), "36,21");
    EXPECT_EQ(side->currentText(), "Nachzahlung");

    // The bill's amount as printed: the same Nachzahlung, no difference.
    typeIntoCell(balance.table, balance.row, 3, "36,21");
    EXPECT_EQ(w.check().billFigures.value("total/balance"), "-36,21");
    EXPECT_EQ(balance.item(4)->text(), "0,00");
    EXPECT_FALSE(balance.item(4)->data(Qt::UserRole).toBool());

    // Chosen by keyboard, a Guthaben of the same amount differs.
    side->setFocus();
    press(Qt::Key_Up);
    EXPECT_EQ(side->currentText(), "Guthaben");
    EXPECT_EQ(w.check().billFigures.value("total/balance"), "36,21");
    EXPECT_TRUE(balance.item(4)->data(Qt::UserRole).toBool());

    // The word typed with the amount chooses as well; the cell keeps the amount.
    typeIntoCell(balance.table, balance.row, 3, "Nachzahlung: 150,00");
    EXPECT_EQ(side->currentText(), "Nachzahlung");
    EXPECT_EQ(balance.item(3)->text(), "150,00");
    EXPECT_EQ(w.check().billFigures.value("total/balance"), "-150,00");
    // The difference as the amounts read: the bill asks 113,79 € more.
    EXPECT_EQ(balance.item(4)->text(), "113,79");

    // A file keeps the sign; loaded, it shows the amount and its word.
    bc::Check c = w.check();
    c.billFigures.insert("total/balance", "10,00");
    ASSERT_TRUE(w.saveTo(dir.filePath("saldo.tvp")));
    FakeDialogs other;
    TFormPruefung w2(other, dir.path());
    ASSERT_TRUE(w2.loadFrom(dir.filePath("saldo.tvp")));
    EXPECT_EQ(child<QComboBox>(w2, "ComboSaldoRechnung")->currentText(), "Nachzahlung");
    EXPECT_EQ(resultRow(w2, "Summe", "Nachzahlung").item(3)->text(), "150,00");
    w2.setCheck(c);
    EXPECT_EQ(child<QComboBox>(w2, "ComboSaldoRechnung")->currentText(), "Guthaben");
    EXPECT_EQ(resultRow(w2, "Summe", "Nachzahlung").item(3)->text(), "10,00");
}

TEST_F(Pruefung, SummaryKeepsOverchargesApart)
{
    // 2,50 € too much on the work price, and 2,50 € too little shown as paid:
    // 5,00 € too much, not "0,00" by netting.
    TFormPruefung w(dialogs, dir.path());
    fill(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* results = child<QTableWidget>(w, "TableErgebnis");
    const ResultLine work = resultRow(w, results->item(0, 0)->text(), "Arbeitspreis");
    const ResultLine paid = resultRow(w, "Summe", "Bereits gezahlt");
    ASSERT_TRUE(work.found());
    ASSERT_TRUE(paid.found());
    const double calculated = de.toDouble(work.item(2)->text());
    typeIntoCell(work.table, work.row, 3, de.toString(calculated + 2.5, 'f', 2));
    typeIntoCell(paid.table, paid.row, 3, "1.797,50");
    EXPECT_EQ(child<QLabel>(w, "LabelZusammenfassung")->text(),
              QStringLiteral(u"Die Rechnung weicht ab: 2 Zeilen, zuerst Arbeitspreis "
                             u"01.10.–31.12.2023; 5,00 € zu viel, 0,00 € zu wenig berechnet"));
}

TEST_F(Pruefung, DatesTypedAsABillPrintsThem)
{
    TFormPruefung w(dialogs, dir.path());
    fill(w);
    activate(w);
    auto* from = child<DateField>(w, "DateVon");
    auto* to = child<DateField>(w, "DateBis");

    // A field holding a date is typed over whole, whatever it showed.
    from->setDate(QDate(2023, 11, 30));
    from->setFocus(Qt::TabFocusReason);
    type("01.01.2023");
    press(Qt::Key_Tab);
    EXPECT_EQ(from->date(), QDate(2023, 1, 1));
    ASSERT_EQ(QApplication::focusWidget(), to);
    to->clear();
    type("31.12.23"); // a two-digit year is 20yy
    press(Qt::Key_Return);
    EXPECT_EQ(to->date(), QDate(2023, 12, 31));
    EXPECT_EQ(to->text(), "31.12.2023");

    // A new interim reading, typed into its date cell, then its value.
    auto* readings = child<QTableWidget>(w, "TableZaehler");
    QTest::mouseClick(child<QPushButton>(w, "ButtonZaehlerPlus"), Qt::LeftButton);
    ASSERT_EQ(readings->rowCount(), 3);
    EXPECT_EQ(readings->item(1, 0)->data(Qt::EditRole).toDate(), QDate(2023, 1, 2))
        << "a new row starts inside the period, not today";
    type("31.03.2023");
    press(Qt::Key_Tab);
    type("10.500");
    press(Qt::Key_Return);
    EXPECT_EQ(readings->item(1, 0)->data(Qt::EditRole).toDate(), QDate(2023, 3, 31));

    // A tariff row from 1 April, and a date corrected after Ctrl+A.
    auto* tariffs = child<QTableWidget>(w, "TableTarife");
    QTest::mouseClick(child<QPushButton>(w, "ButtonTarifPlus"), Qt::LeftButton);
    type("01.04.2023");
    press(Qt::Key_Return);
    EXPECT_EQ(tariffs->item(1, 0)->data(Qt::EditRole).toDate(), QDate(2023, 4, 1));
    press(Qt::Key_F2);
    press(Qt::Key_A, Qt::ControlModifier);
    type("1.10.2023");
    press(Qt::Key_Return);
    EXPECT_EQ(tariffs->item(1, 0)->data(Qt::EditRole).toDate(), QDate(2023, 10, 1));

    // A text that is no date is kept as typed and named, never taken as another date.
    readings->setFocus();
    readings->setCurrentCell(1, 0);
    type("31.13.2023");
    press(Qt::Key_Return);
    EXPECT_EQ(readings->item(1, 0)->text(), "31.13.2023");
    EXPECT_EQ(child<QLabel>(w, "LabelFehler")->text(),
              "Zählerstände, Zeile 2: „31.13.2023“ ist kein Datum. Bitte als TT.MM.JJJJ "
              "eingeben, z. B. 31.03.2023.");
    from->setFocus(Qt::TabFocusReason);
    type("30.02.2023");
    press(Qt::Key_Tab);
    EXPECT_EQ(from->text(), "30.02.2023");
    EXPECT_FALSE(from->date().isValid());
    EXPECT_NE(from->toolTip(), QString()) << "the field says what is wrong";
}

TEST_F(Pruefung, ADayPickedFromTheCalendar)
{
    TFormPruefung w(dialogs, dir.path());
    fill(w);
    activate(w);
    auto* to = child<DateField>(w, "DateBis");
    to->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Down, Qt::AltModifier);
    auto* calendar = to->findChild<QCalendarWidget*>("KalenderPopup");
    ASSERT_TRUE(calendar);
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 9, 30)) << "opens at the field's date";
    ASSERT_TRUE(calendar->isAncestorOf(QApplication::focusWidget()));
    press(Qt::Key_Left);
    press(Qt::Key_Return);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(to->date(), QDate(2024, 9, 29));
    EXPECT_EQ(to->text(), "29.09.2024");
    EXPECT_EQ(QApplication::focusWidget(), to);
    // The last reading follows "bis", as when it is typed.
    EXPECT_EQ(w.check().readings.last().date, QDate(2024, 9, 29));
}

TEST_F(Pruefung, WrongDatesAreNamedOnCheck)
{
    TFormPruefung w(dialogs, dir.path());
    fill(w);
    bc::Check c = w.check();
    c.readings.insert(1, bc::Reading{QDate(2026, 3, 31), "10500"});
    c.tariffs << bc::TariffRow{QDate(2024, 10, 1), "12", "", "", "", "", ""};
    w.setCheck(c);
    QTest::mouseClick(child<QPushButton>(w, "ButtonPruefen"), Qt::LeftButton);
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Der Zwischenstand vom 31.03.2026 liegt außerhalb des "
                          "Abrechnungszeitraums (01.10.2023 bis 30.09.2024)."});
    dialogs.clear();
    c.readings.removeAt(1);
    w.setCheck(c);
    QTest::mouseClick(child<QPushButton>(w, "ButtonPruefen"), Qt::LeftButton);
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Tarifzeile 2 (gültig ab 01.10.2024) beginnt außerhalb des "
                          "Abrechnungszeitraums (01.10.2023 bis 30.09.2024). Bitte das Datum "
                          "prüfen."});
}

TEST_F(Pruefung, TabLeavesTheTables)
{
    TFormPruefung w(dialogs, dir.path());
    fill(w);
    activate(w);
    auto* readings = child<QTableWidget>(w, "TableZaehler");
    const auto outside = [readings] {
        QWidget* f = QApplication::focusWidget();
        return f && f != readings && !readings->isAncestorOf(f);
    };
    // From the last cell on, from the first cell back, while editing or not.
    readings->setFocus();
    readings->setCurrentCell(readings->rowCount() - 1, 1);
    press(Qt::Key_Tab);
    EXPECT_TRUE(outside());
    readings->setFocus();
    readings->setCurrentCell(0, 0);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(outside());
    readings->setFocus();
    readings->setCurrentCell(readings->rowCount() - 1, 1);
    press(Qt::Key_F2);
    ASSERT_FALSE(outside());
    press(Qt::Key_Tab);
    EXPECT_TRUE(outside());
    // Ctrl+Tab and Ctrl+Shift+Tab from any cell.
    readings->setFocus();
    readings->setCurrentCell(0, 1);
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(outside());
    readings->setFocus();
    readings->setCurrentCell(1, 0);
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(outside());
    // Inside the table Tab still goes from cell to cell.
    readings->setFocus();
    readings->setCurrentCell(0, 0);
    press(Qt::Key_Tab);
    EXPECT_FALSE(outside());
    EXPECT_EQ(readings->currentColumn(), 1);
}

// Saved before the period is typed, the check opens again with every row.
TEST_F(Pruefung, AHalfFilledCheckSavedOpensAgain)
{
    TFormPruefung w(dialogs, dir.path());
    TFormPruefung::StartValues s;
    s.readingOld = "12345";
    s.price = "12,5";
    w.setStartValues(s);
    const QString path = dir.filePath("angefangen.tvp");
    ASSERT_TRUE(w.saveTo(path));
    TFormPruefung back(dialogs, dir.path());
    ASSERT_TRUE(back.loadFrom(path)) << dialogs.messages().join('\n').toStdString();
    EXPECT_EQ(back.check(), w.check());
    EXPECT_EQ(dialogs.messages(), QStringList());
    // An early date from a file is shown and saved as it is, never blanked.
    bc::Check early = back.check();
    early.from = QDate(1900, 1, 1);
    back.setCheck(early);
    EXPECT_EQ(back.check().from, QDate(1900, 1, 1));
}

// The results are passed by Tab as two stops, the segments and the totals;
// a bill's figure goes into the totals by keyboard.
TEST_F(Pruefung, TheTotalsAreOneTabStopAndTakeTypedFigures)
{
    TFormPruefung w(dialogs, dir.path());
    fill(w);
    activate(w);
    auto* segments = child<QTableWidget>(w, "TableErgebnis");
    auto* totals = child<QTableWidget>(w, "TableSumme");
    segments->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), totals);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), child<QComboBox>(w, "ComboSaldoRechnung"));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), totals);

    const ResultLine gross = resultRow(w, "Summe", "Brutto");
    ASSERT_TRUE(gross.found());
    totals->setCurrentCell(gross.row, 3);
    type("1.840,00");
    press(Qt::Key_Return);
    EXPECT_EQ(w.check().billFigures.value("total/gross"), "1.840,00");
    EXPECT_EQ(gross.item(4)->text(), "3,79");
    EXPECT_TRUE(gross.item(4)->data(Qt::UserRole).toBool());
    EXPECT_TRUE(w.isModified());
}

TEST_F(Pruefung, NewAndCloseAskOnce)
{
    TFormPruefung w(dialogs, dir.path());
    fill(w);
    w.show();
    // "Nein" on closing: quitting tarvo afterwards does not ask again.
    dialogs.choiceAnswers.enqueue(common::Choice::No);
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(w.confirmClose());
    EXPECT_EQ(dialogs.shown.size(), 1);

    // "Neu" asks about a changed check, then starts an empty one.
    w.show();
    fill(w);
    dialogs.clear();
    dialogs.choiceAnswers.enqueue(common::Choice::Cancel);
    QTest::mouseClick(child<QPushButton>(w, "ButtonNeu"), Qt::LeftButton);
    EXPECT_EQ(w.check().from, QDate(2023, 10, 1)) << "cancelled: nothing lost";
    dialogs.choiceAnswers.enqueue(common::Choice::No);
    QTest::mouseClick(child<QPushButton>(w, "ButtonNeu"), Qt::LeftButton);
    const bc::Check empty = w.check();
    EXPECT_FALSE(empty.from.isValid());
    EXPECT_TRUE(empty.readings.isEmpty());
    EXPECT_EQ(child<QTableWidget>(w, "TableZaehler")->rowCount(), 2);
    EXPECT_FALSE(w.isModified());
    // Nothing is called missing before the first "Prüfen".
    EXPECT_EQ(child<QLabel>(w, "LabelFehler")->text(), QString());
    QTest::mouseClick(child<QPushButton>(w, "ButtonPruefen"), Qt::LeftButton);
    EXPECT_EQ(child<QLabel>(w, "LabelFehler")->text(),
              "Bitte den Beginn des Abrechnungszeitraums (von) angeben.");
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
    c.billFigures.insert("total/balance", "10,00"); // the bill says Guthaben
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
    // Inputs on pages 1 and 2, the 73 segments right after them on pages 2
    // and 3, the totals and differences on page 4.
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
        EXPECT_TRUE(all.contains(QStringLiteral(u"Die Rechnung weicht ab: 2 Zeilen")));
        EXPECT_TRUE(all.contains(QStringLiteral(u"10,00 Guthaben"))) << "the bill's word";
        EXPECT_TRUE(
            all.contains(QRegularExpression(QStringLiteral(u"Nachzahlung: [1-9][0-9,.]* €"))))
            << "the balance as a bill prints it";
        EXPECT_EQ(all.count('\f'), 4); // four pages
        for (int page = 1; page <= 4; ++page)
            EXPECT_EQ(cutWords(pdf, page, dir.filePath("wort")), QStringList()) << "page " << page;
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
    // The balance as a bill prints it, the bill's other word named.
    EXPECT_TRUE(QString::fromUtf8(bytes).contains(QRegularExpression("\r\nNachzahlung;[1-9]")));
    EXPECT_TRUE(bytes.contains("\r\nSumme;Nachzahlung (laut Rechnung Guthaben);"));
    EXPECT_FALSE(bytes.contains("Monat;")) << "no brake, no months";
}

// The brake's months in both reports: example (c), 45,85 a month to June.
TEST_F(Pruefung, BrakeMonthsInTheReports)
{
    TFormPruefung w(dialogs, dir.path());
    const auto c = bc::parseCheck(R"({"energy": "gas", "from": "2023-01-01", "to": "2023-12-31",
     "readings": [{"date": "2023-01-01", "value": "5000"}, {"date": "2023-12-31", "value": "6500"}],
     "tariffs": [{"from": "2023-01-01", "price_ct": "15", "base_eur_year": "150", "vat": "7",
                  "levy_ct": "0.5", "z": "1", "hs": "10"}, {"from": "2023-07-01", "price_ct": "10"}],
     "brake": {"cap_ct": "12", "forecast_kwh": "15000"}})");
    ASSERT_TRUE(c.ok());
    w.setCheck(c.value());
    ASSERT_EQ(child<QLabel>(w, "LabelFehler")->text(), "");

    const QString csv = dir.filePath("bremse.csv");
    dialogs.textAnswers.enqueue(csv);
    QTest::mouseClick(child<QPushButton>(w, "ButtonCsv"), Qt::LeftButton);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll())
                    .contains(QStringLiteral(u"\r\nMonat;Preis ct/kWh;Entlastung €\r\n"
                                             u"Januar 2023;16,5850;45,85\r\n")));

    const QString pdf = dir.filePath("bremse.pdf");
    dialogs.textAnswers.enqueue(pdf);
    QTest::mouseClick(child<QPushButton>(w, "ButtonPdf"), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs.messages().join("\n").toStdString();
    const QString all = pdfText(pdf, 1, 9);
    if (all.isEmpty())
        GTEST_SKIP() << "pdftotext is missing (tools/bootstrap.sh installs poppler-utils)";
    EXPECT_TRUE(all.contains("Preisbremse nach Monaten")) << all.toStdString();
    EXPECT_TRUE(
        all.contains(QRegularExpression(QStringLiteral(u"Januar 2023\\s+16,5850\\s+45,85"))))
        << all.toStdString();
    EXPECT_TRUE(
        all.contains(QRegularExpression(QStringLiteral(u"Dezember 2023\\s+11,2350\\s+0,00"))));
    EXPECT_TRUE(all.simplified().contains(QString::fromUtf8(bc::kBrakeMonthsNote)));
    for (int page = 1; page <= all.count('\f'); ++page) {
        QStringList cut = cutWords(pdf, page, dir.filePath("wort"));
        // "li" leaves a blank strip of half a glyph between its thin stems.
        cut.removeAll("Juli");
        EXPECT_EQ(cut, QStringList()) << "page " << page;
    }
}

// A short gas check with several tariff rows: every header and figure is
// whole, and the results follow the inputs on the first page.
TEST_F(Pruefung, ReportColumnsFitAndResultsStartOnPageOne)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()
        || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "poppler-utils are missing (tools/bootstrap.sh installs them)";
    TFormPruefung w(dialogs, dir.path());
    fill(w);
    bc::Check c = w.check();
    // The levy pasted with all its decimals: too wide for its share of the page.
    c.tariffs = {
        {QDate(2023, 10, 1), "10,1234", "120,00", "7", "", "0,9512", "11,2345"},
        {QDate(2024, 1, 1), "", "", "", "1,623000000000000000000000000000000001", "", ""},
        {QDate(2024, 4, 1), "", "", "19", "", "", ""},
        {QDate(2024, 7, 1), "12,3456", "1234,56", "", "", "0,9498", "11,3670"},
    };
    // A bill's figure that differs: the summary is a line wider than the page.
    c.billFigures.insert("2023-10-01/work", "1,00");
    w.setCheck(c);
    ASSERT_EQ(child<QLabel>(w, "LabelFehler")->text(), "");

    const QString pdf = dir.filePath("kurz.pdf");
    dialogs.textAnswers.enqueue(pdf);
    QTest::mouseClick(child<QPushButton>(w, "ButtonPdf"), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs.messages().join("\n").toStdString();

    const QString first = pdfText(pdf, 1, 1);
    ASSERT_FALSE(first.isEmpty());
    const int pages = int(pdfText(pdf, 1, 9).count('\f'));
    EXPECT_GE(pages, 1);
    for (int page = 1; page <= pages; ++page)
        EXPECT_EQ(cutWords(pdf, page, dir.filePath("seite")), QStringList()) << "page " << page;
    // Whole words in the text layer too: a cut header runs into its neighbour there.
    const QString tariffHeader = first.section(QStringLiteral(u"gültig ab"), 1).section('\n', 0, 0);
    for (const char* word :
         {"Preis ct/kWh", "Grund €/Jahr", "USt %", "Umlage ct", "Z-Zahl", "Brennwert"})
        EXPECT_TRUE(hasWord(tariffHeader, QString::fromUtf8(word)))
            << word << " in: " << tariffHeader.toStdString();
    for (const char* figure :
         {"10,1234", "1234,56", "1,623000000000000000000000000000000001", "0,9512", "11,3670"})
        EXPECT_TRUE(hasWord(first, figure)) << figure;
    const QString segmentHeader = first.section(QStringLiteral("Zeitraum"), -1).section('\n', 0, 0);
    for (const char* word :
         {"Tage", "kWh", "Arbeit", "Umlage", "Grund", "USt %", "USt", "Brutto", "Entlast."})
        EXPECT_TRUE(hasWord(segmentHeader, word)) << word << " in: " << segmentHeader.toStdString();
    // The summary wraps instead of running off the page.
    const QString all = pdfText(pdf, 1, 9).simplified();
    EXPECT_TRUE(all.contains(QStringLiteral(u"€ zu wenig berechnet"))) << all.toStdString();
    // The results begin where the inputs end, not on a page of their own.
    EXPECT_TRUE(first.contains(QStringLiteral(u"Abschnitte (Beträge in €)")))
        << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Brutto gesamt")));
}

TEST_F(Pruefung, AnUnusualValueIsAskedAboutOnceUntilItChanges)
{
    TFormPruefung w(dialogs, dir.path());
    fill(w);
    activate(w);
    auto* tariffs = child<QTableWidget>(w, "TableTarife");
    auto* results = child<QTableWidget>(w, "TableErgebnis");
    auto* saldo = child<QLabel>(w, "LabelSaldo");
    auto* error = child<QLabel>(w, "LabelFehler");
    // The Brennwert of the first tariff row typed without its comma.
    const auto typeBrennwert = [&](const char* text) {
        tariffs->setFocus();
        tariffs->setCurrentCell(0, 6);
        type(QString::fromLatin1(text));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // the cell takes the text after the key
        ASSERT_EQ(tariffs->item(0, 6)->text(), QString::fromLatin1(text));
    };
    typeBrennwert("112");
    const QString sentence = QStringLiteral(
        u"Der Brennwert 112 kWh/m³ (Tarif ab 01.10.2023) liegt außerhalb von 8 bis 13 kWh/m³.");

    // The row for the VAT change is offered first; then the question, and
    // "Nein" leaves no result to be taken for the bill's.
    dialogs.questionAnswers.enqueue(true);
    dialogs.questionAnswers.enqueue(false);
    QTest::mouseClick(child<QPushButton>(w, "ButtonPruefen"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(tariffs->rowCount(), 2);
    EXPECT_EQ(dialogs.shown[1].what, "question");
    EXPECT_EQ(dialogs.shown[1].text, sentence + QStringLiteral(" Trotzdem rechnen?"));
    // The figures stay in sight, greyed, as after any input that stops the check.
    EXPECT_FALSE(results->isEnabled());
    EXPECT_FALSE(saldo->isEnabled());
    EXPECT_EQ(error->text(), sentence);

    // "Ja": the result, and the same value is not asked about again.
    dialogs.clear();
    dialogs.questionAnswers.enqueue(true);
    QTest::mouseClick(child<QPushButton>(w, "ButtonPruefen"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, sentence + QStringLiteral(" Trotzdem rechnen?"));
    EXPECT_TRUE(results->isEnabled());
    EXPECT_TRUE(saldo->text().startsWith(QStringLiteral("Nachzahlung")))
        << saldo->text().toStdString();
    EXPECT_EQ(error->text(), "");
    dialogs.clear();
    QTest::mouseClick(child<QPushButton>(w, "ButtonPruefen"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_GT(results->rowCount(), 0);

    // Another value is a new question.
    typeBrennwert("113");
    QTest::mouseClick(child<QPushButton>(w, "ButtonPruefen"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Der Brennwert 113 kWh/m³")));
    EXPECT_FALSE(results->isEnabled());
}

TEST_F(Pruefung, F1OpensTheWindowsOwnHelp)
{
    TFormPruefung w(dialogs, dir.path());
    fill(w);
    activate(w);
    EXPECT_EQ(w.findChild<QDialog*>("FormPruefungHilfe"), nullptr); // made on the first F1
    child<QLineEdit>(w, "EditGezahlt")->setFocus();
    press(Qt::Key_F1);
    auto* help = w.findChild<QDialog*>("FormPruefungHilfe");
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->isModal()); // it may stay open while the bill is typed
    // Its headings are bold, not shown as tags.
    EXPECT_EQ(child<QLabel>(*help, "LabelHilfe")->textFormat(), Qt::RichText);
    const QString text = child<QLabel>(*help, "LabelHilfe")->text();
    for (const char* topic : {"Verbrauchsermittlung", "Z-Zahl", "laut Rechnung", "Guthaben"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(topic))) << topic;
    EXPECT_EQ(child<QPushButton>(*help, "Button3")->text(), QStringLiteral(u"Schließen"));

    // Closed, then F1 while a tariff cell is being typed: the same window again.
    QTest::mouseClick(child<QPushButton>(*help, "Button3"), Qt::LeftButton);
    EXPECT_FALSE(help->isVisible());
    activate(w);
    auto* tariffs = child<QTableWidget>(w, "TableTarife");
    tariffs->setFocus();
    tariffs->setCurrentCell(0, 1);
    type("1");
    ASSERT_NE(QApplication::focusWidget(), tariffs); // the cell's editor
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(w.findChildren<QDialog*>("FormPruefungHilfe").size(), 1);
}

TEST_F(Pruefung, TakenDownWhileACellIsTyped)
{
    // tarvo ends, or the window goes, with a cell's editor open: its text
    // comes in as the focus leaves, after the window's own parts are gone.
    auto w = std::make_unique<TFormPruefung>(dialogs, dir.path());
    fill(*w);
    activate(*w);
    auto* tariffs = child<QTableWidget>(*w, "TableTarife");
    tariffs->setFocus();
    tariffs->setCurrentCell(0, 1);
    type("12");
    ASSERT_NE(QApplication::focusWidget(), tariffs);
    w.reset();
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(Pruefung, EveryInputExplainsWhereTheBillPrintsIt)
{
    TFormPruefung w(dialogs, dir.path());
    const QStringList results{"LabelFehler", "LabelSaldo", "LabelZusammenfassung",
                              "LabelBremsmonate"};
    for (const QLabel* label : w.findChildren<QLabel*>()) {
        if (results.contains(label->objectName()))
            continue;
        EXPECT_FALSE(label->toolTip().isEmpty()) << label->text().toStdString();
        if (label->buddy()) {
            EXPECT_EQ(label->buddy()->toolTip(), label->toolTip()) << label->text().toStdString();
        }
    }
    for (const char* name : {"ComboEnergie", "DateVon", "DateBis", "ComboAufteilung", "EditGezahlt",
                             "CheckPreisbremse", "EditDeckel", "EditPrognose", "EditNotiz"})
        EXPECT_FALSE(child<QWidget>(w, name)->toolTip().isEmpty()) << name;
    for (const QTableWidget* table : w.findChildren<QTableWidget*>())
        for (int c = 0; c < table->columnCount(); ++c)
            EXPECT_FALSE(table->horizontalHeaderItem(c)->toolTip().isEmpty())
                << table->objectName().toStdString() << " " << c;
    EXPECT_EQ(child<QTableWidget>(w, "TableTarife")->horizontalHeaderItem(5)->toolTip(),
              QStringLiteral(u"Zustandszahl, auf der Rechnung bei der Umrechnung von m³ in kWh"));
}

} // namespace

TEST_F(Pruefung, EveryTotalIsInSightAtTheDefaultSize)
{
    const struct {
        const char* name;
        bool shownEmpty;   // the result comes after the window is open
        bool brakeAndLevy; // two more total lines
    } cases[] = {{"filled, then shown", false, false},
                 {"shown, then filled", true, false},
                 {"with the price brake and a levy", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDialogs d;
        TFormPruefung w(d, dir.path());
        if (c.shownEmpty)
            activate(w);
        fill(w);
        if (c.brakeAndLevy) {
            child<QTableWidget>(w, "TableTarife")->setItem(0, 4, new QTableWidgetItem("1"));
            child<QCheckBox>(w, "CheckPreisbremse")->setChecked(true);
            child<QLineEdit>(w, "EditDeckel")->setText("12");
            child<QLineEdit>(w, "EditPrognose")->setText("15000");
        }
        activate(w);
        // The VAT change taken: three segments, more lines than the segment table shows.
        d.questionAnswers.enqueue(true);
        QTest::mouseClick(child<QPushButton>(w, "ButtonPruefen"), Qt::LeftButton);
        ASSERT_EQ(child<QLabel>(w, "LabelFehler")->text(), "");
        QCoreApplication::processEvents(); // the layout takes the totals' new lines
        EXPECT_EQ(w.size(), QSize(900, 760));

        auto* totals = child<QTableWidget>(w, "TableSumme");
        auto* segments = child<QTableWidget>(w, "TableErgebnis");
        ASSERT_EQ(totals->rowCount(), c.brakeAndLevy ? 11 : 9);
        EXPECT_EQ(totals->item(0, 0)->text(), "Summe");
        for (int r = 0; r < totals->rowCount(); ++r)
            EXPECT_TRUE(
                totals->viewport()->rect().contains(totals->visualItemRect(totals->item(r, 1))))
                << totals->item(r, 1)->text().toStdString() << " out of sight";
        // The segments scroll above, their first lines in sight, no total among them.
        EXPECT_GE(segments->rowCount(), 15);
        EXPECT_TRUE(
            segments->viewport()->rect().contains(segments->visualItemRect(segments->item(1, 1))));
        for (int r = 0; r < segments->rowCount(); ++r)
            EXPECT_NE(segments->item(r, 0)->text(), "Summe");
        // Both tables' columns line up.
        EXPECT_EQ(totals->columnWidth(0), segments->columnWidth(0));
        EXPECT_EQ(totals->horizontalHeaderItem(3)->toolTip(),
                  segments->horizontalHeaderItem(3)->toolTip());
    }
}
