// The windows the main window opens, each built against a stand-in for it:
// what they read and fill in goes through the host alone.
#include "tarvo/ui/kirutools.h"
#include "tarvo/ui/TFormAblesung.h"
#include "tarvo/ui/TFormAbout.h"
#include "tarvo/ui/TFormBrowser.h"
#include "tarvo/ui/TFormFreeware.h"
#include "tarvo/ui/TFormHochRech.h"
#include "tarvo/ui/TFormProz.h"
#include "tarvo/ui/TFormPruefung.h"
#include "tarvo/ui/TFormSummen.h"
#include "tarvo/ui/TFormZNum.h"
#include "support/children.h"
#include "support/fakehost.h"
#include "tarvo/core/readinglog.h"
#include "tarvo/ui/updatechecker.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using tarvo::EnergyType;
using tarvo::FieldRole;
using testing_support::child;
using testing_support::FakeHost;

namespace {

class HostedWindows : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    std::unique_ptr<FakeHost> host;
    // Forty days back, so both readings written below lie in the past.
    const QDate start = QDate::currentDate().addDays(-40);

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // A fresh host per test, rooted in the temporary folder and passed with a trailing slash.
        host = std::make_unique<FakeHost>(tmp.path() + QStringLiteral("/"));
    }

    // Two electricity readings of this billing year in the log's file.
    void writeElectricityLog() const
    {
        tarvo::ReadingLog log = tarvo::defaultLog();
        // Meter 1 is electricity, as the list order in the first test shows; the two readings,
        // 1000 and 1100,5, are ten days apart.
        log.meters[1].readings = {{start, 1000.0, {}, tarvo::ReadingEvent::None, 0, 0},
                                  {start.addDays(10), 1100.5, {}, tarvo::ReadingEvent::None, 0, 0}};
        EXPECT_TRUE(tarvo::writeLog(
                        QDir(tmp.path()).filePath(QString::fromLatin1(tarvo::kReadingLogFile)), log)
                        .ok());
    }

    // The log's window on the electricity meter, the year typed to start
    // with its first reading.
    TFormAblesung* electricityLog() const
    {
        // open places the window on the host's shelf, where find fetches it. Ctrl+A selects the
        // field's text so the typed date replaces it, and Return makes the window take the new
        // year start.
        TFormAblesung::open(*host);
        TFormAblesung* w = host->shelf().find<TFormAblesung>();
        w->selectMeter(1);
        auto* year = child<QLineEdit>(*w, "EditJahresbeginn");
        QTest::keyClick(year, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(year, start.toString(QStringLiteral("dd.MM.yyyy")));
        QTest::keyClick(year, Qt::Key_Return);
        return w;
    }
};

TEST_F(HostedWindows, ReadingLogIsKeptOnTheHostsShelfAndNamesItsMeters)
{
    // The meter number is shown after the energy's name, separated by a space.
    host->meterNumbers[int(EnergyType::Strom)] = QStringLiteral("99 88");
    TFormAblesung::open(*host); // menu "Zählerstände…"
    TFormAblesung* w = host->shelf().find<TFormAblesung>();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    // of returns the window already on the shelf, and the host's owner widget is its parent.
    EXPECT_EQ(TFormAblesung::of(*host), w);
    EXPECT_EQ(w->parentWidget(), &host->owner);
    auto* meters = child<QListWidget>(*w, "ListZaehler");
    ASSERT_GE(meters->count(), 2);
    EXPECT_EQ(meters->item(0)->text(), QStringLiteral("Gas"));
    EXPECT_EQ(meters->item(1)->text(), QStringLiteral("Strom 99 88"));
}

TEST_F(HostedWindows, ReadingLogProposesTheHostsNewReading)
{
    host->energy = EnergyType::Strom;
    // The blanks are trimmed off, and the host's electricity setting selects meter 1.
    host->setPanelText(EnergyType::Strom, FieldRole::NewReading, QStringLiteral(" 1234 "));
    TFormAblesung::proposeFromMainWindow(*host);
    TFormAblesung* w = host->shelf().find<TFormAblesung>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->currentMeter(), 1);
    EXPECT_EQ(child<QLineEdit>(*w, "EditStand")->text(), QStringLiteral("1234"));
}

