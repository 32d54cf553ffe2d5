/*
 * Tests the update check, from the pure version and request helpers up to the networked
 * UpdateChecker. isUpdateAvailable compares the running version with the first trimmed line of a
 * reply, using integer keys from versionKey, and updateRequestBody builds the form body that is
 * sent. CheckFixture points a checker at a local HttpTestServer and the fakes. The tests then
 * check the exact request bytes, the message and home-page opening for a newer version, and
 * silence for equal or older versions, error statuses, timeouts and offline use. They also check
 * that a reply that is no number ends in the general error report.
 */
#include "common/ui/errorreport.h"
#include "support/eventually.h"
#include "support/fakes.h"
#include "support/httptestserver.h"
#include "tarvo/core/updatecheck.h"
#include "tarvo/ui/updatechecker.h"
#include "tarvo/core/weblinks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using testing_support::FakeDialogs;
using testing_support::FakePlatform;
using testing_support::HttpTestServer;

// The one message text the tests expect when a newer version exists.
const QString kUpdateMessage = QStringLiteral("Ein Update Ihrer Software ist verfügbar");

// One comparison row. name becomes the test-name suffix through the name generator below, and
// newer is the expected result.
struct VersionCase {
    const char* name;
    const char* current;
    const char* reply;
    bool newer;
};

class VersionCompare : public testing::TestWithParam<VersionCase> { };

TEST_P(VersionCompare, ComparesTheKeysAsNumbers)
{
    const auto& c = GetParam();
    EXPECT_EQ(tarvo::isUpdateAvailable(QString::fromUtf8(c.current), QString::fromUtf8(c.reply)),
              c.newer);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, VersionCompare,
    testing::Values(VersionCase{"newer_build", "1.4.0.0", "1.4.0.1", true},
                    VersionCase{"same", "1.4.0.0", "1.4.0.0", false},
                    VersionCase{"older", "1.4.0.0", "1.3.9.9", false},
                    VersionCase{"two_parts_count_as_small", "1.4.0.0", "1.5", false},
                    VersionCase{"only_first_line_trimmed", "1.4.0.0", "  1.4.0.2 \r\n9.9.9.9\r\n",
                                true},
                    VersionCase{"empty_reply", "1.4.0.0", "", false},
                    VersionCase{"no_running_version", "", "1.4.0.1", false},
                    VersionCase{"blank_first_line", "1.4.0.0", "   \r\n1.5.0.0", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VersionKey, RejectsWhatIsNoWholeNumber)
{
    EXPECT_EQ(tarvo::versionKey(QStringLiteral("1.4.0.0")), 1400);
    for (const char* bad : {"<!DOCTYPE html>", "1.4.0.0b", "9.9.9.9.9.9.9.9.9.9"}) {
        try {
            tarvo::versionKey(QString::fromUtf8(bad));
            ADD_FAILURE() << bad;
        } catch (const tarvo::ConversionError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith("ist kein gültiger Integerwert"))
                << e.what();
        }
    }
}

TEST(UpdateRequestBody, LowersOnlyAsciiCapitalsAndEncodesNothing)
{
    // Only capital letters are lowered ("Tarvo.EXE" becomes "tarvo.exe"), and the dot stays
    // unescaped.
    EXPECT_EQ(tarvo::updateRequestBody(QStringLiteral("tarvo")),
              QByteArray("AppName=tarvo&MM_SUBMIT=Absenden"));
    EXPECT_EQ(tarvo::updateRequestBody(QStringLiteral("Tarvo.EXE")),
              QByteArray("AppName=tarvo.exe&MM_SUBMIT=Absenden"));
}

// Each test gets a fresh server and a checker wired to the fakes. The checker is set to program
// name tarvo and running version 1.4.0.0.
struct CheckFixture : testing::Test {
    FakeDialogs dialogs;
    FakePlatform platform;
    HttpTestServer server;
    tarvo::UpdateChecker checker{dialogs, platform};

    CheckFixture()
    {
        checker.setUrl(server.url(QStringLiteral("/resources/checkfree.php")));
        checker.setProgramName(QStringLiteral("tarvo"));
        checker.setCurrentVersion(QStringLiteral("1.4.0.0"));
    }
};

TEST_F(CheckFixture, SendsTheRequestByteForByte)
{
    server.response = HttpTestServer::ok("1.4.0.0\r\n", "text/plain");
    checker.CheckForUpdate();
    ASSERT_EQ(server.requests.size(), 1);
    // The whole request is compared, header order included. Host carries the server's port, and
    // Content-Length 32 is the length of "AppName=tarvo&MM_SUBMIT=Absenden" (13 + 19 characters).
    const QByteArray expected = "POST /resources/checkfree.php HTTP/1.1\r\n"
                                "Host: 127.0.0.1:"
        + QByteArray::number(server.serverPort())
        + "\r\n"
          "Content-Type: application/x-www-form-urlencoded\r\n"
          "Accept: text/html, */*\r\n"
          "User-Agent: Mozilla/3.0 (compatible; Tarvo)\r\n"
          "Accept-Encoding: identity\r\n"
          "Accept-Language: de-DE,*\r\n"
          "Content-Length: 32\r\n"
          "Connection: Keep-Alive\r\n"
          "\r\n"
          "AppName=tarvo&MM_SUBMIT=Absenden";
    EXPECT_EQ(server.requests.first().toStdString(), expected.toStdString());
}

TEST_F(CheckFixture, NewerVersionTellsTheUserThenOpensTheHomePage)
{
    // Only the first line is read. The result is one Plain message, then the https home page.
    server.response = HttpTestServer::ok("1.4.0.1\r\n<p>further lines</p>");
    checker.CheckForUpdate();
    EXPECT_EQ(dialogs.messages(), QStringList{kUpdateMessage});
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.first().kind, common::MessageKind::Plain);
    EXPECT_EQ(platform.openedUrls, QStringList{tarvo::homePageSecureUrl()});
    EXPECT_TRUE(tarvo::homePageSecureUrl().startsWith("https://"));
}

