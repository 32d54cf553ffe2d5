#include "tarvo/ui/energypanel.h"
#include "tarvo/ui/TFormAblesung.h"
#include "tarvo/ui/TFormKiru.h"
#include "tarvo/ui/TFormPruefung.h"
#include "support/children.h"
#include "support/fakes.h"
#include "support/keyboard.h"
#include "support/qtprint.h"
#include "support/homefolder.h"
#include "tarvo/core/readinglog.h"

#include "tarvo/ui/datefield.h"
#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::child;

using testing_support::FakeDialogs;
using testing_support::FakePlatform;

namespace {

class AblesungWindow : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    FakeDialogs dialogs;
    FakePlatform platform;
    std::unique_ptr<TFormKiru> form;

    void SetUp() override
    {
        platform.dataFolder = tmp.path();
        form = std::make_unique<TFormKiru>(dialogs, platform);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        dialogs.clear();
    }

    void trigger(const char* action)
    {
        auto* a = form->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_TRUE(a) << action;
        a->trigger();
    }

    TFormAblesung* window() const
    {
        return form->findChild<TFormAblesung*>(QStringLiteral("FormAblesung"));
    }

    // What a user does: date, reading, "Eintragen".
    static void enter(TFormAblesung* w, const QDate& date, const QString& value)
    {
        child<DateField>(*w, "EditDatum")->setDate(date);
        child<QLineEdit>(*w, "EditStand")->clear();
        QTest::keyClicks(child<QLineEdit>(*w, "EditStand"), value);
        QTest::mouseClick(child<QPushButton>(*w, "ButtonEintragen"), Qt::LeftButton);
    }

    static QString cell(TFormAblesung* w, int row, int column)
    {
        return child<QTableView>(*w, "ListStaende")->model()->index(row, column).data().toString();
    }

    // A log written before the window opens, as a run before left it.
    void writeLog(const QList<tarvo::Reading>& gas, const QList<tarvo::Reading>& electricity)
    {
        tarvo::ReadingLog log = tarvo::defaultLog();
        log.meters[0].readings = gas;
        log.meters[1].readings = electricity;
        QDir().mkpath(tmp.path() + QStringLiteral("/velmora"));
        EXPECT_TRUE(
            tarvo::writeLog(tmp.path() + QStringLiteral("/velmora/zaehlerstaende.txt"), log).ok());
    }

    static tarvo::Reading reading(int day, int month, int year, double value)
    {
        return {QDate(year, month, day), value, {}, tarvo::ReadingEvent::None, 0, 0};
    }

    // What a user does: click into the year's field, select, type, Tab.
    static void typeYearStart(TFormAblesung* w, const QString& text)
    {
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        auto* field = child<QLineEdit>(*w, "EditJahresbeginn");
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), field);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), field);
    }

    QString logPath() const { return tmp.path() + QStringLiteral("/velmora/zaehlerstaende.txt"); }

    // Date, Tab, reading, Enter, as a user types them into the window.
    static void typeReading(TFormAblesung* w, const QString& date, const QString& value)
    {
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        child<DateField>(*w, "EditDatum")->setFocus(Qt::TabFocusReason);
        testing_support::press(Qt::Key_A, Qt::ControlModifier);
        testing_support::type(date);
        testing_support::press(Qt::Key_Tab);
        ASSERT_EQ(testing_support::focused(), child<QLineEdit>(*w, "EditStand"));
        testing_support::type(value);
        testing_support::press(Qt::Key_Return);
    }

    // The gas meter's readings as the window's table shows them.
    static QStringList rows(TFormAblesung* w)
    {
        QStringList out;
        for (int r = 0; r < child<QTableView>(*w, "ListStaende")->model()->rowCount(); ++r)
            out << cell(w, r, 0) + QLatin1Char('=') + cell(w, r, 1);
        return out;
    }

    QByteArray logFile() const
    {
        QFile f(tmp.path() + QStringLiteral("/velmora/zaehlerstaende.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

} // namespace

TEST_F(AblesungWindow, AddReadingsConfirmAnExchangeAndHandThemToTheMainWindow)
{
    // Nothing of the log exists before its window is first opened.
    EXPECT_FALSE(window());
    trigger("Zaehlerstaende1");
    TFormAblesung* w = window();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    ASSERT_EQ(child<QListWidget>(*w, "ListZaehler")->count(), 2);
    EXPECT_EQ(child<QListWidget>(*w, "ListZaehler")->item(0)->text(), QStringLiteral("Gas"));
    child<QListWidget>(*w, "ListZaehler")->setCurrentRow(1); // "Strom"

    // The billing year starts with the first reading, 40 days ago.
    const QDate start = QDate::currentDate().addDays(-40);
    typeYearStart(w, start.toString(QStringLiteral("dd.MM.yyyy")));
    enter(w, start, QStringLiteral("1000"));
    enter(w, start.addDays(10), QStringLiteral("1100,5"));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    ASSERT_EQ(child<QTableView>(*w, "ListStaende")->model()->rowCount(), 2);
    EXPECT_EQ(cell(w, 1, 2), QStringLiteral("100,5"));
    EXPECT_TRUE(logFile().contains("S;" + start.toString(Qt::ISODate).toLatin1() + ";1000;"));

    // Handed over while no exchange lies in the year: the electricity panel shows both.
    child<QPushButton>(*w, "ButtonUebernehmen")->click();
    EXPECT_FALSE(form->gasVisible());
    EXPECT_EQ(child<QLineEdit>(*form, "EditStrom1")->text(), QStringLiteral("1000"));
    EXPECT_EQ(child<QLineEdit>(*form, "EditStrom2")->text(), QStringLiteral("1100,5"));

    // A lower reading: the user confirms an exchange and gives both values.
    dialogs.questionAnswers << true;
    dialogs.textAnswers << QStringLiteral("1180") << QStringLiteral("0");
    const QDate exchange = start.addDays(20);
    enter(w, exchange, QStringLiteral("50"));
    ASSERT_EQ(dialogs.shown.size(), 3);
    EXPECT_EQ(dialogs.shown[0].what, QStringLiteral("question"));
    ASSERT_EQ(child<QTableView>(*w, "ListStaende")->model()->rowCount(), 3);
    // 1100,5 -> 1180 on the old meter, 0 -> 50 on the new one.
    EXPECT_TRUE(cell(w, 2, 2).startsWith(QStringLiteral("129,5 (Wechsel")));
    EXPECT_TRUE(logFile().contains(";50;W;1180;0;"));
    const QString forecast = child<QLabel>(*w, "LabelPrognose")->text();
    EXPECT_TRUE(forecast.contains(QStringLiteral("Nachzahlung"))
                || forecast.contains(QStringLiteral("Guthaben")))
        << forecast.toStdString();
    // The balance as a bill prints it: its word and a positive amount.
    EXPECT_FALSE(forecast.contains(QRegularExpression(QStringLiteral("(Nachzahlung|Guthaben) -"))))
        << forecast.toStdString();

    // Now the main window can't take the year: the date is named, nothing handed over.
    dialogs.clear();
    child<QLineEdit>(*form, "EditStrom1")->setText(QStringLiteral("1"));
    child<QPushButton>(*w, "ButtonUebernehmen")->click();
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("Am %1 wurde der Zähler gewechselt. Das Hauptfenster "
                                         "rechnet mit einem Zähler; es wurde nichts übernommen.")
                              .arg(exchange.toString(QStringLiteral("dd.MM.yyyy")))});
    EXPECT_EQ(child<QLineEdit>(*form, "EditStrom1")->text(), QStringLiteral("1"));

    // A reading lower still, not an exchange and no roll-over: nothing stored.
    dialogs.clear();
    enter(w, start.addDays(30), QStringLiteral("40"));
    EXPECT_EQ(child<QTableView>(*w, "ListStaende")->model()->rowCount(), 3);
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("Der Stand wurde nicht eingetragen.")});
}

