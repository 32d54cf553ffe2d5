/*
 * Provides frameless window chrome and the application's look. installRoundedChrome puts a
 * window's content in a body widget clipped to rounded corners, with a painted drop shadow when
 * the desktop composites. installDialogFrame and drawBorder add painted edges through EdgePainter,
 * and HeaderDragFilter moves a window by presses on a handle, preferring the window system's own
 * move. centreOn and fitOnScreen place windows within a screen's available area, and
 * applyVisualStyle installs a Fusion-based style that frames the focused control, plus a fixed
 * dark palette. Each helper object is parented to the widget it watches, so it lives and dies with
 * that widget.
 */
#include "common/ui/chrome.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOption>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#ifdef HAVE_XKB
#include <X11/Xlib.h>
#endif

namespace common {

namespace {

// Shared by the clip mask and the shadow rings so that their curves line up.
constexpr int cornerRadius = 20; // corner ellipses of 40 x 40
// The margin the layout leaves around the body for the shadow, shifted 3 pixels down.
constexpr int shadowWidth = 10;

// A translucent shadow is drawn only where a compositor blends it; otherwise the window itself
// gets the rounded mask.
bool desktopComposites()
{
    const QString platform = QGuiApplication::platformName();
    // Wayland always counts as composited.
    if (platform.startsWith(QLatin1String("wayland")))
        return true;
#ifdef HAVE_XKB
    if (platform == QLatin1String("xcb")) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 && x11->display()) {
            Display* dpy = x11->display();
            // On X11 a compositing manager owns the selection "_NET_WM_CM_S" plus the screen
            // number; an owner means the desktop composites.
            const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(dpy));
            const Atom atom = XInternAtom(dpy, name.constData(), False);
            return XGetSelectionOwner(dpy, atom) != None;
        }
    }
#endif
    // Any other platform, or X11 without a display, counts as not composited, so no shadow is
    // drawn.
    return false;
}

QRegion roundedRegion(const QRect& r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(r), cornerRadius, cornerRadius);
    // A region mask has no antialiasing: the corners follow the polygon of the rounded path, pixel
    // by pixel.
    return QRegion(path.toFillPolygon().toPolygon());
}

// Keeps the body clipped to its rounded shape and paints the shadow around it.
class ChromeFilter : public QObject {
public:
    ChromeFilter(QWidget* window, QWidget* body, bool shadow)
        : QObject(window), window_(window), body_(body), shadow_(shadow)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            // Masks depend on the size, so each resize rebuilds them; the window is masked only
            // without a shadow, since with one the translucent margin must stay visible.
            if (watched == body_)
                body_->setMask(roundedRegion(body_->rect()));
            else if (watched == window_ && !shadow_)
                window_->setMask(roundedRegion(window_->rect()));
        } else if (event->type() == QEvent::Paint && watched == window_ && shadow_) {
            // Painted before the window's own paint handler, since the filter returns false below.
            QPainter p(window_);
            p.setRenderHint(QPainter::Antialiasing);
            const QRectF inner = QRectF(body_->geometry());
            // Ten rings from widest to narrowest, each 3 pixels lower; alpha is 60 * (11 - i) /
            // 100 in integer steps, so ring 10 gets 0 and ring 1 gets 6, and overlapping rings
            // darken towards the body.
            for (int i = shadowWidth; i > 0; --i) {
                QColor c(0, 0, 0, 60 * (shadowWidth - i + 1) / (shadowWidth * shadowWidth));
                p.setPen(Qt::NoPen);
                p.setBrush(c);
                p.drawRoundedRect(inner.adjusted(-i, -i + 3, i, i + 3), cornerRadius + i,
                                  cornerRadius + i);
            }
        }
        return false;
    }

private:
    QWidget* window_;
    QWidget* body_;
    bool shadow_;
};

class HeaderDragFilter : public QObject {
public:
    // With a band height, only presses in that band at the top drag.
    explicit HeaderDragFilter(QObject* parent, int band = 0) : QObject(parent), band_(band) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every object this filter is installed on here is a widget.
        auto* handle = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            // With a band, only presses above y = band drag; for the caption dialog band is 20, so
            // y from 0 to 19.
            auto* me = static_cast<QMouseEvent*>(event);
            // Presses that reached the handle from one of its controls don't drag.
            if (handle->childAt(me->position().toPoint())
                || (band_ > 0 && me->position().y() >= band_))
                return false;
            QWidget* top = handle->window();
            // When the window system starts its own move, it handles the rest; otherwise the
            // window is moved by hand on the following moves.
            if (top->windowHandle() && top->windowHandle()->startSystemMove())
                return true;
            dragging_ = true;
            // The offset from the frame's top-left to the press point keeps that point under the
            // cursor while moving.
            offset_ = me->globalPosition().toPoint() - top->frameGeometry().topLeft();
            return true;
        }
        case QEvent::MouseMove:
            if (dragging_) {
                auto* me = static_cast<QMouseEvent*>(event);
                handle->window()->move(me->globalPosition().toPoint() - offset_);
                return true;
            }
            break;
        // Any release ends a manual drag.
        case QEvent::MouseButtonRelease: dragging_ = false; break;
        default: break;
        }
        return false;
    }

