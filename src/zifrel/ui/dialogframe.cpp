#include "dialogframe.h"

#include "chrome.h"

#include <QEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QScreen>

namespace zifrel::ui {

namespace {

// A line around a window without the desktop's frame, so that it does not
// melt into the calculator behind it; rounded along a rounded window's edge.
class BorderPainter : public QObject {
public:
    BorderPainter(QWidget* widget, qreal radius) : QObject(widget), radius_(radius) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The background is filled before the Paint event reaches the
        // widget, and the layouts keep the controls off the edge.
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(watched);
            QPainter painter(widget);
            painter.setRenderHint(QPainter::Antialiasing, radius_ > 0);
            painter.setPen(QPen(widget->palette().color(QPalette::Highlight), borderWidth));
            painter.setBrush(Qt::NoBrush);
            const qreal inset = borderWidth / 2.0;
            const QRectF edge = QRectF(widget->rect()).adjusted(inset, inset, -inset, -inset);
            if (radius_ > 0)
                painter.drawRoundedRect(edge, radius_ - inset, radius_ - inset);
            else
                painter.drawRect(edge);
        }
        return false;
    }

private:
    static constexpr int borderWidth = 2;
    qreal radius_;
};

} // namespace

void setupDialogFrame(QDialog* dialog, QSize clientSize, DialogBorder border)
{
    // Window managers add their buttons to any frame they draw, whatever
    // the window asks for; these windows have none, so they draw their own
    // border and move by their background.
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setWindowTitle(QString());
    // The layout keeps the window at least as large as its content needs.
    dialog->resize(clientSize);
    dialog->setFont(pixelFont(11));
    common::installHeaderDrag(dialog);
    if (border == DialogBorder::Square)
        drawBorder(dialog, 0);
}

void drawBorder(QWidget* widget, qreal cornerRadius)
{
    widget->installEventFilter(new BorderPainter(widget, cornerRadius));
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
