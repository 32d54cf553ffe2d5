/*
 * Builds and runs the window that checks an energy bill. The upper pane of a vertical splitter
 * scrolls and holds the inputs: energy, period, meter readings, tariffs, credits, amounts paid and
 * the price brake. The lower pane holds the segment table, the totals table, the error text and
 * the balance. build() makes both panes and the button rows, then wires every input edit to
 * inputChanged and every edit of a result cell to billCellChanged. The static find, of and showFor
 * fetch the window from the host's shelf; of first makes a window and fills it from the host's
 * panel when the shelf holds none. PruefungEntry watches the main window's Close event so that a
 * changed check can stop the program from ending.
 */
#include "tarvo/ui/TFormPruefung.h"

#include "tarvo/ui/TFormPruefungCells.h"
#include "common/ui/chrome.h"
#include "tarvo/ui/kirutoolshost.h"
#include "tarvo/ui/windowhelp.h"
#include "tarvo/ui/windowshelf.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace pruefung;

namespace {

// Date cells: shown in the user's format, typed into a DateField that reads
// the whole text. A text that is no date is kept as typed and marked, so the
// check names it instead of using another date.
class DateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A cell that holds a QDate is shown in dateFormat(). A text kept because it was no date falls
    // through to the default display, so the user sees exactly what they typed.
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(dateFormat());
        return QStyledItemDelegate::displayText(value, locale);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override
    {
        // Without a frame, the DateField fits inside the cell it edits.
        auto* e = new DateField(parent);
        e->setFrame(false);
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The cast holds because createEditor makes a DateField for every cell this delegate
        // edits.
        auto* field = static_cast<DateField*>(editor);
        const QVariant v = index.data(Qt::EditRole);
        // A stored date goes back in as a date. A kept text goes back in as text, so the user
        // corrects what they typed instead of seeing a blank field.
        if (v.typeId() == QMetaType::QDate)
            field->setDate(v.toDate());
        else
            field->setText(v.toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        // Everything is read before the first write: a write refreshes the
        // open editor from the model.
        const auto* field = static_cast<const DateField*>(editor);
        const QString problem = field->problem();
        // There are three outcomes. A blank field stores a null QVariant and clears the cell. A
        // field with no problem stores a QDate. A field with a problem stores its trimmed text.
        const QVariant value = field->isBlank() ? QVariant()
            : problem.isEmpty()                 ? QVariant(field->date())
                                                : QVariant(field->text().trimmed());
        model->setData(index, value, Qt::EditRole);
        // The tooltip carries the problem text, or an empty string once the date is valid again.
        model->setData(index, problem, Qt::ToolTipRole);
        // Only a cell with a problem gets the light red background; a null QVariant removes the
        // background after a correction.
        model->setData(index, problem.isEmpty() ? QVariant() : QVariant(QColor(0xff, 0xd6, 0xd6)),
                       Qt::BackgroundRole);
    }
};

// An input table that Tab leaves from its last cell and Shift+Tab from its
// first, and Ctrl+Tab and Ctrl+Shift+Tab from any cell, as a form's fields do.
class InputTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

protected:
    bool focusNextPrevChild(bool next) override
    {
        // At the edge, QWidget's version moves the focus out of the table instead of on to another
        // cell.
        if (atEdge(next))
            return QWidget::focusNextPrevChild(next);
        return QTableWidget::focusNextPrevChild(next);
    }
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        const bool onward = hint == QAbstractItemDelegate::EditNextItem;
        // Only the Tab and Shift+Tab ends of an edit are rerouted, and only when Ctrl is held or
        // the cell is at the edge. Enter, Escape and a Tab inside the table keep the table's own
        // handling.
        if ((onward || hint == QAbstractItemDelegate::EditPreviousItem)
            && (ctrlHeld() || atEdge(onward))) {
            // Closing with NoHint keeps the current cell where it is. The focus then leaves the
            // table rather than moving to the next cell.
            QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
            QWidget::focusNextPrevChild(onward);
            return;
        }
        QTableWidget::closeEditor(editor, hint);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift, so both keys and the Shift
        // modifier are checked.
        const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
        if (tab && (event->modifiers() & Qt::ControlModifier)) {
            const bool back = event->key() == Qt::Key_Backtab
                || (event->modifiers() & Qt::ShiftModifier);
            // Ctrl+Tab leaves the table from any cell, whether or not an editor is open.
            QWidget::focusNextPrevChild(!back);
            event->accept();
            return;
        }
        QTableWidget::keyPressEvent(event);
    }