private:
    int band_;
    bool dragging_ = false;
    QPoint offset_;
};

// With the caption height, gives the 20-pixel band that is painted, kept clear by the contents
// margins and used as the drag band.
constexpr int dialogBorder = 2;
constexpr int dialogCaption = 18;

// The edge of a frameless window, drawn over its background (filled before
// the Paint event reaches the widget; the layouts keep the controls off the edge).
class EdgePainter : public QObject {
public:
    EdgePainter(QWidget* widget, DialogFrame frame, qreal radius)
        : QObject(widget), frame_(frame), radius_(radius)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        QPainter p(widget);
        // The background is already filled when Paint arrives; the edge is drawn over it, and
        // returning false lets the widget paint its own content afterwards.
        if (frame_ == DialogFrame::CaptionBand)
            paintCaptionBand(p, widget);
        else
            paintLine(p, widget);
        return false;
    }

private:
    // The empty caption band, then a raised border around the whole window.
    static void paintCaptionBand(QPainter& p, const QWidget* window)
    {
        const QPalette& pal = window->palette();
        const QRect r = window->rect();
        // A horizontal gradient of the highlight colour, darker on the left.
        QLinearGradient band(0, 0, r.width(), 0);
        band.setColorAt(0, pal.color(QPalette::Highlight).darker(160));
        band.setColorAt(1, pal.color(QPalette::Highlight).darker(110));
        p.fillRect(QRect(0, 0, r.width(), dialogBorder + dialogCaption), band);
        // Light top and left edges with shadow-coloured bottom and right ones give a raised look;
        // a mid-tone rectangle one pixel inside completes it.
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(pal.color(QPalette::Shadow));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.setPen(pal.color(QPalette::Mid));
        p.drawRect(r.adjusted(1, 1, -2, -2));
    }

    void paintLine(QPainter& p, const QWidget* widget) const
    {
        constexpr int lineWidth = 2;
        // Antialiasing only for rounded edges, so straight 2-pixel lines stay sharp.
        p.setRenderHint(QPainter::Antialiasing, radius_ > 0);
        p.setPen(QPen(widget->palette().color(QPalette::Highlight), lineWidth));
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path; insetting by half its width keeps the whole line inside
        // the widget, and the radius shrinks by the same amount so the curve follows the widget's
        // rounded outline.
        const qreal inset = lineWidth / 2.0;
        const QRectF edge = QRectF(widget->rect()).adjusted(inset, inset, -inset, -inset);
        if (radius_ > 0)
            p.drawRoundedRect(edge, radius_ - inset, radius_ - inset);
        else
            p.drawRect(edge);
    }

    DialogFrame frame_;
    qreal radius_;
};

} // namespace

