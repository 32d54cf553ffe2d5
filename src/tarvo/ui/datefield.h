#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

// The field for every date a user types: the whole text is read when the
// user leaves the field or presses Enter, never section by section, so what
// was shown before cannot leak into what is typed. It reads what
// common::parseDateText reads, shows dd.MM.yyyy once left, and marks a text it
// cannot read at once, keeping it as typed. A calendar button (or Alt+Down,
// F4) picks a day instead. An empty field holds no date.
class DateField : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    // The date the text reads as now; invalid when blank or unreadable.
    QDate date() const;
    bool isBlank() const;
    bool isUnreadable() const { return !isBlank() && !date().isValid(); }
    // The message for an unreadable text, empty otherwise.
    QString problem() const;
    // Blank for an invalid date; clears a mark.
    void setDate(const QDate& date);

    // Reads the whole text now: reformats it, or marks it.
    void commit();
    void openCalendar();

    // The message shown for a text that is no date.
    static QString refusal(const QString& text);

signals:
    // The date read changed (also to invalid when the field was emptied).
    void dateChanged(const QDate& date);
    // A text that is no date was left in the field.
    void refused(const QString& message);
    // The user picked a day in the calendar.
    void datePicked(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void mark(const QString& message);
    void unmark();
    void picked(const QDate& date);

    QDate committed_;
    bool marked_ = false;
    QString ownToolTip_;
    QCalendarWidget* calendar_ = nullptr;
};
