// The main window's commands that lead to the informational windows, the web
// pages, the update check and the cost distribution.
#include "tarvo/ui/energypanel.h"
#include "tarvo/ui/TFormAbout.h"
#include "tarvo/ui/TFormFreeware.h"
#include "tarvo/ui/TFormHilfe.h"
#include "tarvo/ui/TFormKiru.h"
#include "tarvo/ui/TFormProz.h"
#include "common/core/dialogs.h"
#include "common/core/platform.h"
#include "tarvo/ui/updatechecker.h"
#include "tarvo/core/weblinks.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <utility>

namespace {

// The object `used` points to; when there is none and `create` is set, the
// one on the shelf, made by `make` if need be.
template <class T, class Make> T* whenNeeded(T*& used, WindowShelf& shelf, bool create, Make make)
{
    if (!used && create)
        used = shelf.get<T>(make);
    return used;
}

// Windows made without a parent (they keep their own font and palette) still
// belong to the main window: under Wayland the compositor opens a dialog by
// its owner only when it knows it, and places it anywhere otherwise.
void ownBy(QWidget* window, QWidget* owner)
{
    window->winId();
    if (window->windowHandle() && owner->windowHandle())
        window->windowHandle()->setTransientParent(owner->windowHandle());
}

} // namespace

void TFormKiru::ShowStartScreen()
{
    if (!whenNeeded(windows_.FormFreeware, shelf_, createWindows_,
                    [this] { return std::make_unique<TFormFreeware>(host()); }))
        return;
    windows_.FormFreeware->setTitle(QStringLiteral("Tarvo"));
    windows_.FormFreeware->setLanguage(0);
    windows_.FormFreeware->exec();
}

void TFormKiru::CheckForUpdate()
{
    // Made only now: the network stack is not loaded before the main window is up.
    if (!whenNeeded(windows_.HttpClient1, shelf_, createWindows_,
                    [this] { return std::make_unique<tarvo::UpdateChecker>(host()); }))
        return;
    windows_.HttpClient1->requestLatestVersionLater([this](const QString& reply) {
        updateReply_ = reply;
        QTimer::singleShot(0, this, &TFormKiru::showUpdateReplyWhenFree);
    });
}

void TFormKiru::showUpdateReplyWhenFree()
{
    // The message belongs to this window: it waits while another modal
    // window is open, and is dropped when this one has closed.
    if (!updateReply_ || !windows_.HttpClient1 || !isVisible() || QApplication::activeModalWidget())
        return;
    const QString reply = *std::exchange(updateReply_, std::nullopt);
    // A reply that is no version is shown as the general error report.
    common::reportingFailure(dialogs_, [&] { windows_.HttpClient1->CheckReply(reply); });
}

void TFormKiru::Updates1Click() { platform_.openUrl(tarvo::homePageSecureUrl()); }

void TFormKiru::SpeedButtonHelpClick()
{
    if (whenNeeded(windows_.FormHilfe, shelf_, createWindows_,
                   [] { return std::make_unique<TFormHilfe>(); })) {
        ownBy(windows_.FormHilfe, window());
        windows_.FormHilfe->exec();
    }
}

void TFormKiru::Info2Click()
{
    // Centred on this window.
    if (!whenNeeded(windows_.FormAbout, shelf_, createWindows_,
                    [this] { return std::make_unique<TFormAbout>(host()); }))
        return;
    windows_.FormAbout->setVersionText(tarvo::GetVersionText());
    windows_.FormAbout->exec();
}

void TFormKiru::Image1Click() { platform_.openUrl(tarvo::partnerGasUrl()); }

void TFormKiru::Image2Click() { platform_.openUrl(tarvo::partnerStromUrl()); }

void TFormKiru::Button3Click()
{
    // Always the gas panel's results, whichever panel is visible.
    if (whenNeeded(windows_.FormProz, shelf_, createWindows_,
                   [this] { return std::make_unique<TFormProz>(host()); })
        && windows_.FormProz->takeOver(PanelGas->edit(tarvo::FieldRole::Total)->text(),
                                       PanelGas->edit(tarvo::FieldRole::Consumption)->text())) {
        ownBy(windows_.FormProz, window());
        windows_.FormProz->exec();
    }
}