TEST_F(AblesungWindow, ReadingsAsTheMeterShowsThem)
{
    trigger("Zaehlerstaende1");
    TFormAblesung* w = window();
    ASSERT_TRUE(w);
    // The main window's own activation may still be on its way.
    ASSERT_TRUE(QTest::qWaitFor([w] {
        if (QApplication::activeWindow() != w)
            w->activateWindow();
        return QApplication::activeWindow() == w;
    }));
    auto* value = child<QLineEdit>(*w, "EditStand");
    const auto typeAndEnter = [&](const QString& text) {
        value->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                QString(ch), Qt::NoModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    // A dot that is no thousands dot: refused, and told how to write it.
    typeAndEnter(QStringLiteral("16.5"));
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral(u"Ungültige Zahlenangaben! Bitte mit Komma schreiben "
                                         u"(16,5); Tausenderpunkte nur so: 2.160,00.")});
    EXPECT_EQ(child<QTableView>(*w, "ListStaende")->model()->rowCount(), 0);
    // The gas meter's reading with thousands dots and its unit.
    dialogs.clear();
    typeAndEnter(QStringLiteral(u"16.500 m³"));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.messages().join("\n").toStdString();
    ASSERT_EQ(child<QTableView>(*w, "ListStaende")->model()->rowCount(), 1);
    EXPECT_TRUE(logFile().contains(";16500;")) << logFile().toStdString();
}

