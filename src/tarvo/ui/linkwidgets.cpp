/*
 * Small self-painting and self-wiring widget helpers for the windows. A click filter turns a left
 * press and release on any widget into a call of an action. A gradient panel and an SVG picture
 * paint themselves at every paint event. A banner label gets its picture rendered only at its
 * first paint. There are also a font with fallbacks and a hard text shadow. Both event filters are
 * QObject children of the widget they watch, so Qt destroys them with it; the banner filter also
 * removes and deletes itself after its one paint.
 */
#include "tarvo/ui/linkwidgets.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace tarvo {

namespace {

// Calls its action for a left press followed by a left release inside the watched widget, and
// swallows that release.
class ClickFilter : public QObject {
public:
    ClickFilter(QWidget* widget, std::function<void()> action)
        : QObject(widget), widget_(widget), action_(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Events of any other object pass through untouched.
        if (watched != widget_)
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            // Every press sets the flag anew, so a right press after a left one cancels the click:
            // left down, right down, left up runs nothing.
            pressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* me = static_cast<QMouseEvent*>(event);
            // The release point is in widget coordinates, so dragging off the widget before
            // letting go cancels the click, as with buttons.
            const bool inside = widget_->rect().contains(me->position().toPoint());
            if (pressed_ && inside && me->button() == Qt::LeftButton) {
                // Reset before the action so the next click starts fresh; returning true keeps the
                // release from the widget itself.
                pressed_ = false;
                action_();
                return true;
            }
            // Any other release ends the press without a click.
            pressed_ = false;
        }
        return false;
    }

private:
    QWidget* widget_;
    std::function<void()> action_;
    bool pressed_ = false;
};

} // namespace

void onClick(QWidget* widget, std::function<void()> action, bool handCursor)
{
    // Each call adds a further filter, so calling this twice on one widget runs both actions on a
    // click.
    widget->installEventFilter(new ClickFilter(widget, std::move(action)));
    // A widget's own cursor is shown only while the pointer is over it, so
    // leaving the link always brings the normal cursor back.
    if (handCursor)
        widget->setCursor(Qt::PointingHandCursor);
}

GradientPanel::GradientPanel(QColor top, QColor bottom, QWidget* parent)
    : QWidget(parent), top_(top), bottom_(bottom)
{
}

void GradientPanel::setColors(QColor top, QColor bottom)
{
    top_ = top;
    bottom_ = bottom;
    update();
}

void GradientPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The gradient spans y = 0 to the current height and is rebuilt at each paint, so it stays
    // vertical and fits after any resize.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, top_);
    g.setColorAt(1, bottom_);
    p.fillRect(rect(), g);
    if (sunken_) {
        // Shrunk by one pixel so the right and bottom lines fall inside the widget; dark top and
        // left edges with light bottom and right ones give the lowered look.
        const QRect r = rect().adjusted(0, 0, -1, -1);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
}

SvgPicture::SvgPicture(const QString& resource, QWidget* parent)
    : QWidget(parent), resource_(resource)
{
}

void SvgPicture::setResource(const QString& resource)
{
    resource_ = resource;
    update();
}

void SvgPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The resource is loaded afresh at every paint, so setResource needs nothing beyond the
    // repaint it schedules.
    QSvgRenderer svg(resource_);
    svg.render(&p, rect());
}

namespace {

// Draws a banner's picture just before the label is first painted, so a
// banner that is never seen (or not yet) costs nothing at start.
class BannerPainter : public QObject {
public:
    BannerPainter(QLabel* image, EnergyType energy) : QObject(image), image_(image), energy_(energy)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Removes itself first so the label's own repaints after setPixmap never reach it again;
        // deleteLater because it is still inside its own handler; returning false lets this first
        // paint proceed, already showing the pixmap.
        if (watched == image_ && event->type() == QEvent::Paint) {
            image_->removeEventFilter(this);
            drawBanner(image_, energy_);
            deleteLater();
        }
        return false;
    }

private:
    static void drawBanner(QLabel* image, EnergyType energy)
    {
        const QString resource = energy == EnergyType::Gas
            ? QStringLiteral(":/tarvo/banner_gas.svg")
            : QStringLiteral(":/tarvo/banner_strom.svg");
        // Drawn at twice its size so it stays sharp when stretched or on high-DPI screens.
        QPixmap pm(QSize(520, 60) * 2);
        // 1040 by 120 device pixels at ratio 2 make a 520 by 60 logical pixmap, and the SVG is
        // rendered into those logical coordinates.
        pm.setDevicePixelRatio(2);
        // Transparent wherever the SVG draws nothing, so the label's background shows there.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        QSvgRenderer(resource).render(&p, QRectF(0, 0, 520, 60));
        p.end();
        // Drops any placeholder text and style sheet so only the picture shows.
        image->setText(QString());
        image->setStyleSheet(QString());
        image->setPixmap(pm);
        image->setScaledContents(true);
    }

    QLabel* image_;
    EnergyType energy_;
};

} // namespace

void setBannerPicture(QLabel* image, EnergyType energy)
{
    // Only the drawing waits for the first paint; the hand cursor is there at once.
    image->installEventFilter(new BannerPainter(image, energy));
    image->setCursor(Qt::PointingHandCursor);
}

QFont uiFont(const QString& family, int pixelHeight)
{
    QFont f;
    // The asked family comes first, then the fallbacks in this order; one family gets a look-alike
    // before the general sans fonts.
    QStringList families{family};
    if (family == QLatin1String("Century Gothic"))
        families << QStringLiteral("URW Gothic");
    families << QStringLiteral("Liberation Sans") << QStringLiteral("Nimbus Sans")
             << QStringLiteral("DejaVu Sans");
    f.setFamilies(families);
    // A pixel size, so the height does not follow the screen's point scaling.
    f.setPixelSize(pixelHeight);
    return f;
}

void addTextShadow(QWidget* label, QColor color)
{
    auto* shadow = new QGraphicsDropShadowEffect(label);
    shadow->setColor(color);
    shadow->setOffset(1, 1);
    // No blur and a one-pixel offset give a hard copy of the text down and to the right; the
    // effect belongs to the label and replaces any earlier one.
    shadow->setBlurRadius(0);
    label->setGraphicsEffect(shadow);
}

} // namespace tarvo
