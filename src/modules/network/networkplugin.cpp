/*
 * Implements the network module as a Qt plugin. NetworkPlugin answers whether the system reports a
 * connection and hands out Poster objects, each with its own QNetworkAccessManager that uses no
 * proxy. A Poster's postLater sends a POST, arms a single-shot deadline timer owned by the reply,
 * and collects the body in a shared buffer until either the byte cap is reached or the reply
 * finishes; one finish lambda then disconnects, decodes, schedules deletion and calls `done`.
 * post() wraps postLater in a local event loop that leaves out user input.
 */
#include "modules/networkmodule.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

#include <memory>

namespace {

// Looks for "charset=" case-insensitively but cuts the name out of the unlowered header at the
// same offset, so the name keeps its case. Example: `text/html; Charset="UTF-8"; x` gives
// `"UTF-8"; x`, then `"UTF-8"` after the cut at ';', then UTF-8 once the quotes are removed.
QString decodeBody(const QByteArray& body, const QByteArray& contentType)
{
    // The character set the reply declares; HTTP's old default otherwise.
    const qsizetype at = contentType.toLower().indexOf("charset=");
    if (at >= 0) {
        QByteArray name = contentType.mid(at + 8).trimmed();
        const qsizetype end = name.indexOf(';');
        if (end >= 0)
            name.truncate(end);
        name.replace('"', QByteArray());
        QStringDecoder decoder(name.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    // With no charset, or one QStringDecoder does not know, each byte becomes the character with
    // the same code.
    return QString::fromLatin1(body);
}

// The manager is a member, so the replies it creates are its children and are destroyed with the
// poster.
class Poster : public modules::FormPoster {
public:
    Poster() { manager_.setProxy(QNetworkProxy::NoProxy); }

    ~Poster() override
    {
        // Posts still running end here, silently.
        for (QNetworkReply* reply : manager_.findChildren<QNetworkReply*>()) {
            // Disconnecting before abort keeps the finished signal that abort emits from reaching
            // finish, so `done` is not called for these posts.
            reply->disconnect();
            reply->abort();
        }
    }

    QString post(const QUrl& url, const Headers& headers, const QByteArray& body, int timeoutMs,
                 qint64 maxReply) override
    {
        QString result;
        bool ended = false;
        QEventLoop loop;
        // The callback sets `ended` as well as quitting, because quit() before exec() would not
        // stop a loop started afterwards.
        postLater(url, headers, body, timeoutMs, maxReply, [&](const QString& reply) {
            result = reply;
            ended = true;
            loop.quit();
        });
        // Windows keep painting while we wait; input waits until the reply is in.
        if (!ended)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        // Empty after a failure, a timeout, or a capped reply without a 2xx status, since finish
        // leaves its text empty in those cases.
        return result;
    }

    void postLater(const QUrl& url, const Headers& headers, const QByteArray& body, int timeoutMs,
                   qint64 maxReply, std::function<void(const QString&)> done) override
    {
        QNetworkRequest request{url};
        for (const auto& [name, value] : headers)
            request.setRawHeader(name, value);
        // The transfer timeout fires only when no data moves for timeoutMs; the deadline below
        // also ends a post whose data keeps trickling in.
        request.setTransferTimeout(timeoutMs);

        QNetworkReply* reply = manager_.post(request, body);
        // Parented to the reply, so it is deleted with it. Its abort makes the reply finish with
        // an error, which takes the finish(false) path and gives empty text.
        auto* deadline = new QTimer(reply);
        deadline->setSingleShot(true);
        QObject::connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);

        // Shared, so the readyRead handler and finish work on the same bytes even though each
        // lambda holds its own copy.
        auto received = std::make_shared<QByteArray>();
        // Ends the post once: the reply is read, freed, and handed on.
        const auto finish = [reply, received, done](bool capped) {
            // Disconnecting first lets finish run only once: the abort after a capped read would
            // otherwise emit finished and call it again.
            reply->disconnect();
            QString result;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // A capped body counts only with a 2xx status. Example: maxReply 1000 and a 5000-byte
            // reply with status 200 gives the first 1000 bytes decoded, and the rest is never
            // read.
            if (capped && status >= 200 && status < 300) {
                result = decodeBody(*received, reply->rawHeader("Content-Type"));
                reply->abort();
            } else if (!capped && reply->error() == QNetworkReply::NoError) {
                *received += reply->readAll();
                result = decodeBody(*received, reply->rawHeader("Content-Type"));
            }
            // deleteLater rather than delete, because finish runs inside one of the reply's own
            // signals.
            reply->deleteLater();
            done(result);
        };
        // A huge reply is cut instead of buffered whole.
        QObject::connect(reply, &QNetworkReply::readyRead, reply,
                         [reply, received, maxReply, finish] {
                             *received += reply->read(maxReply - received->size());
                             // The read above asks for at most the bytes still allowed, so the
                             // buffer never grows past maxReply. With maxReply 0, the first
                             // readyRead already ends the post with empty text.
                             if (received->size() >= maxReply)
                                 finish(true);
                         });
        QObject::connect(reply, &QNetworkReply::finished, reply, [finish] { finish(false); });
        deadline->start(timeoutMs);
    }

private:
    QNetworkAccessManager manager_;
};

class NetworkPlugin : public QObject, public modules::NetworkModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TARVO_NETWORK_MODULE_IID)
    Q_INTERFACES(modules::NetworkModule)

public:
    // Loads a reachability backend on first use. When none loads or no instance exists, the answer
    // is true. Only Disconnected counts as offline, so an unknown or local-only reachability still
    // reads as online.
    bool isOnline() override
    {
        if (!QNetworkInformation::instance()
            && !QNetworkInformation::loadBackendByFeatures(
                QNetworkInformation::Feature::Reachability))
            return true; // no backend answers: try the network anyway
        const auto* info = QNetworkInformation::instance();
        if (!info)
            return true;
        return info->reachability() != QNetworkInformation::Reachability::Disconnected;
    }

    std::unique_ptr<modules::FormPoster> createPoster() override
    {
        // Each call gets a fresh poster with its own manager, so posters share no cookies.
        return std::make_unique<Poster>();
    }
};

} // namespace

#include "networkplugin.moc"
