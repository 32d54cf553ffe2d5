#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

namespace modules {

// A form post. Destroying the poster ends a post still running without a
// word: its `done` is not called.
class FormPoster {
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    virtual ~FormPoster() = default;
    // Waits for the reply while the windows keep painting: the decoded body
    // of a successful reply, at most maxReply bytes of it; empty text when the
    // request fails or takes longer than timeoutMs.
    virtual QString post(const QUrl& url, const Headers& headers, const QByteArray& body,
                         int timeoutMs, qint64 maxReply)
        = 0;
    // The same post without waiting: returns at once, and `done` gets what
    // post() would return when the request has ended.
    virtual void postLater(const QUrl& url, const Headers& headers, const QByteArray& body,
                           int timeoutMs, qint64 maxReply, std::function<void(const QString&)> done)
        = 0;
};

// The network module: the only part of the programs that links Qt Network.
class NetworkModule {
public:
    virtual ~NetworkModule() = default;
    // False only when the system reports that there is no connection.
    virtual bool isOnline() = 0;
    // A poster without proxy; it keeps its cookies as long as it lives.
    virtual std::unique_ptr<FormPoster> createPoster() = 0;
};

} // namespace modules

#define TARVO_NETWORK_MODULE_IID "example.tarvo.NetworkModule/2"
Q_DECLARE_INTERFACE(modules::NetworkModule, TARVO_NETWORK_MODULE_IID)