TEST_F(HostedWindows, ReadingLogHandsTheYearToTheHostsPanel)
{
    writeElectricityLog();
    TFormAblesung* w = electricityLog();
    // Handing over switches the host to electricity and fills its panel: the first reading becomes
    // the old reading 1000 and the last becomes the new reading 1100,5, with a decimal comma. The
    // gas panel stays untouched, and frontRequests goes up exactly once.
    child<QPushButton>(*w, "ButtonUebernehmen")->click();
    EXPECT_EQ(host->fakeDialogs.messages(), QStringList());
    EXPECT_EQ(host->energyItem(), EnergyType::Strom);
    EXPECT_EQ(host->panelText(EnergyType::Strom, FieldRole::OldReading), QStringLiteral("1000"));
    EXPECT_EQ(host->panelText(EnergyType::Strom, FieldRole::NewReading), QStringLiteral("1100,5"));
    EXPECT_EQ(host->panelText(EnergyType::Gas, FieldRole::NewReading), QString());
    EXPECT_EQ(host->frontRequests, 1);
}

TEST_F(HostedWindows, BillCheckTakesItsFirstFiguresFromTheHost)
{
    // Only the gas panel is filled; the host's energy is left unset, and the check below reads it
    // as Gas.
    const auto set = [this](EnergyType e, FieldRole role, const char* text) {
        host->setPanelText(e, role, QString::fromUtf8(text));
    };
    set(EnergyType::Gas, FieldRole::OldReading, "10000");
    set(EnergyType::Gas, FieldRole::NewReading, "11500");
    set(EnergyType::Gas, FieldRole::Price, "6,7684");
    set(EnergyType::Gas, FieldRole::PriceVat, "19");
    set(EnergyType::Gas, FieldRole::ZNumber, "0,9636");
    set(EnergyType::Gas, FieldRole::CalorificValue, "11,3670");
    set(EnergyType::Gas, FieldRole::Paid, "900");
    // The entry creates its window only on open(); the check then holds two readings, one tariff
    // and the paid amount, copied as text from the panel.
    PruefungEntry entry(*host);
    EXPECT_EQ(entry.window(), nullptr); // made only when first used
    entry.open();
    TFormPruefung* w = host->shelf().find<TFormPruefung>();
    ASSERT_TRUE(w);
    EXPECT_EQ(entry.window(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), &host->owner);
    const tarvo::billcheck::Check c = w->check();
    EXPECT_EQ(c.energy, EnergyType::Gas);
    ASSERT_EQ(c.readings.size(), 2);
    EXPECT_EQ(c.readings[0].value, QStringLiteral("10000"));
    EXPECT_EQ(c.readings[1].value, QStringLiteral("11500"));
    ASSERT_EQ(c.tariffs.size(), 1);
    EXPECT_EQ(c.tariffs[0].price, QStringLiteral("6,7684"));
    EXPECT_EQ(c.tariffs[0].vat, QStringLiteral("19"));
    EXPECT_EQ(c.tariffs[0].z, QStringLiteral("0,9636"));
    EXPECT_EQ(c.tariffs[0].hs, QStringLiteral("11,3670"));
    EXPECT_EQ(c.paid, QStringLiteral("900"));
}

TEST_F(HostedWindows, ReadingLogHandsItsReadingsToTheBillCheckOnTheHostsShelf)
{
    host->setPanelText(EnergyType::Strom, FieldRole::Price, QStringLiteral("30"));
    writeElectricityLog();
    TFormAblesung* w = electricityLog();
    // No bill check exists before the click, so the click creates it. The visible panel stays gas,
    // while the new check takes electricity's price 30 and the log's last reading.
    EXPECT_FALSE(host->shelf().find<TFormPruefung>());
    child<QPushButton>(*w, "ButtonUebernehmenPruefung")->click();
    EXPECT_EQ(host->fakeDialogs.messages(), QStringList());
    TFormPruefung* check = host->shelf().find<TFormPruefung>();
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->isVisible());
    const tarvo::billcheck::Check c = check->check();
    // Made now, it takes the tariff of the meter's energy, not of the visible panel.
    EXPECT_EQ(host->energyItem(), EnergyType::Gas);
    EXPECT_EQ(c.energy, EnergyType::Strom);
    ASSERT_EQ(c.tariffs.size(), 1);
    EXPECT_EQ(c.tariffs[0].price, QStringLiteral("30"));
    ASSERT_EQ(c.readings.size(), 2);
    EXPECT_EQ(c.readings[1].value, QStringLiteral("1100,5"));
}