private:
    // This reads the global modifier state because closeEditor gets a hint, not the key event that
    // ended the edit.
    static bool ctrlHeld() { return QApplication::keyboardModifiers() & Qt::ControlModifier; }
    // The last visible cell going on, the first going back, or an empty table.
    bool atEdge(bool next) const
    {
        // An empty table counts as an edge, so Tab never gets stuck in it.
        if (rowCount() == 0)
            return true;
        // These are the first and last visible columns. For example, with three columns and column
        // 2 hidden, last becomes 1, so Tab from column 1 of the last row leaves the table.
        int first = 0, last = columnCount() - 1;
        while (first < last && isColumnHidden(first))
            ++first;
        while (last > first && isColumnHidden(last))
            --last;
        const QModelIndex at = currentIndex();
        // With no current cell, the focus leaves the table as a form field would.
        if (!at.isValid())
            return true;
        // The comparisons use >= and <= so that a current cell in a hidden outer column also
        // counts as the edge.
        return next ? at.row() == rowCount() - 1 && at.column() >= last
                    : at.row() == 0 && at.column() <= first;
    }
};

// The totals of a result: as high as their lines, so that all stay in sight
// below the segments. Without a result it keeps the room of the fewest
// totals a result has, so the window does not jump at the first one.
class TotalsTable : public InputTable {
public:
    using InputTable::InputTable;

    QSize sizeHint() const override
    {
        // The result lines of an empty check and an empty result give the fewest totals. As a
        // function-local static, this count is worked out once, on the first call.
        static const int fewest = int(
            tarvo::billcheck::resultLines(tarvo::billcheck::Check{}, tarvo::billcheck::Result{})
                .size());
        const int rows = std::max(rowCount(), fewest);
        // When the horizontal scroll bar is visible, its height is added so that it does not cover
        // the last total.
        const int bar = horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0;
        // The height is the frame on both sides, plus the header, plus one default row height per
        // line. For example, a frame of 1, a header of 24 and 4 rows of 30 give 2 + 24 + 120 =
        // 146.
        return {InputTable::sizeHint().width(),
                2 * frameWidth() + horizontalHeader()->sizeHint().height()
                    + rows * verticalHeader()->defaultSectionSize() + bar};
    }
};

// These are the settings every table shares. Rows are not numbered, columns share the width, one
// whole row is selected at a time, and any trigger, typing included, opens the cell's editor.
QTableWidget* setUpTable(QTableWidget* t, const char* name, const QStringList& headers)
{
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::AllEditTriggers);
    return t;
}

QTableWidget* makeTable(QWidget* parent, const char* name, const QStringList& headers)
{
    // The table starts with no rows and one column per header.
    return setUpTable(new InputTable(0, int(headers.size()), parent), name, headers);
}

QPushButton* smallButton(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With autoDefault off, the button does not become the default button when it takes the focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// --- TFormPruefung

TFormPruefung::TFormPruefung(common::Dialogs& dialogs, const QString& dataFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), dataFolder_(dataFolder)
{
    setObjectName(QStringLiteral("FormPruefung"));
    setWindowTitle(QStringLiteral(u"Abrechnung prüfen"));
    // build must come first, because it creates the combo box and the other controls that the next
    // calls use.
    build();
    // The combo already had index 0 before its currentIndexChanged connection was made in build,
    // so energyChanged is run once by hand for that starting index.
    energyChanged();
    resize(900, 760);
    // The help key text is taken from tarvo::billCheckHelpText.
    tarvo::installHelpKey(this, QStringLiteral("FormPruefungHilfe"),
                          QStringLiteral(u"Hilfe: Abrechnung prüfen"), &tarvo::billCheckHelpText);
}

void TFormPruefung::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The split is placed only on the first show; later shows keep the split the user may have
    // dragged.
    if (splitPlaced_)
        return;
    splitPlaced_ = true;
    // Activating the layout first gives the splitter real sizes to work from.
    layout()->activate();
    makeRoomForTotals();
}

void TFormPruefung::makeRoomForTotals()
{
    // The inputs scroll, the totals should not: the results grow into the
    // inputs' room until every total and a few segment lines are in sight.
    QWidget* results = split_->widget(1);
    // The results pane needs its own size hint plus the segment table's minimum height, which is
    // the header and two lines.
    const int need = results->sizeHint().height() + TableErgebnis->minimumHeight();
    const QList<int> sizes = split_->sizes();
    // Nothing changes unless the splitter has both panes and the results pane is short of what it
    // needs.
    if (sizes.size() != 2 || sizes[1] >= need)
        return;
    const int height = sizes[0] + sizes[1];
    // The inputs keep at least their minimum size hint. For example, with sizes 500 and 200, a
    // need of 350 and an input minimum of 120, the total is 700 and given = min(350, 580) = 350,
    // so the split becomes 350 and 350.
    const int given = std::min(need, height - split_->widget(0)->minimumSizeHint().height());
    if (given > sizes[1])
        split_->setSizes({height - given, given});
}

