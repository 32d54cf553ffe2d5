#include "zifrel/ui/historypane.h"

#include "zifrel/calculator/history.h"

#include <QAbstractListModel>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

// The rows straight from the tape, without a copy of each entry; the view
// reads them when it paints.
class HistoryModel : public QAbstractListModel {
public:
    enum class Change { None, Added, Moved, Replaced };

    explicit HistoryModel(const zifrel::History& history, QObject* parent)
        : QAbstractListModel(parent), history_(history)
    {
    }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(rows_);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if ((role != Qt::DisplayRole && role != Qt::ToolTipRole)
            || index.row() >= history_.entries().size())
            return {};
        // The tool tip carries the whole of an elided row.
        return zifrel::historyRow(history_.entries().at(index.row()));
    }

    // Catches up with the tape; `fresh` is set to the entries added since.
    Change follow(qint64& fresh)
    {
        const qsizetype size = history_.entries().size();
        fresh = history_.added() - added_;
        const bool replaced = history_.generation() != generation_;
        generation_ = history_.generation();
        added_ = history_.added();
        if (!replaced && rows_ + fresh == size) {
            if (fresh == 0)
                return Change::None;
            beginInsertRows({}, int(rows_), int(size - 1));
            rows_ = size;
            endInsertRows();
            return Change::Added;
        }
        // A full tape: every row now holds the entry `fresh` rows below it.
        if (!replaced && rows_ == size && fresh < size)
            return Change::Moved;
        beginResetModel();
        rows_ = size;
        endResetModel();
        return Change::Replaced;
    }

private:
    const zifrel::History& history_;
    qsizetype rows_ = 0;
    int generation_ = -1;
    qint64 added_ = 0;
};

HistoryPane::HistoryPane(const zifrel::History& history, QWidget* parent)
    : QWidget(parent), history_(history)
{
    setObjectName(QStringLiteral("PanelVerlauf"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 14, 14);
    column->setSpacing(4);

    LabelVerlauf = new QLabel(this);
    LabelVerlauf->setObjectName(QStringLiteral("LabelVerlauf"));
    QFont bold = LabelVerlauf->font();
    bold.setBold(true);
    LabelVerlauf->setFont(bold);
    column->addWidget(LabelVerlauf);

    ListVerlauf = new QListView(this);
    ListVerlauf->setObjectName(QStringLiteral("ListVerlauf"));
    model_ = new HistoryModel(history_, this);
    ListVerlauf->setModel(model_);
    // A thousand rows of one height: the view need not measure each.
    ListVerlauf->setUniformItemSizes(true);
    ListVerlauf->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListVerlauf->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListVerlauf->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The result stays in sight when a long formula doesn't fit.
    ListVerlauf->setTextElideMode(Qt::ElideMiddle);
    ListVerlauf->setFocusPolicy(Qt::StrongFocus);
    // As tall as the keypad beside it, never taller.
    ListVerlauf->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    column->addWidget(ListVerlauf, 1);
    LabelVerlauf->setBuddy(ListVerlauf);

    setFixedWidth(std::max(200, fontMetrics().averageCharWidth() * 32));

    ListVerlauf->viewport()->installEventFilter(this);
    connect(ListVerlauf, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (clickModifiers_ & (Qt::ControlModifier | Qt::ShiftModifier))
            return;
        emit entryClicked(index.row());
    });
}

bool HistoryPane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        clickModifiers_ = static_cast<QMouseEvent*>(event)->modifiers();
    return QWidget::eventFilter(watched, event);
}

void HistoryPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The newest entries in sight once the list has its height; shown with
    // the window at start it has none yet.
    QTimer::singleShot(0, ListVerlauf, &QListView::scrollToBottom);
}

void HistoryPane::setHeading(const QString& text)
{
    LabelVerlauf->setText(text);
    ListVerlauf->setAccessibleName(text);
}

void HistoryPane::follow()
{
    qint64 fresh = 0;
    const HistoryModel::Change change = model_->follow(fresh);
    if (change == HistoryModel::Change::Moved) {
        // The rows are read when painted, so moving what is painted up by
        // the new rows shows the same as painting every row again; only the
        // rows that come into sight are painted. A full tape grows no dearer
        // to add to.
        ListVerlauf->clearSelection(); // its rows now hold other entries
        QWidget* rows = ListVerlauf->viewport();
        const int step = ListVerlauf->visualRect(model_->index(0, 0)).height();
        rows->scroll(0, -step * int(fresh));
        // The new rows, and the gap below the last row that was moved up
        // into them.
        const int last = model_->rowCount({}) - 1;
        const QModelIndex first = model_->index(last - int(fresh) + 1, 0);
        const int top = std::max(0, ListVerlauf->visualRect(first).top());
        rows->update(QRect(0, top, rows->width(), rows->height() - top));
    }
    if (change != HistoryModel::Change::None)
        ListVerlauf->scrollToBottom();
}

int HistoryPane::currentRow() const
{
    const QModelIndex current = ListVerlauf->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QString HistoryPane::selectedText() const
{
    QList<int> rows;
    for (const QModelIndex& index : ListVerlauf->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    QList<zifrel::HistoryEntry> chosen;
    for (const int row : rows)
        if (row < history_.entries().size())
            chosen << history_.entries().at(row);
    return zifrel::historyTextLines(chosen).join(QLatin1Char('\n'));
}
