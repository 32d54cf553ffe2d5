/*
 * Tests how the main window TFormKiru is wired to its helper windows and services. The Wiring
 * fixture hands it fake dialogs and platform plus help, about and distribution windows through
 * useWindows. The tests then drive menu actions, keys and clicks and check which window opened,
 * where it opened, and which URLs the platform was told to open. Because exec blocks, modal
 * windows are closed from zero-delay timers queued before they open. Further tests cover the
 * update check after startup, windows made on first use, and the teardown order of WindowShelf.
 */
#include "tarvo/ui/kirutools.h"
#include "tarvo/ui/TFormAbout.h"
#include "tarvo/ui/TFormFreeware.h"
#include "tarvo/ui/TFormHilfe.h"
#include "tarvo/ui/TFormKiru.h"
#include "tarvo/ui/TFormProz.h"
#include "tarvo/ui/TFormPruefung.h"
#include "tarvo/ui/TFormSummen.h"
#include "tarvo/ui/windowshelf.h"
#include "support/eventually.h"
#include "support/children.h"
#include "support/fakes.h"
#include "support/httptestserver.h"
#include "tarvo/ui/updatechecker.h"
#include "tarvo/core/weblinks.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

using testing_support::child;
using testing_support::FakeDialogs;
using testing_support::FakePlatform;
using testing_support::HttpTestServer;

// Notes whether the start screen was still open when a message came.
class WatchingDialogs : public FakeDialogs {
public:
    // The window whose visibility is noted at each message. When it is null, false is noted.
    QWidget* watched = nullptr;
    // One entry per message, true when watched was visible at that moment.
    QList<bool> watchedOpen;
    void message(common::MessageKind kind, const QString& text) override
    {
        watchedOpen << (watched && watched->isVisible());
        FakeDialogs::message(kind, text);
    }
};

struct Wiring : testing::Test {
    QTemporaryDir data;
    WatchingDialogs dialogs;
    FakePlatform platform;
    TFormKiru form{dialogs, platform};
    TFormHilfe hilfe;
    TFormAbout about{platform, &form};
    TFormProz proz{dialogs};

    Wiring()
    {
        // Points the data folder at a temporary directory, so anything the form writes stays
        // there.
        platform.dataFolder = data.path();
        form.useWindows({.FormHilfe = &hilfe});
        form.useWindows({.FormAbout = &about});
        form.useWindows({.FormProz = &proz});
    }

    // Runs `check` while `dialog`'s modal loop runs, then closes it; false
    // when the dialog never opened.
    static std::shared_ptr<bool> whileOpen(QDialog* dialog, std::function<void()> check = {})
    {
        // The flag is shared so that the caller can read it after exec returns. The timer fires at
        // the next turn of any event loop. If exec is running by then, that turn is inside the
        // dialog's loop and isVisible is true; otherwise the flag stays false. done(Rejected) ends
        // the loop in either case.
        auto opened = std::make_shared<bool>(false);
        QTimer::singleShot(0, dialog, [dialog, check, opened] {
            *opened = dialog->isVisible();
            if (check)
                check();
            dialog->done(QDialog::Rejected);
        });
        return opened;
    }
};

