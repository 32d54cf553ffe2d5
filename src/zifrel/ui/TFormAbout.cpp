#include "zifrel/ui/TFormAbout.h"
#include "zifrel/ui/dialogframe.h"

#include "common/ui/accessibility.h"
#include "common/core/buildconfig.h"
#include "common/ui/chrome.h"
#include "common/core/platform.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace zifrel::ui;

namespace {

// The maker's address in its German form (the calculator's page) or its
// international form. The label shows the host only; a click opens the
// address as configured, not a guess built from the host.
QString homeAddress(zifrel::Language language)
{
    return language != zifrel::Language::German ? QStringLiteral(TARVO_HOME_URL_INTL)
                                                : QStringLiteral(ZIFREL_HOME_URL);
}

} // namespace

TFormAbout::TFormAbout(common::Platform& platform, QWidget* owner)
    : QDialog(owner), platform_(platform), owner_(owner)
{
    setObjectName(QStringLiteral("FormAbout"));
    setupDialogFrame(this, {214, 191}, DialogBorder::None);
    QWidget* content = common::installRoundedChrome(this);
    // Along the rounded shape (corner ellipses of 40 x 40), so that the
    // window stands out from the calculator of the same colour behind it.
    drawBorder(content, 20);

    Label64 = new QLabel(QStringLiteral("Zifrel"), content);
    Label64->setObjectName(QStringLiteral("Label64"));
    Label64->setFont(pixelFont(19, QStringLiteral("Arial")));
    // The style's link colour stands for the navy title and the blue link,
    // which would not read on the dark palette.
    QPalette title = Label64->palette();
    title.setColor(QPalette::WindowText, title.color(QPalette::Link));
    Label64->setPalette(title);
    LabelRelease = new QLabel(QStringLiteral("Version: 2.0"), content);
    LabelRelease->setObjectName(QStringLiteral("LabelRelease"));
    LabelUrl = new QLabel(content);
    LabelUrl->setObjectName(QStringLiteral("LabelUrl"));
    QFont link = pixelFont(11);
    link.setUnderline(true);
    LabelUrl->setFont(link);
    LabelUrl->setPalette(title);
    LabelUrl->setCursor(Qt::PointingHandCursor);
    LabelUrl->installEventFilter(this);
    for (QLabel* label : {Label64, LabelRelease, LabelUrl}) {
        label->setAlignment(Qt::AlignHCenter);
        label->setMinimumWidth(200);
    }
    BitBtn1 = new QPushButton(QStringLiteral("OK"), content);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setMinimumSize(128, 30);
    BitBtn1->setDefault(true);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(7, 18, 7, 18);
    layout->addWidget(Label64);
    layout->addWidget(LabelRelease);
    layout->addStretch(1);
    layout->addWidget(LabelUrl);
    layout->addStretch(1);
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    common::setAccessibleNamesFromBuddies(this);
}

void TFormAbout::showEvent(QShowEvent* event)
{
    FormShow();
    centreOn(this, owner_);
    QDialog::showEvent(event);
}

void TFormAbout::FormShow() { LabelUrl->setText(QUrl(homeAddress(Sprache)).host()); }

bool TFormAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LabelUrl && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        LabelUrlClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormAbout::LabelUrlClick()
{
    // The result is not examined: nothing is reported when no browser opens.
    platform_.openUrl(homeAddress(Sprache));
}
