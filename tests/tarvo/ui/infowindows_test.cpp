/*
 * Checks the start screen, help and about windows and the link helpers behind them. Each window
 * that opens addresses is built on a FakePlatform, whose openedUrls list records every address a
 * click would open. The start screen's progress bar is checked twice: once as the pure width
 * function, and once as the live dialog, whose exec() runs all ticks and then accepts by itself.
 */
#include "tarvo/ui/TFormAbout.h"
#include "common/core/buildconfig.h"
#include "tarvo/ui/TFormFreeware.h"
#include "tarvo/ui/TFormHilfe.h"
#include "support/eventually.h"
#include "support/fakes.h"
#include "tarvo/core/weblinks.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

using testing_support::FakePlatform;

// One parameter row: a percentage and the bar width in pixels it must give in a 240 pixel frame.
struct WidthCase {
    int percent;
    int width;
};

class ProgressWidth : public testing::TestWithParam<WidthCase> { };

TEST_P(ProgressWidth, InAFrameOf240)
{
    EXPECT_EQ(tarvo::progressBarWidth(GetParam().percent, 240), GetParam().width);
}

// The widths are not plain percent × 240 / 100. 97 % gives 233 (232.8 rounded), but 98 % already
// fills the frame with 240 instead of 235.2, and a negative percentage gives 0.
INSTANTIATE_TEST_SUITE_P(Ticks, ProgressWidth,
                         testing::Values(WidthCase{0, 0}, WidthCase{1, 2}, WidthCase{2, 5},
                                         WidthCase{50, 120}, WidthCase{97, 233}, WidthCase{98, 240},
                                         WidthCase{99, 240}, WidthCase{-3, 0}));

// The banners lead through the partner's click address: its identifiers
// from the build settings, then the page and its category.
TEST(Banners, OpenThePartnersClickAddress)
{
    // Each row pairs a banner address with the deep page and the category its query must carry.
    const QList<std::tuple<QString, QString, QString>> banners{
        {tarvo::partnerGasUrl(), "gasanbieter-wechseln", "3"},
        {tarvo::partnerStromUrl(), "stromanbieter-wechseln", "1"},
    };
    for (const auto& [address, deep, cat] : banners) {
        const QUrl url(address, QUrl::StrictMode);
        ASSERT_TRUE(url.isValid()) << address.toStdString();
        EXPECT_EQ(url.host(), QUrl(QStringLiteral(TARVO_PARTNER_URL)).host());
        EXPECT_EQ(url.path(), "/misc/click.php");
        const QList<QPair<QString, QString>> expected{
            {"pid", TARVO_PARTNER_PID}, {"aid", TARVO_PARTNER_AID}, {"deep", deep}, {"cat", cat}};
        // QList equality is ordered, so the query must hold pid, aid, deep and cat in exactly this
        // order; FullyDecoded compares the values without percent-encoding.
        EXPECT_EQ(QUrlQuery(url).queryItems(QUrl::FullyDecoded), expected);
    }
}

TEST(StartScreen, RunsItsHundredTicksAndClosesByItself)
{
    FakePlatform platform;
    TFormFreeware form(platform);
    form.setTitle(QStringLiteral("Tarvo"));
    form.setLanguage(0);
    // Before exec() the bar already shows a width of 1, not 0.
    EXPECT_EQ(form.barWidth(), 1);

    // Alt+F4, F4, Escape and a close request all come to nothing.
    bool stillOpen = false;
    int widthMidway = -1;
    // The timer fires inside exec()'s own event loop, 1500 ms in, while the ticks are still
    // running.
    QTimer::singleShot(1500, &form, [&] {
        QTest::keyClick(&form, Qt::Key_F4, Qt::AltModifier);
        QTest::keyClick(&form, Qt::Key_F4);
        QTest::keyClick(&form, Qt::Key_Escape);
        form.close();
        stillOpen = form.isVisible();
        widthMidway = form.barWidth();
    });
    // exec() returns only after all kTicks ticks, when the form accepts itself.
    const int result = form.exec();
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(stillOpen);
    EXPECT_GT(widthMidway, 1);
    EXPECT_LT(widthMidway, 240);
    EXPECT_EQ(form.startTicks(), TFormFreeware::kTicks);
    EXPECT_EQ(form.barWidth(), 240);
    EXPECT_EQ(form.findChild<QLabel*>("LabelTitle")->text(), "Tarvo");
    EXPECT_EQ(form.findChild<QLabel*>("Label3")->text(), tarvo::webAddressLabel(0));
    // Nothing was clicked, so no address may have been opened.
    EXPECT_TRUE(platform.openedUrls.isEmpty());
}

