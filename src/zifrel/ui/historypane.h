#pragma once

#include <QWidget>

class QLabel;
class QListView;

namespace zifrel {
class History;
}

class HistoryModel;

// The history tape beside the keypad: a heading and one row per entry,
// newest at the bottom. The calculator builds it the first time it is shown.
class HistoryPane : public QWidget {
    Q_OBJECT
public:
    explicit HistoryPane(const zifrel::History& history, QWidget* parent = nullptr);

    QListView* list() const { return ListVerlauf; }
    void setHeading(const QString& text);
    // Brings the rows up to the tape: shows what was added since the last
    // call and drops what fell out at the front.
    void follow();
    // The selected entries as "formula = result" lines, oldest first.
    QString selectedText() const;
    int currentRow() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

signals:
    // A plain click on a row; with Ctrl or Shift a click only selects.
    void entryClicked(int row);

private:
    const zifrel::History& history_;
    QLabel* LabelVerlauf;
    QListView* ListVerlauf;
    HistoryModel* model_;
    Qt::KeyboardModifiers clickModifiers_; // of the last mouse button on the rows
};