TEST_F(HostedWindows, ToolWindowsAreMadeForTheHost)
{
    // Each tool window gets the host's owner as parent; the summary window is kept on the shelf,
    // so asking for it again returns the same one.
    KiruTools tools(*host, nullptr);
    const QList<QWidget*> windows{tools.formBrowser(), tools.formHochRech(), tools.formSummen(),
                                  tools.formZNum()};
    for (QWidget* w : windows) {
        ASSERT_TRUE(w);
        EXPECT_EQ(w->parentWidget(), &host->owner) << w->metaObject()->className();
    }
    EXPECT_EQ(host->shelf().find<TFormSummen>(), windows[2]);
    EXPECT_EQ(tools.formSummen(), windows[2]);

    // "M+" adds the host's total to the list of its energy.
    host->energy = EnergyType::Strom;
    host->setPanelText(EnergyType::Strom, FieldRole::Total, QStringLiteral("123,45"));
    QString heading;
    QStringList listed;
    // ButtonMemClick opens the summary window modally. The zero-delay timer runs inside that modal
    // loop, reads the heading and the list, and rejects the dialog so the call can return.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<TFormSummen*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        heading = child<QLabel>(*shown, "LabelName")->text();
        const auto* list = child<QListWidget>(*shown, "ListBox2");
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        shown->reject();
    });
    tools.ButtonMemClick();
    EXPECT_EQ(heading, QStringLiteral("Zwischensummen STROM"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("123,45")});
}

TEST_F(HostedWindows, InfoWindowIsPlacedOnTheHostAndOpensAddressesThroughIt)
{
    TFormAbout about(*host);
    EXPECT_EQ(about.parentWidget(), &host->owner);
    // The address is opened through the host's platform, which records it.
    about.OpenUrl(QStringLiteral("http://www.tarvo.example/"));
    EXPECT_EQ(host->fakePlatform.openedUrls,
              QStringList{QStringLiteral("http://www.tarvo.example/")});
}

TEST_F(HostedWindows, StartScreenOpensTheHomePageThroughTheHost)
{
    TFormFreeware start(*host);
    // The start screen has no parent, and clicking Label3 opens exactly one address.
    EXPECT_EQ(start.parentWidget(), nullptr); // keeps its own font and palette
    QTest::mouseClick(child<QLabel>(start, "Label3"), Qt::LeftButton);
    EXPECT_EQ(host->fakePlatform.openedUrls.size(), 1);
}

TEST_F(HostedWindows, CostDistributionSpeaksThroughTheHostsDialogs)
{
    TFormProz distribution(*host);
    EXPECT_EQ(distribution.parentWidget(), nullptr);
    // The refusal message reaches the host's dialogs rather than a window of its own.
    EXPECT_FALSE(distribution.takeOver(QString(), QStringLiteral("1000")));
    EXPECT_EQ(host->fakeDialogs.messages(),
              QStringList{QStringLiteral(u"Daten unvollständig oder fehlen!")});
}

TEST_F(HostedWindows, UpdateRequestTellsANewerVersionThroughTheHost)
{
    tarvo::UpdateChecker checker(*host);
    checker.setCurrentVersion(QStringLiteral("1.0.0.0"));
    checker.CheckReply(QStringLiteral("9.0.0.0"));
    EXPECT_EQ(host->fakeDialogs.messages(),
              QStringList{QStringLiteral(u"Ein Update Ihrer Software ist verfügbar")});
    EXPECT_EQ(host->fakePlatform.openedUrls.size(), 1);
}

} // namespace
