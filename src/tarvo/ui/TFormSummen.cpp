/*
 * Keeps interim totals in two lists, one for gas and one for electricity, and shows the sum of the
 * list for the energy type added last. addTotal() appends an entry to the list of its type and
 * records that type in Listennummer. At each opening the application triggers, showEvent() shows
 * only that list, sets the heading to match and recomputes the sum in Edit1 through CalcSum().
 * Both lists live as long as the dialog, so totals build up over repeated openings. Deleting
 * removes the selected entry or, after a question, the whole list.
 */
#include "tarvo/ui/TFormSummen.h"

#include "common/ui/accessibility.h"
#include "common/core/dialogs.h"
#include "tarvo/core/interimsums.h"
#include "tarvo/ui/kirutoolshost.h"
#include "common/core/numbers.h"
#include "tarvo/ui/toolwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Amounts line up at their right end, 2 pixels from the edge, at the top of
// the entry.
class RightAlignedEntry : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base delegate is not used. Only the background and the text are painted, each in the
    // palette colour for the selection state, so a selected entry stays readable.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        painter->save();
        painter->fillRect(option.rect, selected ? pal.highlight() : pal.base());
        painter->setFont(option.font);
        painter->setPen(selected ? pal.highlightedText().color() : pal.text().color());
        const QString text = index.data(Qt::DisplayRole).toString();
        const QFontMetrics fm(option.font);
        // The text starts its own advance plus 2 pixels before the right edge. For a cell at x 0
        // with width 170 and a text 50 wide, it starts at 118.
        const int left = option.rect.left() + option.rect.width() - fm.horizontalAdvance(text) - 2;
        // Placing the baseline at top plus ascent puts the top of the glyphs at the top of the
        // cell.
        painter->drawText(QPoint(left, option.rect.top() + fm.ascent()), text);
        painter->restore();
    }
};

// The delegate is a child of the list and is destroyed with it. Uniform item sizes let the view
// size every row from a single entry.
QListWidget* makeList(const QString& name, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setUniformItemSizes(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setItemDelegate(new RightAlignedEntry(list));
    return list;
}

} // namespace

TFormSummen::TFormSummen(KiruToolsHost& host) : TFormSummen(host.dialogs(), host.toolOwner()) { }

TFormSummen::TFormSummen(common::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("TFormSummen"));
    // The caption stays empty: screen readers announce this name instead.
    setAccessibleName(QStringLiteral("Zwischensummen"));
    tarvo::setupToolWindow(this, 11);
    tarvo::placeAtEachOpening(this, tarvo::Place::Owner);

    // showEvent() replaces this text at each opening, choosing it from Listennummer.
    LabelName = new QLabel(QStringLiteral("Zwischensummen STROM"), this);
    LabelName->setObjectName(QStringLiteral("LabelName"));
    LabelName->setAlignment(Qt::AlignCenter);
    ListBox1 = makeList(QStringLiteral("ListBox1"), this);
    ListBox2 = makeList(QStringLiteral("ListBox2"), this);
    ButtonCopy = tarvo::toolButton(QStringLiteral("ButtonCopy"), QStringLiteral("Summe:"), this);
    ButtonCopy->setToolTip(QStringLiteral("Summe in die Zwischenablage kopieren"));
    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAlignment(Qt::AlignRight);
    // The copy key beside it is no label; the sum is worked out, not typed.
    Edit1->setAccessibleName(QStringLiteral("Summe"));
    Edit1->setAccessibleDescription(common::resultFieldDescription(false));
    tarvo::fitAmounts(Edit1);
    ButtonDel = tarvo::toolButton(QStringLiteral("ButtonDel"), QStringLiteral("Löschen"), this);
    ButtonClose = tarvo::toolButton(QStringLiteral("ButtonClose"), QStringLiteral("Schliessen"),
                                    this);

    ListBox2->hide();
    auto* sumRow = new QHBoxLayout;
    sumRow->addWidget(ButtonCopy);
    // Stretch factor 1 lets the sum field take the width that the button and the euro sign leave
    // over.
    sumRow->addWidget(Edit1, 1);
    sumRow->addWidget(new QLabel(QStringLiteral("€"), this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelName);
    layout->addWidget(ListBox1, 1);
    layout->addWidget(ListBox2, 1);
    layout->addLayout(sumRow);
    layout->addWidget(ButtonDel);
    layout->addWidget(ButtonClose);
    // The design size, or more where the sum needs it.
    tarvo::setClientSize(this, {174, 322});

    connect(ButtonDel, &QPushButton::clicked, this, &TFormSummen::ButtonDelClick);
    connect(ButtonCopy, &QPushButton::clicked, this, &TFormSummen::ButtonCopyClick);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    common::setAccessibleNamesFromBuddies(this);
}

