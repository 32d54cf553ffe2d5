#include "toolwindow.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo {

void setupToolWindow(QDialog* dialog, int fontPixels)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setWindowTitle(QString());
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(fontPixels);
    dialog->setFont(font);
}

QPushButton* toolButton(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* labelledEdit(QGridLayout* grid, int row, const QString& objectName,
                        const QString& label, const QString& unit, bool white)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    auto* caption = new QLabel(label);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0, 1, 2);
    grid->addWidget(edit, row + 1, 0);
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit), row + 1, 1);
    if (white) {
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        edit->setPalette(p);
    }
    return edit;
}

} // namespace tarvo