TEST_F(Wiring, StartUpShowsTheStartScreenThenChecksForUpdates)
{
    TFormFreeware freeware(platform);
    HttpTestServer server;
    server.response = HttpTestServer::ok("1.4.0.1");
    tarvo::UpdateChecker checker(dialogs, platform);
    checker.setUrl(server.url(QStringLiteral("/resources/checkfree.php")));
    form.useWindows({.FormFreeware = &freeware});
    form.useWindows({.HttpClient1 = &checker});
    dialogs.watched = &freeware;

    // Showing starts the freeware screen with kTicks, title Tarvo and language 0.
    form.show();
    EXPECT_EQ(freeware.startTicks(), TFormFreeware::kTicks);
    EXPECT_EQ(freeware.findChild<QLabel*>("LabelTitle")->text(), "Tarvo");
    EXPECT_EQ(freeware.language(), 0);
    EXPECT_TRUE(form.isVisible());
    // The check follows once the window is up, without keeping it waiting.
    EXPECT_TRUE(server.requests.isEmpty());
    // The check sends one request after showing and reports once. watchedOpen shows that the start
    // screen was already closed when the message came.
    ASSERT_EQ_SOON(dialogs.shown.size(), 1);
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(dialogs.messages(), QStringList{"Ein Update Ihrer Software ist verfügbar"});
    EXPECT_EQ(dialogs.watchedOpen, QList<bool>{false});
    EXPECT_EQ(platform.openedUrls, QStringList{tarvo::homePageSecureUrl()});
}

// A server that takes the request and does not answer: the window is up and
// takes input at once; the answer, when it comes, waits for a modal window
// to close.
TEST_F(Wiring, UpdateCheckRunsBehindTheWindowAndWaitsForModalWindows)
{
    // The server holds each request until answerWaiting is called.
    HttpTestServer server; // silent until told
    tarvo::UpdateChecker checker(dialogs, platform);
    checker.setUrl(server.url(QStringLiteral("/resources/checkfree.php")));
    form.useWindows({.HttpClient1 = &checker});

    QElapsedTimer clock;
    clock.start();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ_SOON(server.requests.size(), 1);
    // The request goes out within half the timeout, so showing the form did not wait for the
    // check.
    EXPECT_LT(clock.elapsed(), tarvo::UpdateChecker::kTimeoutMs / 2);
    // Input reaches the window through the event loop while the request waits.
    QTest::keyClicks(child<QLineEdit>(form, "Edit1"), "123");
    QCoreApplication::processEvents();
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), "123");

    QDialog modal(&form);
    dialogs.watched = &modal;
    bool toldWhileOpen = true;
    // Inside the modal loop the answer is released and 500 ms pass, yet no message appears. It
    // comes only after the modal window closes.
    QTimer::singleShot(0, &modal, [&] {
        server.response = HttpTestServer::ok("1.4.0.1");
        server.answerWaiting();
        QTest::qWait(500);
        toldWhileOpen = !dialogs.shown.isEmpty();
        modal.reject();
    });
    modal.exec();
    EXPECT_FALSE(toldWhileOpen);
    ASSERT_EQ_SOON(dialogs.messages(), QStringList{"Ein Update Ihrer Software ist verfügbar"});
    EXPECT_EQ(dialogs.watchedOpen, QList<bool>{false});
    EXPECT_EQ(platform.openedUrls, QStringList{tarvo::homePageSecureUrl()});
}

// Closing the form before the answer arrives drops the result: no message and no URL.
TEST_F(Wiring, ClosingEndsARunningUpdateCheckSilently)
{
    HttpTestServer server; // silent until told
    tarvo::UpdateChecker checker(dialogs, platform);
    checker.setUrl(server.url(QStringLiteral("/resources/checkfree.php")));
    form.useWindows({.HttpClient1 = &checker});
    form.show();
    ASSERT_EQ_SOON(server.requests.size(), 1);

    form.close();
    server.response = HttpTestServer::ok("1.4.0.1");
    server.answerWaiting();
    QTest::qWait(500);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(platform.openedUrls.isEmpty());
}

// Three routes open the help window: the menu action, F1 in Edit1, and a click on Label37.
TEST_F(Wiring, HelpFromMenuF1AndTheDisclaimer)
{
    form.show();
    auto opened = whileOpen(&hilfe);
    child<QAction>(form, "Hilfe1")->trigger();
    EXPECT_TRUE(*opened);
    opened = whileOpen(&hilfe);
    QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_F1);
    EXPECT_TRUE(*opened);
    opened = whileOpen(&hilfe);
    QTest::mouseClick(child<QLabel>(form, "Label37"), Qt::LeftButton);
    EXPECT_TRUE(*opened);
}

