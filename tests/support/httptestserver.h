#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <utility>

namespace testing_support {

// A one-shot HTTP server on 127.0.0.1 (a free port): it keeps the raw bytes
// of each request and answers with `response`; when `response` is empty, it
// answers only when answerWaiting() is called.
class HttpTestServer : public QTcpServer {
public:
    QByteArray response;
    QList<QByteArray> requests; // complete requests, head and body

    HttpTestServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, &HttpTestServer::accept);
    }

    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }

    // A status-200 reply with the given body and content type.
    static QByteArray ok(const QByteArray& body,
                         const QByteArray& contentType = "text/html; charset=UTF-8")
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    // Answers, with `response`, the requests that came in while it was empty.
    void answerWaiting()
    {
        for (QTcpSocket* socket : std::exchange(waiting_, {})) {
            if (socket) {
                socket->write(response);
                socket->disconnectFromHost();
            }
        }
    }

private:
    QList<QPointer<QTcpSocket>> waiting_;

    void accept()
    {
        while (QTcpSocket* socket = nextPendingConnection()) {
            socket->setParent(this);
            auto* buffer = new QByteArray;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                if (!complete(*buffer))
                    return;
                requests << *buffer;
                buffer->clear();
                if (!response.isEmpty()) {
                    socket->write(response);
                    socket->disconnectFromHost();
                } else {
                    waiting_ << socket;
                }
            });
            connect(socket, &QObject::destroyed, this, [buffer] { delete buffer; });
        }
    }

    // The head has ended and the body has its Content-Length.
    static bool complete(const QByteArray& data)
    {
        const qsizetype headEnd = data.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        qsizetype length = 0;
        for (const QByteArray& line : data.left(headEnd).split('\n')) {
            const QByteArray l = line.trimmed();
            if (l.toLower().startsWith("content-length:"))
                length = l.mid(15).trimmed().toLongLong();
        }
        return data.size() >= headEnd + 4 + length;
    }
};

} // namespace testing_support