TEST_F(CheckFixture, SameOrOlderVersionShowsNothing)
{
    // Each call sends its own request: three replies give three requests, and none shows anything.
    for (const QByteArray reply : {"1.4.0.0", "1.3.9.9", "1.5"}) {
        server.response = HttpTestServer::ok(reply);
        checker.CheckForUpdate();
    }
    EXPECT_EQ(server.requests.size(), 3);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(platform.openedUrls.isEmpty());
}

TEST_F(CheckFixture, HtmlPageEndsInTheGeneralErrorReport)
{
    // The checker does not catch the conversion error. It reaches the application's general error
    // report, which records into these fakes only while they are installed on the Application.
    auto* app = static_cast<common::Application*>(QCoreApplication::instance());
    app->setDialogs(&dialogs);
    server.response = HttpTestServer::ok("<html>Wartung</html>");
    bool returned = false;
    // Running the check from a zero-delay timer lets the exception leave the lambda. returned
    // therefore stays false while the application reports a Failure.
    QTimer::singleShot(0, app, [&] {
        checker.CheckForUpdate();
        returned = true;
    });
    ASSERT_EQ_SOON(dialogs.shown.size(), 1);
    // Uninstalled before the fixture's fakes are destroyed.
    app->setDialogs(nullptr);
    EXPECT_FALSE(returned);
    EXPECT_EQ(dialogs.shown.first().kind, common::MessageKind::Failure);
    EXPECT_EQ(dialogs.shown.first().text, "'<html>Wartung</html>' ist kein gültiger Integerwert.");
}

TEST_F(CheckFixture, ErrorStatusIsSwallowed)
{
    // A 404 is ignored even though its body looks like a newer version.
    server.response
        = "HTTP/1.1 404 Not Found\r\nContent-Length: 7\r\nConnection: close\r\n\r\n1.9.9.9";
    checker.CheckForUpdate();
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// The server never answers. With the timeout shortened to 400 ms, the call must return well within
// 3 s. The 20 ms timer must tick more than five times meanwhile, which proves that the wait keeps
// the event loop running.
TEST_F(CheckFixture, SilentServerIsGivenUpAfterTheTimeOutWhileEventsRun)
{
    checker.setTimeout(400); // the real check uses kTimeoutMs
    int ticks = 0;
    QTimer painter;
    QObject::connect(&painter, &QTimer::timeout, [&ticks] { ++ticks; });
    painter.start(20);
    QElapsedTimer clock;
    clock.start();
    checker.CheckForUpdate();
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_GT(ticks, 5) << "the event loop must keep running while waiting";
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(platform.openedUrls.isEmpty());
    EXPECT_EQ(tarvo::UpdateChecker::kTimeoutMs, 5000);
}

TEST_F(CheckFixture, OfflineSendsNothing)
{
    // Offline, RequestLatestVersion returns an empty string without sending a request.
    platform.online = false;
    server.response = HttpTestServer::ok("9.9.9.9");
    EXPECT_TRUE(checker.RequestLatestVersion().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(CheckFixture, ReplyIsDecodedByItsCharset)
{
    // The reply's Latin-1 byte must come back as the character that the declared charset maps it
    // to.
    server.response = HttpTestServer::ok("1.4.0.0 \xe4", "text/plain; charset=ISO-8859-1");
    EXPECT_EQ(checker.RequestLatestVersion(), QStringLiteral("1.4.0.0 ä"));
}

TEST(Version, IsTheProjectVersion)
{
    EXPECT_EQ(tarvo::GetVersionText(), QStringLiteral("1.4.0.0"));
}

} // namespace
