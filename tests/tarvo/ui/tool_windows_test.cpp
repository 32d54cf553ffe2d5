/*
 * Drives four tool windows through real widget input under QTest: the instalment window
 * (TFormBrowser), the estimate window (TFormHochRech), the interim-sums window (TFormSummen) and
 * the meter-number window (TFormZNum). Each test builds a window on a FakeDialogs, or on the
 * shared reportDialogs, and finds child widgets by object name. It then types, clicks or presses
 * keys and checks field texts, the window's public result members and the messages the fake
 * recorded. A question put to the fake is answered No unless a true answer was queued in
 * questionAnswers first. Amounts are compared as the windows print them, with a comma as the
 * decimal separator.
 */
#include "tarvo/ui/TFormBrowser.h"
#include "tarvo/ui/TFormHochRech.h"
#include "tarvo/ui/TFormSummen.h"
#include "tarvo/ui/TFormZNum.h"
#include "support/children.h"
#include "support/fakes.h"
#include "support/qtprint.h"
#include "support/testmain.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::child;
using testing_support::FakeDialogs;

using testing_support::reportDialogs;

namespace {

// Focuses the field and selects all of its text so that the typed keys replace the old content
// instead of appending to it. processEvents lets the focus change be handled before the selection
// is made.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QApplication::processEvents();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Reads the file in raw mode with no line-end translation, so tests can compare the exact \r\n
// bytes. If the file cannot be opened, readAll yields an empty array.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

// Opening copies the paid amount AltAbschlag into Edit2 and resets the months field to 12,
// whatever it held. It then recomputes the monthly Edit1 as 900 / 12 = 75,00, which overwrites
// "stale". ButtonQuit accepts the dialog and hands back Summe = 900 with no message.
TEST(InstalmentWindowTest, OpensWithPaidAmountAndTakesItOver)
{
    FakeDialogs d;
    TFormBrowser w(d);
    w.AltAbschlag = "900";
    child<QLineEdit>(w, "Edit1")->setText("stale");
    child<QLineEdit>(w, "EditMonate")->setText("5");
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(child<QLineEdit>(w, "Edit2")->text(), QString("900"));
    ASSERT_EQ(child<QLineEdit>(w, "EditMonate")->text(), QString("12"));
    ASSERT_EQ(child<QLineEdit>(w, "Edit1")->text(), QString("75,00"));
    QTest::mouseClick(child<QPushButton>(w, "ButtonQuit"), Qt::LeftButton);
    ASSERT_FALSE(w.isVisible());
    ASSERT_EQ(w.result(), int(QDialog::Accepted));
    ASSERT_DOUBLE_EQ(w.Summe, 900.0);
    ASSERT_TRUE(d.shown.isEmpty());
}

TEST(InstalmentWindowTest, EnterInMonthlyFieldGivesYearly)
{
    FakeDialogs d;
    TFormBrowser w(d);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Enter in the monthly field computes the yearly amount: 80 × 12 = 960,00, shown in Edit2 and
    // stored in Summe.
    typeInto(child<QLineEdit>(w, "Edit1"), "80");
    QTest::keyClick(child<QLineEdit>(w, "Edit1"), Qt::Key_Return);
    ASSERT_EQ(child<QLineEdit>(w, "Edit2")->text(), QString("960,00"));
    ASSERT_DOUBLE_EQ(w.Summe, 960.0);
    ASSERT_TRUE(w.isVisible()); // Enter is no "Übernehmen"
    // Enter in the other fields does nothing of the window's own.
    typeInto(child<QLineEdit>(w, "EditMonate"), "6");
    QTest::keyClick(child<QLineEdit>(w, "EditMonate"), Qt::Key_Return);
    ASSERT_EQ(child<QLineEdit>(w, "Edit2")->text(), QString("960,00"));
    ASSERT_TRUE(w.isVisible());
}

// Typing into Edit2 sets LastChange to 2, so the first ButtonGet computes monthly from yearly:
// 1000 / 12 = 83,333…, shown as 83,33. The second click fills Edit2 from that rounded text, 83,33
// × 12 = 999,96, so the direction changed after the first computation.
TEST(InstalmentWindowTest, DirectionFollowsTheFieldEnteredLast)
{
    FakeDialogs d;
    TFormBrowser w(d);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    typeInto(child<QLineEdit>(w, "Edit2"), "1000");
    ASSERT_EQ(w.LastChange, 2);
    QTest::mouseClick(child<QPushButton>(w, "ButtonGet"), Qt::LeftButton);
    ASSERT_EQ(child<QLineEdit>(w, "Edit1")->text(), QString("83,33"));
    QTest::mouseClick(child<QPushButton>(w, "ButtonGet"), Qt::LeftButton);
    ASSERT_EQ(child<QLineEdit>(w, "Edit2")->text(), QString("999,96"));

    // With the months field empty, ButtonGet shows one Error message and leaves Edit2 as it was.
    child<QLineEdit>(w, "EditMonate")->clear();
    typeInto(child<QLineEdit>(w, "Edit1"), "50");
    QTest::mouseClick(child<QPushButton>(w, "ButtonGet"), Qt::LeftButton);
    ASSERT_EQ(d.messages(), QStringList{"Ungültige Betrags-/Monatsangabe!"});
    ASSERT_EQ(d.shown[0].kind, common::MessageKind::Error);
    ASSERT_EQ(child<QLineEdit>(w, "Edit2")->text(), QString("999,96"));
}

// Button1 closes without handing anything over: Summe stays 0 although 900 was shown.
TEST(InstalmentWindowTest, CancelHandsNothingBack)
{
    FakeDialogs d;
    TFormBrowser w(d);
    w.AltAbschlag = "900";
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(child<QPushButton>(w, "Button1"), Qt::LeftButton);
    ASSERT_FALSE(w.isVisible());
    ASSERT_DOUBLE_EQ(w.Summe, 0.0);

    w.AltAbschlag.clear(); // an empty paid amount: nothing computed
    w.show();
    // With no paid amount, Edit2 stays empty, and ButtonQuit then hands back 0 as well.
    ASSERT_EQ(child<QLineEdit>(w, "Edit2")->text(), QString());
    QTest::mouseClick(child<QPushButton>(w, "ButtonQuit"), Qt::LeftButton);
    ASSERT_DOUBLE_EQ(w.Summe, 0.0);
}

// Opening computes the consumption EditZ2 − EditZ1 = 1300 − 1000 = 300 at once, but leaves the
// estimate empty. ProgStart stays false because both readings parse.
TEST(EstimateWindowTest, ConsumptionFirstThenEstimate)
{
    TFormHochRech w(*reportDialogs);
    child<QLineEdit>(w, "EditZ1")->setText("1000");
    child<QLineEdit>(w, "EditZ2")->setText("1300");
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(child<QLineEdit>(w, "EditCurVerbrauch")->text(), QString("300"));
    ASSERT_EQ(child<QLineEdit>(w, "EditZneu")->text(), QString());
    ASSERT_FALSE(w.ProgStart);
    // The first ButtonGet after a clean opening fills the estimate field.
    QTest::mouseClick(child<QPushButton>(w, "ButtonGet"), Qt::LeftButton);
    ASSERT_EQ(child<QLineEdit>(w, "EditZneu")->text(), QString("2800"));
    // ButtonQuit copies EditZneu into NeuZaehler.
    QTest::mouseClick(child<QPushButton>(w, "ButtonQuit"), Qt::LeftButton);
    ASSERT_FALSE(w.isVisible());
    ASSERT_EQ(w.NeuZaehler, QString("2800"));

    // The next opening keeps the estimate field: "Übernehmen" hands it over.
    w.show();
    // Showing the window again clears NeuZaehler but keeps the field text. Button1 then closes
    // without filling NeuZaehler.
    ASSERT_TRUE(w.NeuZaehler.isEmpty());
    ASSERT_EQ(child<QLineEdit>(w, "EditZneu")->text(), QString("2800"));
    QTest::mouseClick(child<QPushButton>(w, "Button1"), Qt::LeftButton);
    ASSERT_TRUE(w.NeuZaehler.isEmpty());
}

TEST(EstimateWindowTest, BadReadingReachesTheGeneralErrorReport)
{
    // reportDialogs is shared across tests, so it is cleared before this test counts messages.
    reportDialogs->clear();
    TFormHochRech w(*reportDialogs);
    child<QLineEdit>(w, "EditZ1")->setText("1000");
    child<QLineEdit>(w, "EditZ2")->setText("13oo");
    // A reading that does not parse goes to the general error report as a Failure, and ProgStart
    // is then true.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w)); // the window still opens
    ASSERT_EQ(reportDialogs->messages(), QStringList{"'13oo' ist kein gültiger Gleitkommawert."});
    ASSERT_EQ(reportDialogs->shown[0].kind, common::MessageKind::Failure);
    ASSERT_TRUE(w.ProgStart);

    reportDialogs->clear();
    // While the reading stays bad, each ButtonGet reports the error again.
    QTest::mouseClick(child<QPushButton>(w, "ButtonGet"), Qt::LeftButton);
    ASSERT_EQ(reportDialogs->messages().size(), 1);
    child<QLineEdit>(w, "EditZ2")->setText("1300");
    // After the reading is fixed, the first ButtonGet only computes the consumption. A second
    // click is needed for the estimate, the same two steps as after a clean opening.
    QTest::mouseClick(child<QPushButton>(w, "ButtonGet"), Qt::LeftButton);
    ASSERT_EQ(child<QLineEdit>(w, "EditCurVerbrauch")->text(), QString("300"));
    ASSERT_EQ(child<QLineEdit>(w, "EditZneu")->text(), QString());
    QTest::mouseClick(child<QPushButton>(w, "ButtonGet"), Qt::LeftButton);
    ASSERT_EQ(child<QLineEdit>(w, "EditZneu")->text(), QString("2800"));
}

// addTotal adds an entry for an energy type. Opening names the type in LabelName, shows only that
// type's list, trims entries (" 1234,56 " becomes 1234,56) and sums them: 1234,56 + 789,01 =
// 2023,57.
TEST(InterimSumsWindowTest, ListsPerEnergyType)
{
    FakeDialogs d;
    TFormSummen w(d);
    w.addTotal(tarvo::EnergyType::Gas, " 1234,56 ");
    w.addTotal(tarvo::EnergyType::Gas, "789,01");
    w.show();
    ASSERT_EQ(child<QLabel>(w, "LabelName")->text(), QString("Zwischensummen GAS"));
    ASSERT_FALSE(child<QListWidget>(w, "ListBox1")->isHidden());
    ASSERT_TRUE(child<QListWidget>(w, "ListBox2")->isHidden());
    ASSERT_EQ(child<QListWidget>(w, "ListBox1")->item(0)->text(), QString("1234,56"));
    ASSERT_EQ(child<QLineEdit>(w, "Edit1")->text(), QString("2023,57"));
    w.accept();

    w.addTotal(tarvo::EnergyType::Strom, "1000000,01");
    w.addTotal(tarvo::EnergyType::Strom, "0,01");
    w.show();
    ASSERT_EQ(child<QLabel>(w, "LabelName")->text(), QString("Zwischensummen STROM"));
    ASSERT_TRUE(child<QListWidget>(w, "ListBox1")->isHidden());
    ASSERT_EQ(child<QListWidget>(w, "ListBox2")->count(), 2);
    ASSERT_EQ(child<QLineEdit>(w, "Edit1")->text(), QString("1000000,00"));

    // ButtonCopy puts Edit1's text on the clipboard and moves the field's cursor to position 0.
    QTest::mouseClick(child<QPushButton>(w, "ButtonCopy"), Qt::LeftButton);
    ASSERT_EQ(QApplication::clipboard()->text(), QString("1000000,00"));
    ASSERT_EQ(child<QLineEdit>(w, "Edit1")->cursorPosition(), 0);
    w.accept();
    // The Gas list kept its two entries through the Strom opening, so a third entry gives 2023,57
    // + 0,43 = 2024,00.
    w.addTotal(tarvo::EnergyType::Gas, "0,43");
    w.show();
    ASSERT_EQ(child<QListWidget>(w, "ListBox1")->count(), 3);
    ASSERT_EQ(child<QLineEdit>(w, "Edit1")->text(), QString("2024,00"));
}

// An entry that does not parse, here an empty one, stops the sum with an "Abbruch!" message. The
// total then covers only the entries before it: 12,50.
TEST(InterimSumsWindowTest, EmptyEntryStopsTheSumUntilDeleted)
{
    FakeDialogs d;
    TFormSummen w(d);
    w.addTotal(tarvo::EnergyType::Gas, "12,50");
    w.show();
    ASSERT_EQ(child<QLineEdit>(w, "Edit1")->text(), QString("12,50"));
    w.accept();
    w.addTotal(tarvo::EnergyType::Gas, "");
    w.show();
    ASSERT_EQ(d.messages(), QStringList{"Abbruch! Ungültige Gleikommezahl: "});
    ASSERT_EQ(child<QLineEdit>(w, "Edit1")->text(), QString("12,50"));

    // Deleting the bad row 1 recomputes from the one remaining entry and leaves nothing selected.
    child<QListWidget>(w, "ListBox1")->setCurrentRow(1);
    QTest::mouseClick(child<QPushButton>(w, "ButtonDel"), Qt::LeftButton);
    ASSERT_EQ(child<QListWidget>(w, "ListBox1")->count(), 1);
    ASSERT_EQ(child<QLineEdit>(w, "Edit1")->text(), QString("12,50"));
    ASSERT_TRUE(child<QListWidget>(w, "ListBox1")->selectedItems().isEmpty());

    // Deleting the last remaining entry shows "0". Deleting the whole list at once, in the next
    // test, leaves the field empty instead.
    child<QListWidget>(w, "ListBox1")->setCurrentRow(0);
    QTest::mouseClick(child<QPushButton>(w, "ButtonDel"), Qt::LeftButton);
    ASSERT_EQ(child<QLineEdit>(w, "Edit1")->text(), QString("0")); // the last entry deleted
}

// With nothing selected, ButtonDel asks whether to delete the whole list. The fake answers No by
// default, so both entries and the sum 1,00 + 2,00 = 3,00 remain.
TEST(InterimSumsWindowTest, DeleteWithoutSelectionAsks)
{
    FakeDialogs d;
    TFormSummen w(d);
    w.addTotal(tarvo::EnergyType::Gas, "1,00");
    w.addTotal(tarvo::EnergyType::Gas, "2,00");
    w.show();
    QTest::mouseClick(child<QPushButton>(w, "ButtonDel"), Qt::LeftButton); // answered No
    ASSERT_EQ(d.shown.last().text, QString("Gesamte Liste löschen?"));
    ASSERT_EQ(d.shown.last().caption, QString("Tarvo"));
    ASSERT_EQ(child<QListWidget>(w, "ListBox1")->count(), 2);
    ASSERT_EQ(child<QLineEdit>(w, "Edit1")->text(), QString("3,00"));
    d.questionAnswers.enqueue(true);
    // With a true answer queued, the same click empties the list and blanks Edit1.
    QTest::mouseClick(child<QPushButton>(w, "ButtonDel"), Qt::LeftButton);
    ASSERT_EQ(child<QListWidget>(w, "ListBox1")->count(), 0);
    ASSERT_EQ(child<QLineEdit>(w, "Edit1")->text(), QString());
}

// Paints entry 0 through the list's own delegate into a white 120 × 20 image. It then scans for
// dark pixels (gray below 128) to find the leftmost and rightmost columns of the drawn text.
TEST(InterimSumsWindowTest, EntriesAreDrawnRightAligned)
{
    FakeDialogs d;
    TFormSummen w(d);
    w.addTotal(tarvo::EnergyType::Gas, "12,34");
    QImage image(120, 20, QImage::Format_RGB32);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.font = child<QListWidget>(w, "ListBox1")->font();
    option.palette.setColor(QPalette::Base, Qt::white);
    option.palette.setColor(QPalette::Text, Qt::black);
    {
        QPainter p(&image);
        child<QListWidget>(w, "ListBox1")
            ->itemDelegate()
            ->paint(&p, option, child<QListWidget>(w, "ListBox1")->model()->index(0, 0));
    }
    // left starts past the last column and right before the first. If nothing dark was drawn,
    // right stays -1 and the first check fails.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // The text must end 2 to 6 pixels from the right border and start beyond a third of the width,
    // which means it was drawn right-aligned.
    ASSERT_TRUE(right >= image.width() - 6 && right <= image.width() - 2) << right;
    ASSERT_TRUE(left > image.width() / 3);
}

TEST(MeterNumberWindowTest, EditSaveAndCloseQuestion)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("znum.dat");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // Two CRLF lines, the first with a trailing space that loading trims away.
    f.write("4711 \r\n0815\r\n");
    f.close();