TEST_F(AblesungWindow, HandsTheYearsReadingsToTheBillCheck)
{
    // The bill check takes its tariff from the main window when first made:
    // from the electricity panel though the gas panel is in sight.
    ASSERT_TRUE(form->gasVisible());
    child<QLineEdit>(*form, "EditStromCent")->setText(QStringLiteral("30"));
    child<QLineEdit>(*form, "EditStromBasisN")->setText(QStringLiteral("120"));
    child<QLineEdit>(*form, "EditStromUst1")->setText(QStringLiteral("19"));
    child<QLineEdit>(*form, "EditStromAbschlag")->setText(QStringLiteral("100"));
    trigger("Zaehlerstaende1");
    TFormAblesung* w = window();
    ASSERT_TRUE(w);
    child<QListWidget>(*w, "ListZaehler")->setCurrentRow(1);
    const QDate start = QDate::currentDate().addDays(-40);
    typeYearStart(w, start.toString(QStringLiteral("dd.MM.yyyy")));
    // One reading before the year is left out.
    enter(w, start.addDays(-5), QStringLiteral("990"));
    enter(w, start, QStringLiteral("1000"));
    enter(w, start.addDays(10), QStringLiteral("1100,5"));
    enter(w, start.addDays(20), QStringLiteral("1180"));
    ASSERT_TRUE(dialogs.shown.isEmpty());

    const auto checks = [this] { return form->findChildren<TFormPruefung*>(); };
    EXPECT_TRUE(checks().isEmpty());
    child<QPushButton>(*w, "ButtonUebernehmenPruefung")->click();
    ASSERT_EQ(checks().size(), 1);
    TFormPruefung* check = checks().first();
    EXPECT_TRUE(check->isVisible());
    EXPECT_EQ(child<QComboBox>(*check, "ComboEnergie")->currentIndex(), 1);
    EXPECT_EQ(child<DateField>(*check, "DateVon")->date(), start);
    EXPECT_EQ(child<DateField>(*check, "DateBis")->date(), start.addDays(20));
    const auto readings = [check] {
        const auto* table = child<QTableWidget>(*check, "TableZaehler");
        QStringList out;
        for (int r = 0; r < table->rowCount(); ++r)
            out << table->item(r, 0)->data(Qt::EditRole).toDate().toString(Qt::ISODate)
                    + QLatin1Char('=') + table->item(r, 1)->text();
        return out;
    };
    EXPECT_EQ(readings(),
              (QStringList{start.toString(Qt::ISODate) + QStringLiteral("=1000"),
                           start.addDays(10).toString(Qt::ISODate) + QStringLiteral("=1100,5"),
                           start.addDays(20).toString(Qt::ISODate) + QStringLiteral("=1180")}));
    const auto* tariffs = child<QTableWidget>(*check, "TableTarife");
    ASSERT_GE(tariffs->rowCount(), 1);
    EXPECT_EQ(tariffs->item(0, 1)->text(), QStringLiteral("30"));
    EXPECT_EQ(tariffs->item(0, 0)->data(Qt::EditRole).toDate(), start);
    EXPECT_EQ(child<QLabel>(*check, "LabelFehler")->text(), QString());
    EXPECT_GT(child<QTableWidget>(*check, "TableErgebnis")->rowCount(), 0);
    EXPECT_FALSE(child<QLabel>(*check, "LabelSaldo")->text().isEmpty());
    EXPECT_TRUE(check->isModified());

    // The menu entry shows the same window.
    trigger("AbrechnungPruefen1");
    EXPECT_EQ(checks().size(), 1);

    // The check now holds changes: cancelling the question keeps them.
    enter(w, start.addDays(30), QStringLiteral("1200"));
    dialogs.clear();
    child<QPushButton>(*w, "ButtonUebernehmenPruefung")->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].what, QStringLiteral("questionWithCancel"));
    EXPECT_EQ(child<QTableWidget>(*check, "TableZaehler")->rowCount(), 3);
    // "Nein": replaced without saving.
    dialogs.clear();
    dialogs.choiceAnswers << common::Choice::No;
    child<QPushButton>(*w, "ButtonUebernehmenPruefung")->click();
    EXPECT_EQ(child<QTableWidget>(*check, "TableZaehler")->rowCount(), 4);
    EXPECT_EQ(child<DateField>(*check, "DateBis")->date(), start.addDays(30));
    EXPECT_EQ(child<QLabel>(*check, "LabelFehler")->text(), QString());

    // An exchange in the year: the date is named, the check keeps its readings.
    dialogs.clear();
    dialogs.questionAnswers << true;
    dialogs.textAnswers << QStringLiteral("1250") << QStringLiteral("0");
    const QDate exchange = start.addDays(35);
    enter(w, exchange, QStringLiteral("5"));
    dialogs.clear();
    child<QPushButton>(*w, "ButtonUebernehmenPruefung")->click();
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("Am %1 wurde der Zähler gewechselt. Die "
                                         "Abrechnungsprüfung rechnet mit einem Zähler; es wurde "
                                         "nichts übernommen.")
                              .arg(exchange.toString(QStringLiteral("dd.MM.yyyy")))});
    EXPECT_EQ(child<QTableWidget>(*check, "TableZaehler")->rowCount(), 4);
}

TEST_F(AblesungWindow, StandInsProtokollFillsInTheVisiblePanelsReading)
{
    child<QLineEdit>(*form, "Edit2")->setText(QStringLiteral(" 4711,5 "));
    trigger("StandProtokoll1");
    TFormAblesung* w = window();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->currentMeter(), 0);
    EXPECT_EQ(child<QLineEdit>(*w, "EditStand")->text(), QStringLiteral("4711,5"));
    EXPECT_EQ(child<DateField>(*w, "EditDatum")->date(), QDate::currentDate());
    // Nothing is stored until the user confirms.
    EXPECT_TRUE(w->log().meters[0].readings.isEmpty());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    child<QPushButton>(*w, "ButtonEintragen")->click();
    ASSERT_EQ(w->log().meters[0].readings.size(), 1);
    EXPECT_EQ(w->log().meters[0].readings[0].value, 4711.5);

    // The same window again, now for the electricity panel.
    form->setEnergyItem(tarvo::EnergyType::Strom);
    child<QLineEdit>(*form, "EditStrom2")->setText(QStringLiteral("815"));
    trigger("StandProtokoll1");
    EXPECT_EQ(window(), w);
    EXPECT_EQ(w->currentMeter(), 1);
    EXPECT_EQ(child<QLineEdit>(*w, "EditStand")->text(), QStringLiteral("815"));
}

TEST_F(AblesungWindow, ADamagedLogIsReportedAndNeverOverwritten)
{
    QDir().mkpath(tmp.path() + QStringLiteral("/velmora"));
    QFile f(tmp.path() + QStringLiteral("/velmora/zaehlerstaende.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("TARVO-ZAEHLERSTAENDE;1\r\nZ;gas;m3;;0;\r\nS;2024-02-30;1;;;;\r\n");
    f.close();
    trigger("Zaehlerstaende1");
    TFormAblesung* w = window();
    ASSERT_TRUE(w);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("Zeile 3: ungültiges Datum")));
    enter(w, QDate::currentDate(), QStringLiteral("5"));
    EXPECT_EQ(logFile(),
              QByteArray("TARVO-ZAEHLERSTAENDE;1\r\nZ;gas;m3;;0;\r\nS;2024-02-30;1;;;;\r\n"));
}

