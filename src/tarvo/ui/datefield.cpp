/*
 * A date line edit that reads its whole text only when committed, on Enter, when editing finishes
 * or when focus leaves, and not while the user types. Readable text is rewritten in the common
 * format, while unreadable text stays as typed and is marked with a palette, a tooltip, an
 * accessible description and the refused signal. committed_ holds the last date emitted, so
 * dateChanged fires only on a real change, whether the change comes from commit, setDate or a
 * calendar pick. The calendar popup is built on first use and placed within the screen.
 */
#include "tarvo/ui/datefield.h"

#include "common/core/datetext.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace {

// A small sheet of a calendar, drawn in the field's text colour so it suits
// both the light and the dark palette.
QIcon calendarIcon(const QColor& ink)
{
    // Draws on a 32×32 transparent pixmap: an outlined body, a filled header band, two short
    // strokes above the top edge and a two-by-three grid of day squares.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 2));
    p.drawRoundedRect(QRectF(4, 6, 24, 22), 3, 3);
    p.fillRect(QRectF(4, 6, 24, 6), ink);
    p.drawLine(10, 2, 10, 8);
    p.drawLine(22, 2, 22, 8);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            p.fillRect(QRectF(8 + col * 6.5, 15 + row * 6, 3.5, 3.5), ink);
    return QIcon(pm);
}

} // namespace

DateField::DateField(QWidget* parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    // The icon's colour is taken from the palette once, at construction, so later palette changes
    // such as mark() leave the icon as drawn.
    QAction* pick = addAction(calendarIcon(palette().color(QPalette::Text)), TrailingPosition);
    pick->setObjectName(QStringLiteral("ActionKalender"));
    pick->setText(QStringLiteral("Kalender"));
    pick->setToolTip(QStringLiteral("Kalender öffnen (Alt+Pfeil nach unten)"));
    connect(pick, &QAction::triggered, this, &DateField::openCalendar);
    connect(this, &QLineEdit::editingFinished, this, &DateField::commit);
    // textEdited comes only from user input, never from setText, so the text that setDate and
    // commit write does not clear a mark.
    connect(this, &QLineEdit::textEdited, this, [this] {
        // Typing again takes the mark away until the field is left.
        if (marked_)
            unmark();
    });
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 40);
}

// Blank and unreadable text both turn into an invalid QDate here; isUnreadable tells the two cases
// apart through isBlank.
QDate DateField::date() const { return common::parseDateText(text()).value_or(QDate()); }

bool DateField::isBlank() const { return text().trimmed().isEmpty(); }

QString DateField::refusal(const QString& text)
{
    return QStringLiteral("„%1“ ist kein Datum. Bitte als TT.MM.JJJJ eingeben, z. B. 31.03.2023.")
        .arg(text.trimmed());
}

QString DateField::problem() const { return isUnreadable() ? refusal(text()) : QString(); }

void DateField::setDate(const QDate& date)
{
    const QDate d = date.isValid() ? date : QDate();
    unmark();
    setText(common::formatDateText(d));
    // Comparing with committed_ keeps repeated calls quiet: calling setDate with the same day
    // twice emits dateChanged only once.
    if (d != committed_) {
        committed_ = d;
        emit dateChanged(d);
    }
}

void DateField::commit()
{
    // On refusal committed_ is left unchanged and no dateChanged is emitted, so listeners keep the
    // last good date.
    if (isUnreadable()) {
        mark(refusal(text()));
        return;
    }
    const QDate d = date();
    unmark();
    // Readable text in any other form is replaced by the formatted form; text already in that form
    // is not set again.
    if (text() != common::formatDateText(d))
        setText(common::formatDateText(d));
    if (d != committed_) {
        committed_ = d;
        emit dateChanged(d);
    }
}

void DateField::mark(const QString& message)
{
    // The own tooltip is saved only on the first mark, so a second refusal cannot store the
    // previous error message as the own tooltip.
    if (!marked_)
        ownToolTip_ = toolTip();
    marked_ = true;
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor(0xff, 0xd6, 0xd6));
    p.setColor(QPalette::Text, QColor(0x80, 0x00, 0x10));
    setPalette(p);
    setToolTip(message);
    setAccessibleDescription(message);
    emit refused(message);
}

void DateField::unmark()
{
    if (!marked_)
        return;
    marked_ = false;
    // Resetting to a default QPalette drops any palette set on the field earlier, not only the
    // marking colours.
    setPalette(QPalette());
    setToolTip(ownToolTip_);
    setAccessibleDescription(QString());
}

void DateField::openCalendar()
{
    if (!calendar_) {
        calendar_ = new QCalendarWidget(this);
        // As a Qt::Popup it closes when the user clicks outside it, and it belongs to the field,
        // so it is built only once.
        calendar_->setWindowFlags(Qt::Popup);
        calendar_->setObjectName(QStringLiteral("KalenderPopup"));
        calendar_->setGridVisible(true);
        connect(calendar_, &QCalendarWidget::clicked, this, &DateField::picked);
        connect(calendar_, &QCalendarWidget::activated, this, &DateField::picked);
    }
    const QDate shown = date().isValid() ? date() : QDate::currentDate();
    calendar_->setSelectedDate(shown);
    calendar_->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect room = s->availableGeometry();
        const QSize size = calendar_->sizeHint();
        // The upper bound is never below room.left(), so clamp stays valid even when the calendar
        // is wider than the screen. For example, with a room from 0 to 1919, a width of 300 and x
        // = 1800, x becomes 1619.
        at.setX(
            std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
        // If the popup would reach past the bottom of the screen, it opens above the field
        // instead, but never above the top of the screen.
        if (at.y() + size.height() > room.bottom())
            at.setY(std::max(room.top(), mapToGlobal(QPoint(0, 0)).y() - size.height()));
    }
    calendar_->move(at);
    calendar_->show();
    calendar_->setFocus();
}

void DateField::picked(const QDate& date)
{
    // Focus goes back to the field before setDate, and the text is then selected so that typing
    // replaces the picked date.
    calendar_->hide();
    setFocus(Qt::PopupFocusReason);
    setDate(date);
    selectAll();
    emit datePicked(date);
}

void DateField::keyPressEvent(QKeyEvent* event)
{
    // Only Alt+Down and F4 are taken; every other key goes to the ordinary line-edit handling.
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    if (altDown || event->key() == Qt::Key_F4) {
        openCalendar();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateField::focusOutEvent(QFocusEvent* event)
{
    // The calendar popup takes the focus without the user leaving the field.
    if (!(calendar_ && calendar_->isVisible()))
        commit();
    QLineEdit::focusOutEvent(event);
}