// The help window opens in the middle of the desktop, and the about window
// on the main window, at every opening, however they were reached and
// wherever the user moved them before.
TEST_F(Wiring, HelpAndAboutOpenInTheirPlaceEveryTime)
{
    form.show();
    // Moved away from the origin, so that centring on the form can be told apart from centring on
    // the desktop.
    form.move(40, 30);
    QList<QRect> helpPlaces;
    // Notes where the help window opened, then moves it away as a user
    // would, and closes it.
    const auto noteHelp = [&] {
        QTimer::singleShot(0, &hilfe, [&] {
            helpPlaces << hilfe.frameGeometry();
            hilfe.move(hilfe.pos() + QPoint(37, 41));
            hilfe.reject();
        });
    };
    // F1 in the instalment window first.
    QTimer::singleShot(0, &form, [&] {
        auto* browser = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!browser)
            return;
        noteHelp();
        QTest::keyClick(browser, Qt::Key_F1);
        browser->reject();
    });
    child<QToolButton>(form, "ButtonAb")->click();
    noteHelp();
    QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_F1);
    noteHelp();
    child<QAction>(form, "Hilfe1")->trigger();
    ASSERT_EQ(helpPlaces.size(), 3);
    // Each of the three openings must be centred within 2 pixels of the desktop's available area,
    // although every earlier one was moved by (37, 41).
    const QPoint desktop = form.screen()->availableGeometry().center();
    for (const QRect& place : helpPlaces)
        EXPECT_LE((place.center() - desktop).manhattanLength(), 2) << place.x() << "," << place.y();

    QList<QRect> aboutPlaces;
    for (int i = 0; i < 2; ++i) {
        auto opened = whileOpen(&about, [&] {
            aboutPlaces << about.frameGeometry();
            about.move(about.pos() + QPoint(37, 41));
        });
        child<QAction>(form, "Info2")->trigger();
        EXPECT_TRUE(*opened);
    }
    ASSERT_EQ(aboutPlaces.size(), 2);
    // The about window opens on the same spot both times, centred on the form's frame, despite the
    // move in between.
    EXPECT_EQ(aboutPlaces[1], aboutPlaces[0]);
    EXPECT_LE((aboutPlaces[0].center() - form.frameGeometry().center()).manhattanLength(), 2);
    // A dialog frame of its own: no title, system menu or buttons from the window manager.
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(about.windowTitle().isEmpty());
    EXPECT_EQ(form.windowTitle(), "Tarvo");
    EXPECT_EQ(TFormKiru::designCaption(), "KIRU Request");
}