    FakeDialogs d;
    TFormZNum w(d);
    w.ZaehlerDatei = path;
    w.show();
    ASSERT_EQ(child<QLineEdit>(w, "Edit1")->text(), QString("4711"));
    ASSERT_EQ(child<QLineEdit>(w, "Edit2")->text(), QString("0815"));
    ASSERT_FALSE(w.ZNumChanged);

    // Any edit sets ZNumChanged. Button2 then asks before closing, and the No answer keeps the
    // window open with the typed text.
    typeInto(child<QLineEdit>(w, "Edit1"), " 12 34 ");
    ASSERT_TRUE(w.ZNumChanged);
    QTest::mouseClick(child<QPushButton>(w, "Button2"), Qt::LeftButton); // answered No
    ASSERT_EQ(d.shown.last().text, QString("Daten geändert. Trotzdem schliessen?"));
    ASSERT_EQ(d.shown.last().caption, QString("Tarvo"));
    ASSERT_TRUE(w.isVisible());
    ASSERT_EQ(child<QLineEdit>(w, "Edit1")->text(), QString(" 12 34 "));

    // Saving writes each field trimmed (" 12 34 " becomes "12 34"), each followed by \r\n. It
    // reports "Daten gespeichert." and clears the changed state, so the next close does not ask.
    QTest::mouseClick(child<QPushButton>(w, "Button1"), Qt::LeftButton);
    ASSERT_EQ(fileBytes(path), QByteArray("12 34\r\n0815\r\n"));
    ASSERT_EQ(d.messages(), QStringList{"Daten gespeichert."});
    ASSERT_TRUE(w.isVisible());
    d.clear();
    QTest::mouseClick(child<QPushButton>(w, "Button2"), Qt::LeftButton); // saved: no question
    ASSERT_TRUE(d.shown.isEmpty());
    ASSERT_FALSE(w.isVisible());