// Taken down with a cell's editor open, the editor hands in its text as the
// focus leaves it, which is after this class's members are gone: nothing of
// the window may answer then.
TFormPruefung::~TFormPruefung()
{
    // Every child's connection to this window is cut, so a late signal from an editor reaches no
    // slot.
    for (QObject* part : findChildren<QObject*>())
        disconnect(part, nullptr, this, nullptr);
}

void TFormPruefung::build()
{
    // The splitter takes all extra height; the two button rows keep their natural height.
    auto* v = new QVBoxLayout(this);
    split_ = new QSplitter(Qt::Vertical, this);
    auto* inputs = new QScrollArea(split_);
    // The inner widget follows the scroll area's width and scrolls only vertically once it is
    // taller than the pane.
    inputs->setWidgetResizable(true);
    inputs->setWidget(buildInputs());
    split_->addWidget(inputs);
    split_->addWidget(buildResults());
    // When the window is resized, the inputs get three parts of the extra room and the results
    // two.
    split_->setStretchFactor(0, 3);
    split_->setStretchFactor(1, 2);
    v->addWidget(split_, 1);

    auto* buttons = new QHBoxLayout;
    ButtonPruefen = smallButton(QStringLiteral(u"Prüfen"), "ButtonPruefen", this);
    // This is the only button made default explicitly.
    ButtonPruefen->setDefault(true);
    ButtonNeu = smallButton(QStringLiteral("Neu"), "ButtonNeu", this);
    ButtonLaden = smallButton(QStringLiteral(u"Öffnen…"), "ButtonLaden", this);
    ButtonSpeichern = smallButton(QStringLiteral("Speichern"), "ButtonSpeichern", this);
    ButtonPdf = smallButton(QStringLiteral("Als PDF speichern"), "ButtonPdf", this);
    ButtonDrucken = smallButton(QStringLiteral("Drucken"), "ButtonDrucken", this);
    ButtonCsv = smallButton(QStringLiteral("CSV speichern"), "ButtonCsv", this);
    ButtonSchliessen = smallButton(QStringLiteral(u"Schließen"), "ButtonSchliessen", this);
    // The check and its file in one row, the reports in another: one row
    // would not fit a small screen at 200 %.
    for (QPushButton* b : {ButtonPruefen, ButtonNeu, ButtonLaden, ButtonSpeichern})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(ButtonSchliessen);
    v->addLayout(buttons);
    auto* reports = new QHBoxLayout;
    for (QPushButton* b : {ButtonPdf, ButtonDrucken, ButtonCsv})
        reports->addWidget(b);
    reports->addStretch(1);
    v->addLayout(reports);

    connect(ButtonPruefen, &QPushButton::clicked, this, &TFormPruefung::ButtonPruefenClick);
    connect(ButtonNeu, &QPushButton::clicked, this, &TFormPruefung::ButtonNeuClick);
    connect(ButtonLaden, &QPushButton::clicked, this, &TFormPruefung::ButtonLadenClick);
    connect(ButtonSpeichern, &QPushButton::clicked, this, &TFormPruefung::ButtonSpeichernClick);
    connect(ButtonPdf, &QPushButton::clicked, this, &TFormPruefung::ButtonPdfClick);
    connect(ButtonDrucken, &QPushButton::clicked, this, &TFormPruefung::ButtonDruckenClick);
    connect(ButtonCsv, &QPushButton::clicked, this, &TFormPruefung::ButtonCsvClick);
    // Schließen goes through QWidget::close rather than hiding the window directly.
    connect(ButtonSchliessen, &QPushButton::clicked, this, &QWidget::close);
    // This runs after buildInputs and buildResults, because it explains controls from both panes.
    explainInputs();
}