TEST_F(Wiring, InfoShowsTheVersionAndLinksOpenTheirPages)
{
    form.show();
    QString version;
    auto opened = whileOpen(&about,
                            [&] { version = about.findChild<QLabel*>("LabelVersion")->text(); });
    // LabelVersion is read while the about window is open, before whileOpen closes it.
    child<QAction>(form, "Info2")->trigger();
    EXPECT_TRUE(*opened);
    EXPECT_EQ(version, "Version 1.4.0.0");

    // Both update actions open the home page. Image1 opens the gas partner page. After Strom is
    // chosen, Image2 shows a hand cursor and opens the Strom partner page.
    child<QAction>(form, "Updates2")->trigger();
    child<QAction>(form, "Updates1")->trigger();
    QTest::mouseClick(child<QLabel>(form, "Image1"), Qt::LeftButton);
    QTest::mouseClick(form.findChild<QRadioButton*>("RadioGroup1Strom"), Qt::LeftButton);
    ASSERT_TRUE(child<QLabel>(form, "Image2")->isVisible());
    EXPECT_EQ(child<QLabel>(form, "Image2")->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(child<QLabel>(form, "Image2"), Qt::LeftButton);
    EXPECT_EQ(platform.openedUrls,
              (QStringList{tarvo::homePageSecureUrl(), tarvo::homePageSecureUrl(),
                           tarvo::partnerGasUrl(), tarvo::partnerStromUrl()}));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(Wiring, HiddenButtonOpensTheDistributionWithTheGasFigures)
{
    form.show();
    // The button is hidden but still responds to click(). Without figures it reports incomplete
    // data.
    EXPECT_FALSE(child<QPushButton>(form, "Button3")->isVisible());
    child<QPushButton>(form, "Button3")->click();
    EXPECT_EQ(dialogs.messages(), QStringList{"Daten unvollständig oder fehlen!"});

    // With a total and a kWh figure, the click opens the distribution window with its fields
    // filled. EditSumme takes the form's total.
    child<QLineEdit>(form, "EditTotal")->setText("1000,00");
    child<QLineEdit>(form, "EditKwh")->setText("10000");
    QTest::mouseClick(form.findChild<QRadioButton*>("RadioGroup1Strom"), Qt::LeftButton);
    QString levy;
    auto opened = whileOpen(&proz,
                            [&] { levy = proz.findChild<QLineEdit*>("EditBelast")->text(); });
    child<QPushButton>(form, "Button3")->click();
    EXPECT_TRUE(*opened);
    EXPECT_EQ(levy, "54,60");
    EXPECT_EQ(proz.findChild<QLineEdit*>("EditSumme")->text(), "1000,00");
}

// The program's own set-up: no other window exists until a command needs
// it, and the one made then is kept, with its fields, for the next opening.
TEST(WindowsWhenNeeded, MadeOnFirstUseAndKept)
{
    FakeDialogs dialogs;
    FakePlatform platform;
    TFormKiru form{dialogs, platform};
    // Right after set-up, no QDialog exists yet and the window slots are null.
    form.createWindowsWhenNeeded();
    const auto dialogsNow = [] {
        QList<QDialog*> all;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<QDialog*>(w))
                all << d;
        return all;
    };
    EXPECT_TRUE(dialogsNow().isEmpty());
    EXPECT_EQ(form.windows().FormHilfe, nullptr);
    EXPECT_EQ(form.windows().FormFreeware, nullptr);
    EXPECT_EQ(form.windows().HttpClient1, nullptr);

    QList<QWidget*> opened;
    // Queues a timer that records whichever modal widget is active and rejects it.
    const auto closeWhenOpen = [&opened] {
        QTimer::singleShot(0, [&opened] {
            QWidget* w = QApplication::activeModalWidget();
            opened << w;
            if (auto* d = qobject_cast<QDialog*>(w))
                d->done(QDialog::Rejected);
        });
    };
    closeWhenOpen();
    child<QAction>(form, "Hilfe1")->trigger();
    closeWhenOpen();
    QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_F1);
    // Both help requests reached the same TFormHilfe, which is the one held in
    // windows().FormHilfe.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(qobject_cast<TFormHilfe*>(opened[0]));
    EXPECT_EQ(opened[0], opened[1]);
    EXPECT_EQ(opened[0], form.windows().FormHilfe);

    // Offline, the check asks nothing, but its request object now exists.
    platform.online = false;
    // Offline, the check creates its HttpClient1 but shows nothing. The help window remains the
    // only QDialog.
    form.CheckForUpdate();
    EXPECT_NE(form.windows().HttpClient1, nullptr);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogsNow(), QList<QDialog*>{form.windows().FormHilfe});
}