    // Reopening loads the saved file again. Escape then asks like Button2, and a Yes answer closes
    // without saving. The next opening rereads the file, so the typed "1" is gone.
    w.show();
    ASSERT_EQ(child<QLineEdit>(w, "Edit1")->text(), QString("12 34"));
    typeInto(child<QLineEdit>(w, "Edit2"), "1");
    d.questionAnswers.enqueue(true);
    QTest::keyClick(&w, Qt::Key_Escape); // every close request asks
    ASSERT_EQ(d.shown.size(), 1);
    ASSERT_FALSE(w.isVisible());
    w.show();
    ASSERT_EQ(child<QLineEdit>(w, "Edit2")->text(), QString("0815")); // unsaved change gone
}

// When the file does not exist, opening keeps whatever the fields held and does not mark them
// changed. Saving two empty fields writes two empty CRLF lines.
TEST(MeterNumberWindowTest, WithoutFileTheEditsStayAndSavingCanFail)
{
    QTemporaryDir dir;
    FakeDialogs d;
    TFormZNum w(d);
    w.ZaehlerDatei = dir.filePath("znum.dat");
    child<QLineEdit>(w, "Edit1")->setText("typed");
    w.show();
    ASSERT_EQ(child<QLineEdit>(w, "Edit1")->text(), QString("typed"));
    ASSERT_FALSE(w.ZNumChanged);
    child<QLineEdit>(w, "Edit1")->clear();
    child<QLineEdit>(w, "Edit2")->clear();
    QTest::mouseClick(child<QPushButton>(w, "Button1"), Qt::LeftButton);
    ASSERT_EQ(fileBytes(w.ZaehlerDatei), QByteArray("\r\n\r\n"));

    // With ZaehlerDatei empty, saving gives one Failure report and no confirmation. ZNumChanged,
    // set by the setText before it, stays true.
    w.ZaehlerDatei.clear(); // no data folder
    child<QLineEdit>(w, "Edit1")->setText("4711");
    d.clear();
    QTest::mouseClick(child<QPushButton>(w, "Button1"), Qt::LeftButton);
    // The general error report alone; no "Daten gespeichert."
    ASSERT_EQ(d.shown.size(), 1);
    ASSERT_EQ(d.shown[0].kind, common::MessageKind::Failure);
    ASSERT_EQ(d.messages(), QStringList{"Kein Datenverzeichnis für die Zählernummern."});
    ASSERT_TRUE(w.ZNumChanged);
}
