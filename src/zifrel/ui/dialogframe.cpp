/*
 * Helpers shared by the small dialogs: the frame and starting size, a pixel-sized font with
 * fallback families, and flat, light-coloured line edits.
 */
#include "zifrel/ui/dialogframe.h"

#include "common/ui/chrome.h"

#include <QDialog>
#include <QLineEdit>
#include <QPalette>

namespace zifrel::ui {

void setupDialogFrame(QDialog* dialog, QSize clientSize, DialogBorder border)
{
    // No caption band: these windows move by their background.
    common::installDialogFrame(dialog,
                               border == DialogBorder::Square ? common::DialogFrame::Line
                                                              : common::DialogFrame::None);
    // The layout keeps the window at least as large as its content needs.
    dialog->resize(clientSize);
    dialog->setFont(pixelFont(11));
}

QFont pixelFont(int pixelSize, const QString& family)
{
    QFont f;
    // The families are tried in order: the given one, then DejaVu Sans, then Sans Serif.
    f.setFamilies({family, QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    f.setPixelSize(pixelSize);
    return f;
}

void setFieldColours(QWidget* field, const QColor& background)
{
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, background);
    // Text is fixed to black in both colour roles, so it stays readable on the light background
    // under any palette.
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, Qt::black);
    field->setPalette(pal);
    // Without this, the Window colour would not be painted behind the widget.
    field->setAutoFillBackground(true);
}

QLineEdit* flatField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFrame(false);
    field->setFont(pixelFont(13));
    field->setMinimumHeight(21);
    // Every flat field gets the same light grey background.
    setFieldColours(field, QColor(0xEE, 0xEE, 0xEE));
    return field;
}

} // namespace zifrel::ui