TEST_F(AblesungWindow, ChartFromItsModuleOnFirstUse)
{
    trigger("Zaehlerstaende1");
    TFormAblesung* w = window();
    ASSERT_TRUE(w);
    const QDate start = QDate::currentDate().addDays(-70);
    typeYearStart(w, start.toString(QStringLiteral("dd.MM.yyyy")));
    enter(w, start, QStringLiteral("100"));
    enter(w, start.addDays(35), QStringLiteral("450"));
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("ChartVerbrauch")));
    w->ButtonDiagrammClick();
    auto* chart = w->findChild<QWidget*>(QStringLiteral("ChartVerbrauch"));
    ASSERT_TRUE(chart) << dialogs.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(chart->window()->isVisible());
    const QImage shot = chart->window()->grab().toImage();
    EXPECT_FALSE(shot.isNull());

    // The bars are the typed year's and the year's before; a start typed
    // while the chart is open moves both.
    const auto years = [chart] {
        QStringList names;
        for (QAbstractSeries* series : qobject_cast<QChartView*>(chart)->chart()->series())
            if (auto* bars = qobject_cast<QBarSeries*>(series))
                for (const QBarSet* set : bars->barSets())
                    names << set->label();
        return names;
    };
    const auto name = [](const QDate& from) {
        return from.toString(QStringLiteral("MM/yyyy")) + QStringLiteral(" bis ")
            + from.addYears(1).addDays(-1).toString(QStringLiteral("MM/yyyy"));
    };
    EXPECT_EQ(years(), (QStringList{name(start.addYears(-1)), name(start)}));
    const QDate old(QDate::currentDate().year() - 3, 10, 1);
    typeYearStart(w, old.toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(years(), (QStringList{name(old.addYears(-1)), name(old)}));
}

TEST_F(AblesungWindow, ImportShowsTheRowsAsReadAndLetsTheUserSwitchTheDecimals)
{
    const QString path = tmp.filePath(QStringLiteral("zaehler.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Datum;Stand\r\n01.01.2024;10.000\r\n01.02.2024;10.250\r\nkaputt;1\r\n");
    f.close();
    trigger("Zaehlerstaende1");
    TFormAblesung* w = window();
    ASSERT_TRUE(w);
    // Guessed: "." groups thousands. The user says no, then no to the other reading: nothing.
    dialogs.textAnswers << path;
    w->ButtonImportClick();
    ASSERT_EQ(dialogs.shown.size(), 3);
    EXPECT_TRUE(dialogs.shown[1].text.startsWith(QStringLiteral(
        "Gelesen mit Dezimalkomma (\"10.000\" = zehntausend):\n\nZeile 2: 01.01.2024  10000")))
        << dialogs.shown[1].text.toStdString();
    EXPECT_TRUE(dialogs.shown[1].text.contains(QStringLiteral("Zeile 4: kein Datum")));
    EXPECT_EQ(dialogs.shown[2].text, QStringLiteral("Stattdessen mit Dezimalpunkt lesen?"));
    EXPECT_TRUE(w->log().meters[0].readings.isEmpty());

    // Switched to "." and taken: ten and ten and a quarter; the bad line is named.
    dialogs.clear();
    dialogs.textAnswers << path;
    dialogs.questionAnswers << false << true << true;
    w->ButtonImportClick();
    ASSERT_EQ(w->log().meters[0].readings.size(), 2);
    EXPECT_EQ(w->log().meters[0].readings[1].value, 10.25);
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("Nicht übernommen: 1 Zeile\nZeile 4: kein Datum "
                                         "(dd.mm.yyyy oder yyyy-mm-dd): \"kaputt\"")});
    EXPECT_TRUE(logFile().contains(";10.25;"));
}

