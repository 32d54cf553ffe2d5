#include "tarvo/ui/energypanel.h"
#include "tarvo/ui/TFormKiru.h"
#include "common/ui/accessibility.h"
#include "support/children.h"
#include "support/fakes.h"
#include "support/testmain.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using common::MessageKind;
using testing_support::child;
using testing_support::FakeDialogs;
using testing_support::FakePlatform;

// Shows each message as a real modal box, closed a moment later. While its
// loop runs, a window manager under X11 hands a window that is being shown
// its default size (640 wide); `shown` gets it here as it would there.
class ModalDialogs : public FakeDialogs {
public:
    QWidget* shown = nullptr;
    void message(MessageKind kind, const QString& text) override
    {
        FakeDialogs::message(kind, text);
        QMessageBox box(QMessageBox::Critical, QString(), text, QMessageBox::Ok,
                        QApplication::activeWindow());
        QTimer::singleShot(200, &box, &QMessageBox::accept);
        if (shown)
            QTimer::singleShot(50, shown, [this] { shown->resize(640, shown->height()); });
        box.exec();
    }
};

class TFormKiruTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<FakePlatform> platform;
    std::unique_ptr<TFormKiru> form;

    QString iniPath() const { return tmp->path() + "/velmora/velmora.ini"; }
    QString calculatorPath() const { return QCoreApplication::applicationDirPath() + "/zifrel"; }

    void start()
    {
        form = std::make_unique<TFormKiru>(*dialogs, *platform);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    // What a user does to replace a field's text.
    static void retype(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    static void enter(QLineEdit* edit) { QTest::keyClick(edit, Qt::Key_Return); }

    QByteArray settingsBytes() const
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    void writeSettings(const QByteArray& bytes)
    {
        QDir().mkpath(tmp->path() + "/velmora");
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void init()
    {
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
        dialogs = std::make_unique<FakeDialogs>();
        platform = std::make_unique<FakePlatform>();
        platform->dataFolder = tmp->path();
    }

    void cleanup()
    {
        form.reset();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void gasWorkedExample()
    {
        start();
        QVERIFY(form->gasVisible());
        QTest::keyClicks(child<QLineEdit>(*form, "Edit1"), "10000");
        QTest::keyClicks(child<QLineEdit>(*form, "Edit2"), "11500");
        enter(child<QLineEdit>(*form, "Edit2"));

        QCOMPARE(child<QLineEdit>(*form, "Edit3")->text(), "1500");
        QCOMPARE(child<QLineEdit>(*form, "EditKwh")->text(), "16367");
        QCOMPARE(child<QLineEdit>(*form, "EditKosten1")->text(), "1107,77");
        QCOMPARE(child<QLineEdit>(*form, "EditBasisBrutto")->text(), "119,00");
        QCOMPARE(child<QLineEdit>(*form, "EditVbBrutto")->text(), "1318,25");
        QCOMPARE(child<QLineEdit>(*form, "EditTotal")->text(), "1437,25");
        QCOMPARE(child<QLineEdit>(*form, "EditSaldo")->text(), "-537,25");
        QCOMPARE(child<QLabel>(*form, "LabelSaldo")->text(), "Nachzahlung");
        QVERIFY(dialogs->shown.isEmpty());

        retype(child<QLineEdit>(*form, "EditAbschlag"), "1500");
        QTest::mouseClick(child<QPushButton>(*form, "Button1"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(*form, "EditSaldo")->text(), "62,75");
        QCOMPARE(child<QLabel>(*form, "LabelSaldo")->text(), "Guthaben");
        QVERIFY(dialogs->shown.isEmpty());
    }

    void electricityWorkedExampleAfterSwitch()
    {
        start();
        QTest::mouseClick(form->findChild<QRadioButton*>("RadioGroup1Strom"), Qt::LeftButton);
        QVERIFY(!form->gasVisible());
        QVERIFY(child<EnergyPanel>(*form, "PanelStrom")->isVisible());
        QVERIFY(!child<EnergyPanel>(*form, "PanelGas")->isVisible());
        QVERIFY(child<QLabel>(*form, "Image2")->isVisible());
        QVERIFY(!child<QLabel>(*form, "Image1")->isVisible());

        QTest::keyClicks(child<QLineEdit>(*form, "EditStrom1"), "5000");
        QTest::keyClicks(child<QLineEdit>(*form, "EditStrom2"), "8500");
        QTest::mouseClick(child<QPushButton>(*form, "Button1"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(*form, "EditStromKW")->text(), "3500,00");
        QCOMPARE(child<QLineEdit>(*form, "EditStromNetto")->text(), "926,10");
        QCOMPARE(child<QLineEdit>(*form, "EditStromBasisb")->text(), "71,40");
        QCOMPARE(child<QLineEdit>(*form, "EditStromVbBrutto")->text(), "1102,06");
        QCOMPARE(child<QLineEdit>(*form, "EditStromTotal")->text(), "1173,46");
        QCOMPARE(child<QLineEdit>(*form, "EditStromSaldo")->text(), "-373,46");
        QCOMPARE(child<QLabel>(*form, "LabelStSaldo")->text(), "Nachzahlung");
        // The gas panel was not calculated.
        QCOMPARE(child<QLineEdit>(*form, "EditSaldo")->text(), "");
        QCOMPARE(child<QLabel>(*form, "LabelSaldo")->text(), "Ergebnis");
    }

    // Mending one fault after the other brings up the messages in the order of
    // the calculation's steps, each with its icon.
    void failureMessagesInStepOrder()
    {
        start();
        const QList<QPair<QLineEdit*, QString>> steps{
            {child<QLineEdit>(*form, "Edit1"), "10000"}, // Edit2 still empty
            {child<QLineEdit>(*form, "Edit2"), "11500x"},
            {child<QLineEdit>(*form, "Edit2"), "11500"},
            {child<QLineEdit>(*form, "EditZahl"), "x"},
            {child<QLineEdit>(*form, "EditZahl"), "0,9599"},
            {child<QLineEdit>(*form, "EditCent"), ""},
            {child<QLineEdit>(*form, "EditCent"), "6.7684"},
            {child<QLineEdit>(*form, "EditCent"), "6,7684"},
            {child<QLineEdit>(*form, "EditBasis"), ""},
            {child<QLineEdit>(*form, "EditBasis"), "100"},
            {child<QLineEdit>(*form, "EditUstBasis"), "7,5"},
            {child<QLineEdit>(*form, "EditUstBasis"), "19"},
            {child<QLineEdit>(*form, "EditUstCent"), "19,0"},
            {child<QLineEdit>(*form, "EditUstCent"), "19"},
            {child<QLineEdit>(*form, "EditAbschlag"), ""},
            {child<QLineEdit>(*form, "EditAbschlag"), "neun"},
            {child<QLineEdit>(*form, "EditAbschlag"), "900"},
        };
        for (const auto& [edit, text] : steps) {
            retype(edit, text);
            enter(edit);
        }
        // The failure table, each message once, in its order.
        const QList<QPair<MessageKind, QString>> expected{
            {MessageKind::Error, "Bitte Zählerstände eingeben!"},
            {MessageKind::Error, "Ungültige Zahlenangaben!"},
            {MessageKind::Error, "Ungültige Zzahl oder Brennwert!"},
            {MessageKind::Warning, "Cent/KW oder UST fehlt!"},
            {MessageKind::Error, "Ungültige Cent/KW oder GrundPreis!"},
            {MessageKind::Warning, "Grundpreis oder UST fehlt!"},
            {MessageKind::Error, "Ungültige Grundpreisangabe!"},
            {MessageKind::Error, "Ungültige Verbrauchspreisangabe!"},
            {MessageKind::Warning, "Abschlag fehlt!"},
            {MessageKind::Error, "Ungültige Abschlagsangabe!"},
        };
        QList<QPair<MessageKind, QString>> shown;
        for (const auto& s : dialogs->shown)
            shown.append({s.kind, s.text});
        QCOMPARE(shown, expected);
        QCOMPARE(child<QLineEdit>(*form, "EditSaldo")->text(), "-537,25");
    }

    void enterInEveryFieldCalculates()
    {
        start();
        int fields = 0;
        for (EnergyPanel* panel :
             {child<EnergyPanel>(*form, "PanelGas"), child<EnergyPanel>(*form, "PanelStrom")}) {
            form->setEnergyItem(panel == child<EnergyPanel>(*form, "PanelGas")
                                    ? tarvo::EnergyType::Gas
                                    : tarvo::EnergyType::Strom);
            for (QLineEdit* edit : panel->edits()) {
                dialogs->clear();
                enter(edit);
                QCOMPARE(dialogs->messages(), QStringList{"Bitte Zählerstände eingeben!"});
                ++fields;
            }
        }
        QCOMPARE(fields, 29);
        // Enter elsewhere calculates nothing.
        dialogs->clear();
        QTest::keyClick(child<QPushButton>(*form, "Button2"), Qt::Key_Return);
        QVERIFY(dialogs->shown.isEmpty());
    }

    void tabSkipsResultFields()
    {
        start();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        child<QLineEdit>(*form, "Edit1")->setFocus();
        QStringList order;
        for (int i = 0; i < 23; ++i) {
            order << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // The fields first, in their fixed order; then the commands, the small
        // buttons beside the fields and the header, all reachable by keyboard.
        QCOMPARE(order,
                 (QStringList{"Edit1",           "Edit2",        "EditZahl",   "EditBrenn",
                              "EditCent",        "EditUstCent",  "EditBasis",  "EditUstBasis",
                              "EditTotal",       "EditSaldo",    "Button1",    "ButtonCalcHoch",
                              "Button2",         "ButtonCalc",   "ButtomAdd",  "ButtonNetB",
                              "ButtonMem",       "ButtonAb",     "ButtonMenu", "RadioGroup1Gas",
                              "SpeedButtonInfo", "SpeedButton1", "Edit1"}));
    }

    void fieldsHaveDistinctSpokenNames()
    {
        start();
        QCOMPARE(child<QLineEdit>(*form, "Edit1")->accessibleName(), QString("Zählerstand alt"));
        // clang-format off
        QCOMPARE(child<QLineEdit>(*form, "EditUstCent")->accessibleName(), QString("Ust Verbrauch"));
        QCOMPARE(child<QLineEdit>(*form, "EditUstBasis")->accessibleName(), QString("Ust Grundpreis"));
        QCOMPARE(child<QLineEdit>(*form, "EditStromUst1")->accessibleName(), QString("Ust Verbrauch"));
        QCOMPARE(child<QLineEdit>(*form, "EditStromUst2")->accessibleName(), QString("Ust Grundpreis"));
        QCOMPARE(child<QToolButton>(*form, "ButtonMem")->accessibleName(), QString("Summe zwischenspeichern"));
        QCOMPARE(child<QToolButton>(*form, "ButtonAb")->accessibleName(), QString("Neue Abschlagszahlung berechnen"));
        // clang-format on
        // The two net-price keys of a panel say which field they convert.
        QCOMPARE(child<QToolButton>(*form, "ButtomAdd")->accessibleName(),
                 QString("Brutto in Nettopreis umrechnen: KWh-Preis netto"));
        QCOMPARE(child<QToolButton>(*form, "ButtonNetB")->accessibleName(),
                 QString("Brutto in Nettopreis umrechnen: Grundpreis/Jahr € netto"));
    }

    // Fields the calculation fills say so; fields the user fills say nothing of it.
    void resultFieldsDescribeThemselves()
    {
        start();
        for (const char* result :
             {"Edit3", "EditKwh", "EditKosten1", "EditTotal", "EditSaldo", "EditStromSaldo"})
            QCOMPARE(child<QLineEdit>(*form, result)->accessibleDescription(),
                     common::resultFieldDescription(false));
        for (const char* input : {"Edit1", "EditCent", "EditAbschlag"})
            QCOMPARE(child<QLineEdit>(*form, input)->accessibleDescription(), QString());
    }

    void newClearsReadingsAndResultsOnly()
    {
        start();
        QTest::keyClicks(child<QLineEdit>(*form, "Edit1"), "10000");
        QTest::keyClicks(child<QLineEdit>(*form, "Edit2"), "11500");
        enter(child<QLineEdit>(*form, "Edit2"));
        QTest::keyClicks(child<QLineEdit>(*form, "EditStrom1"), "5000");
        form->host().replacedPrice(tarvo::FieldRole::Price) = "7";
        form->host().replacedPrice(tarvo::FieldRole::BasePrice) = "120";
        QTest::mouseClick(child<QPushButton>(*form, "Button2"), Qt::LeftButton);

        for (QLineEdit* e :
             {child<QLineEdit>(*form, "Edit1"), child<QLineEdit>(*form, "Edit2"),
              child<QLineEdit>(*form, "Edit3"), child<QLineEdit>(*form, "EditKwh"),
              child<QLineEdit>(*form, "EditKosten1"), child<QLineEdit>(*form, "EditBasisBrutto"),
              child<QLineEdit>(*form, "EditVbBrutto"), child<QLineEdit>(*form, "EditTotal"),
              child<QLineEdit>(*form, "EditAbschlag"), child<QLineEdit>(*form, "EditSaldo")})
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
        QCOMPARE(child<QLineEdit>(*form, "EditZahl")->text(), "0,9599");
        QCOMPARE(child<QLineEdit>(*form, "EditBrenn")->text(), "11,3670");
        QCOMPARE(child<QLineEdit>(*form, "EditCent")->text(), "6,7684");
        QCOMPARE(child<QLineEdit>(*form, "EditUstCent")->text(), "19");
        QCOMPARE(child<QLineEdit>(*form, "EditBasis")->text(), "100");
        QCOMPARE(child<QLineEdit>(*form, "EditUstBasis")->text(), "19");
        QCOMPARE(child<QLabel>(*form, "LabelSaldo")->text(), "Nachzahlung");
        QCOMPARE(child<QLineEdit>(*form, "EditStrom1")->text(),
                 "5000"); // the hidden panel is untouched
        QCOMPARE(form->host().replacedPrice(tarvo::FieldRole::Price), "");
        QCOMPARE(form->host().replacedPrice(tarvo::FieldRole::BasePrice), "120");
    }

    void switchKeepsFieldsAndForgetsRestoreTexts()
    {
        writeSettings("/somewhere/zifrel\r\n4711\r\n0815\r\n");
        start();
        // Without a meter-number file the label stays bare at start.
        QCOMPARE(child<QLabel>(*form, "LabelNum")->text(), "Zählernummer:");
        QCOMPARE(form->host().meterNumber(tarvo::EnergyType::Gas), "4711");
        QTest::keyClicks(child<QLineEdit>(*form, "Edit1"), "123");
        QTest::keyClicks(child<QLineEdit>(*form, "EditStrom1"), "456");
        child<QLabel>(*form, "StatusFilePanel")->setText("/data/gas.dat");
        form->host().replacedPrice(tarvo::FieldRole::Price) = "7";
        form->host().replacedPrice(tarvo::FieldRole::BasePrice) = "120";

        form->setEnergyItem(tarvo::EnergyType::Strom);
        QCOMPARE(child<QLabel>(*form, "LabelNum")->text(), "Zählernummer:0815");
        QCOMPARE(child<QLabel>(*form, "StatusFilePanel")->text(), "");
        QCOMPARE(form->host().replacedPrice(tarvo::FieldRole::Price), "");
        QCOMPARE(form->host().replacedPrice(tarvo::FieldRole::BasePrice), "");
        form->setEnergyItem(tarvo::EnergyType::Gas);
        QCOMPARE(child<QLabel>(*form, "LabelNum")->text(), "Zählernummer:4711");
        QCOMPARE(child<QLineEdit>(*form, "Edit1")->text(), "123");
        QCOMPARE(child<QLineEdit>(*form, "EditStrom1")->text(), "456");
        QVERIFY(child<QLabel>(*form, "Image1")->isVisible());
    }

    void ctrlZRestoresPriceThenBasePrice()
    {
        start();
        child<QLineEdit>(*form, "EditCent")->setText("5,6877");
        child<QLineEdit>(*form, "EditBasis")->setText("84,03");
        form->host().replacedPrice(tarvo::FieldRole::Price) = "6,7684";
        form->host().replacedPrice(tarvo::FieldRole::BasePrice) = "100";

        QTest::keyClick(child<QLineEdit>(*form, "Edit1"), Qt::Key_Z,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(child<QLineEdit>(*form, "EditCent")->text(), "5,6877");
        QTest::keyClick(child<QLineEdit>(*form, "Edit1"), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(child<QLineEdit>(*form, "EditCent")->text(), "6,7684");
        QCOMPARE(child<QLineEdit>(*form, "EditBasis")->text(), "84,03");
        QTest::keyClick(child<QLineEdit>(*form, "Edit1"), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(child<QLineEdit>(*form, "EditBasis")->text(), "100");
        child<QLineEdit>(*form, "EditCent")->setText("1");
        QTest::keyClick(child<QLineEdit>(*form, "Edit1"), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(child<QLineEdit>(*form, "EditCent")->text(), "1");
        QCOMPARE(child<QLineEdit>(*form, "EditBasis")->text(), "100");

        // On the electricity panel its own fields are restored.
        form->setEnergyItem(tarvo::EnergyType::Strom);
        form->host().replacedPrice(tarvo::FieldRole::Price) = "30";
        QTest::keyClick(child<QLineEdit>(*form, "EditStrom1"), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(child<QLineEdit>(*form, "EditStromCent")->text(), "30");
        QCOMPARE(child<QLineEdit>(*form, "EditCent")->text(), "1");
    }

    // The restore takes the whole key: the focused field's own undo must
    // not reset what was typed there. With nothing to restore it runs.
    void ctrlZRestoresOnlyThePrice()
    {
        start();
        QTest::keyClicks(child<QLineEdit>(*form, "Edit1"), "12345");
        QTest::mouseClick(child<QToolButton>(*form, "ButtomAdd"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(*form, "EditCent")->text(), "5,6877");
        child<QLineEdit>(*form, "Edit1")->setFocus();
        QTest::keyClick(child<QLineEdit>(*form, "Edit1"), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(child<QLineEdit>(*form, "EditCent")->text(), "6,7684");
        QCOMPARE(child<QLineEdit>(*form, "Edit1")->text(), "12345");
        QTest::keyClick(child<QLineEdit>(*form, "Edit1"), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(child<QLineEdit>(*form, "Edit1")->text(), "");
        QVERIFY(dialogs->shown.isEmpty());
    }

    void commandsAndMenuAreInPlace()
    {
        start();
        QVERIFY(!child<QPushButton>(*form, "Button3")->isVisible());
        QVERIFY(child<QPushButton>(*form, "Button1")->isVisible());
        QCOMPARE(child<QToolButton>(*form, "ButtonAb")->text(), "Σ");
        QCOMPARE(child<QToolButton>(*form, "Button4")->text(), "Σ");
        QStringList entries;
        for (QAction* a : child<QMenu>(*form, "Popup2")->actions())
            entries << (a->isSeparator() ? QString("-") : a->text());
        QCOMPARE(entries,
                 (QStringList{"Berechnung speichern", "Berechnung laden", "Abrechnung prüfen…", "-",
                              "Zählernummer", "Zählerstände…", "Stand ins Protokoll…", "-",
                              "Updates", "Hilfe", "Info", "-", "Beenden"}));
        QCOMPARE(child<QMenu>(*form, "PopupMenu1")->actions(),
                 QList<QAction*>{child<QAction>(*form, "Updates1")});
    }

    // A machine whose locale writes a full stop gets defaults it can calculate.
    void defaultsFollowTheDecimalSeparator()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        start();
        QCOMPARE(child<QLineEdit>(*form, "EditZahl")->text(), "0.9599");
        QCOMPARE(child<QLineEdit>(*form, "EditBrenn")->text(), "11.3670");
        QCOMPARE(child<QLineEdit>(*form, "EditCent")->text(), "6.7684");
        QCOMPARE(child<QLineEdit>(*form, "EditStromCent")->text(), "26.46");
        QTest::keyClicks(child<QLineEdit>(*form, "Edit1"), "10000");
        QTest::keyClicks(child<QLineEdit>(*form, "Edit2"), "11500");
        enter(child<QLineEdit>(*form, "Edit2"));
        QVERIFY(dialogs->shown.isEmpty());
        QCOMPARE(child<QLineEdit>(*form, "EditSaldo")->text(), "-537.25");
    }

    void firstStartCreatesFolderAndWritesThreeLines()
    {
        start();
        QVERIFY(QFileInfo(tmp->path() + "/velmora").isDir());
        QCOMPARE(form->host().dataFolder(), tmp->path() + "/velmora/");
        QCOMPARE(form->host().settingsFile(), iniPath());
        QCOMPARE(form->host().meterNumberFile(), tmp->path() + "/velmora/znum.dat");
        QCOMPARE(form->host().calculatorFile(), calculatorPath());
        QCOMPARE(form->host().meterNumber(tarvo::EnergyType::Gas), "");
        QTest::mouseClick(form->findChild<QToolButton*>("SpeedButton1"), Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QCOMPARE(settingsBytes(), calculatorPath().toUtf8() + "\r\n\r\n\r\n");
        QVERIFY(dialogs->shown.isEmpty());
    }

    void meterNumberInFilePanelIsSavedForVisibleType()
    {
        writeSettings("/old/zifrel\r\n4711\r\n0815\r\nignored\r\n");
        start();
        form->setEnergyItem(tarvo::EnergyType::Strom);
        dialogs->textAnswers.enqueue(QString("  99 88 ")); // typed through the status bar
        QTest::mouseClick(child<QStatusBar>(*form, "StatusBar1"), Qt::LeftButton);
        QCOMPARE(child<QLabel>(*form, "StatusFilePanel")->text(), "  99 88 ");
        form->close();
        QCOMPARE(settingsBytes(), calculatorPath().toUtf8() + "\r\n4711\r\n99 88\r\n");
    }

    void shortSettingsFileStillStarts()
    {
        writeSettings("/old/zifrel\r\n4711");
        start();
        QCOMPARE(form->host().meterNumber(tarvo::EnergyType::Gas), "4711");
        QCOMPARE(form->host().meterNumber(tarvo::EnergyType::Strom), "");
        form->close();
        QCOMPARE(settingsBytes(), calculatorPath().toUtf8() + "\r\n4711\r\n\r\n");
    }

    void dataFolderCannotBeCreated()
    {
        QFile blocker(tmp->path() + "/velmora");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        start();
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->shown[0].kind, MessageKind::Error);
        QCOMPARE(dialogs->shown[0].text,
                 "Systemfehler! Kann Verzeichnis " + tmp->path()
                     + "/velmora/ nicht anlegen. Starten Sie die "
                       "Anwendung als Administrator!");
        QCOMPARE(form->host().settingsFile(), "");
        QCOMPARE(form->host().meterNumberFile(), "");
        QVERIFY(form->isVisible());

        dialogs->clear();
        form->close();
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->shown[0].kind, MessageKind::Plain);
        QCOMPARE(dialogs->shown[0].text, "Access denied. Could not save INI");
    }

    // The start-up's error is a real modal window: its event loop runs
    // while the main window is being shown. The window keeps its size.
    void startUpErrorKeepsTheWindowSize()
    {
        start();
        const QSize normal = form->size();
        form.reset();

        QVERIFY(QDir(tmp->path() + "/velmora").removeRecursively());
        QFile blocker(tmp->path() + "/velmora");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ModalDialogs modal;
        form = std::make_unique<TFormKiru>(modal, *platform);
        modal.shown = form.get();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(modal.messages(),
                 QStringList{"Systemfehler! Kann Verzeichnis " + tmp->path()
                             + "/velmora/ nicht anlegen. Starten Sie die "
                               "Anwendung als Administrator!"});
        QCOMPARE(form->size(), normal);
        form.reset();
    }

    void sessionEndWritesSettings()
    {
        start();
        form->host().setMeterNumber(tarvo::EnergyType::Gas, "4711");
        form->EndSession();
        QCOMPARE(settingsBytes(), calculatorPath().toUtf8() + "\r\n4711\r\n\r\n");
        QVERIFY(dialogs->shown.isEmpty());
    }

    // Last: "Beenden" asks the application to leave its event loop.
    void quitWritesNothing()
    {
        start();
        form->host().setMeterNumber(tarvo::EnergyType::Gas, "4711");
        child<QAction>(*form, "Beenden1")->trigger();
        form->close();
        QVERIFY(!QFile::exists(iniPath()));
        QVERIFY(dialogs->shown.isEmpty());
    }
};

int testing_support::runQtTests(int argc, char** argv)
{
    TFormKiruTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TFormKiru_test.moc"