QWidget* installRoundedChrome(QWidget* window)
{
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    // Decided once, at install; a compositor started or stopped later changes nothing.
    const bool shadow = desktopComposites();
    auto* layout = new QVBoxLayout(window);
    auto* body = new QWidget(window);
    body->setObjectName(QStringLiteral("chromeBody"));
    // The body fills its own background so that the translucent window shows only the shadow
    // around it.
    body->setAutoFillBackground(true);
    if (shadow) {
        window->setAttribute(Qt::WA_TranslucentBackground, true);
        // 10 pixels left and right, 7 on top and 13 below, matching the shadow rings drawn 3
        // pixels lower.
        layout->setContentsMargins(shadowWidth, shadowWidth - 3, shadowWidth, shadowWidth + 3);
    } else {
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(body);
    auto* filter = new ChromeFilter(window, body, shadow);
    // One filter watches both: a body resize remasks the body, a window resize or paint handles
    // the window mask or the shadow.
    window->installEventFilter(filter);
    body->installEventFilter(filter);
    // Callers put their controls into the returned body; the window's layout already holds it.
    return body;
}

void installHeaderDrag(QWidget* handle)
{
    handle->installEventFilter(new HeaderDragFilter(handle));
}

void installDialogFrame(QWidget* window, DialogFrame frame)
{
    // Replaces all previous window flags rather than adding to them.
    window->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    window->setWindowTitle(QString());
    if (frame == DialogFrame::CaptionBand) {
        // The contents margins keep any layout clear of the 2-pixel border and the caption band.
        window->setContentsMargins(dialogBorder, dialogBorder + dialogCaption, dialogBorder,
                                   dialogBorder);
        window->installEventFilter(new EdgePainter(window, frame, 0));
        window->installEventFilter(new HeaderDragFilter(window, dialogBorder + dialogCaption));
        return;
    }
    // Any other frame drags from any spot not covered by a child; Line additionally gets a square
    // highlight edge.
    installHeaderDrag(window);
    if (frame == DialogFrame::Line)
        drawBorder(window, 0);
}

void drawBorder(QWidget* widget, qreal cornerRadius)
{
    widget->installEventFilter(new EdgePainter(widget, DialogFrame::Line, cornerRadius));
}

void centreOn(QWidget* window, const QWidget* owner, const QScreen* screen)
{
    QRect area;
    // A visible owner's frame comes first, then the given screen, then the primary one; with none
    // the window is not moved.
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (screen || (screen = QGuiApplication::primaryScreen()))
        area = screen->availableGeometry();
    else
        return;
    QRect frame = window->frameGeometry();
    // Centres the frame geometry, so a title bar counts towards the window's size.
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

void fitOnScreen(QWidget* window, const QWidget* owner)
{
    const QScreen* screen = owner && owner->screen() ? owner->screen() : window->screen();
    if (!screen && !(screen = QGuiApplication::primaryScreen()))
        return;
    const QRect area = screen->availableGeometry();
    // The frame is known once the window system has framed the window; until
    // then room is kept for a title bar.
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    // The frame's margins around the client area; equal rectangles mean the window is not framed
    // yet, so 4 pixels per side and 32 on top are assumed.
    const QMargins margins = frame != inner
        ? QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                   frame.right() - inner.right(), frame.bottom() - inner.bottom())
        : QMargins(4, 32, 4, 4);
    // The size shrinks to fit the area less the margins but never below the minimum size, so a
    // large minimum can still overflow; the clamping below then keeps the top left visible.
    window->resize(
        window->size().boundedTo(area.size().shrunkBy(margins)).expandedTo(window->minimumSize()));
    QRect placed(window->pos(), window->size().grownBy(margins));
    // A window already moved by the program or user keeps its position; otherwise it is centred on
    // a visible owner or the area.
    if (!window->testAttribute(Qt::WA_Moved))
        placed.moveCenter(owner && owner->isVisible() ? owner->frameGeometry().center()
                                                      : area.center());
    // Right and bottom first: a window larger than the area keeps its top left in sight.
    placed.moveRight(std::min(placed.right(), area.right()));
    // For example, in an area from 0 to 1919, a 300-wide window at left 1800 would end at 2099;
    // moveRight puts its right at 1919 and its left at 1620.
    placed.moveBottom(std::min(placed.bottom(), area.bottom()));
    placed.moveLeft(std::max(placed.left(), area.left()));
    placed.moveTop(std::max(placed.top(), area.top()));
    window->move(placed.topLeft());
}

namespace {

// Fusion's focus marks are faint on a dark palette: the control with the
// keyboard focus gets a solid frame in the highlight colour, drawn inside
// its own rectangle so that nothing is clipped at any scale.
class FocusFrameStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // Replaces Fusion's own focus rectangle with the solid frame.
        if (element == PE_FrameFocusRect) {
            drawFrame(option->rect, option->palette, painter);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // For line edits, push buttons and tool buttons the frame is drawn after the normal
        // drawing, so it lies on top.
        if (element == PE_FrameLineEdit && (option->state & State_HasFocus))
            drawFrame(option->rect, option->palette, painter);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButton && (option->state & State_HasFocus))
            drawFrame(option->rect, option->palette, painter);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_ToolButton && (option->state & State_HasFocus))
            drawFrame(option->rect, option->palette, painter);
    }

private:
    static void drawFrame(const QRect& rect, const QPalette& palette, QPainter* painter)
    {
        painter->save();
        // Antialiasing off keeps the 2-pixel frame sharp; the 1-pixel inset keeps the whole pen
        // inside the rectangle; save and restore leave the painter as the style found it.
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(palette.color(QPalette::Highlight).lighter(125), 2));
        painter->drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

} // namespace

QColor errorTextColour(const QPalette& palette)
{
    // A window lightness below one half counts as dark and gets light red text, otherwise dark
    // red; the palette set by applyVisualStyle picks the light red.
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? QColor(0xff, 0x8a, 0x80)
                                                              : QColor(0xb0, 0x00, 0x20);
}

void applyVisualStyle()
{
    // The proxy takes ownership of the Fusion style, and the application of the proxy.
    QApplication::setStyle(new FocusFrameStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    // A dark-blue look of our own.
    QPalette p;
    const QColor window(0x1f, 0x2f, 0x4f);
    const QColor base(0x16, 0x22, 0x3a);
    const QColor text(0xe8, 0xee, 0xf8);
    const QColor button(0x2b, 0x40, 0x6a);
    const QColor highlight(0x4a, 0x8f, 0xe7);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    // Alternating rows use the window colour, set apart from the darker base.
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xfb, 0xe0));
    p.setColor(QPalette::ToolTipText, QColor(0x10, 0x10, 0x10));
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x8c, 0xc4, 0xff));
    p.setColor(QPalette::PlaceholderText, QColor(0x9a, 0xa8, 0xc0));
    // setColor without a group sets every group, so these disabled colours must follow the calls
    // above or those would overwrite them.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x88, 0x98));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x88, 0x98));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x88, 0x98));
    // Applies application-wide; roles a widget sets in its own palette stay as set.
    QApplication::setPalette(p);
}

} // namespace common
