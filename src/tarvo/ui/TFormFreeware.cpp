/*
 * Shows the start screen: a fixed picture with title, "Freeware", the web address and a progress
 * bar that a timer fills. Each kTickMs tick advances startTicks_ and the bar; at kTicks the timer
 * stops, a kPauseMs pause keeps the full bar painted, and finish sets done_ and accepts. Until
 * done_, Escape, Alt+F4, closing and reject() cannot end it. Ticking starts in exec, on
 * activation, or just after showing, each gated by mayStartTicking. showFirst holds ticking until
 * exec and runs a callback after the first paint.
 */
#include "tarvo/ui/TFormFreeware.h"

#include "common/ui/accessibility.h"
#include "common/ui/chrome.h"
#include "tarvo/ui/linkwidgets.h"
#include "tarvo/ui/kirutoolshost.h"
#include "common/core/platform.h"
#include "tarvo/ui/toolwindow.h"
#include "tarvo/core/weblinks.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// Labels span the picture's full 340-pixel width at a fixed height, so centring within it centres
// them on the screen.
QLabel* centredLabel(QWidget* parent, const char* name, const QString& text, const QString& family,
                     int pixelHeight, int top, int height)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(tarvo::uiFont(family, pixelHeight));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setGeometry(0, top, 340, height);
    return label;
}

} // namespace

TFormFreeware::TFormFreeware(KiruToolsHost& host) : TFormFreeware(host.platform()) { }

TFormFreeware::TFormFreeware(common::Platform& platform, QWidget* parent)
    : QDialog(parent), platform_(platform)
{
    setObjectName(QStringLiteral("TFormFreeware"));
    setWindowTitle(QStringLiteral("Tarvo"));
    setModal(true);
    tarvo::placeAtEachOpening(this, tarvo::Place::Desktop);
    QWidget* content = common::installRoundedChrome(this);
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);

    // The controls stand on a picture of fixed size, so they keep fixed places.
    auto* background = new tarvo::SvgPicture(QStringLiteral(":/tarvo/startscreen.svg"), content);
    background->setObjectName(QStringLiteral("Image1"));
    background->setFixedSize(340, 195);
    outer->addWidget(background);

    labelTitle_ = centredLabel(background, "LabelTitle", QString(),
                               QStringLiteral("Century Gothic"), 21, 70, 30);
    centredLabel(background, "Label2", QStringLiteral("Freeware"), QStringLiteral("Arial"), 15, 102,
                 20);
    // Its text is set in showEvent from language_.
    label3_ = centredLabel(background, "Label3", QString(), QStringLiteral("Arial"), 13, 128, 18);
    QFont linkFont = label3_->font();
    linkFont.setUnderline(true);
    label3_->setFont(linkFont);
    label3_->adjustSize();
    tarvo::onClick(
        label3_, [this] { platform_.openUrl(tarvo::homePageUrl()); }, true);

    // A sunken 240 by 14 trough; the bar inside starts 1 pixel wide and grows with progress.
    panel1_ = new tarvo::GradientPanel(Qt::white, QColor(147, 147, 147), background);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    panel1_->setSunken(true);
    panel1_->setGeometry(52, 155, 240, 14);
    balken_ = new tarvo::GradientPanel(QColor(139, 158, 206), QColor(17, 28, 47), panel1_);
    balken_->setObjectName(QStringLiteral("Balken"));
    balken_->setGeometry(0, 0, 1, 14);

    timer2_ = new QTimer(this);
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(kTickMs);
    connect(timer2_, &QTimer::timeout, this, &TFormFreeware::Timer2Timer);

    bitBtn1_ = new QPushButton(QStringLiteral("Start"), background);
    bitBtn1_->setObjectName(QStringLiteral("BitBtn1"));
    bitBtn1_->hide();
    bitBtn1_->setEnabled(false);
    common::setAccessibleNamesFromBuddies(this);
}

void TFormFreeware::setTitle(const QString& title) { labelTitle_->setText(title); }

int TFormFreeware::barWidth() const { return balken_->width(); }

// The width is derived from the trough's current width.
void TFormFreeware::SetProgress(int percent)
{
    balken_->setColors(QColor(139, 158, 206), QColor(17, 28, 47));
    balken_->resize(tarvo::progressBarWidth(percent, panel1_->width()), balken_->height());
}

// finishing_ makes a timeout that is still queued after stop() do nothing, so finish is scheduled
// once.
void TFormFreeware::Timer2Timer()
{
    if (finishing_)
        return;
    ++startTicks_;
    if (startTicks_ < kTicks) {
        SetProgress(startTicks_);
        return;
    }
    timer2_->stop();
    finishing_ = true;
    // Paints the full bar at once, before the pause begins.
    repaint();
    // The pause runs in the event loop, so the full bar stays painted.
    QTimer::singleShot(kPauseMs, this, &TFormFreeware::finish);
}

// held_ keeps a show or an activation from starting the bar before exec(); the callback waits for
// the first paint.
void TFormFreeware::showFirst(std::function<void()> then)
{
    held_ = true;
    afterPaint_ = std::move(then);
    show();
}

// Starts ticking here when the window is already visible, as after showFirst; otherwise
// QDialog::exec shows it and showEvent or activation starts the timer.
int TFormFreeware::exec()
{
    held_ = false;
    if (isVisible() && mayStartTicking())
        timer2_->start();
    return QDialog::exec();
}

bool TFormFreeware::mayStartTicking() const
{
    // No start while held, while already running, during the final pause, or after the end.
    return !held_ && !timer2_->isActive() && !finishing_ && !done_;
}

void TFormFreeware::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // After this paint has reached the screen, not during it.
    if (afterPaint_)
        QTimer::singleShot(0, this, std::exchange(afterPaint_, nullptr));
}

void TFormFreeware::finish()
{
    done_ = true;
    accept();
}

void TFormFreeware::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each opening begins again with an empty bar and a closable state cleared.
    startTicks_ = 0;
    finishing_ = false;
    done_ = false;
    label3_->setText(tarvo::webAddressLabel(language_));
    label3_->adjustSize();
    // Re-centres the address across the 340-pixel picture; for example, a 200-pixel label moves to
    // x = 70.
    label3_->move((340 - label3_->width()) / 2, label3_->y());
    balken_->resize(1, balken_->height());
    // Started here as well as on activation: a desktop that never activates
    // the window must not keep it open for ever.
    QTimer::singleShot(0, this, [this] {
        if (mayStartTicking() && isVisible())
            timer2_->start();
    });
}

bool TFormFreeware::event(QEvent* event)
{
    // Activation is one of the three places that start the bar, gated like the others.
    if (event->type() == QEvent::WindowActivate && mayStartTicking())
        timer2_->start();
    return QDialog::event(event);
}

void TFormFreeware::keyPressEvent(QKeyEvent* event)
{
    // F4 (so Alt+F4) and Escape can't end the start screen early.
    if (event->key() == Qt::Key_F4 || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormFreeware::closeEvent(QCloseEvent* event)
{
    // Window closing is refused until finish has run.
    if (!done_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFormFreeware::reject()
{
    // Rejection passes through only once the screen has finished; before that it is silently
    // dropped.
    if (done_)
        QDialog::reject();
}
