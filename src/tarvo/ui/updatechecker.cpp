#include "updatechecker.h"

#include "dialogs.h"
#include "modules.h"
#include "networkmodule.h"
#include "platform.h"
#include "updatecheck.h"
#include "weblinks.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tarvo {

UpdateChecker::UpdateChecker(common::Dialogs& dialogs, common::Platform& platform)
    : dialogs_(dialogs), platform_(platform), url_(updateUrl()),
      programName_(programFileName()), currentVersion_(GetVersionText())
{
}

UpdateChecker::~UpdateChecker() = default;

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

    if (!poster_) {
        auto* network = common::loadModule<modules::NetworkModule>(QStringLiteral("tarvo_network"));
        if (!network)
            return {};
        poster_ = network->createPoster();
    }
    // Fixed here so the request is the same on every machine and Qt build.
    const QList<std::pair<QByteArray, QByteArray>> headers{
        {"Content-Type", "application/x-www-form-urlencoded"},
        {"Accept", "text/html, */*"},
        {"User-Agent", "Mozilla/3.0 (compatible; Tarvo)"},
        {"Accept-Encoding", "identity"},
        {"Accept-Language", "de-DE,*"},
    };
    // Only the first line matters: a huge reply is cut at 64 KiB.
    return poster_->post(QUrl(url_), headers, updateRequestBody(programName_), timeoutMs_, 64 * 1024);
}

QString programFileName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace tarvo
