#include "updatechecker.h"

#include "dialogs.h"
#include "platform.h"
#include "updatecheck.h"
#include "weblinks.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

namespace tarvo {

namespace {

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
    return QString::fromLatin1(body);
}

} // namespace

UpdateChecker::UpdateChecker(common::Dialogs& dialogs, common::Platform& platform)
    : dialogs_(dialogs), platform_(platform), url_(updateUrl()),
      programName_(programFileName()), currentVersion_(GetVersionText())
{
    manager_.setProxy(QNetworkProxy::NoProxy);
}

void UpdateChecker::CheckForUpdate()
{
    const QString reply = RequestLatestVersion();
    if (isUpdateAvailable(currentVersion_, reply)) {
        dialogs_.message(common::MessageKind::Plain,
                         QStringLiteral("Ein Update Ihrer Software ist verfügbar"));
        platform_.openUrl(homePageSecureUrl());
    }
}

QString UpdateChecker::RequestLatestVersion()
{
    if (!platform_.isOnline())
        return {};

    QNetworkRequest request{QUrl(url_)};
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QByteArrayLiteral("Mozilla/3.0 (compatible; Tarvo)"));
    // Fixed here so the request is the same on every machine and Qt build.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setRawHeader("Accept-Language", "de-DE,*");
    request.setTransferTimeout(timeoutMs_);

    QNetworkReply* reply = manager_.post(request, updateRequestBody(programName_));
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Only the first line matters: a huge reply is cut instead of buffered whole.
    constexpr qint64 maxReply = 64 * 1024;
    QByteArray body;
    bool capped = false;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->read(maxReply - body.size());
        if (body.size() >= maxReply && !capped) {
            capped = true;
            loop.quit();
        }
    });
    deadline.start(timeoutMs_);
    // Windows keep painting while we wait; input waits until the check is over.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    QString result;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (capped && status >= 200 && status < 300) {
        result = decodeBody(body, reply->rawHeader("Content-Type"));
        reply->abort();
    } else if (!capped && reply->error() == QNetworkReply::NoError) {
        body += reply->readAll();
        result = decodeBody(body, reply->rawHeader("Content-Type"));
    }
    reply->deleteLater();
    return result;
}

QString programFileName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace tarvo