// 2,000 bad lines: the box names their count and the first 20, with its OK
// button on the screen.
TEST_F(AblesungWindow, ImportOfManyBadLinesShowsASummary)
{
    const QString path = tmp.filePath(QStringLiteral("zaehler.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Datum;Stand\r\n01.01.2024;100\r\n");
    for (int i = 0; i < 2000; ++i)
        f.write("kaputt;" + QByteArray::number(i) + "\r\n");
    f.close();
    trigger("Zaehlerstaende1");
    TFormAblesung* w = window();
    ASSERT_TRUE(w);
    dialogs.textAnswers << path;
    dialogs.questionAnswers << true;
    w->ButtonImportClick();
    ASSERT_EQ(w->log().meters[0].readings.size(), 1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QStringList box = dialogs.messages()[0].split(u'\n');
    ASSERT_EQ(box.size(), 22);
    EXPECT_EQ(box[0], QStringLiteral("Nicht übernommen: 2000 Zeilen"));
    EXPECT_EQ(box[1],
              QStringLiteral("Zeile 3: kein Datum (dd.mm.yyyy oder yyyy-mm-dd): \"kaputt\""));
    EXPECT_TRUE(box[20].startsWith(QStringLiteral("Zeile 22: "))) << box[20].toStdString();
    EXPECT_EQ(box[21], QStringLiteral("… und 1980 weitere"));
}

TEST_F(AblesungWindow, F1OpensTheLogsOwnHelp)
{
    trigger("Zaehlerstaende1");
    TFormAblesung* w = window();
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->findChild<QDialog*>("FormAblesungHilfe"), nullptr); // made on the first F1
    child<QLineEdit>(*w, "EditStand")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    auto* help = w->findChild<QDialog*>("FormAblesungHilfe");
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    const QString text = child<QLabel>(*help, "LabelHilfe")->text();
    for (const char* topic : {"Verbrauchsermittlung", "Abrechnungsjahr ab", "Gradtagzahlen"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(topic))) << topic;
    // The main window's help is another window and stays closed.
    EXPECT_EQ(form->findChild<QDialog*>("TFormHilfe"), nullptr);
}

TEST_F(AblesungWindow, EveryInputExplainsItself)
{
    trigger("Zaehlerstaende1");
    TFormAblesung* w = window();
    ASSERT_TRUE(w);
    for (const QLabel* label : w->findChildren<QLabel*>()) {
        if (label->objectName() == QLatin1String("LabelPrognose"))
            continue;
        EXPECT_FALSE(label->toolTip().isEmpty()) << label->text().toStdString();
    }
    // Its fields have placeholders, no labels: the tip is on the field.
    for (const char* name : {"ListZaehler", "EditDatum", "EditStand", "EditNotiz",
                             "EditJahresbeginn", "CheckBoxGradtage"})
        EXPECT_FALSE(child<QWidget>(*w, name)->toolTip().isEmpty()) << name;
    const QAbstractItemModel* readings = child<QTableView>(*w, "ListStaende")->model();
    for (int c = 0; c < readings->columnCount(); ++c)
        EXPECT_FALSE(readings->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty())
            << c;
}

// Export and import start in the user's documents and remember the folder;
// the log's own file is never a target of the export.
TEST_F(AblesungWindow, CsvDialogsInTheDocumentsAndTheLogKept)
{
    testing_support::HomeFolder home(tmp.filePath("home"));
    trigger("Zaehlerstaende1");
    TFormAblesung* w = window();
    ASSERT_TRUE(w);
    enter(w, QDate(2024, 1, 1), "10000");
    const QByteArray log = logFile();
    ASSERT_TRUE(log.contains(";10000;"));
    dialogs.clear();

    // The reading log itself, and a link to it, are refused; the dialog comes again.
    const QString own = tmp.path() + "/velmora/zaehlerstaende.txt";
    ASSERT_TRUE(QFile::link(own, home.documents() + "/gas.csv"));
    dialogs.textAnswers << own << home.documents() + "/gas.csv";
    QTest::mouseClick(child<QPushButton>(*w, "ButtonExport"), Qt::LeftButton);
    QStringList whats;
    for (const auto& s : dialogs.shown)
        whats << s.what;
    EXPECT_EQ(whats, QStringList({"saveFile", "message", "saveFile", "message", "saveFile"}));
    EXPECT_EQ(dialogs.shown[0].text, home.documents());
    EXPECT_EQ(dialogs.shown[1].text,
              QStringLiteral(u"Diese Datei verwendet Tarvo selbst (zaehlerstaende.txt). Bitte "
                             u"einen anderen Namen wählen."));
    EXPECT_EQ(logFile(), log);

    // Exported elsewhere: the import starts there.
    ASSERT_TRUE(QDir().mkpath(tmp.filePath("elsewhere")));
    dialogs.clear();
    dialogs.textAnswers << tmp.filePath("elsewhere/gas.csv");
    QTest::mouseClick(child<QPushButton>(*w, "ButtonExport"), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(tmp.filePath("elsewhere/gas.csv")));
    QTest::mouseClick(child<QPushButton>(*w, "ButtonImport"), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.last().what, "openFile");
    EXPECT_EQ(dialogs.shown.last().text, tmp.filePath("elsewhere"));
}

TEST_F(AblesungWindow, OpensOnTheLastYearWithReadingsAndHandsItOver)
{
    // Only readings of three years ago: the log opens on that year.
    const int year = QDate::currentDate().year() - 3;
    writeLog({reading(1, 1, year, 1000), reading(30, 6, year, 1700), reading(31, 12, year, 2400.5)},
             {reading(1, 1, year - 1, 10), reading(1, 7, year - 1, 1500)});
    trigger("Zaehlerstaende1");
    TFormAblesung* w = window();
    ASSERT_TRUE(w);
    EXPECT_EQ(child<QLineEdit>(*w, "EditJahresbeginn")->text(),
              QStringLiteral("01.01.%1").arg(year));
    const auto forecast = [w] { return child<QLabel>(*w, "LabelPrognose")->text(); };
    EXPECT_TRUE(forecast().startsWith(
        QStringLiteral("Abrechnungsjahr 01.01.%1 bis 31.12.%1: gemessen 1401 m³").arg(year)))
        << forecast().toStdString();

    child<QPushButton>(*w, "ButtonUebernehmen")->click();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.messages().join('\n').toStdString();
    EXPECT_EQ(child<QLineEdit>(*form, "Edit1")->text(), QStringLiteral("1000"));
    EXPECT_EQ(child<QLineEdit>(*form, "Edit2")->text(), QStringLiteral("2400,5"));

    // The electricity meter's readings lie a year earlier: its default follows.
    child<QListWidget>(*w, "ListZaehler")->setCurrentRow(1);
    EXPECT_EQ(child<QLineEdit>(*w, "EditJahresbeginn")->text(),
              QStringLiteral("01.01.%1").arg(year - 1));
    EXPECT_TRUE(forecast().startsWith(
        QStringLiteral("Abrechnungsjahr 01.01.%1 bis 31.12.%1:").arg(year - 1)))
        << forecast().toStdString();
}

TEST_F(AblesungWindow, ATypedStartChoosesTheYearForForecastAndBothHandOvers)
{
    // Readings of the current year too: the log opens on it, the user types the old one.
    const int year = QDate::currentDate().year();
    const QList<tarvo::Reading> gas = {reading(1, 1, year - 3, 1000),
                                       reading(31, 3, year - 3, 1600),
                                       reading(31, 12, year - 3, 2400), reading(1, 1, year, 5000)};
    writeLog(gas, {});
    trigger("Zaehlerstaende1");
    TFormAblesung* w = window();
    ASSERT_TRUE(w);
    EXPECT_EQ(child<QLineEdit>(*w, "EditJahresbeginn")->text(),
              QStringLiteral("01.01.%1").arg(year));

    typeYearStart(w, QStringLiteral("01.01.%1").arg(year - 3));
    const QString forecast = child<QLabel>(*w, "LabelPrognose")->text();
    EXPECT_TRUE(forecast.startsWith(
        QStringLiteral("Abrechnungsjahr 01.01.%1 bis 31.12.%1: gemessen 140").arg(year - 3)))
        << forecast.toStdString();

    child<QPushButton>(*w, "ButtonUebernehmen")->click();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.messages().join('\n').toStdString();
    EXPECT_EQ(child<QLineEdit>(*form, "Edit1")->text(), QStringLiteral("1000"));
    EXPECT_EQ(child<QLineEdit>(*form, "Edit2")->text(), QStringLiteral("2400"));

    child<QPushButton>(*w, "ButtonUebernehmenPruefung")->click();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.messages().join('\n').toStdString();
    const auto checks = form->findChildren<TFormPruefung*>();
    ASSERT_EQ(checks.size(), 1);
    const auto* table = child<QTableWidget>(*checks.first(), "TableZaehler");
    QList<QDate> handed;
    for (int r = 0; r < table->rowCount(); ++r)
        handed << table->item(r, 0)->data(Qt::EditRole).toDate();
    EXPECT_EQ(handed, (QList<QDate>{gas[0].date, gas[1].date, gas[2].date}));

    // A typed start stays while the user looks at another meter, and the
    // year runs from any day: 1 October of the year before.
    child<QListWidget>(*w, "ListZaehler")->setCurrentRow(1);
    child<QListWidget>(*w, "ListZaehler")->setCurrentRow(0);
    EXPECT_EQ(child<QLineEdit>(*w, "EditJahresbeginn")->text(),
              QStringLiteral("01.01.%1").arg(year - 3));
    typeYearStart(w, QStringLiteral("1.10.%1").arg(year - 4));
    EXPECT_TRUE(child<QLabel>(*w, "LabelPrognose")
                    ->text()
                    .startsWith(QStringLiteral("Abrechnungsjahr 01.10.%1 bis 30.09.%2:")
                                    .arg(year - 4)
                                    .arg(year - 3)));
    child<QPushButton>(*w, "ButtonUebernehmen")->click();
    EXPECT_EQ(child<QLineEdit>(*form, "Edit1")->text(), QStringLiteral("1000"));
    EXPECT_EQ(child<QLineEdit>(*form, "Edit2")->text(), QStringLiteral("1600"));

    // A start that is no date: said in the forecast line, nothing handed over.
    typeYearStart(w, QStringLiteral("Oktober"));
    EXPECT_EQ(child<QLabel>(*w, "LabelPrognose")->text(),
              QStringLiteral("Bitte den Beginn des Abrechnungsjahres als Datum angeben, "
                             "z. B. 01.01.2023."));
    dialogs.clear();
    child<QPushButton>(*w, "ButtonUebernehmen")->click();
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(child<QLineEdit>(*form, "Edit2")->text(), QStringLiteral("1600"));

    // Emptied, the field follows the default again.
    typeYearStart(w, QString());
    EXPECT_EQ(child<QLineEdit>(*w, "EditJahresbeginn")->text(),
              QStringLiteral("01.01.%1").arg(year));
}

TEST_F(AblesungWindow, TextsShowWhole)
{
    trigger("Zaehlerstaende1");
    TFormAblesung* w = window();
    ASSERT_TRUE(w);
    EXPECT_EQ(child<QPushButton>(*w, "ButtonSchliessen")->text(), QStringLiteral(u"Schließen"));

    // The year's field shows its whole date, the label beside it all its text.
    typeYearStart(w, QStringLiteral("01.10.2022"));
    auto* field = child<QLineEdit>(*w, "EditJahresbeginn");
    field->end(false);
    field->grab(); // the field scrolls its text when painted
    EXPECT_EQ(field->cursorPositionAt(QPoint(4, field->height() / 2)), 0)
        << "the field scrolled its start out of sight";
    const QLabel* label = nullptr;
    for (const QLabel* l : w->findChildren<QLabel*>())
        if (l->buddy() == field)
            label = l;
    ASSERT_TRUE(label);
    EXPECT_GE(label->width(), label->sizeHint().width());

    // An exchange's consumption "… (Wechsel: alt bis …, neu ab …)" fits its column.
    const QDate start = QDate::currentDate().addDays(-40);
    enter(w, start, QStringLiteral("1000"));
    enter(w, start.addDays(10), QStringLiteral("1100"));
    dialogs.questionAnswers << true;
    dialogs.textAnswers << QStringLiteral("1180,25") << QStringLiteral("0");
    enter(w, start.addDays(20), QStringLiteral("50"));
    ASSERT_TRUE(cell(w, 2, 2).contains(QStringLiteral("Wechsel")));
    auto* table = child<QTableView>(*w, "ListStaende");
    // The view's own measure of the widest cell.
    EXPECT_GE(table->columnWidth(2), static_cast<QAbstractItemView*>(table)->sizeHintForColumn(2));
    EXPECT_GE(table->columnWidth(2), table->fontMetrics().horizontalAdvance(cell(w, 2, 2)));
}

// Date, Tab, value, Enter: the reading is in, and the next one starts at the
// date's day, typed over.
TEST_F(AblesungWindow, ReadingsByKeyboardAlone)
{
    trigger("Zaehlerstaende1");
    TFormAblesung* w = window();
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    auto* date = child<DateField>(*w, "EditDatum");
    date->setFocus(Qt::TabFocusReason);
    testing_support::type("01.01.2023");
    testing_support::press(Qt::Key_Tab);
    testing_support::type(QStringLiteral(u"12.345 m³"));
    testing_support::press(Qt::Key_Return);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.messages().join('\n').toStdString();
    EXPECT_EQ(cell(w, 0, 0), "01.01.2023");
    EXPECT_EQ(cell(w, 0, 1), "12345");
    ASSERT_EQ(QApplication::focusWidget(), date);
    EXPECT_EQ(date->selectedText(), "01");

    testing_support::type("31");
    testing_support::press(Qt::Key_Tab);
    testing_support::type("12.400");
    testing_support::press(Qt::Key_Return);
    EXPECT_EQ(cell(w, 1, 0), "31.01.2023");
    EXPECT_EQ(cell(w, 1, 1), "12400");

    // A day the month does not have is refused, not moved to the 30th.
    ASSERT_EQ(QApplication::focusWidget(), date);
    testing_support::press(Qt::Key_A, Qt::ControlModifier);
    testing_support::type("31.04.2023");
    testing_support::press(Qt::Key_Tab);
    testing_support::type("12.500");
    testing_support::press(Qt::Key_Return);
    EXPECT_EQ(dialogs.messages(),
              QStringList{"„31.04.2023“ ist kein Datum. Bitte als TT.MM.JJJJ eingeben, z. B. "
                          "31.03.2023."});
    EXPECT_EQ(child<QTableView>(*w, "ListStaende")->model()->rowCount(), 2);
}

// Two programs with the log open: what one saved, the other's save keeps,
// and a reading one deleted stays deleted; a date both changed is asked.
TEST_F(AblesungWindow, TwoProgramsOnOneLogLoseNothing)
{
    writeLog({reading(1, 1, 2024, 1000)}, {});
    FakeDialogs otherDialogs;
    TFormKiru otherForm(otherDialogs, platform);
    otherForm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&otherForm));
    trigger("Zaehlerstaende1");
    TFormAblesung* a = window();
    ASSERT_TRUE(a);
    child<QAction>(otherForm, "Zaehlerstaende1")->trigger();
    auto* b = otherForm.findChild<TFormAblesung*>(QStringLiteral("FormAblesung"));
    ASSERT_TRUE(b);
    dialogs.clear();

    // B adds a reading and saves, then A adds one: A's save keeps B's.
    typeReading(b, "01.02.2024", "1100");
    typeReading(a, "01.03.2024", "1200");
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.messages().join('\n').toStdString();
    EXPECT_TRUE(otherDialogs.shown.isEmpty()) << otherDialogs.messages().join('\n').toStdString();
    EXPECT_TRUE(logFile().contains("S;2024-02-01;1100;")) << logFile().toStdString();
    EXPECT_TRUE(logFile().contains("S;2024-03-01;1200;"));
    EXPECT_EQ(rows(a), (QStringList{"01.01.2024=1000", "01.02.2024=1100", "01.03.2024=1200"}));

    // B deletes its reading; A's next save does not bring it back.
    typeReading(b, "01.04.2024", "1300"); // B takes up A's reading with its own save
    ASSERT_EQ(
        rows(b),
        (QStringList{"01.01.2024=1000", "01.02.2024=1100", "01.03.2024=1200", "01.04.2024=1300"}));
    child<QTableView>(*b, "ListStaende")->selectRow(1);
    otherDialogs.questionAnswers << true;
    child<QPushButton>(*b, "ButtonLoeschen")->click();
    typeReading(a, "01.05.2024", "1400");
    EXPECT_FALSE(logFile().contains("2024-02-01")) << logFile().toStdString();
    EXPECT_EQ(
        rows(a),
        (QStringList{"01.01.2024=1000", "01.03.2024=1200", "01.04.2024=1300", "01.05.2024=1400"}));

    // Both enter the first of June differently: A is asked which holds.
    typeReading(b, "01.06.2024", "1500");
    dialogs.clear();
    dialogs.choiceAnswers << common::Choice::No;
    typeReading(a, "01.06.2024", "1510");
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.messages().join('\n').toStdString();
    EXPECT_EQ(dialogs.shown[0].what, QStringLiteral("questionWithCancel"));
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(
        QStringLiteral("Gas: zwei Stände am 01.06.2024, 1510 und 1500. Welcher gilt?")))
        << dialogs.shown[0].text.toStdString();
    EXPECT_TRUE(logFile().contains("S;2024-06-01;1500;"));
    EXPECT_FALSE(logFile().contains("S;2024-06-01;1510;"));
    EXPECT_EQ(rows(a).last(), QStringLiteral("01.06.2024=1500"));
}