// The windows made on first use go before the main window's own parts, newest
// first, whoever asked for them: the tools, the bill check, the reading log.
TEST(WindowsWhenNeeded, TakenDownNewestFirstBeforeTheMainWindowsParts)
{
    QTemporaryDir tmp;
    FakeDialogs dialogs;
    FakePlatform platform;
    platform.dataFolder = tmp.path();
    auto form = std::make_unique<TFormKiru>(dialogs, platform);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QStringList gone;
    // The class name is captured when connecting. By the time destroyed is emitted, the derived
    // parts are already gone and metaObject would report only QObject.
    const auto note = [&gone](QObject* o) {
        ASSERT_NE(o, nullptr);
        QObject::connect(
            o, &QObject::destroyed,
            [&gone, name = QString::fromLatin1(o->metaObject()->className())] { gone << name; });
    };
    auto* tools = form->findChild<KiruTools*>("KiruTools");
    note(tools);
    note(form->findChild<QObject*>("PruefungEntry"));
    note(tools->formSummen());
    child<QAction>(*form, "Zaehlerstaende1")->trigger();
    note(form->findChild<QWidget*>("FormAblesung"));
    child<QAction>(*form, "AbrechnungPruefen1")->trigger();
    note(form->findChild<TFormPruefung*>());
    // The interim-sums window made earlier is the one the tools hold, so it exists only once.
    EXPECT_EQ(tools->formSummen(), form->findChild<TFormSummen*>()) << "made once";

    // Destroying the form first takes down the three windows made on demand, newest first.
    // KiruTools and PruefungEntry follow, in an order the test leaves open.
    form.reset();
    ASSERT_EQ(gone.size(), 5);
    EXPECT_EQ(gone.mid(0, 3).join(' ').toStdString(), "TFormPruefung TFormAblesung TFormSummen");
    EXPECT_TRUE(gone.contains("KiruTools") && gone.contains("PruefungEntry"));
}

// One window of each type, made by the first caller's factory; taken down
// newest first, each off the shelf before it goes.
TEST(WindowShelf, MakesOnFirstUseAndTakesDownNewestFirst)
{
    WindowShelf shelf;
    QStringList log;
    // Each destructor logs whether its own type and A are still found on the shelf.
    struct Logged {
        Logged(WindowShelf& s, QStringList& l) : shelf(s), log(l) { }
        WindowShelf& shelf;
        QStringList& log;
    };
    struct A : Logged {
        using Logged::Logged;
        ~A() { log << QStringLiteral("A, A on the shelf: %1").arg(shelf.find<A>() != nullptr); }
    };
    struct B : Logged {
        using Logged::Logged;
        ~B()
        {
            log << QStringLiteral("B, B on the shelf: %1, A: %2")
                       .arg(shelf.find<B>() != nullptr)
                       .arg(shelf.find<A>() != nullptr);
        }
    };
    int made = 0;
    const auto makeA = [&] {
        ++made;
        return std::make_unique<A>(shelf, log);
    };

    EXPECT_EQ(shelf.find<A>(), nullptr);
    // A factory that returns null leaves no entry, so the next get calls its factory again.
    EXPECT_EQ(shelf.get<A>([] { return std::unique_ptr<A>(); }), nullptr);
    EXPECT_EQ(shelf.find<A>(), nullptr) << "a factory that makes nothing leaves no entry";
    A* a = shelf.get<A>(makeA);
    ASSERT_NE(a, nullptr);
    // A second get returns the stored A without calling makeA, so made stays 1.
    EXPECT_EQ(shelf.get<A>(makeA), a);
    EXPECT_EQ(shelf.find<A>(), a);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(shelf.find<B>(), nullptr) << "keyed by the exact type";
    EXPECT_NE(shelf.get<B>([&] { return std::make_unique<B>(shelf, log); }), nullptr);

    // clear destroys B first because it is newer, and only after taking it off the shelf, so
    // find<B> is empty while A is still there. Then A goes, also already off the shelf.
    shelf.clear();
    EXPECT_EQ(log.join(" | ").toStdString(), "B, B on the shelf: 0, A: 1 | A, A on the shelf: 0");
    EXPECT_EQ(shelf.find<A>(), nullptr);
    EXPECT_EQ(shelf.find<B>(), nullptr);
}

} // namespace