TEST(StartScreen, ShownFirstCallsBackWhenPaintedAndTicksOnlyInExec)
{
    FakePlatform platform;
    TFormFreeware form(platform);
    int calls = 0;
    // The callback waits until the form has been painted, so it cannot have run by the next line.
    form.showFirst([&] { ++calls; });
    EXPECT_EQ(calls, 0) << "not before it has been painted";
    ASSERT_EQ_SOON(calls, 1);
    QTest::qWait(300); // five ticks' time
    EXPECT_EQ(calls, 1);
    // Neither showing nor painting starts the count; only exec() does.
    EXPECT_EQ(form.startTicks(), 0) << "the bar waits for the start-up";
    EXPECT_EQ(form.barWidth(), 1);

    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.startTicks(), TFormFreeware::kTicks);
    // After the accepted exec() the form has hidden itself.
    EXPECT_FALSE(form.isVisible());
}

TEST(StartScreen, WebAddressOpensTheHomePage)
{
    FakePlatform platform;
    TFormFreeware form(platform);
    form.setLanguage(1);
    form.show();
    auto* label3 = form.findChild<QLabel*>("Label3");
    EXPECT_EQ(label3->text(), tarvo::webAddressLabel(1));
    // The label shows the address without a scheme, while a click opens the full homePageUrl with
    // its trailing slash.
    EXPECT_FALSE(label3->text().contains("://"));
    EXPECT_EQ(label3->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(label3, Qt::LeftButton);
    EXPECT_EQ(platform.openedUrls, QStringList{tarvo::homePageUrl()});
    EXPECT_TRUE(tarvo::homePageUrl().endsWith('/'));
    // Opening the page leaves the start screen open.
    EXPECT_TRUE(form.isVisible());
}

TEST(HelpWindow, ShowsEachTextOnceHoweverOftenItOpens)
{
    TFormHilfe form;
    // Three show/hide rounds check that the help texts are set once rather than appended on each
    // show.
    for (int i = 0; i < 3; ++i) {
        form.show();
        form.hide();
    }
    const QString general = form.findChild<QLabel*>("LabelHilfe")->text();
    const QString second = form.findChild<QLabel*>("LabelHilfe2")->text();
    EXPECT_TRUE(general.startsWith("Wählen Sie die Energieform - Gas oder Strom - aus. \r\nGeben"));
    EXPECT_TRUE(general.contains("Vor allem die Zählerstände.  Z-Zahl"));
    EXPECT_TRUE(general.endsWith("Maßgeblich sind die\r\nAbrechnungen Ihres Energieversorgers."));
    // The general help holds exactly five CRLF line breaks.
    EXPECT_EQ(general.count("\r\n"), 5);
    EXPECT_TRUE(
        second.startsWith("Abschläge anpassen/Jahresverbrauch schätzen\r\nAbschlagszahlungen"));
    EXPECT_TRUE(second.contains("neu kalkulieren.\r\n\r\nUm einen"));
    EXPECT_TRUE(second.endsWith("mehrere Verbrauchsmonate vorliegen"));
    // Counts of 1 prove that the second text was not repeated by the three shows.
    EXPECT_EQ(second.count("Abschläge anpassen"), 1);
    EXPECT_EQ(second.count("Um einen Jahresverbrauch"), 1);
    EXPECT_EQ(form.findChild<QPushButton*>("Button3")->text(), "Schliessen");
}

TEST(AboutWindow, LinksVersionAndCursors)
{
    FakePlatform platform;
    TFormAbout form(platform);
    form.setVersionText(tarvo::GetVersionText());
    form.show();
    EXPECT_EQ(form.findChild<QLabel*>("LabelVersion")->text(), "Version 1.4.0.0");
    // Each label must show the pointing cursor and open a page when clicked; the loop's order
    // fixes the order of openedUrls checked below.
    for (const char* name : {"LabelProduct", "LabelVersion", "LabelPartner", "LabelDonate"}) {
        auto* label = form.findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor) << name;
        QTest::mouseClick(label, Qt::LeftButton);
    }
    const QString home = tarvo::homePageUrlNoSlash();
    EXPECT_FALSE(home.endsWith('/'));
    // Product, version and partner labels open the home page without a trailing slash; the donate
    // label opens the donation page.
    EXPECT_EQ(platform.openedUrls, (QStringList{home, home, home, tarvo::donationPageUrl()}));
    EXPECT_TRUE(form.isVisible());

    auto* thanks = form.findChild<QLabel*>("LabelThanks");
    // The thanks label is no link: clicking it closes the form and opens nothing, so the count
    // stays at four.
    EXPECT_NE(thanks->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(thanks, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(platform.openedUrls.size(), 4);
}

} // namespace
