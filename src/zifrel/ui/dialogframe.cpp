#include "dialogframe.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>

namespace zifrel::ui {

void setupDialogFrame(QDialog* dialog, QSize clientSize)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setWindowTitle(QString());
    // The layout keeps the window at least as large as its content needs.
    dialog->resize(clientSize);
    dialog->setFont(pixelFont(11));
}

void centreOn(QWidget* window, const QWidget* owner)
{
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    else
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

QFont pixelFont(int pixelSize, const QString& family)
{
    QFont f;
    f.setFamilies({family, QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    f.setPixelSize(pixelSize);
    return f;
}

void setFieldColours(QWidget* field, const QColor& background)
{
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, background);
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, Qt::black);
    field->setPalette(pal);
    field->setAutoFillBackground(true);
}

QLineEdit* flatField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFrame(false);
    field->setFont(pixelFont(13));
    field->setMinimumHeight(21);
    setFieldColours(field, QColor(0xEE, 0xEE, 0xEE));
    return field;
}

} // namespace zifrel::ui
