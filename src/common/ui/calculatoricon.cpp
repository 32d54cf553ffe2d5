/*
 * Paints a calculator into a 64 x 64 pixmap at device pixel ratio 2, so the drawing has 32 x 32
 * logical units: a dark rounded body, a light display strip and a grid of keys.
 */
#include "common/ui/calculatoricon.h"

#include <QPainter>
#include <QPixmap>

namespace common {

QIcon calculatorIcon()
{
    // Painted at 2x so the picture stays crisp on high-DPI screens.
    QPixmap pm(64, 64);
    pm.setDevicePixelRatio(2.0);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x10, 0x20, 0x40), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0x2a, 0x4a, 0x8a));
    p.drawRoundedRect(QRectF(4, 1.5, 24, 29), 3, 3);
    p.setBrush(QColor(0xf0, 0xf0, 0xf0));
    p.drawRect(QRectF(7, 4.5, 18, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd8, 0xe0, 0xf0));
    // Nine keys, 5 wide at a pitch of 6.5; columns start at 7, 13.5 and 20, the last ending at 25
    // like the display.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRect(QRectF(7 + c * 6.5, 13.5 + r * 5.5, 5, 4));
    return QIcon(pm);
}

} // namespace common
