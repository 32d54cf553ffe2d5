#pragma once

#include <QDialog>

class KiruToolsHost;
class QLabel;

namespace common {
class Platform;
}

// Title, version and the links to the maker's pages.
class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(common::Platform& platform, QWidget* parent = nullptr);
    // Centred on the host's window, opening addresses through its platform.
    explicit TFormAbout(KiruToolsHost& host);

    // "Version " + the version text; set before each opening.
    void setVersionText(const QString& version);
    // Opens an address in the user's browser; nothing is reported when none opens.
    void OpenUrl(const QString& url);

private:
    common::Platform& platform_;
    QLabel* labelVersion_;
};