QWidget* TFormPruefung::buildInputs()
{
    // The widget is made without a parent; the scroll area it is handed to in build becomes its
    // owner.
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);

    auto* form = new QFormLayout;
    ComboEnergie = new QComboBox(w);
    ComboEnergie->setObjectName(QStringLiteral("ComboEnergie"));
    // The order matters: index 0 is Gas. The brake toggle below picks its starting cap by that
    // index.
    ComboEnergie->addItems({QStringLiteral("Gas"), QStringLiteral("Strom")});
    form->addRow(QStringLiteral("Energie:"), ComboEnergie);

    auto* period = new QHBoxLayout;
    DateVon = new DateField(w);
    DateVon->setObjectName(QStringLiteral("DateVon"));
    DateBis = new DateField(w);
    DateBis->setObjectName(QStringLiteral("DateBis"));
    auto* fromLabel = new QLabel(QStringLiteral("von"), w);
    fromLabel->setBuddy(DateVon);
    auto* toLabel = new QLabel(QStringLiteral("bis"), w);
    toLabel->setBuddy(DateBis);
    period->addWidget(fromLabel);
    period->addWidget(DateVon);
    period->addWidget(toLabel);
    period->addWidget(DateBis);
    period->addStretch(1);
    form->addRow(QStringLiteral("Abrechnungszeitraum:"), period);
    form->labelForField(period)->setToolTip(
        QStringLiteral(u"Der Zeitraum, den die Rechnung abrechnet, beide Tage eingeschlossen; "
                       u"oben auf der Rechnung als Abrechnungs- oder Lieferzeitraum"));

    ComboAufteilung = new QComboBox(w);
    ComboAufteilung->setObjectName(QStringLiteral("ComboAufteilung"));
    ComboAufteilung->addItems({QStringLiteral("nach Tagen"), QStringLiteral("nach Gradtagzahlen")});
    form->addRow(QStringLiteral("Verbrauch aufteilen:"), ComboAufteilung);
    v->addLayout(form);

    // Each call puts a table, with its add and remove buttons beside it, into a titled box. The
    // box is appended to the inputs, so the boxes appear in the order of the calls.
    const auto group = [w, v](const QString& title, QTableWidget* table, QPushButton* add,
                              QPushButton* remove) {
        auto* box = new QGroupBox(title, w);
        auto* h = new QHBoxLayout(box);
        h->addWidget(table, 1);
        auto* side = new QVBoxLayout;
        side->addWidget(add);
        side->addWidget(remove);
        side->addStretch(1);
        h->addLayout(side);
        v->addWidget(box);
    };

    TableZaehler = makeTable(w, "TableZaehler",
                             {QStringLiteral("Datum"), QStringLiteral(u"Zählerstand")});
    // Only the date column gets the date delegate; the reading column keeps the default editor.
    TableZaehler->setItemDelegateForColumn(kReadDate, new DateDelegate(TableZaehler));
    TableZaehler->setMinimumHeight(110);
    auto* addReading = smallButton(QStringLiteral("Zwischenstand +"), "ButtonZaehlerPlus", w);
    auto* removeReading = smallButton(QStringLiteral("Zeile entfernen"), "ButtonZaehlerMinus", w);
    group(QStringLiteral(u"Zählerstände (der erste am Beginn, der letzte am Ende des Zeitraums)"),
          TableZaehler, addReading, removeReading);

    TableTarife = makeTable(w, "TableTarife",
                            {QStringLiteral(u"gültig ab"),
                             QStringLiteral("Arbeitspreis\nct/kWh netto"),
                             QStringLiteral(u"Grundpreis\n€/Jahr netto"), QStringLiteral("USt %"),
                             QStringLiteral("Umlage\nct/kWh netto"), QStringLiteral("Z-Zahl"),
                             QStringLiteral("Brennwert")});
    // Of the tariff columns, only kTarFrom is edited as a date.
    TableTarife->setItemDelegateForColumn(kTarFrom, new DateDelegate(TableTarife));
    TableTarife->setMinimumHeight(130);
    auto* addTariff = smallButton(QStringLiteral("Tarifzeile +"), "ButtonTarifPlus", w);
    auto* removeTariff = smallButton(QStringLiteral("Zeile entfernen"), "ButtonTarifMinus", w);
    group(QStringLiteral("Tarife (leere Zelle: wie die Zeile davor)"), TableTarife, addTariff,
          removeTariff);

    TableGutschriften = makeTable(w, "TableGutschriften",
                                  {QStringLiteral("Gutschrift"), QStringLiteral(u"Betrag €")});
    TableGutschriften->setMinimumHeight(80);
    auto* addCredit = smallButton(QStringLiteral("Gutschrift +"), "ButtonGutschriftPlus", w);
    auto* removeCredit = smallButton(QStringLiteral("Zeile entfernen"), "ButtonGutschriftMinus", w);
    group(QStringLiteral("Gutschriften und Entlastungen"), TableGutschriften, addCredit,
          removeCredit);

    auto* more = new QFormLayout;
    EditGezahlt = new QLineEdit(w);
    EditGezahlt->setObjectName(QStringLiteral("EditGezahlt"));
    EditGezahlt->setAlignment(Qt::AlignRight);
    more->addRow(QStringLiteral(u"Bereits gezahlt (Abschläge) €:"), EditGezahlt);
    auto* brake = new QHBoxLayout;
    CheckPreisbremse = new QCheckBox(QStringLiteral("Preisbremse 2023"), w);
    CheckPreisbremse->setObjectName(QStringLiteral("CheckPreisbremse"));
    EditDeckel = new QLineEdit(w);
    EditDeckel->setObjectName(QStringLiteral("EditDeckel"));
    EditPrognose = new QLineEdit(w);
    EditPrognose->setObjectName(QStringLiteral("EditPrognose"));
    // Labels, not placeholders: a filled field keeps saying what it holds.
    auto* capLabel = new QLabel(QStringLiteral("Grenze ct/kWh brutto:"), w);
    capLabel->setObjectName(QStringLiteral("LabelDeckel"));
    capLabel->setBuddy(EditDeckel);
    auto* forecastLabel = new QLabel(QStringLiteral("Prognose kWh/Jahr:"), w);
    forecastLabel->setObjectName(QStringLiteral("LabelPrognoseKwh"));
    forecastLabel->setBuddy(EditPrognose);
    brake->addWidget(CheckPreisbremse);
    brake->addWidget(capLabel);
    brake->addWidget(EditDeckel);
    brake->addWidget(forecastLabel);
    brake->addWidget(EditPrognose);
    more->addRow(QStringLiteral("Entlastung:"), brake);
    more->labelForField(brake)->setToolTip(
        QStringLiteral(u"Die Energiepreisbremse 2023; die Rechnung weist ihre Entlastung in einem "
                       u"eigenen Abschnitt aus"));
    // The months the brake is granted for, each rounded for display: shown,
    // not compared with the bill.
    TableBremsmonate = setUpTable(
        new QTableWidget(0, 3, w), "TableBremsmonate",
        {QStringLiteral("Monat"), QStringLiteral("Preis ct/kWh"), QStringLiteral(u"Entlastung €")});
    // The table is read-only, selects nothing and does not trap Tab, since the user never edits
    // it.
    TableBremsmonate->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TableBremsmonate->setSelectionMode(QAbstractItemView::NoSelection);
    TableBremsmonate->setTabKeyNavigation(false);
    TableBremsmonate->setMinimumHeight(130);
    more->addRow(TableBremsmonate);
    LabelBremsmonate = new QLabel(QString::fromUtf8(tarvo::billcheck::kBrakeMonthsNote), w);
    LabelBremsmonate->setObjectName(QStringLiteral("LabelBremsmonate"));
    LabelBremsmonate->setWordWrap(true);
    more->addRow(LabelBremsmonate);
    EditNotiz = new QLineEdit(w);
    EditNotiz->setObjectName(QStringLiteral("EditNotiz"));
    more->addRow(QStringLiteral("Notiz:"), EditNotiz);
    v->addLayout(more);

    // The energy-dependent parts are updated first, and then the change counts as an input change.
    connect(ComboEnergie, &QComboBox::currentIndexChanged, this, [this] {
        energyChanged();
        inputChanged();
    });
    connect(ComboAufteilung, &QComboBox::currentIndexChanged, this, &TFormPruefung::inputChanged);
    connect(DateVon, &DateField::dateChanged, this, &TFormPruefung::periodChanged);
    connect(DateBis, &DateField::dateChanged, this, &TFormPruefung::periodChanged);
    // A refused date counts as an input change too, although no date changed.
    for (DateField* f : {DateVon, DateBis})
        connect(f, &DateField::refused, this, &TFormPruefung::inputChanged);
    for (QTableWidget* t : {TableZaehler, TableTarife, TableGutschriften})
        connect(t, &QTableWidget::itemChanged, this, &TFormPruefung::inputChanged);
    for (QLineEdit* e : {EditGezahlt, EditDeckel, EditPrognose, EditNotiz})
        connect(e, &QLineEdit::textChanged, this, &TFormPruefung::inputChanged);
    // The cap and forecast fields, the month table and its note follow the check box.
    connect(CheckPreisbremse, &QCheckBox::toggled, this, [this](bool on) {
        EditDeckel->setEnabled(on);
        EditPrognose->setEnabled(on);
        TableBremsmonate->setVisible(on);
        LabelBremsmonate->setVisible(on);
        // The statutory cap as a start; it stays in the field as if typed.
        if (on && !filling_ && EditDeckel->text().trimmed().isEmpty())
            EditDeckel->setText(ComboEnergie->currentIndex() == 0 ? QStringLiteral("12")
                                                                  : QStringLiteral("40"));
        inputChanged();
    });
    // toggled does not fire for the box's unchecked start, so the dependent controls are set to
    // match it here.
    EditDeckel->setEnabled(false);
    EditPrognose->setEnabled(false);
    TableBremsmonate->setVisible(false);
    LabelBremsmonate->setVisible(false);
    // An interim reading goes before the last one, which stays at "bis".
    connect(addReading, &QPushButton::clicked, this,
            [this] { addRow(TableZaehler, std::max(0, TableZaehler->rowCount() - 1)); });
    connect(addTariff, &QPushButton::clicked, this,
            [this] { addRow(TableTarife, TableTarife->rowCount()); });
    connect(addCredit, &QPushButton::clicked, this,
            [this] { addRow(TableGutschriften, TableGutschriften->rowCount()); });
    connect(removeReading, &QPushButton::clicked, this, [this] { removeCurrentRow(TableZaehler); });
    connect(removeTariff, &QPushButton::clicked, this, [this] { removeCurrentRow(TableTarife); });
    connect(removeCredit, &QPushButton::clicked, this,
            [this] { removeCurrentRow(TableGutschriften); });
    return w;
}

