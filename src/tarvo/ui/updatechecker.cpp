/*
 * Asks a server for the current version by posting a form through a network module loaded at first
 * use. CheckForUpdate requests and compares in one blocking step. requestLatestVersionLater only
 * fetches, and the caller passes the reply to CheckReply. URL, program name and version come from
 * the constructor and can be changed by the setters before a request.
 */
#include "tarvo/ui/updatechecker.h"

#include "common/core/dialogs.h"
#include "tarvo/ui/kirutoolshost.h"
#include "common/ui/modules.h"
#include "modules/networkmodule.h"
#include "common/core/platform.h"
#include "tarvo/core/updatecheck.h"
#include "tarvo/core/weblinks.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tarvo {

UpdateChecker::UpdateChecker(KiruToolsHost& host) : UpdateChecker(host.dialogs(), host.platform())
{
}

UpdateChecker::UpdateChecker(common::Dialogs& dialogs, common::Platform& platform)
    : dialogs_(dialogs), platform_(platform), url_(updateUrl()), programName_(programFileName()),
      currentVersion_(GetVersionText())
{
}

UpdateChecker::~UpdateChecker() = default;

void UpdateChecker::CheckForUpdate() { CheckReply(RequestLatestVersion()); }

void UpdateChecker::CheckReply(const QString& reply)
{
    // Nothing is shown when the reply is not newer; per the header, a reply that is no version
    // throws from here.
    if (isUpdateAvailable(currentVersion_, reply)) {
        dialogs_.message(common::MessageKind::Plain,
                         QStringLiteral("Ein Update Ihrer Software ist verfügbar"));
        platform_.openUrl(homePageSecureUrl());
    }
}

namespace {

// Fixed here so the request is the same on every machine and Qt build.
const modules::FormPoster::Headers kHeaders{
    {"Content-Type", "application/x-www-form-urlencoded"},
    {"Accept", "text/html, */*"},
    {"User-Agent", "Mozilla/3.0 (compatible; Tarvo)"},
    {"Accept-Encoding", "identity"},
    {"Accept-Language", "de-DE,*"},
};
// Only the first line matters: a huge reply is cut.
constexpr qint64 kMaxReply = 64 * 1024;

} // namespace

modules::FormPoster* UpdateChecker::poster()
{
    // Checked at every call, so going offline stops requests without loading the module or
    // dropping an existing poster.
    if (!platform_.isOnline())
        return nullptr;
    if (!poster_) {
        auto* network = common::loadModule<modules::NetworkModule>(QStringLiteral("tarvo_network"));
        // When the module can't be loaded nothing is kept, so the next request tries loading it
        // again.
        if (!network)
            return nullptr;
        poster_ = network->createPoster();
    }
    return poster_.get();
}

QString UpdateChecker::RequestLatestVersion()
{
    modules::FormPoster* p = poster();
    if (!p)
        return {};
    // Blocks until the reply, the timeout or a failure.
    return p->post(QUrl(url_), kHeaders, updateRequestBody(programName_), timeoutMs_, kMaxReply);
}

void UpdateChecker::requestLatestVersionLater(std::function<void(const QString&)> replied)
{
    modules::FormPoster* p = poster();
    if (!p) {
        // Here the callback runs before this call returns, not later.
        replied(QString());
        return;
    }
    p->postLater(QUrl(url_), kHeaders, updateRequestBody(programName_), timeoutMs_, kMaxReply,
                 std::move(replied));
}

// Dropping the poster ends its request; the next request makes a new poster, without the earlier
// cookies.
void UpdateChecker::cancel() { poster_.reset(); }

QString programFileName() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }

} // namespace tarvo
