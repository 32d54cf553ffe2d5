#pragma once

#include <QWidget>

class QLabel;
class QListWidget;

namespace zifrel {
class History;
}

// The history tape beside the keypad: a heading and one row per entry,
// newest at the bottom. The calculator builds it the first time it is shown.
class HistoryPane : public QWidget {
    Q_OBJECT
public:
    explicit HistoryPane(QWidget* parent = nullptr);

    QListWidget* list() const { return ListVerlauf; }
    void setHeading(const QString& text);
    // Brings the rows up to `history`: appends what was added since the last
    // call and drops what fell out at the front; rebuilds them all only when
    // the tape was replaced (cleared, or read with another calculator's
    // entries).
    void follow(const zifrel::History& history);
    // The selected entries as "formula = result" lines, oldest first.
    QString selectedText(const zifrel::History& history) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A plain click on a row; with Ctrl or Shift a click only selects.
    void entryClicked(int row);

private:
    void appendRow(const QString& text);

    QLabel* LabelVerlauf;
    QListWidget* ListVerlauf;
    Qt::KeyboardModifiers clickModifiers_; // of the last mouse button on the rows
    int generation_ = -1;
    qint64 added_ = 0;
};
