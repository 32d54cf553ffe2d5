/*
 * Builds the modal info dialog: a grey panel of centred white labels with a cream text shadow, and
 * an OK button. The product, version and partner labels open the home page, the donate label opens
 * the donation page, and both go through the platform. The thanks text and OK close the dialog.
 * setVersionText fills the version label before each opening.
 */
#include "tarvo/ui/TFormAbout.h"

#include "common/ui/accessibility.h"
#include "common/ui/chrome.h"
#include "tarvo/ui/linkwidgets.h"
#include "tarvo/ui/kirutoolshost.h"
#include "common/core/platform.h"
#include "tarvo/ui/toolwindow.h"
#include "tarvo/core/weblinks.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Colour of the text shadow under every label.
const QColor kCream(255, 251, 240);

// Each label is centred, white on a transparent background, in Tahoma at size 13, with underline
// only for the ones that act as links.
QLabel* aboutLabel(QWidget* parent, const char* name, const QString& text, bool underline)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont f = tarvo::uiFont(QStringLiteral("Tahoma"), 13);
    f.setUnderline(underline);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    tarvo::addTextShadow(label, kCream);
    return label;
}

} // namespace

// Uses the host's platform and the host's tool owner as parent.
TFormAbout::TFormAbout(KiruToolsHost& host) : TFormAbout(host.platform(), host.toolOwner()) { }

TFormAbout::TFormAbout(common::Platform& platform, QWidget* parent)
    : QDialog(parent), platform_(platform)
{
    setObjectName(QStringLiteral("TFormAbout"));
    // The caption stays empty: screen readers announce this name instead.
    setAccessibleName(QStringLiteral("Info"));
    // A dialog frame without a close box; the caption stays empty.
    common::installDialogFrame(this);
    tarvo::placeAtEachOpening(this, tarvo::Place::Owner);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setStyleSheet(
        QStringLiteral("#Panel1 { background: #6e7683; border: 2px solid #6e7683; }"));
    outer->addWidget(panel);

    auto* lay = new QVBoxLayout(panel);
    lay->setContentsMargins(14, 14, 14, 14);
    lay->setSpacing(8);

    auto* product = aboutLabel(panel, "LabelProduct", QStringLiteral("Tarvo"), false);
    // Replaces the whole Tahoma font set by aboutLabel, so this label keeps no underline.
    product->setFont(tarvo::uiFont(QStringLiteral("Century Gothic"), 27));
    labelVersion_ = aboutLabel(panel, "LabelVersion", QStringLiteral("Version"), false);
    auto* copyright = aboutLabel(panel, "LabelCopyright",
                                 QStringLiteral("© 2024 Tarvo\nAlle Rechte vorbehalten"), false);
    auto* partner = aboutLabel(panel, "LabelPartner", QStringLiteral("Tarifvergleich Partner"),
                               true);
    auto* donate = aboutLabel(panel, "LabelDonate", QStringLiteral("Unterstützen Sie Freeware"),
                              true);
    auto* thanks = aboutLabel(panel, "LabelThanks",
                              QStringLiteral("Jede Spende hilft, auch in Zukunft Freeware "
                                             "entwickeln und anbieten zu können."),
                              false);
    // The long thanks text wraps inside a fixed 203 by 48 box instead of widening the dialog.
    thanks->setWordWrap(true);
    thanks->setFixedSize(203, 48);

    // Three labels share this one action, so they all lead to the same page.
    const auto openHome = [this] { OpenUrl(tarvo::homePageUrlNoSlash()); };
    tarvo::onClick(product, openHome, true);
    tarvo::onClick(labelVersion_, openHome, true);
    tarvo::onClick(partner, openHome, true);
    tarvo::onClick(
        donate, [this] { OpenUrl(tarvo::donationPageUrl()); }, true);
    // A click on the thanks text closes the dialog like OK.
    tarvo::onClick(
        thanks, [this] { accept(); }, false);

    lay->addWidget(product);
    lay->addWidget(labelVersion_);
    lay->addWidget(copyright);
    lay->addSpacing(6);
    lay->addWidget(partner);
    lay->addWidget(donate);
    lay->addWidget(thanks, 0, Qt::AlignHCenter);
    lay->addStretch(1);

    auto* ok = new QPushButton(QStringLiteral("OK"), panel);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setFixedSize(169, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    lay->addWidget(ok, 0, Qt::AlignHCenter);

    // The 234 by 291 content size, plus whatever margins the dialog frame installed.
    resize(QSize(234, 291).grownBy(contentsMargins()));
    common::setAccessibleNamesFromBuddies(this);
}

void TFormAbout::setVersionText(const QString& version)
{
    labelVersion_->setText(QStringLiteral("Version ") + version);
}

void TFormAbout::OpenUrl(const QString& url) { platform_.openUrl(url); }
