/*
 * Common setup for the small tool dialogs: their frame and font, a fixed client size, a width for
 * amount fields and centring at each opening. It also makes buttons that Enter never presses and
 * label/edit pairs on a grid. placeAtEachOpening works through an event filter owned by the
 * window, so its centring applies to every show() for the window's whole life.
 */
#include "tarvo/ui/toolwindow.h"

#include "common/ui/chrome.h"

#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtMath>

namespace tarvo {

void setupToolWindow(QDialog* dialog, int fontPixels, bool dialogFrame)
{
    if (dialogFrame) {
        common::installDialogFrame(dialog);
    } else {
        // A caption from the window system without close or other buttons, and with an empty
        // title.
        dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        dialog->setWindowTitle(QString());
    }
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(fontPixels);
    dialog->setFont(font);
}

void setClientSize(QWidget* window, QSize client)
{
    // Margins are added to the client size, then the layout's minimum hint wins where larger: a
    // client of 300 by 200 with 5-pixel margins gives 310 by 210 unless the layout needs more.
    window->setFixedSize(
        client.grownBy(window->contentsMargins()).expandedTo(window->minimumSizeHint()));
}

void fitAmounts(QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QMargins text = edit->textMargins();
    // QLineEdit keeps 2 pixels free on either side of its text; one more
    // for rounding.
    const qreal advance
        = QFontMetricsF(edit->font()).horizontalAdvance(QStringLiteral("-9999999999,99"));
    // The widest amount text plus the frame on both sides, the text margins, the 2-pixel padding
    // each side and one pixel for rounding.
    edit->setMinimumWidth(qCeil(advance) + 2 * frame + text.left() + text.right() + 2 * 2 + 1);
}

namespace {

class PlaceFilter : public QObject {
public:
    PlaceFilter(QWidget* window, Place place) : QObject(window), place_(place) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Seen before the window is mapped, after its size is settled.
        if (event->type() == QEvent::Show && !event->spontaneous())
            centre(static_cast<QWidget*>(watched));
        return false;
    }

private:
    void centre(QWidget* window) const
    {
        // The owner is the parent's top-level window; a window without a parent is centred on its
        // own screen even with Place::Owner.
        const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        // On the desktop: the owner's screen, or the window's own without one.
        common::centreOn(window, place_ == Place::Owner ? owner : nullptr,
                         owner ? owner->screen() : window->screen());
    }

    Place place_;
};

} // namespace

void placeAtEachOpening(QWidget* window, Place place)
{
    window->installEventFilter(new PlaceFilter(window, place));
}

QPushButton* toolButton(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* labelledEdit(QGridLayout* grid, int row, const QString& objectName, const QString& label,
                        const QString& unit, bool white)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    auto* caption = new QLabel(label);
    // The buddy lets a mnemonic in the caption focus the edit, and explain() finds the caption
    // through it.
    caption->setBuddy(edit);
    // The caption spans both columns; the edit takes column 0 of the next row and the unit column
    // 1.
    grid->addWidget(caption, row, 0, 1, 2);
    grid->addWidget(edit, row + 1, 0);
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit), row + 1, 1);
    if (white) {
        // Set on the edit's own palette only; black text keeps it readable on white under a dark
        // theme.
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        edit->setPalette(p);
    }
    return edit;
}

} // namespace tarvo