QWidget* TFormPruefung::buildResults()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    // With no margins, the results pane lines up with the splitter's edges.
    v->setContentsMargins(0, 0, 0, 0);
    const QStringList headers{QStringLiteral("Zeitraum"), QStringLiteral("Position"),
                              QStringLiteral("berechnet"), QStringLiteral("laut Rechnung"),
                              QStringLiteral("Differenz")};
    // The segment table is an InputTable.
    TableErgebnis = makeTable(w, "TableErgebnis", headers);
    // The totals are what a bill is checked by first: a block of their own,
    // in sight however many segments scroll above them.
    TableSumme = setUpTable(new TotalsTable(0, int(headers.size()), w), "TableSumme", headers);
    TableSumme->setAccessibleName(QStringLiteral("Summe"));
    for (QTableWidget* t : {TableErgebnis, TableSumme}) {
        t->setSelectionMode(QAbstractItemView::NoSelection);
        // Dozens of lines: Tab moves on to the buttons instead of through every cell.
        t->setTabKeyNavigation(false);
    }
    // The period column takes the width of its contents in the segment table.
    TableErgebnis->horizontalHeader()->setSectionResizeMode(kResWhen,
                                                            QHeaderView::ResizeToContents);
    // The totals' columns stand under the segments' ones.
    TableSumme->horizontalHeader()->setSectionResizeMode(kResWhen, QHeaderView::Fixed);
    connect(TableErgebnis->horizontalHeader(), &QHeaderView::sectionResized, TableSumme,
            [this](int section, int, int size) {
                if (section == kResWhen)
                    TableSumme->setColumnWidth(kResWhen, size);
            });
    // The segments take what the totals leave, down to a few lines.
    TableErgebnis->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    TableErgebnis->setMinimumHeight(TableErgebnis->horizontalHeader()->sizeHint().height()
                                    + 2 * TableErgebnis->verticalHeader()->defaultSectionSize()
                                    + 2 * TableErgebnis->frameWidth());
    // With a Maximum policy, the totals never grow past their size hint, which fits every line.
    TableSumme->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    v->addWidget(TableErgebnis, 1);
    v->addWidget(TableSumme);
    LabelFehler = new QLabel(w);
    LabelFehler->setObjectName(QStringLiteral("LabelFehler"));
    QPalette red = LabelFehler->palette();
    // The error text colour is taken from common::errorTextColour, based on the label's own
    // palette.
    red.setColor(QPalette::WindowText, common::errorTextColour(red));
    LabelFehler->setPalette(red);
    LabelFehler->setWordWrap(true);
    v->addWidget(LabelFehler);
    LabelSaldo = new QLabel(w);
    LabelSaldo->setObjectName(QStringLiteral("LabelSaldo"));
    QFont bold = LabelSaldo->font();
    bold.setBold(true);
    LabelSaldo->setFont(bold);
    // A bill prints its balance as an amount and a word: the word goes here,
    // the amount into the balance's "laut Rechnung" cell.
    auto* balance = new QHBoxLayout;
    balance->addWidget(LabelSaldo);
    balance->addStretch(1);
    ComboSaldoRechnung = new QComboBox(w);
    ComboSaldoRechnung->setObjectName(QStringLiteral("ComboSaldoRechnung"));
    // The combo's order is fixed: kGuthaben first, then kNachzahlung.
    ComboSaldoRechnung->addItems({QString::fromLatin1(tarvo::billcheck::kGuthaben),
                                  QString::fromLatin1(tarvo::billcheck::kNachzahlung)});
    auto* side = new QLabel(QStringLiteral("&laut Rechnung:"), w);
    side->setBuddy(ComboSaldoRechnung);
    balance->addWidget(side);
    balance->addWidget(ComboSaldoRechnung);
    v->addLayout(balance);
    LabelZusammenfassung = new QLabel(w);
    LabelZusammenfassung->setObjectName(QStringLiteral("LabelZusammenfassung"));
    v->addWidget(LabelZusammenfassung);
    // Edits of result cells go to billCellChanged, not inputChanged.
    for (QTableWidget* t : {TableErgebnis, TableSumme})
        connect(t, &QTableWidget::itemChanged, this, &TFormPruefung::billCellChanged);
    // A change of the balance's side goes to balanceSideChanged.
    connect(ComboSaldoRechnung, &QComboBox::currentIndexChanged, this,
            &TFormPruefung::balanceSideChanged);
    return w;
}

