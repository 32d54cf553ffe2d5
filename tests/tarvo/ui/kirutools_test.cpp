// The tools driven through the main window, as a user reaches them.
#include "tarvo/ui/energypanel.h"
#include "tarvo/ui/kirutools.h"
#include "tarvo/ui/TFormBrowser.h"
#include "tarvo/ui/TFormHochRech.h"
#include "tarvo/ui/TFormKiru.h"
#include "tarvo/ui/TFormSummen.h"
#include "tarvo/ui/TFormZNum.h"
#include "support/children.h"
#include "support/fakes.h"
#include "support/fieldroom.h"
#include "common/core/linefile.h"
#include "common/ui/linuxplatform.h"
#include "support/processes.h"
#include "support/qtprint.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include <csignal>
#include <unistd.h>

using testing_support::child;
using testing_support::FakeDialogs;

namespace {

// Real processes, the rest as the fake has it.
class ProcessPlatform : public testing_support::FakePlatform {
public:
    bool startDetached(const QString& program) override { return real.startDetached(program); }
    // Records every requested name in killed, but forwards only names that carry this process's
    // id; any other name returns 0 with nothing ended. With pid 4321, for example, "zifrel4321" is
    // passed on, while a plain "zifrel" is only recorded.
    int killProcessesByName(const QString& fileName) override
    {
        killed << fileName;
        // Only the test's own calculators (named with this process's id):
        // "zifrel" itself would end other tests' and the user's calculators.
        if (!fileName.contains(QString::number(getpid())))
            return 0;
        return real.killProcessesByName(fileName);
    }
    common::LinuxPlatform real;
};

// Runs `step` on the modal window as soon as it is shown.
template <class Window> void whenShown(std::function<void(Window*)> step)
{
    // A zero-delay timer fires only when an event loop runs again, which is the modal window's own
    // exec loop, so the window is active by then. whenShown must be called before the action that
    // opens the window, because that action blocks until the window closes.
    QTimer::singleShot(0, [step] {
        auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        step(w);
    });
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // The QFile closes and flushes when it leaves scope, so the bytes are on disk when writeFile
    // returns. A failing ASSERT_TRUE here ends only this helper, not the calling test.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Nine CRLF-terminated lines as the form saves a gas calculation: the two readings come first, the
// third lands in EditStromUst1 when the file loads as Strom, and the ninth fills EditCent.
const QByteArray kGasLines
    = "10000\r\n11500\r\n0,9599\r\n11,3670\r\n19\r\n100\r\n19\r\n900\r\n6,7684\r\n";

class KiruToolsTest : public ::testing::Test {
protected:
    // Each member is rebuilt in SetUp, so every test gets a fresh folder, dialog record and
    // platform; form stays empty until start().
    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<ProcessPlatform> platform;
    std::unique_ptr<TFormKiru> form;

    QString dataFile(const QString& name) const { return tmp->path() + "/velmora/" + name; }

    void start()
    {
        // The form holds the fakes by reference, so they must outlive it; TearDown destroys the
        // form first.
        form = std::make_unique<TFormKiru>(*dialogs, *platform);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void load(const QString& path)
    {
        // The fake file dialog answers from this queue, so the path must be queued before the
        // action opens the dialog.
        dialogs->textAnswers.enqueue(path);
        child<QAction>(*form, "BerechnungLaden1")->trigger();
    }

    QStringList settingsLines() const { return common::readLines(dataFile("velmora.ini")).value(); }

    void SetUp() override
    {
        tmp = std::make_unique<QTemporaryDir>();
        dialogs = std::make_unique<FakeDialogs>();
        platform = std::make_unique<ProcessPlatform>();
        platform->dataFolder = tmp->path();
    }

    // Destroying the form here lets its closing work, writing the settings and ending the
    // calculator, run while the fakes still exist.
    void TearDown() override { form.reset(); }
};

} // namespace

TEST_F(KiruToolsTest, SaveAndLoadGasCalculation)
{
    start();
    child<QLineEdit>(*form, "Edit1")->setText("10000");
    // The leading space is dropped on saving: the file's second line reads 11500.
    child<QLineEdit>(*form, "Edit2")->setText(" 11500");
    const QString path = dataFile("gas.dat");
    dialogs->textAnswers.enqueue(path);
    child<QAction>(*form, "BerechnungSpeichern1")->trigger();
    ASSERT_EQ(dialogs->shown[0].what, "saveFile");
    ASSERT_EQ(dialogs->shown[0].text, form->host().dataFolder());
    ASSERT_EQ(dialogs->shown[0].caption,
              "gas" + QDate::currentDate().toString("ddMMyyyy") + ".dat");
    ASSERT_EQ(dialogs->messages(), QStringList{path + " gespeichert"});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_EQ(f.readAll(), kGasLines);

    // "Neu" empties the form, so the values checked after loading can only come from the file.
    child<QPushButton>(*form, "Button2")->click(); // "Neu"
    dialogs->clear();
    load(path);
    ASSERT_TRUE(dialogs->messages().isEmpty());
    ASSERT_EQ(child<QLineEdit>(*form, "Edit2")->text(), "11500");
    // Loading recalculates at once, filling the total and the balance without a button press.
    ASSERT_EQ(child<QLineEdit>(*form, "EditTotal")->text(), "1437,25");
    ASSERT_EQ(child<QLineEdit>(*form, "EditSaldo")->text(), "-537,25");
    ASSERT_EQ(child<QLabel>(*form, "StatusFilePanel")->text(), path);

    // The loaded path is no meter number: the stored one stays at close.
    form->host().setMeterNumber(tarvo::EnergyType::Gas, "4711");
    form->close();
    ASSERT_EQ(settingsLines().value(1), "4711");
}

TEST_F(KiruToolsTest, FileNameDecidesTheType)
{
    start();
    const QString winter = dataFile("Winter.dat");
    writeFile(winter, kGasLines);
    load(winter);
    // "Winter.dat" has no "gas" in its name, so the form switches to Strom although the content
    // has the gas layout. "GAS-alt.txt" below shows that the name is matched regardless of case.
    ASSERT_FALSE(form->gasVisible());
    ASSERT_EQ(child<QLineEdit>(*form, "EditStromUst1")->text(), "0,9599");
    ASSERT_EQ(dialogs->messages(), QStringList{"Ungültige Verbrauchspreisangabe!"});
    ASSERT_EQ(child<QLabel>(*form, "StatusFilePanel")->text(), ""); // the switch emptied it

    dialogs->clear();
    const QString gas8 = dataFile("GAS-alt.txt");
    // Cuts the text just before "6,7684", so the file ends after line eight with its CRLF and the
    // ninth line is missing.
    writeFile(gas8, kGasLines.left(kGasLines.lastIndexOf("6,7684")));
    child<QLineEdit>(*form, "EditCent")->setText("5,0");
    load(gas8);
    ASSERT_TRUE(form->gasVisible());
    ASSERT_EQ(child<QLineEdit>(*form, "EditCent")->text(), "5,0"); // line 9 missing: field kept
    ASSERT_EQ(dialogs->messages(), QStringList{"Dateifehler!"});
    // With 5,0 in EditCent instead of 6,7684, the total comes to 1092,82 rather than 1437,25.
    ASSERT_EQ(child<QLineEdit>(*form, "EditTotal")->text(),
              "1092,82"); // then the calculation ran

    dialogs->clear(); // a cancelled dialog still clears and calculates
    // No path is queued, so the fake dialog answers as cancelled.
    child<QAction>(*form, "BerechnungLaden1")->trigger();
    ASSERT_EQ(child<QLineEdit>(*form, "Edit1")->text(), "");
    ASSERT_EQ(dialogs->messages(), QStringList{"Bitte Zählerstände eingeben!"});
}

TEST_F(KiruToolsTest, NetButtonsAndCtrlZ)
{
    start();
    auto* addButton = form->findChild<QToolButton*>("ButtomAdd");
    QTest::mouseClick(addButton, Qt::LeftButton);
    // The net buttons divide by 1.19: 6,7684 / 1.19 = 5,6877 and 100 / 1.19 = 84,03.
    ASSERT_EQ(child<QLineEdit>(*form, "EditCent")->text(), "5,6877");
    QTest::mouseClick(child<QToolButton>(*form, "ButtonNetB"), Qt::LeftButton);
    ASSERT_EQ(child<QLineEdit>(*form, "EditBasis")->text(), "84,03");
    // The first Ctrl+Z restores EditCent and leaves EditBasis alone, the second restores
    // EditBasis, and the third changes nothing further.
    QTest::keyClick(child<QLineEdit>(*form, "Edit1"), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(child<QLineEdit>(*form, "EditCent")->text(), "6,7684");
    ASSERT_EQ(child<QLineEdit>(*form, "EditBasis")->text(), "84,03");
    QTest::keyClick(child<QLineEdit>(*form, "Edit1"), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(child<QLineEdit>(*form, "EditBasis")->text(), "100");
    QTest::keyClick(child<QLineEdit>(*form, "Edit1"), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(child<QLineEdit>(*form, "EditCent")->text(), "6,7684");

    form->setEnergyItem(tarvo::EnergyType::Strom);
    child<QLineEdit>(*form, "EditStromCent")->setText("10,1197");
    QTest::mouseClick(child<QToolButton>(*form, "SpeedButton2"), Qt::LeftButton);
    // Same division for Strom: 10,1197 / 1.19 gives 8,5040.
    ASSERT_EQ(child<QLineEdit>(*form, "EditStromCent")->text(), "8,5040");
    child<QLineEdit>(*form, "EditStromBasisN")->setText("6.0");
    QTest::mouseClick(child<QToolButton>(*form, "ButtonNet2"), Qt::LeftButton);
    ASSERT_EQ(dialogs->messages(), QStringList{"Ungültige Zahlenangabe!"});
    // "6.0" is rejected with a message, yet the host keeps the typed text as the replaced base
    // price.
    ASSERT_EQ(form->host().replacedPrice(tarvo::FieldRole::BasePrice), "6.0");
    ASSERT_TRUE(dialogs->shown.size() == 1);
}

TEST_F(KiruToolsTest, InstalmentEstimateAndInterimSums)
{
    start();
    child<QLineEdit>(*form, "Edit1")->setText("10000");
    child<QLineEdit>(*form, "Edit2")->setText("11500");
    // Must be queued before the click, because ButtonAb blocks until the browser window closes.
    whenShown<TFormBrowser>([](TFormBrowser* w) {
        ASSERT_EQ(child<QLineEdit>(*w, "Edit1")->text(), "75,00");
        child<QPushButton>(*w, "ButtonQuit")->click();
    });
    QTest::mouseClick(child<QToolButton>(*form, "ButtonAb"), Qt::LeftButton);
    ASSERT_EQ(child<QLineEdit>(*form, "EditAbschlag")->text(), "900,00");
    ASSERT_EQ(child<QLineEdit>(*form, "EditTotal")->text(), "1437,25"); // recalculated

    child<QLineEdit>(*form, "Edit1")->setText("1000");
    child<QLineEdit>(*form, "Edit2")->setText("1300");
    whenShown<TFormHochRech>([](TFormHochRech* w) {
        ASSERT_EQ(child<QLineEdit>(*w, "EditCurVerbrauch")->text(), "300");
        child<QPushButton>(*w, "ButtonGet")->click();
        child<QPushButton>(*w, "ButtonQuit")->click();
    });
    QTest::mouseClick(child<QPushButton>(*form, "ButtonCalcHoch"), Qt::LeftButton);
    // The estimate window received 1300 − 1000 = 300 as consumption; ButtonGet wrote back 2800,
    // which is 1800 above the first reading.
    ASSERT_EQ(child<QLineEdit>(*form, "Edit2")->text(), "2800");

    child<QLineEdit>(*form, "EditTotal")->setText("1234,56");
    whenShown<TFormSummen>([](TFormSummen* w) { child<QPushButton>(*w, "ButtonClose")->click(); });
    QTest::mouseClick(child<QToolButton>(*form, "ButtonMem"), Qt::LeftButton);
    child<QLineEdit>(*form, "EditTotal")->setText("789,01");
    whenShown<TFormSummen>([](TFormSummen* w) {
        ASSERT_EQ(child<QLabel>(*w, "LabelName")->text(), "Zwischensummen GAS");
        // The first press stored 1234,56, and the second added 789,01, giving 1234,56 + 789,01 =
        // 2023,57.
        ASSERT_EQ(child<QLineEdit>(*w, "Edit1")->text(), "2023,57");
        child<QPushButton>(*w, "ButtonClose")->click();
    });
    QTest::mouseClick(child<QToolButton>(*form, "ButtonMem"), Qt::LeftButton);
    ASSERT_TRUE(dialogs->shown.isEmpty());
}

// The small windows have a dialog frame of their own (no title, system
// menu or buttons from the window manager) and open where they belong
// every time, even after the user has moved them.
TEST_F(KiruToolsTest, DialogsOpenInTheirPlaceWithoutSystemButtons)
{
    start();
    // Moving the main form off the screen centre keeps its centre apart from the desktop's, so the
    // two expected places can be told apart.
    form->move(40, 30);
    const QPoint owner = form->frameGeometry().center();
    const QPoint desktop = form->screen()->availableGeometry().center();
    // Opens a window three times, records its frame, flags, title and margins, and drags it 37,41
    // pixels away before rejecting it. All three frames must match and lie within 2 pixels,
    // measured as a Manhattan distance, of the given centre.
    const auto opensAt = [&](const char* name, const std::function<void()>& open,
                             const QPoint& centre, bool ownFrame) {
        QList<QRect> places;
        QList<Qt::WindowFlags> flags;
        QStringList titles;
        QList<QMargins> margins;
        for (int i = 0; i < 3; ++i) {
            QTimer::singleShot(0, [&] {
                auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                // With no modal dialog active nothing is recorded, and the size check below fails
                // with the window's name.
                if (!w)
                    return;
                places << w->frameGeometry();
                flags << w->windowFlags();
                titles << w->windowTitle();
                margins << w->contentsMargins();
                w->move(w->pos() + QPoint(37, 41)); // the user drags it away
                w->reject();
            });
            open();
            // Clears the record so messages from one opening do not reach the next.
            dialogs->clear();
        }
        ASSERT_TRUE(places.size() == 3) << name;
        ASSERT_EQ(places[1], places[0]);
        ASSERT_EQ(places[2], places[0]);
        ASSERT_TRUE((places[0].center() - centre).manhattanLength() <= 2) << name;
        ASSERT_TRUE(flags[0] & Qt::FramelessWindowHint) << name;
        ASSERT_TRUE(titles[0].isEmpty()) << name;
        if (ownFrame) {
            ASSERT_FALSE(flags[0]
                         & (Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint))
                << name;
            // Room for the empty caption band above the content.
            ASSERT_TRUE(margins[0].top() > margins[0].left()) << name;
        }
    };
    // clang-format off
    opensAt("TFormSummen", [&] { child<QToolButton>(*form, "ButtonMem")->click(); }, owner, true);
    opensAt("TFormHochRech", [&] { child<QPushButton>(*form, "ButtonCalcHoch")->click(); }, owner, true);
    opensAt("TFormZNum", [&] { child<QAction>(*form, "Zhlernummern1")->trigger(); }, owner, true);
    // The browser centres on the desktop, not on the owner, and is checked only for place,
    // frameless flag and empty title.
    opensAt("TFormBrowser", [&] { child<QToolButton>(*form, "ButtonAb")->click(); }, desktop, false);
    // clang-format on
}

// Every field of every tool window, and of the main window, shows an
// amount up to -9999999999,99 in full, at 100 % and 200 % scaling.
TEST_F(KiruToolsTest, FieldsShowTheLargestAmountInFull)
{
    start();
    auto* tools = form->findChild<KiruTools*>("KiruTools");
    ASSERT_TRUE(tools);
    const QList<QWidget*> windows{form.get(), tools->formSummen(), tools->formHochRech(),
                                  tools->formBrowser(), tools->formZNum()};
    const QString amount = "-9999999999,99";
    QStringList cut;
    for (QWidget* window : windows) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Collects the narrow fields of all windows, so a single failure lists every field.
        cut << testing_support::fieldsTooNarrow(window, amount);
        // The main form stays shown, since the fixture keeps using it.
        if (window != form.get())
            window->hide();
    }
    ASSERT_TRUE(cut.isEmpty()) << qPrintable(cut.join(", "));
}

TEST_F(KiruToolsTest, MeterNumbers)
{
    QDir().mkpath(tmp->path() + "/velmora");
    writeFile(dataFile("znum.dat"), "4711\r\n0815\r\n");
    // The settings file holds "1" and "2", yet the labels below show 4711 and 0815, so at start
    // the numbers come from znum.dat: first line gas, second line Strom.
    writeFile(dataFile("velmora.ini"), "x\r\n1\r\n2\r\n");
    start();
    ASSERT_EQ(child<QLabel>(*form, "LabelNum")->text(), "Zählernummer:4711");
    form->setEnergyItem(tarvo::EnergyType::Strom);
    ASSERT_EQ(child<QLabel>(*form, "LabelNum")->text(), "Zählernummer:0815");

    whenShown<TFormZNum>([](TFormZNum* w) {
        ASSERT_EQ(child<QLineEdit>(*w, "Edit2")->text(), "0815");
        child<QPushButton>(*w, "Button2")->click();
    });
    child<QAction>(*form, "Zhlernummern1")->trigger();
    ASSERT_EQ(form->findChild<TFormZNum*>()->ZaehlerDatei, form->host().meterNumberFile());

    // Typed through the status bar: saved with the calculation and at close.
    dialogs->textAnswers.enqueue(QString(" 99 88"));
    QTest::mouseClick(child<QStatusBar>(*form, "StatusBar1"), Qt::LeftButton);
    ASSERT_EQ(child<QLabel>(*form, "StatusFilePanel")->text(), " 99 88");
    const QString path = dataFile("strom.dat");
    dialogs->textAnswers.enqueue(path);
    child<QAction>(*form, "BerechnungSpeichern1")->trigger();
    ASSERT_EQ(form->host().meterNumber(tarvo::EnergyType::Strom), "99 88");
    ASSERT_EQ(common::readLines(path).value().value(6), "99 88");

    // After loading, line 7 still holds the panel, the meter number stays.
    load(path);
    child<QLineEdit>(*form, "EditStromCent")->setText("26,46");
    dialogs->textAnswers.enqueue(path);
    child<QAction>(*form, "BerechnungSpeichern1")->trigger();
    ASSERT_EQ(common::readLines(path).value().value(6), path);
    ASSERT_EQ(form->host().meterNumber(tarvo::EnergyType::Strom), "99 88");
    form->close();
    // Closing wrote both meter numbers over the "1" and "2" the file started with.
    ASSERT_EQ(settingsLines().mid(1), (QStringList{"4711", "99 88"}));
}

TEST_F(KiruToolsTest, CalculatorEndsAtClose)
{
    start();
    // A name of this test's own, so that no one else's calculator is ended.
    form->setCalculatorFile(tmp->filePath(QString("zifrel%1").arg(getpid())));
    // This name ends with the calculator's name and also carries the pid, so its survival shows
    // that closing ends only the exact name.
    const QString other = tmp->filePath(QString("myzifrel%1").arg(getpid()));
    ASSERT_TRUE(tools_test::placeIdleProgram(form->host().calculatorFile()));
    ASSERT_TRUE(tools_test::placeIdleProgram(other));
    QTest::mouseClick(child<QPushButton>(*form, "ButtonCalc"), Qt::LeftButton);
    // Started past the form, so only the kill at close could end it.
    platform->real.startDetached(other);
    int calculator = 0, stranger = 0;
    ASSERT_TRUE(tools_test::waitFor(
        [&] { return (calculator = tools_test::pidOf(form->host().calculatorFile())) != 0; }));
    ASSERT_TRUE(tools_test::waitFor([&] { return (stranger = tools_test::pidOf(other)) != 0; }));

    form->close();
    ASSERT_TRUE(tools_test::waitFor([&] { return !tools_test::running(calculator); }));
    ASSERT_TRUE(tools_test::running(stranger));
    ::kill(stranger, SIGTERM);
    ASSERT_TRUE(dialogs->shown.isEmpty());
}
