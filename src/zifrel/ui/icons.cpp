/*
 * Draws the calculator's icons in code with QPainter, each onto a transparent pixmap twice its
 * logical size. Every public function hands a size and a drawing lambda to paint. paint sets
 * antialiasing and a device pixel ratio of 2, so coordinates inside each lambda stay in logical
 * units, such as 0 to 20 for the 20 x 20 menu icon. The header pictures draw in fixed white. The
 * power picture takes the palette's button-text colour at call time, and the clipboard and
 * edit-mode pictures use fixed colours.
 */
#include "zifrel/ui/icons.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QPainterPath>
#include <functional>

namespace zifrel::icons {

namespace {

// Paints at 2x so the pictures stay crisp on high-DPI screens.
QPixmap paint(QSize size, const std::function<void(QPainter&)>& draw)
{
    // A 20 x 20 request gives a 40 x 40 pixmap; the ratio set next makes Qt treat it as 20 x 20
    // logical pixels, so the drawing code needs no scaling.
    QPixmap pm(size * 2);
    pm.setDevicePixelRatio(2.0);
    // A new QPixmap's contents are undefined, so without the fill any area the lambda leaves
    // unpainted would not be transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pm;
}

// Round caps and joins soften the ends of the short strokes, such as the menu bars and the cross
// of close().
QPen pen(const QColor& color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

const QColor headerInk(Qt::white);

// Pictures on keys take the keys' text colour of the style in use.
QColor keyInk() { return QApplication::palette().color(QPalette::ButtonText); }

} // namespace

QIcon menu()
{
    // Three bars at y 5, 10 and 15, each running from x 3 to 17 of the 20-unit square.
    return QIcon(paint({20, 20}, [](QPainter& p) {
        p.setPen(pen(headerInk, 2.0));
        for (int y : {5, 10, 15})
            p.drawLine(QPointF(3, y), QPointF(17, y));
    }));
}

QIcon help()
{
    return QIcon(paint({18, 18}, [](QPainter& p) {
        p.setPen(pen(headerInk, 1.5));
        // The 15-unit circle starts at 1.5, so a 1.5-wide pen still lies inside the 18-unit
        // square.
        p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
        QFont f;
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 18, 18), Qt::AlignCenter, QStringLiteral("?"));
    }));
}

QIcon minimise()
{
    return QIcon(paint({16, 16}, [](QPainter& p) {
        p.setPen(pen(headerInk, 2.0));
        p.drawLine(QPointF(3, 12), QPointF(13, 12));
    }));
}

QIcon close()
{
    return QIcon(paint({16, 16}, [](QPainter& p) {
        p.setPen(pen(headerInk, 2.0));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    }));
}

QIcon power()
{
    return QIcon(paint({18, 18}, [](QPainter& p) {
        // keyInk is read each time power() runs, so an icon built before a palette change keeps
        // the old colour.
        p.setPen(keyInk());
        QFont f;
        f.setPixelSize(13);
        f.setItalic(true);
        p.setFont(f);
        // A large italic x low at the left and a smaller n raised at the upper right; their text
        // boxes overlap between x 10 and 12.
        p.drawText(QRectF(1, 5, 11, 13), Qt::AlignCenter, QStringLiteral("x"));
        f.setPixelSize(9);
        p.setFont(f);
        p.drawText(QRectF(10, 0, 8, 10), Qt::AlignCenter, QStringLiteral("n"));
    }));
}

QIcon clipboard()
{
    return QIcon(paint({16, 16}, [](QPainter& p) {
        // A pale board with a darker clip overlapping its top edge, then three ruled lines drawn
        // on the board.
        p.setPen(pen(QColor(0x1a, 0x2a, 0x4a), 1.2));
        p.setBrush(QColor(0xf4, 0xe4, 0xb8));
        p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12.5), 1.5, 1.5);
        p.setBrush(QColor(0x8a, 0x9b, 0xb8));
        p.drawRoundedRect(QRectF(5, 1, 6, 3.5), 1, 1);
        p.setPen(pen(QColor(0x1a, 0x2a, 0x4a), 1.0));
        for (qreal y : {7.5, 10.0, 12.5})
            p.drawLine(QPointF(5, y), QPointF(11, y));
    }));
}

QPixmap editMode()
{
    return paint({18, 16}, [](QPainter& p) {
        // a pencil writing on a line
        p.setPen(pen(QColor(0x20, 0x20, 0x20), 1.0));
        // The pencil's body is a slanted quadrilateral; the tip drawn after it shares the body's
        // edge from (4,11) to (7,14).
        QPainterPath body;
        body.moveTo(4, 11);
        body.lineTo(13, 2);
        body.lineTo(16, 5);
        body.lineTo(7, 14);
        body.closeSubpath();
        p.setBrush(QColor(0xf0, 0xb0, 0x30));
        p.drawPath(body);
        QPainterPath tip;
        tip.moveTo(4, 11);
        tip.lineTo(7, 14);
        tip.lineTo(2.5, 15.5);
        tip.closeSubpath();
        p.setBrush(QColor(0xe8, 0xd0, 0xa8));
        p.drawPath(tip);
        p.setPen(pen(QColor(0x20, 0x50, 0xb0), 1.2));
        // The written line lies at y 15.3, below the point of the tip at 15.5 minus the pen's half
        // width.
        p.drawLine(QPointF(9, 15.3), QPointF(17, 15.3));
    });
}

} // namespace zifrel::icons
