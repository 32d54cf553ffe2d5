#pragma once

#include <QSize>
#include <QString>

class QDialog;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tarvo {

// A dialog without caption and close box, in Tahoma at `fontPixels`. With
// `dialogFrame` it draws its own dialog border and empty caption (see
// common::installDialogFrame); without, the caller gives it another shape.
void setupToolWindow(QDialog* dialog, int fontPixels, bool dialogFrame = true);

// A fixed size of `client` inside the window's frame, or what the window's
// layout needs where that is more; call it once the layout is built.
void setClientSize(QWidget* window, QSize client);

// Makes `edit` wide enough for every amount up to -9999999999,99 in its font.
void fitAmounts(QLineEdit* edit);

// Where a window opens: centred on the desktop, or on the window that owns
// it (its parent's window). Worked out afresh at every opening, however the
// window was reached.
enum class Place { Desktop, Owner };
void placeAtEachOpening(QWidget* window, Place place);

// A button that Enter in an edit never clicks: the dialogs decide that themselves.
QPushButton* toolButton(const QString& objectName, const QString& text, QWidget* parent);

// An edit with its label above and an optional unit to its right, at `row`
// and `row + 1` of the grid. `white` gives the output fields their white face.
QLineEdit* labelledEdit(QGridLayout* grid, int row, const QString& objectName, const QString& label,
                        const QString& unit = {}, bool white = false);

} // namespace tarvo
