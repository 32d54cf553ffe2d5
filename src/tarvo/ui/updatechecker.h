#pragma once

#include <QString>

#include <functional>
#include <memory>

class KiruToolsHost;

namespace common {
class Dialogs;
class Platform;
} // namespace common

namespace modules {
class FormPoster;
}

namespace tarvo {

// Asks the update server once which version is current and points the user
// to the home page when it is newer than the running one.
class UpdateChecker {
public:
    // The whole request gives up silently after this long.
    static constexpr int kTimeoutMs = 5000;

    UpdateChecker(common::Dialogs& dialogs, common::Platform& platform);
    explicit UpdateChecker(KiruToolsHost& host);
    ~UpdateChecker();

    void setUrl(const QString& url) { url_ = url; }
    void setProgramName(const QString& name) { programName_ = name; }
    void setCurrentVersion(const QString& version) { currentVersion_ = version; }
    void setTimeout(int ms) { timeoutMs_ = ms; }

    // Throws tarvo::ConversionError when the reply is no version; the
    // caller lets it reach the general error report.
    void CheckForUpdate();
    // The reply body, or empty text when offline or the request fails.
    QString RequestLatestVersion();

    // The same request without waiting: returns at once, and `replied` gets
    // the reply body (empty text when offline or the request fails).
    void requestLatestVersionLater(std::function<void(const QString&)> replied);
    // Ends a request still running, without a word: its `replied` is not called.
    void cancel();
    // The comparison and the message for a reply; throws like CheckForUpdate().
    void CheckReply(const QString& reply);

private:
    modules::FormPoster* poster();

    common::Dialogs& dialogs_;
    common::Platform& platform_;
    QString url_;
    QString programName_;
    QString currentVersion_;
    int timeoutMs_ = kTimeoutMs;
    // Made on the first check; lives as long as the checker (or until a
    // cancel), so cookies last the run.
    std::unique_ptr<modules::FormPoster> poster_;
};

// The program's file name as this platform has it ("tarvo").
QString programFileName();

} // namespace tarvo
