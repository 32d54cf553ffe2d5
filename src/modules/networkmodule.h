#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <utility>

namespace modules {

// A form post that waits for its reply while the windows keep painting.
class FormPoster {
public:
    virtual ~FormPoster() = default;
    // The decoded body of a successful reply, at most maxReply bytes of it;
    // empty text when the request fails or takes longer than timeoutMs.
    virtual QString post(const QUrl& url, const QList<std::pair<QByteArray, QByteArray>>& headers,
                         const QByteArray& body, int timeoutMs, qint64 maxReply) = 0;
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

#define TARVO_NETWORK_MODULE_IID "example.tarvo.NetworkModule/1"
Q_DECLARE_INTERFACE(modules::NetworkModule, TARVO_NETWORK_MODULE_IID)