// Gas goes to ListBox1 and any other type to ListBox2.
void TFormSummen::addTotal(tarvo::EnergyType type, const QString& totalText)
{
    (type == tarvo::EnergyType::Gas ? ListBox1 : ListBox2)->addItem(common::trimmed(totalText));
    Listennummer = type;
}

// Strom maps to ListBox2 and any other value to ListBox1.
QListWidget* TFormSummen::visibleList() const
{
    return Listennummer == tarvo::EnergyType::Strom ? ListBox2 : ListBox1;
}

void TFormSummen::showWithTotal(tarvo::EnergyType type, const QString& totalText)
{
    addTotal(type, totalText);
    // This blocks until the dialog closes. The sum is recomputed when the dialog is shown, so the
    // new total is already part of it.
    exec();
}

void TFormSummen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimized window is
    // restored. The list, heading and sum are then left as they are.
    if (event->spontaneous())
        return;
    ListBox1->setVisible(Listennummer == tarvo::EnergyType::Gas);
    ListBox2->setVisible(Listennummer == tarvo::EnergyType::Strom);
    LabelName->setText(Listennummer == tarvo::EnergyType::Strom
                           ? QStringLiteral("Zwischensummen STROM")
                           : QStringLiteral("Zwischensummen GAS"));
    // Either list sits under the heading, which names the one shown.
    ListBox1->setAccessibleName(LabelName->text());
    ListBox2->setAccessibleName(LabelName->text());
    // The sum is recomputed at every opening, so entries added while the dialog was closed are
    // counted.
    CalcSum();
}

void TFormSummen::CalcSum()
{
    QListWidget* list = visibleList();
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    const tarvo::InterimSum sum = tarvo::calcSum(entries, QLocale());
    // On failure the error message carries calcSum's text, and Edit1 keeps its previous value.
    if (sum.ok)
        Edit1->setText(sum.text);
    else
        dialogs_.message(common::MessageKind::Error, sum.text);
}

void TFormSummen::ButtonDelClick()
{
    QListWidget* list = visibleList();
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (!selected.isEmpty()) {
        // takeItem() hands the item back to the caller, so it has to be deleted here.
        delete list->takeItem(list->row(selected.first()));
        // Clearing the current row and the selection means the next press, without a new pick,
        // asks about the whole list instead of deleting whichever entry moved up.
        list->setCurrentRow(-1);
        list->clearSelection();
        CalcSum();
        return;
    }
    if (dialogs_.question(QStringLiteral("Gesamte Liste löschen?"), QStringLiteral("Tarvo"))) {
        list->clear();
        // The field is left empty rather than showing "0", and no sum is computed for the empty
        // list.
        Edit1->clear();
    }
}

void TFormSummen::ButtonCopyClick()
{
    // Selecting all first makes copy() take the whole sum. Moving the cursor to 0 afterwards drops
    // the selection and shows the sum from its start.
    Edit1->selectAll();
    Edit1->copy();
    Edit1->setCursorPosition(0);
}
