// The update check against hostile servers on loopback: whatever the server
// does, the check is over within its time-out plus one second and shows
// nothing but what a reply that is no version shows.
#include "support/fakes.h"
#include "tarvo/core/updatecheck.h"
#include "tarvo/ui/updatechecker.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What the server does with a connection once the request has arrived.
using Behaviour = std::function<void(QTcpSocket* socket, quint16 port)>;

// A server in a thread of its own, so a client that waits without running
// the event loop can't stall it.
class HostileServer {
public:
    explicit HostileServer(Behaviour behaviour)
    {
        context_.moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            &context_, [this, behaviour] { setUp(behaviour); }, Qt::BlockingQueuedConnection);
    }
    ~HostileServer()
    {
        QMetaObject::invokeMethod(
            &context_, [this] { server_.reset(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    QString url() const
    {
        return QStringLiteral("http://127.0.0.1:%1/resources/checkfree.php").arg(port_);
    }

private:
    void setUp(const Behaviour& behaviour)
    {
        server_ = std::make_unique<QTcpServer>();
        server_->listen(QHostAddress::LocalHost, 0);
        port_ = server_->serverPort();
        QTcpServer* server = server_.get();
        QObject::connect(server, &QTcpServer::newConnection, server, [server, behaviour] {
            while (QTcpSocket* socket = server->nextPendingConnection()) {
                socket->setParent(server);
                // Answer once the head of the request is in.
                QObject::connect(
                    socket, &QTcpSocket::readyRead, socket, [socket, behaviour, server] {
                        if (socket->property("answered").toBool())
                            return;
                        socket->setProperty(
                            "seen", socket->property("seen").toByteArray() + socket->readAll());
                        if (!socket->property("seen").toByteArray().contains("\r\n\r\n"))
                            return;
                        socket->setProperty("answered", true);
                        behaviour(socket, server->serverPort());
                    });
            }
        });
    }

    QThread thread_;
    QObject context_; // lives in thread_: runs setUp and the teardown there
    std::unique_ptr<QTcpServer> server_;
    quint16 port_ = 0;
};

struct ServerCase {
    const char* name;
    Behaviour behaviour;
};

void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }

const QByteArray kHead200
    = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 8\r\n\r\n";

const ServerCase kCases[] = {
    {"accepts and never answers", [](QTcpSocket*, quint16) {}},
    {"trickles one byte a second",
     [](QTcpSocket* socket, quint16) {
         auto* timer = new QTimer(socket);
         QObject::connect(timer, &QTimer::timeout, socket, [socket] {
             const qsizetype sent = socket->property("sent").toLongLong();
             const QByteArray reply = kHead200 + "9.9.9.9\n";
             if (sent < reply.size())
                 socket->write(reply.mid(sent, 1));
             socket->setProperty("sent", sent + 1);
         });
         timer->start(1000);
     }},
    {"sends 50 MB",
     [](QTcpSocket* socket, quint16) {
         const qsizetype size = 50 * 1024 * 1024;
         socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                       + QByteArray::number(size) + "\r\nConnection: close\r\n\r\n");
         socket->write(QByteArray(size, '9'));
         socket->disconnectFromHost();
     }},
    {"redirects in a loop",
     [](QTcpSocket* socket, quint16 port) {
         socket->write(
             "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:" + QByteArray::number(port)
             + "/resources/checkfree.php\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
         socket->disconnectFromHost();
     }},
    {"closes mid-reply",
     [](QTcpSocket* socket, quint16) {
         socket->write(kHead200 + "9.9");
         socket->flush();
         socket->abort();
     }},
};

class HostileUpdateServer : public ::testing::TestWithParam<ServerCase> { };

TEST_P(HostileUpdateServer, CheckEndsWithinTimeOutPlusOneSecond)
{
    constexpr int timeoutMs = 1500;
    HostileServer server(GetParam().behaviour);
    testing_support::FakeDialogs dialogs;
    testing_support::FakePlatform platform;
    tarvo::UpdateChecker checker(dialogs, platform);
    checker.setUrl(server.url());
    checker.setCurrentVersion(QStringLiteral("1.4.0.0"));
    checker.setTimeout(timeoutMs);

    QElapsedTimer clock;
    clock.start();
    try {
        checker.CheckForUpdate();
    } catch (const tarvo::ConversionError&) {
        // A reply that is no version goes to the general error report.
    }
    const qint64 elapsed = clock.elapsed();
    EXPECT_LE(elapsed, timeoutMs + 1000);
    EXPECT_TRUE(platform.openedUrls.isEmpty()) << "a broken reply was taken for an update";
}

INSTANTIATE_TEST_SUITE_P(Servers, HostileUpdateServer, ::testing::ValuesIn(kCases));

} // namespace