// What each input is and where a German bill prints it.
void TFormPruefung::explainInputs()
{
    using tarvo::explain;
    explain(ComboEnergie,
            QStringLiteral(u"Gas oder Strom: die Energie, die die Rechnung abrechnet"));
    explain(DateVon,
            QStringLiteral(u"Der erste Tag des Abrechnungszeitraums, oben auf der "
                           u"Rechnung"));
    explain(DateBis,
            QStringLiteral(u"Der letzte Tag des Abrechnungszeitraums, oben auf der "
                           u"Rechnung"));
    explain(ComboAufteilung,
            QStringLiteral(u"Wie der Verbrauch zwischen zwei Zählerständen auf die Tage verteilt "
                           u"wird, wenn sich dazwischen der Preis ändert: gleichmäßig nach Tagen "
                           u"oder bei Gas nach Gradtagzahlen (im Winter mehr); die Rechnung nennt "
                           u"das Verfahren meist bei der Verbrauchsabgrenzung"));
    tarvo::explainColumns(
        TableZaehler,
        {QStringLiteral(u"Der Tag der Ablesung, auf der Rechnung in der Verbrauchsermittlung "
                        u"(Ablesedatum)"),
         QStringLiteral(u"Der Zählerstand in m³ (Gas) oder kWh (Strom), auf der Rechnung in der "
                        u"Verbrauchsermittlung: Anfangs-, Zwischen- und Endstand")});
    tarvo::explainColumns(
        TableTarife,
        {QStringLiteral(u"Der erste Tag, an dem die Preise der Zeile gelten; auf der Rechnung "
                        u"bei den Preisen (Zeitraum des Preises)"),
         QStringLiteral(u"Der Preis je kWh in Cent ohne Umsatzsteuer, auf der Rechnung bei den "
                        u"Preisen als Arbeitspreis (netto)"),
         QStringLiteral(u"Der feste Preis je Jahr in Euro ohne Umsatzsteuer, auf der Rechnung "
                        u"bei den Preisen als Grundpreis (netto); ein Preis je Monat mal 12"),
         QStringLiteral(u"Der Umsatzsteuersatz in Prozent, auf der Rechnung unter der Summe der "
                        u"Nettobeträge (meist 19, Gas vom 01.10.2022 bis 31.03.2024: 7)"),
         QStringLiteral(u"Weitere Kosten je kWh in Cent ohne Umsatzsteuer, die die Rechnung "
                        u"neben dem Arbeitspreis aufführt, etwa eine Umlage"),
         QStringLiteral(u"Zustandszahl, auf der Rechnung bei der Umrechnung von m³ in kWh"),
         QStringLiteral(u"Der Brennwert in kWh/m³, auf der Rechnung bei der Umrechnung von m³ in "
                        u"kWh (meist 10 bis 12)")});
    tarvo::explainColumns(
        TableGutschriften,
        {QStringLiteral(u"Was die Rechnung gutschreibt, etwa die Dezember-Soforthilfe 2022"),
         QStringLiteral(u"Der Betrag der Gutschrift in Euro, wie ihn die Rechnung vom "
                        u"Rechnungsbetrag abzieht")});
    explain(EditGezahlt,
            QStringLiteral(u"Die Summe der im Zeitraum gezahlten Abschläge in Euro, "
                           u"auf der Rechnung als geleistete Abschlagszahlungen"));
    explain(CheckPreisbremse,
            QStringLiteral(u"Die Entlastung durch die Energiepreisbremse für jeden Monat 2023, "
                           u"dessen erster Tag im Zeitraum liegt; auf der Rechnung in einem "
                           u"eigenen Abschnitt"));
    explain(EditDeckel,
            QStringLiteral(u"Die Preisgrenze in ct/kWh mit Umsatzsteuer (Gas 12, "
                           u"Strom 40), auf der Rechnung bei der Entlastung"));
    explain(EditPrognose,
            QStringLiteral(u"Der vom Versorger prognostizierte Jahresverbrauch in kWh, auf dem die "
                           u"Entlastung beruht; auf der Rechnung bei der Entlastung"));
    tarvo::explainColumns(
        TableBremsmonate,
        {QStringLiteral(u"Ein Monat 2023, dessen Erster im Zeitraum liegt; die Entlastung gewährt, "
                        u"wer an diesem Tag liefert"),
         QStringLiteral(u"Arbeitspreis und Umlage mit Umsatzsteuer, über die Tage des Monats "
                        u"gemittelt"),
         QStringLiteral(u"Der Preis über der Grenze mal ein Zwölftel von 80 % der Prognose")});
    explain(EditNotiz, QStringLiteral(u"Eine eigene Notiz; sie wird mit der Prüfung gespeichert"));
    explain(ComboSaldoRechnung,
            QStringLiteral(u"Wie die Rechnung den Saldo nennt: Guthaben (Sie bekommen Geld "
                           u"zurück) oder Nachzahlung; der Betrag daneben steht ohne Vorzeichen, "
                           u"wie auf der Rechnung"));
    // Both result tables get the same column explanations, since their columns are the same.
    for (QTableWidget* t : {TableErgebnis, TableSumme})
        tarvo::explainColumns(
            t,
            {QStringLiteral(u"Der Abschnitt: er endet an jeder Preisänderung, jedem Zwischenstand "
                            u"und am 31. Dezember"),
             QStringLiteral(u"Die Position, wie sie die Rechnung je Abschnitt aufführt"),
             QStringLiteral(u"Der Betrag, den die Prüfung aus den Eingaben berechnet"),
             QStringLiteral(u"Den Betrag dieser Position von der Rechnung eintragen, um ihn zu "
                            u"vergleichen"),
             QStringLiteral(u"Rechnung minus Prüfung; markiert bei mehr als 0,01 € oder 1 kWh")});
}

