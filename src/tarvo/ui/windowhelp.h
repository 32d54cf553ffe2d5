#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace tarvo {

// The look of tarvo's help windows: rounded chrome on a grey face, the
// gradient header with `title`, and a close button at the foot. Returns the
// layout that takes the window's texts.
QVBoxLayout* buildHelpFrame(QDialog* dialog, const QString& title, const QString& closeText);

// The help of one window, in the help windows' look: one text, scrolled when
// the window is small, opened on its owner and not modal, so that it can stay
// open beside the bill while the user types.
class WindowHelp : public QDialog {
    Q_OBJECT
public:
    WindowHelp(const QString& objectName, const QString& title, const QString& html,
               QWidget* owner);
};

// F1 anywhere in `window` opens its help, made on the first F1 as a child of
// `window` named `objectName`; `html` gives its text then.
void installHelpKey(QWidget* window, const QString& objectName, const QString& title,
                    QString (*html)());

// What a field is and where a German bill prints it: the tool tip of `field`
// and of every label in its window whose buddy it is.
void explain(QWidget* field, const QString& text);
// The same for the columns of a table, on its header items, in column order.
void explainColumns(QTableWidget* table, const QStringList& texts);

// The texts of the bill check's and the reading log's help.
QString billCheckHelpText();
QString readingLogHelpText();

} // namespace tarvo