// While another program holds the log's lock, a save asks to try again and
// writes nothing; the window keeps the reading and saves it when closed.
TEST_F(AblesungWindow, ASaveWaitsForTheLockAndLosesNothing)
{
    writeLog({reading(1, 1, 2024, 1000)}, {});
    const QByteArray before = logFile();
    trigger("Zaehlerstaende1");
    TFormAblesung* w = window();
    ASSERT_TRUE(w);
    QLockFile other(logPath() + QStringLiteral(".lock"));
    ASSERT_TRUE(other.tryLock());
    dialogs.clear();
    typeReading(w, "01.02.2024", "1100");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].what, QStringLiteral("question"));
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("Die Zählerstände werden gerade von einem anderen Programm "
                             "gespeichert. Noch einmal versuchen?\n\nSonst bleiben die Änderungen "
                             "in diesem Fenster und werden mit der nächsten Änderung oder beim "
                             "Schließen gespeichert."));
    EXPECT_EQ(logFile(), before);
    EXPECT_EQ(rows(w), (QStringList{"01.01.2024=1000", "01.02.2024=1100"}));

    other.unlock();
    child<QPushButton>(*w, "ButtonSchliessen")->click();
    EXPECT_TRUE(logFile().contains("S;2024-02-01;1100;")) << logFile().toStdString();
    // Nothing left beside the log but the log.
    EXPECT_EQ(QDir(tmp.path() + QStringLiteral("/velmora"))
                  .entryList({QStringLiteral("zaehlerstaende*")}, QDir::Files),
              QStringList{QStringLiteral("zaehlerstaende.txt")});
}