TFormPruefung* TFormPruefung::find(KiruToolsHost& host)
{
    // This returns the window the shelf already holds, or null; it never makes one.
    return host.shelf().find<TFormPruefung>();
}

TFormPruefung* TFormPruefung::of(KiruToolsHost& host,
                                 const std::optional<tarvo::EnergyType> forEnergy)
{
    // An existing window is returned as it is; forEnergy and the panel's current values are not
    // applied to it.
    if (TFormPruefung* made = find(host))
        return made;
    // The new window is parented to the host's tool owner.
    auto check = std::make_unique<TFormPruefung>(host.dialogs(), host.dataFolder(),
                                                 host.toolOwner());
    using tarvo::EnergyType;
    using tarvo::FieldRole;
    // The energy is forEnergy if given, otherwise the one selected in the host.
    const EnergyType energy = forEnergy.value_or(host.energyItem());
    auto text = [&](FieldRole role) { return host.panelText(energy, role); };
    TFormPruefung::StartValues s;
    s.energy = energy;
    s.readingOld = text(FieldRole::OldReading);
    s.readingNew = text(FieldRole::NewReading);
    s.price = text(FieldRole::Price);
    s.base = text(FieldRole::BasePrice);
    s.vat = text(FieldRole::PriceVat);
    // The Z number and calorific value always come from the gas panel, whichever energy is
    // checked.
    s.z = host.panelText(EnergyType::Gas, FieldRole::ZNumber);
    s.hs = host.panelText(EnergyType::Gas, FieldRole::CalorificValue);
    s.paid = text(FieldRole::Paid);
    // The start values are set before the window is handed to the shelf.
    check->setStartValues(s);
    // The lambda moves the prepared window into the shelf, and the returned pointer refers to the
    // window the shelf now holds.
    return host.shelf().get<TFormPruefung>([&check] { return std::move(check); });
}

