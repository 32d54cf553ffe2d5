#pragma once

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>

namespace testing_support {

// The named, visible edits of `window` that can't show `text` in full, as
// "window/edit at 100%" or "... at 200%": the font and the field measured at
// both scales.
inline QStringList fieldsTooNarrow(QWidget* window, const QString& text)
{
    QStringList cut;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (!edit->isVisibleTo(window) || edit->objectName().isEmpty())
            continue;
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame()
            ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
            : 0;
        // QLineEdit keeps 2 pixels free on either side of its text.
        const int room = edit->style()
                             ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                             .marginsRemoved(edit->textMargins())
                             .width()
            - 4;
        for (int scale : {1, 2}) {
            QFont font = edit->font();
            if (font.pixelSize() > 0)
                font.setPixelSize(font.pixelSize() * scale);
            else
                font.setPointSizeF(font.pointSizeF() * scale);
            if (QFontMetricsF(font).horizontalAdvance(text) > room * scale)
                cut << QStringLiteral("%1/%2 at %3%")
                           .arg(window->objectName(), edit->objectName())
                           .arg(scale * 100);
        }
    }
    return cut;
}

} // namespace testing_support
