#pragma once

#include "common/ui/chrome.h"

#include <QColor>
#include <QFont>
#include <QSize>

class QDialog;
class QLineEdit;
class QWidget;

namespace zifrel::ui {

enum class DialogBorder {
    Square, // a line along the window's edge
    None,   // the caller gives the window its own shape and border
};

// The small windows: no frame of the desktop, so no system buttons, an
// empty caption, moved by dragging their background; the given client size
// unless the content needs more.
void setupDialogFrame(QDialog* dialog, QSize clientSize,
                      DialogBorder border = DialogBorder::Square);

// The border along a window's edge and the placement in the middle of its
// owner (or of the screen without one) are tarvo's too.
using common::centreOn;
using common::drawBorder;

// The windows' font: Tahoma where installed, otherwise the desktop's sans.
QFont pixelFont(int pixelSize, const QString& family = QStringLiteral("Tahoma"));

// A light field with dark text, readable under the dark palette too.
void setFieldColours(QWidget* field, const QColor& background);

// A right- or left-aligned borderless field as the VAT and save windows use.
QLineEdit* flatField(const QString& name, QWidget* parent);

} // namespace zifrel::ui