// A file with one date twice (edited by hand): both readings stay, the window
// names the date and refuses the meter's forecast, chart and hand-overs until
// the user has picked one, which is asked before anything is written.
TEST_F(AblesungWindow, ADateTwiceInTheFileIsShownAndAsked)
{
    QDir().mkpath(tmp.path() + QStringLiteral("/velmora"));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("TARVO_TEST_DATA")
                                + QStringLiteral("/zaehlerstaende-doppelt.txt"),
                            logPath()));
    trigger("Zaehlerstaende1");
    TFormAblesung* w = window();
    ASSERT_TRUE(w);
    EXPECT_EQ(rows(w),
              (QStringList{"01.01.2024=1000", "01.02.2024=1100", "01.03.2024=1200",
                           "01.03.2024=1250", "01.06.2024=1500"}));
    auto* conflict = child<QLabel>(*w, "LabelKonflikt");
    EXPECT_TRUE(conflict->isVisible());
    EXPECT_TRUE(conflict->text().contains(QStringLiteral("Gas: zwei Stände am 01.03.2024")))
        << conflict->text().toStdString();
    const QString refusal = QStringLiteral("Es gibt zwei Stände am 01.03.2024 (1200 und 1250). "
                                           "Bitte zuerst einen davon löschen.");
    EXPECT_EQ(child<QLabel>(*w, "LabelPrognose")->text(), refusal);
    dialogs.clear();
    child<QPushButton>(*w, "ButtonUebernehmen")->click();
    child<QPushButton>(*w, "ButtonUebernehmenPruefung")->click();
    child<QPushButton>(*w, "ButtonDiagramm")->click();
    EXPECT_EQ(dialogs.messages(), (QStringList{refusal, refusal, refusal}));
    EXPECT_EQ(child<QLineEdit>(*form, "Edit1")->text(), QString());
    EXPECT_TRUE(form->findChildren<TFormPruefung*>().isEmpty());
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("ChartVerbrauch")));
    // The other meter is not held up.
    child<QListWidget>(*w, "ListZaehler")->setCurrentRow(1);
    EXPECT_NE(child<QLabel>(*w, "LabelPrognose")->text(), refusal);
    child<QListWidget>(*w, "ListZaehler")->setCurrentRow(0);

    // Asked before the first write; "Abbrechen" keeps both in the file.
    dialogs.clear();
    typeReading(w, "01.07.2024", "1600");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("Gas: zwei Stände am 01.03.2024, 1200 und 1250 „Versorger“. Welcher "
                             "gilt?\n\nJa: 1200 behalten\nNein: 1250 „Versorger“ behalten\n"
                             "Abbrechen: vorerst beide behalten"));
    EXPECT_TRUE(logFile().contains("S;2024-03-01;1200;;;;\r\nS;2024-03-01;1250;;;;Versorger"))
        << logFile().toStdString();
    EXPECT_TRUE(logFile().contains("S;2024-07-01;1600;"));

    // "Nein" keeps the second: the window and the file hold it alone.
    dialogs.clear();
    dialogs.choiceAnswers << common::Choice::No;
    typeReading(w, "01.08.2024", "1700");
    EXPECT_FALSE(logFile().contains("S;2024-03-01;1200;")) << logFile().toStdString();
    EXPECT_TRUE(logFile().contains("S;2024-03-01;1250;;;;Versorger"));
    EXPECT_EQ(rows(w).mid(2, 2), (QStringList{"01.03.2024=1250", "01.06.2024=1500"}));
    EXPECT_FALSE(conflict->isVisible());
    EXPECT_NE(child<QLabel>(*w, "LabelPrognose")->text(), refusal);
}
