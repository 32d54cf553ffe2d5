#include "historypane.h"

#include "history.h"

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

HistoryPane::HistoryPane(QWidget* parent) : QWidget(parent)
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

    ListVerlauf = new QListWidget(this);
    ListVerlauf->setObjectName(QStringLiteral("ListVerlauf"));
    // A thousand rows of one height: the view need not measure each.
    ListVerlauf->setUniformItemSizes(true);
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
    connect(ListVerlauf, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (clickModifiers_ & (Qt::ControlModifier | Qt::ShiftModifier))
            return;
        emit entryClicked(ListVerlauf->row(item));
    });
}

bool HistoryPane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        clickModifiers_ = static_cast<QMouseEvent*>(event)->modifiers();
    return QWidget::eventFilter(watched, event);
}

void HistoryPane::setHeading(const QString& text)
{
    LabelVerlauf->setText(text);
    ListVerlauf->setAccessibleName(text);
}

void HistoryPane::appendRow(const QString& text)
{
    auto* item = new QListWidgetItem(text);
    item->setToolTip(text); // the whole of an elided row
    ListVerlauf->addItem(item);
}

void HistoryPane::follow(const zifrel::History& history)
{
    const QList<zifrel::HistoryEntry>& entries = history.entries();
    const qint64 fresh = history.added() - added_;
    if (history.generation() != generation_ || fresh > entries.size()) {
        ListVerlauf->clear();
        for (const zifrel::HistoryEntry& entry : entries)
            appendRow(zifrel::historyLine(entry));
    } else {
        for (qsizetype i = entries.size() - fresh; i < entries.size(); ++i)
            appendRow(zifrel::historyLine(entries.at(i)));
        while (ListVerlauf->count() > entries.size())
            delete ListVerlauf->takeItem(0);
    }
    generation_ = history.generation();
    added_ = history.added();
    if (fresh > 0)
        ListVerlauf->scrollToBottom();
}

QString HistoryPane::selectedText(const zifrel::History& history) const
{
    QList<int> rows;
    for (const QModelIndex& index : ListVerlauf->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    QList<zifrel::HistoryEntry> chosen;
    for (const int row : rows)
        if (row < history.entries().size())
            chosen << history.entries().at(row);
    return zifrel::historyTextLines(chosen).join(QLatin1Char('\n'));
}
