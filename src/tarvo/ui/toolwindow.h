#pragma once

#include <QString>

class QDialog;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tarvo {

// A dialog without caption and close box, in Tahoma at `fontPixels`.
void setupToolWindow(QDialog* dialog, int fontPixels);

// A button that Enter in an edit never clicks: the dialogs decide that themselves.
QPushButton* toolButton(const QString& objectName, const QString& text, QWidget* parent);

// An edit with its label above and an optional unit to its right, at `row`
// and `row + 1` of the grid. `white` gives the output fields their white face.
QLineEdit* labelledEdit(QGridLayout* grid, int row, const QString& objectName,
                        const QString& label, const QString& unit = {}, bool white = false);

} // namespace tarvo
