// The main window's commands that lead to the informational windows, the web
// pages, the update check and the cost distribution.
#include "TFormAbout.h"
#include "TFormFreeware.h"
#include "TFormHilfe.h"
#include "TFormKiru.h"
#include "TFormProz.h"
#include "platform.h"
#include "updatechecker.h"
#include "weblinks.h"

#include <QLineEdit>

namespace {

// The start-up's waits run event loops while the main window is being shown;
// the window system may then hand it its default size. It keeps its own.
class KeepSize {
public:
    explicit KeepSize(QWidget* window) : window_(window), size_(window->size()) { }
    ~KeepSize()
    {
        if (window_->size() != size_)
            window_->resize(size_);
    }

private:
    QWidget* window_;
    QSize size_;
};

} // namespace

void TFormKiru::ShowStartScreen()
{
    if (!FormFreeware)
        return;
    FormFreeware->setTitle(QStringLiteral("Tarvo"));
    FormFreeware->setLanguage(0);
    KeepSize keep(this);
    FormFreeware->exec();
}

void TFormKiru::CheckForUpdate()
{
    // A reply that is no version is not caught here: it reaches the general
    // error report at the end of the start-up.
    if (!HttpClient1)
        return;
    KeepSize keep(this);
    HttpClient1->CheckForUpdate();
}

void TFormKiru::Updates1Click()
{
    platform_.openUrl(tarvo::homePageSecureUrl());
}

void TFormKiru::SpeedButtonHelpClick()
{
    if (FormHilfe)
        FormHilfe->exec();
}

void TFormKiru::Info2Click()
{
    if (!FormAbout)
        return;
    FormAbout->setVersionText(tarvo::GetVersionText());
    FormAbout->exec();
}

void TFormKiru::Image1Click()
{
    platform_.openUrl(tarvo::partnerGasUrl());
}

void TFormKiru::Image2Click()
{
    platform_.openUrl(tarvo::partnerStromUrl());
}

void TFormKiru::Button3Click()
{
    // Always the gas panel's results, whichever panel is visible.
    if (FormProz && FormProz->takeOver(EditTotal->text(), EditKwh->text()))
        FormProz->exec();
}
