#pragma once

#include <QColor>
#include <QFont>
#include <QSize>

class QDialog;
class QLineEdit;
class QWidget;

namespace zifrel::ui {

// The small windows: a dialog frame without system buttons and an empty
// caption, the given client size unless its content needs more.
void setupDialogFrame(QDialog* dialog, QSize clientSize);

// Places `window` in the middle of `owner` (or of the screen without one).
void centreOn(QWidget* window, const QWidget* owner);

// The windows' font: Tahoma where installed, otherwise the desktop's sans.
QFont pixelFont(int pixelSize, const QString& family = QStringLiteral("Tahoma"));

// A light field with dark text, readable under the dark palette too.
void setFieldColours(QWidget* field, const QColor& background);

// A right- or left-aligned borderless field as the VAT and save windows use.
QLineEdit* flatField(const QString& name, QWidget* parent);

} // namespace zifrel::ui