void TFormPruefung::showFor(KiruToolsHost& host)
{
    TFormPruefung* check = of(host);
    // Only a hidden window is fitted to the screen, so an open window stays where it is.
    if (!check->isVisible())
        common::fitOnScreen(check, host.toolOwner());
    // show, raise and activateWindow together bring the window to the front with the focus.
    check->show();
    check->raise();
    check->activateWindow();
}

// --- The main window's entry

PruefungEntry::PruefungEntry(KiruToolsHost& host) : QObject(host.toolOwner()), host_(host)
{
    setObjectName(QStringLiteral("PruefungEntry"));
    // The entry is parented to the main window and filters that window's events.
    host.toolOwner()->installEventFilter(this);
}

TFormPruefung* PruefungEntry::window() const { return TFormPruefung::find(host_); }

TFormPruefung* PruefungEntry::ensureWindow(const std::optional<tarvo::EnergyType> forEnergy)
{
    return TFormPruefung::of(host_, forEnergy);
}

void PruefungEntry::open() { TFormPruefung::showFor(host_); }

// With no check window there is nothing to confirm, so the close goes ahead.
bool PruefungEntry::confirmClose() { return !window() || window()->confirmClose(); }

bool PruefungEntry::eventFilter(QObject* watched, QEvent* event)
{
    // Ending tarvo by closing its main window: a changed check may stop it.
    // The main window is this entry's parent: asking the host would call into
    // it while the window's last events arrive from its destructor.
    if (watched != parent() || event->type() != QEvent::Close)
        return false;
    // find only looks; it never makes a window just to ask about closing.
    TFormPruefung* check = window();
    if (!check)
        return false;
    if (!check->confirmClose()) {
        // The ignored event keeps the main window open, and returning true stops its handling.
        event->ignore();
        return true;
    }
    check->hide(); // answered: not asked again as the program ends
    // Returning false lets the main window close as usual.
    return false;
}
