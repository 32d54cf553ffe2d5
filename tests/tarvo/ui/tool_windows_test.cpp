#include "tarvo/ui/TFormBrowser.h"
#include "tarvo/ui/TFormHochRech.h"
#include "tarvo/ui/TFormSummen.h"
#include "tarvo/ui/TFormZNum.h"
#include "support/children.h"
#include "support/fakes.h"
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
#include <memory>

using testing_support::child;
using testing_support::FakeDialogs;

using testing_support::reportDialogs;

namespace {

void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QApplication::processEvents();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

class InstalmentWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithPaidAmountAndTakesItOver()
    {
        FakeDialogs d;
        TFormBrowser w(d);
        w.AltAbschlag = "900";
        child<QLineEdit>(w, "Edit1")->setText("stale");
        child<QLineEdit>(w, "EditMonate")->setText("5");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(child<QLineEdit>(w, "Edit2")->text(), QString("900"));
        QCOMPARE(child<QLineEdit>(w, "EditMonate")->text(), QString("12"));
        QCOMPARE(child<QLineEdit>(w, "Edit1")->text(), QString("75,00"));
        QTest::mouseClick(child<QPushButton>(w, "ButtonQuit"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(w.Summe, 900.0);
        QVERIFY(d.shown.isEmpty());
    }

    void enterInMonthlyFieldGivesYearly()
    {
        FakeDialogs d;
        TFormBrowser w(d);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        typeInto(child<QLineEdit>(w, "Edit1"), "80");
        QTest::keyClick(child<QLineEdit>(w, "Edit1"), Qt::Key_Return);
        QCOMPARE(child<QLineEdit>(w, "Edit2")->text(), QString("960,00"));
        QCOMPARE(w.Summe, 960.0);
        QVERIFY(w.isVisible()); // Enter is no "Übernehmen"
        // Enter in the other fields does nothing of the window's own.
        typeInto(child<QLineEdit>(w, "EditMonate"), "6");
        QTest::keyClick(child<QLineEdit>(w, "EditMonate"), Qt::Key_Return);
        QCOMPARE(child<QLineEdit>(w, "Edit2")->text(), QString("960,00"));
        QVERIFY(w.isVisible());
    }

    void directionFollowsTheFieldEnteredLast()
    {
        FakeDialogs d;
        TFormBrowser w(d);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        typeInto(child<QLineEdit>(w, "Edit2"), "1000");
        QCOMPARE(w.LastChange, 2);
        QTest::mouseClick(child<QPushButton>(w, "ButtonGet"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(w, "Edit1")->text(), QString("83,33"));
        QTest::mouseClick(child<QPushButton>(w, "ButtonGet"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(w, "Edit2")->text(), QString("999,96"));

        child<QLineEdit>(w, "EditMonate")->clear();
        typeInto(child<QLineEdit>(w, "Edit1"), "50");
        QTest::mouseClick(child<QPushButton>(w, "ButtonGet"), Qt::LeftButton);
        QCOMPARE(d.messages(), QStringList{"Ungültige Betrags-/Monatsangabe!"});
        QCOMPARE(d.shown[0].kind, common::MessageKind::Error);
        QCOMPARE(child<QLineEdit>(w, "Edit2")->text(), QString("999,96"));
    }

    void cancelHandsNothingBack()
    {
        FakeDialogs d;
        TFormBrowser w(d);
        w.AltAbschlag = "900";
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(child<QPushButton>(w, "Button1"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.Summe, 0.0);

        w.AltAbschlag.clear(); // an empty paid amount: nothing computed
        w.show();
        QCOMPARE(child<QLineEdit>(w, "Edit2")->text(), QString());
        QTest::mouseClick(child<QPushButton>(w, "ButtonQuit"), Qt::LeftButton);
        QCOMPARE(w.Summe, 0.0);
    }
};

class EstimateWindowTest : public QObject {
    Q_OBJECT
private slots:
    void consumptionFirstThenEstimate()
    {
        TFormHochRech w(*reportDialogs);
        child<QLineEdit>(w, "EditZ1")->setText("1000");
        child<QLineEdit>(w, "EditZ2")->setText("1300");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(child<QLineEdit>(w, "EditCurVerbrauch")->text(), QString("300"));
        QCOMPARE(child<QLineEdit>(w, "EditZneu")->text(), QString());
        QVERIFY(!w.ProgStart);
        QTest::mouseClick(child<QPushButton>(w, "ButtonGet"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(w, "EditZneu")->text(), QString("2800"));
        QTest::mouseClick(child<QPushButton>(w, "ButtonQuit"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.NeuZaehler, QString("2800"));

        // The next opening keeps the estimate field: "Übernehmen" hands it over.
        w.show();
        QVERIFY(w.NeuZaehler.isEmpty());
        QCOMPARE(child<QLineEdit>(w, "EditZneu")->text(), QString("2800"));
        QTest::mouseClick(child<QPushButton>(w, "Button1"), Qt::LeftButton);
        QVERIFY(w.NeuZaehler.isEmpty());
    }

    void badReadingReachesTheGeneralErrorReport()
    {
        reportDialogs->clear();
        TFormHochRech w(*reportDialogs);
        child<QLineEdit>(w, "EditZ1")->setText("1000");
        child<QLineEdit>(w, "EditZ2")->setText("13oo");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w)); // the window still opens
        QCOMPARE(reportDialogs->messages(),
                 QStringList{"'13oo' ist kein gültiger Gleitkommawert."});
        QCOMPARE(reportDialogs->shown[0].kind, common::MessageKind::Failure);
        QVERIFY(w.ProgStart);

        reportDialogs->clear();
        QTest::mouseClick(child<QPushButton>(w, "ButtonGet"), Qt::LeftButton);
        QCOMPARE(reportDialogs->messages().size(), 1);
        child<QLineEdit>(w, "EditZ2")->setText("1300");
        QTest::mouseClick(child<QPushButton>(w, "ButtonGet"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(w, "EditCurVerbrauch")->text(), QString("300"));
        QCOMPARE(child<QLineEdit>(w, "EditZneu")->text(), QString());
        QTest::mouseClick(child<QPushButton>(w, "ButtonGet"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(w, "EditZneu")->text(), QString("2800"));
    }
};

class InterimSumsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void listsPerEnergyType()
    {
        FakeDialogs d;
        TFormSummen w(d);
        w.addTotal(tarvo::EnergyType::Gas, " 1234,56 ");
        w.addTotal(tarvo::EnergyType::Gas, "789,01");
        w.show();
        QCOMPARE(child<QLabel>(w, "LabelName")->text(), QString("Zwischensummen GAS"));
        QVERIFY(!child<QListWidget>(w, "ListBox1")->isHidden());
        QVERIFY(child<QListWidget>(w, "ListBox2")->isHidden());
        QCOMPARE(child<QListWidget>(w, "ListBox1")->item(0)->text(), QString("1234,56"));
        QCOMPARE(child<QLineEdit>(w, "Edit1")->text(), QString("2023,57"));
        w.accept();

        w.addTotal(tarvo::EnergyType::Strom, "1000000,01");
        w.addTotal(tarvo::EnergyType::Strom, "0,01");
        w.show();
        QCOMPARE(child<QLabel>(w, "LabelName")->text(), QString("Zwischensummen STROM"));
        QVERIFY(child<QListWidget>(w, "ListBox1")->isHidden());
        QCOMPARE(child<QListWidget>(w, "ListBox2")->count(), 2);
        QCOMPARE(child<QLineEdit>(w, "Edit1")->text(), QString("1000000,00"));

        QTest::mouseClick(child<QPushButton>(w, "ButtonCopy"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QString("1000000,00"));
        QCOMPARE(child<QLineEdit>(w, "Edit1")->cursorPosition(), 0);
        w.accept();
        w.addTotal(tarvo::EnergyType::Gas, "0,43");
        w.show();
        QCOMPARE(child<QListWidget>(w, "ListBox1")->count(), 3);
        QCOMPARE(child<QLineEdit>(w, "Edit1")->text(), QString("2024,00"));
    }

    void emptyEntryStopsTheSumUntilDeleted()
    {
        FakeDialogs d;
        TFormSummen w(d);
        w.addTotal(tarvo::EnergyType::Gas, "12,50");
        w.show();
        QCOMPARE(child<QLineEdit>(w, "Edit1")->text(), QString("12,50"));
        w.accept();
        w.addTotal(tarvo::EnergyType::Gas, "");
        w.show();
        QCOMPARE(d.messages(), QStringList{"Abbruch! Ungültige Gleikommezahl: "});
        QCOMPARE(child<QLineEdit>(w, "Edit1")->text(), QString("12,50"));

        child<QListWidget>(w, "ListBox1")->setCurrentRow(1);
        QTest::mouseClick(child<QPushButton>(w, "ButtonDel"), Qt::LeftButton);
        QCOMPARE(child<QListWidget>(w, "ListBox1")->count(), 1);
        QCOMPARE(child<QLineEdit>(w, "Edit1")->text(), QString("12,50"));
        QVERIFY(child<QListWidget>(w, "ListBox1")->selectedItems().isEmpty());

        child<QListWidget>(w, "ListBox1")->setCurrentRow(0);
        QTest::mouseClick(child<QPushButton>(w, "ButtonDel"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(w, "Edit1")->text(), QString("0")); // the last entry deleted
    }

    void deleteWithoutSelectionAsks()
    {
        FakeDialogs d;
        TFormSummen w(d);
        w.addTotal(tarvo::EnergyType::Gas, "1,00");
        w.addTotal(tarvo::EnergyType::Gas, "2,00");
        w.show();
        QTest::mouseClick(child<QPushButton>(w, "ButtonDel"), Qt::LeftButton); // answered No
        QCOMPARE(d.shown.last().text, QString("Gesamte Liste löschen?"));
        QCOMPARE(d.shown.last().caption, QString("Tarvo"));
        QCOMPARE(child<QListWidget>(w, "ListBox1")->count(), 2);
        QCOMPARE(child<QLineEdit>(w, "Edit1")->text(), QString("3,00"));
        d.questionAnswers.enqueue(true);
        QTest::mouseClick(child<QPushButton>(w, "ButtonDel"), Qt::LeftButton);
        QCOMPARE(child<QListWidget>(w, "ListBox1")->count(), 0);
        QCOMPARE(child<QLineEdit>(w, "Edit1")->text(), QString());
    }

    void entriesAreDrawnRightAligned()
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
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        QVERIFY2(right >= image.width() - 6 && right <= image.width() - 2,
                 qPrintable(QString::number(right)));
        QVERIFY(left > image.width() / 3);
    }
};

class MeterNumberWindowTest : public QObject {
    Q_OBJECT
private slots:
    void editSaveAndCloseQuestion()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("znum.dat");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("4711 \r\n0815\r\n");
        f.close();

        FakeDialogs d;
        TFormZNum w(d);
        w.ZaehlerDatei = path;
        w.show();
        QCOMPARE(child<QLineEdit>(w, "Edit1")->text(), QString("4711"));
        QCOMPARE(child<QLineEdit>(w, "Edit2")->text(), QString("0815"));
        QVERIFY(!w.ZNumChanged);

        typeInto(child<QLineEdit>(w, "Edit1"), " 12 34 ");
        QVERIFY(w.ZNumChanged);
        QTest::mouseClick(child<QPushButton>(w, "Button2"), Qt::LeftButton); // answered No
        QCOMPARE(d.shown.last().text, QString("Daten geändert. Trotzdem schliessen?"));
        QCOMPARE(d.shown.last().caption, QString("Tarvo"));
        QVERIFY(w.isVisible());
        QCOMPARE(child<QLineEdit>(w, "Edit1")->text(), QString(" 12 34 "));

        QTest::mouseClick(child<QPushButton>(w, "Button1"), Qt::LeftButton);
        QCOMPARE(fileBytes(path), QByteArray("12 34\r\n0815\r\n"));
        QCOMPARE(d.messages(), QStringList{"Daten gespeichert."});
        QVERIFY(w.isVisible());
        d.clear();
        QTest::mouseClick(child<QPushButton>(w, "Button2"), Qt::LeftButton); // saved: no question
        QVERIFY(d.shown.isEmpty());
        QVERIFY(!w.isVisible());

        w.show();
        QCOMPARE(child<QLineEdit>(w, "Edit1")->text(), QString("12 34"));
        typeInto(child<QLineEdit>(w, "Edit2"), "1");
        d.questionAnswers.enqueue(true);
        QTest::keyClick(&w, Qt::Key_Escape); // every close request asks
        QCOMPARE(d.shown.size(), 1);
        QVERIFY(!w.isVisible());
        w.show();
        QCOMPARE(child<QLineEdit>(w, "Edit2")->text(), QString("0815")); // unsaved change gone
    }

    void withoutFileTheEditsStayAndSavingCanFail()
    {
        QTemporaryDir dir;
        FakeDialogs d;
        TFormZNum w(d);
        w.ZaehlerDatei = dir.filePath("znum.dat");
        child<QLineEdit>(w, "Edit1")->setText("typed");
        w.show();
        QCOMPARE(child<QLineEdit>(w, "Edit1")->text(), QString("typed"));
        QVERIFY(!w.ZNumChanged);
        child<QLineEdit>(w, "Edit1")->clear();
        child<QLineEdit>(w, "Edit2")->clear();
        QTest::mouseClick(child<QPushButton>(w, "Button1"), Qt::LeftButton);
        QCOMPARE(fileBytes(w.ZaehlerDatei), QByteArray("\r\n\r\n"));

        w.ZaehlerDatei.clear(); // no data folder
        child<QLineEdit>(w, "Edit1")->setText("4711");
        d.clear();
        QTest::mouseClick(child<QPushButton>(w, "Button1"), Qt::LeftButton);
        // The general error report alone; no "Daten gespeichert."
        QCOMPARE(d.shown.size(), 1);
        QCOMPARE(d.shown[0].kind, common::MessageKind::Failure);
        QCOMPARE(d.messages(), QStringList{"Kein Datenverzeichnis für die Zählernummern."});
        QVERIFY(w.ZNumChanged);
    }
};

QObject* makeKiruToolsTest();

int testing_support::runQtTests(int argc, char** argv)
{
    int failed = 0;
    InstalmentWindowTest instalment;
    EstimateWindowTest estimate;
    InterimSumsWindowTest sums;
    MeterNumberWindowTest meters;
    std::unique_ptr<QObject> kiru(makeKiruToolsTest());
    for (QObject* test : {static_cast<QObject*>(&instalment), static_cast<QObject*>(&estimate),
                          static_cast<QObject*>(&sums), static_cast<QObject*>(&meters), kiru.get()})
        failed += QTest::qExec(test, argc, argv);
    return failed;
}

#include "tool_windows_test.moc"
