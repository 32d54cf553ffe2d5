/*
 * Builds the meter-reading window and runs its entry actions. The host's shelf keeps one window:
 * of() makes it and loads the log once, then open() and proposeFromMainWindow() refresh the meter
 * list and show the window. ReadingsModel points at one Meter inside log_ and formats rows only
 * when the table asks for them. So before the list of meters in log_ changes, the model is
 * detached with show(nullptr), and refreshReadings() points it at a meter again. Entering a
 * reading, deleting one or adding a meter edits log_ through the core functions, then saves and
 * refreshes the table and forecast; the selected row of the meter list decides which meter each
 * action works on.
 */
#include "tarvo/ui/TFormAblesung.h"

#include "tarvo/ui/TFormAblesungParts.h"
#include "tarvo/ui/kirutoolshost.h"
#include "common/ui/chrome.h"
#include "tarvo/ui/datefield.h"
#include "common/core/dialogs.h"
#include "tarvo/core/figuretext.h"
#include "common/core/fullstop.h"
#include "common/core/numbers.h"
#include "tarvo/core/readinglogsync.h"
#include "tarvo/ui/windowhelp.h"
#include "tarvo/ui/windowshelf.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

using ablesung::kDate;
using common::MessageKind;
using namespace tarvo;

namespace {

// Every button of the window is made here with an object name, by which the controls can be found,
// and with auto-default switched off.
QPushButton* button(const char* name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The readings of one meter as table rows, texts made when a row is shown:
// a log of twenty years has thousands of rows per meter.
class ReadingsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Points the model at another meter, or at none with nullptr. The reset makes the attached
    // view drop its rows and ask again, so it has to run before the shown meter's readings change
    // or move. Only the pointer is kept, so the Meter has to stay where it is while the model
    // shows it.
    void show(const Meter* meter)
    {
        beginResetModel();
        meter_ = meter;
        endResetModel();
    }
    // The table is flat: a valid parent has no children, and with no meter there are no rows.
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !meter_ ? 0 : int(meter_->readings.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : 4;
    }
    // Titles and tooltips are given for the horizontal header only. The vertical header is hidden
    // in the window, so it gets nothing here.
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        static const char* const names[] = {"Datum", "Stand", "Verbrauch", "Notiz"};
        static const char16_t* const tips[] = {
            u"Der Tag der Ablesung",
            u"Der abgelesene Stand in der Einheit des Zählers; auf einer Rechnung in der "
            u"Verbrauchsermittlung",
            u"Der Verbrauch seit dem vorigen Stand, auch über einen Zählerwechsel oder Überlauf",
            u"Die eigene Anmerkung zur Ablesung",
        };
        if (o != Qt::Horizontal || section < 0 || section >= 4)
            return {};
        if (role == Qt::DisplayRole)
            return QString::fromLatin1(names[section]);
        if (role == Qt::ToolTipRole)
            return QString::fromUtf16(tips[section]);
        return {};
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The row check keeps a request for a row past the meter's readings from reaching at().
        if (!meter_ || !index.isValid() || index.row() >= meter_->readings.size())
            return {};
        // Stand and Verbrauch are right-aligned like numbers; date and note are left-aligned.
        if (role == Qt::TextAlignmentRole)
            return index.column() == 1 || index.column() == 2
                ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        // A default-constructed QLocale on each call, so the numbers follow the application's
        // current default locale.
        const QLocale locale;
        const int i = index.row();
        const Reading& r = meter_->readings.at(i);
        switch (index.column()) {
        case 0: return r.date.toString(kDate);
        case 1: return common::formatGeneral(r.value, locale);
        // The first row has no earlier reading, so its consumption is blank. Any other row shows
        // consumptionTo(i) rounded to three decimals: 129.50049 times 1000 is 129500.49, which
        // rounds to 129500 and divided by 1000 gives 129.5. The exchange or rollover note is
        // appended on any row, the first included.
        case 2: {
            QString text;
            if (i > 0)
                text = common::formatGeneral(std::round(meter_->consumptionTo(i) * 1000.0) / 1000.0,
                                             locale);
            if (r.event == ReadingEvent::Exchange)
                text += QStringLiteral(" (Wechsel: alt bis %1, neu ab %2)")
                            .arg(common::formatGeneral(r.oldFinal, locale),
                                 common::formatGeneral(r.newStart, locale));
            else if (r.event == ReadingEvent::Rollover)
                text += QStringLiteral(" (Überlauf)");
            return text;
        }
        // Column 3, and any column past it, shows the reading's note.
        default: return r.note;
        }
    }

private:
    // Not owned: it points into the window's log_, which is why the window detaches the model
    // before its list of meters changes and in its destructor.
    const Meter* meter_ = nullptr;
};

// The log goes before the child widgets: the table must not ask the model
// for rows of a log that is gone while it is being taken down.
TFormAblesung::~TFormAblesung() { readings_->show(nullptr); }

// Lays the controls out in a grid. The meter list spans rows 0 to 2 of column 0. Column 1 holds
// the table with the conflict label, the entry row and the forecast row. Rows 3 to 5 span both
// columns: forecast text, hand-over buttons, file buttons. The log is not read here; of() calls
// loadOnce() after construction.
TFormAblesung::TFormAblesung(KiruToolsHost& host)
    : QWidget(host.toolOwner(), Qt::Window), host_(host)
{
    setObjectName(QStringLiteral("FormAblesung"));
    setWindowTitle(QStringLiteral("Zählerstände"));
    auto* grid = new QGridLayout(this);

    ListZaehler = new QListWidget(this);
    ListZaehler->setObjectName(QStringLiteral("ListZaehler"));
    ListZaehler->setMaximumWidth(180);
    ButtonZaehlerNeu = button("ButtonZaehlerNeu", QStringLiteral("Zähler hinzufügen…"), this);
    auto* left = new QVBoxLayout;
    left->addWidget(ListZaehler);
    left->addWidget(ButtonZaehlerNeu);
    grid->addLayout(left, 0, 0, 3, 1);

    ListStaende = new QTableView(this);
    ListStaende->setObjectName(QStringLiteral("ListStaende"));
    // The model's parent is the window, not the table, and the destructor detaches it from the log
    // before the children go.
    readings_ = new ReadingsModel(this);
    ListStaende->setModel(readings_);
    ListStaende->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListStaende->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListStaende->verticalHeader()->hide();
    ListStaende->horizontalHeader()->setStretchLastSection(true);
    // An exchange's consumption reads "129,5 (Wechsel: alt bis …)": shown whole.
    for (int column : {0, 1, 2})
        ListStaende->horizontalHeader()->setSectionResizeMode(column,
                                                              QHeaderView::ResizeToContents);
    ListStaende->setWordWrap(false);
    // A list to read, not a form: Tab moves on to the entry fields.
    ListStaende->setTabKeyNavigation(false);
    LabelKonflikt = new QLabel(this);
    LabelKonflikt->setObjectName(QStringLiteral("LabelKonflikt"));
    LabelKonflikt->setWordWrap(true);
    LabelKonflikt->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Stays hidden until showConflicts() finds a date with two readings.
    LabelKonflikt->hide();
    auto* table = new QVBoxLayout;
    table->addWidget(ListStaende, 1);
    table->addWidget(LabelKonflikt);
    grid->addLayout(table, 0, 1);

    auto* entry = new QHBoxLayout;
    EditDatum = new DateField(this);
    EditDatum->setObjectName(QStringLiteral("EditDatum"));
    // A new reading is dated today until the user changes it.
    EditDatum->setDate(QDate::currentDate());
    EditStand = new QLineEdit(this);
    EditStand->setObjectName(QStringLiteral("EditStand"));
    EditStand->setAlignment(Qt::AlignRight);
    EditStand->setPlaceholderText(QStringLiteral("Stand"));
    EditNotiz = new QLineEdit(this);
    EditNotiz->setObjectName(QStringLiteral("EditNotiz"));
    EditNotiz->setPlaceholderText(QStringLiteral("Notiz"));
    ButtonEintragen = button("ButtonEintragen", QStringLiteral("Eintragen"), this);
    ButtonLoeschen = button("ButtonLoeschen", QStringLiteral("Löschen"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{EditDatum, EditStand, EditNotiz,
                                                      ButtonEintragen, ButtonLoeschen})
        entry->addWidget(w);
    grid->addLayout(entry, 1, 1);

    auto* forecast = new QHBoxLayout;
    auto* startLabel = new QLabel(QStringLiteral("Abrechnungsjahr ab"), this);
    EditJahresbeginn = new DateField(this);
    EditJahresbeginn->setObjectName(QStringLiteral("EditJahresbeginn"));
    // Wide enough for the whole date and its calendar button, no wider.
    EditJahresbeginn->setMaximumWidth(EditJahresbeginn->minimumWidth() + 16);
    startLabel->setBuddy(EditJahresbeginn);
    CheckBoxGradtage = new QCheckBox(QStringLiteral("nach Gradtagzahlen"), this);
    CheckBoxGradtage->setObjectName(QStringLiteral("CheckBoxGradtage"));
    // On by default; refreshReadings() enables it only while a gas meter is selected.
    CheckBoxGradtage->setChecked(true);
    ButtonUebernehmen = button("ButtonUebernehmen", QStringLiteral("in Rechnung übernehmen"), this);
    forecast->addWidget(startLabel);
    forecast->addWidget(EditJahresbeginn);
    forecast->addWidget(CheckBoxGradtage);
    forecast->addStretch(1);
    ButtonUebernehmenPruefung = button("ButtonUebernehmenPruefung",
                                       QStringLiteral("in Abrechnungsprüfung übernehmen"), this);
    grid->addLayout(forecast, 2, 1);
    // A row of their own: beside the year's start they made the window wider
    // than a small or 200 % screen.
    auto* handOver = new QHBoxLayout;
    handOver->addStretch(1);
    handOver->addWidget(ButtonUebernehmen);
    handOver->addWidget(ButtonUebernehmenPruefung);
    grid->addLayout(handOver, 4, 0, 1, 2);

    LabelPrognose = new QLabel(this);
    LabelPrognose->setObjectName(QStringLiteral("LabelPrognose"));
    LabelPrognose->setWordWrap(true);
    LabelPrognose->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(LabelPrognose, 3, 0, 1, 2);

    auto* bottom = new QHBoxLayout;
    ButtonImport = button("ButtonImport", QStringLiteral("Importieren…"), this);
    ButtonExport = button("ButtonExport", QStringLiteral("Exportieren…"), this);
    ButtonDiagramm = button("ButtonDiagramm", QStringLiteral("Diagramm"), this);
    ButtonSchliessen = button("ButtonSchliessen", QStringLiteral(u"Schließen"), this);
    for (QPushButton* b : {ButtonImport, ButtonExport, ButtonDiagramm})
        bottom->addWidget(b);
    bottom->addStretch(1);
    bottom->addWidget(ButtonSchliessen);
    grid->addLayout(bottom, 5, 0, 1, 2);
    // Row 0 (the lists and table) and column 1 take any extra space when the window grows.
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(1, 1);
    resize(720, 520);

    // Choosing another meter shows its readings and its forecast. refreshMeters() blocks this
    // signal while it rebuilds the list and then calls both itself.
    connect(ListZaehler, &QListWidget::currentRowChanged, this, [this] {
        refreshReadings();
        refreshForecast();
    });
    connect(ButtonEintragen, &QPushButton::clicked, this, &TFormAblesung::ButtonEintragenClick);
    // Return in the reading field enters the reading, as the button does.
    connect(EditStand, &QLineEdit::returnPressed, this, &TFormAblesung::ButtonEintragenClick);
    connect(ButtonLoeschen, &QPushButton::clicked, this, &TFormAblesung::ButtonLoeschenClick);
    connect(ButtonZaehlerNeu, &QPushButton::clicked, this, &TFormAblesung::ButtonZaehlerNeuClick);
    connect(ButtonImport, &QPushButton::clicked, this, &TFormAblesung::ButtonImportClick);
    connect(ButtonExport, &QPushButton::clicked, this, &TFormAblesung::ButtonExportClick);
    connect(ButtonDiagramm, &QPushButton::clicked, this, &TFormAblesung::ButtonDiagrammClick);
    connect(ButtonUebernehmen, &QPushButton::clicked, this, &TFormAblesung::ButtonUebernehmenClick);
    connect(ButtonUebernehmenPruefung, &QPushButton::clicked, this,
            &TFormAblesung::ButtonUebernehmenPruefungClick);
    connect(ButtonSchliessen, &QPushButton::clicked, this, &QWidget::close);
    connectYearStart();
    connect(CheckBoxGradtage, &QCheckBox::toggled, this, &TFormAblesung::refreshForecast);
    explainInputs();
    tarvo::installHelpKey(this, QStringLiteral("FormAblesungHilfe"),
                          QStringLiteral(u"Hilfe: Zählerstände"), &tarvo::readingLogHelpText);
}

// What each input is and where a German bill prints it.
void TFormAblesung::explainInputs()
{
    using tarvo::explain;
    explain(ListZaehler,
            QStringLiteral(u"Die Zähler: Gas und Strom mit ihren Zählernummern, "
                           u"weitere mit ihrem Namen"));
    explain(EditDatum,
            QStringLiteral(u"Der Tag der Ablesung; auf einer Rechnung das "
                           u"Ablesedatum in der Verbrauchsermittlung"));
    explain(EditStand,
            QStringLiteral(u"Der Stand, wie ihn das Zählwerk zeigt (Gas in m³, Strom in kWh); auf "
                           u"einer Rechnung der Anfangs- oder Endstand in der "
                           u"Verbrauchsermittlung"));
    explain(EditNotiz,
            QStringLiteral(u"Eine eigene Anmerkung zur Ablesung, etwa „Ablesung des "
                           u"Versorgers“"));
    explain(EditJahresbeginn,
            QStringLiteral(u"Der erste Tag Ihres Abrechnungsjahres, auf der Rechnung der Beginn "
                           u"des Abrechnungszeitraums"));
    explain(LabelKonflikt,
            QStringLiteral(u"Zwei Stände an einem Tag: aus einer von Hand geänderten Datei oder "
                           u"von zwei Programmen zugleich eingetragen"));
    explain(CheckBoxGradtage,
            QStringLiteral(u"Die Prognose verteilt den Gasverbrauch nach Gradtagzahlen auf die "
                           u"Monate: im Winter mehr als im Sommer"));
}

// The shelf makes the window with this factory on the first call and hands back the same window
// after that, so fields and log last the run. The loaded_ flag keeps loadOnce() from reading the
// file more than once.
TFormAblesung* TFormAblesung::of(KiruToolsHost& host)
{
    auto* w = host.shelf().get<TFormAblesung>(
        [&host] { return std::make_unique<TFormAblesung>(host); });
    w->loadOnce();
    return w;
}

void TFormAblesung::open(KiruToolsHost& host)
{
    TFormAblesung* w = of(host);
    w->refreshMeters();
    w->showOnScreen();
    w->raise();
    w->activateWindow();
}

// The energy type is read from the host before the window exists. Row 0 is chosen for gas and row
// 1 for any other type. The panel's new reading is copied trimmed but not parsed, so a bad figure
// is reported only on Eintragen. Focus and selection on the figure let the user confirm it or type
// over it.
void TFormAblesung::proposeFromMainWindow(KiruToolsHost& host)
{
    const EnergyType energy = host.energyItem();
    TFormAblesung* w = of(host);
    w->refreshMeters();
    w->selectMeter(energy == EnergyType::Gas ? 0 : 1);
    w->EditDatum->setDate(QDate::currentDate());
    w->EditStand->setText(common::trimmed(host.panelText(energy, tarvo::FieldRole::NewReading)));
    w->EditNotiz->clear();
    w->showOnScreen();
    w->raise();
    w->activateWindow();
    w->EditStand->setFocus();
    w->EditStand->selectAll();
}
// The window is placed within the owner's screen only while it is hidden, so a window the user has
// moved stays where it is.
void TFormAblesung::showOnScreen()
{
    if (!isVisible())
        common::fitOnScreen(this, host_.toolOwner());
    show();
}

// With no current row (-1) this gives 0, so meter() still picks the first meter.
int TFormAblesung::currentMeter() const { return std::max(0, ListZaehler->currentRow()); }

void TFormAblesung::selectMeter(int index) { ListZaehler->setCurrentRow(index); }

Meter& TFormAblesung::meter() { return log_.meters[currentMeter()]; }

// Rebuilds the list from log_ with titles that use the host's current meter numbers, and keeps the
// selected row where it can: row 3 stays selected while there are at least four meters; otherwise
// the last meter is selected. Blocking signals stops a refresh for each intermediate row.
// Readings, forecast and the conflict note are then refreshed once.
void TFormAblesung::refreshMeters()
{
    const int keep = currentMeter();
    const QSignalBlocker block(ListZaehler);
    ListZaehler->clear();
    for (const Meter& m : log_.meters)
        ListZaehler->addItem(meterTitle(m, host_.meterNumber(EnergyType::Gas),
                                        host_.meterNumber(EnergyType::Strom)));
    ListZaehler->setCurrentRow(std::min<int>(keep, int(log_.meters.size()) - 1));
    refreshReadings();
    refreshForecast();
    showConflicts();
}

void TFormAblesung::detachTable() { readings_->show(nullptr); }

// Makes one line for each conflict from dateConflicts(), with that date's values joined by "und",
// such as "<title>: zwei Stände am <Tag> (1234 und 1240)". titles.value() gives an empty title for
// an index past the list. The label hides again when no lines remain.
void TFormAblesung::showConflicts()
{
    const QLocale locale;
    const QStringList titles = meterTitles();
    QStringList lines;
    for (const DateConflict& c : dateConflicts(log_)) {
        QStringList values;
        for (const Reading& r : c.readings)
            values << common::formatGeneral(r.value, locale);
        lines << QStringLiteral("%1: zwei Stände am %2 (%3). Beim nächsten Speichern wird gefragt, "
                                "welcher gilt; oder einen davon löschen.")
                     .arg(titles.value(c.meter), c.date.toString(kDate),
                          values.join(QStringLiteral(" und ")));
    }
    LabelKonflikt->setText(lines.join(QLatin1Char('\n')));
    LabelKonflikt->setVisible(!lines.isEmpty());
}

// This also attaches the model to the log again after detachTable(). The degree-day option applies
// only to gas meters. The view scrolls to the bottom, where the last row is.
void TFormAblesung::refreshReadings()
{
    const Meter& m = meter();
    CheckBoxGradtage->setEnabled(m.kind == MeterKind::Gas);
    readings_->show(&m);
    if (!m.readings.isEmpty())
        ListStaende->scrollToBottom();
}
// Checks the figure first and then the date, each with its own error and an early return. Only
// then does enterReading() decide whether the reading goes in, possibly after its own dialog. On
// success the log is saved at once and the fields are cleared for the next reading.
void TFormAblesung::ButtonEintragenClick()
{
    // The meter's figure as it is written down: "16.500 m³" too.
    const tarvo::FigureRule rule{true, meter().unit};
    // The rule lets the meter's unit follow the number. On failure, figureHint() may add a reason,
    // ended with a full stop.
    const auto value = tarvo::parseFigure(EditStand->text(), QLocale(), rule);
    if (!value) {
        QString message = QStringLiteral("Ungültige Zahlenangaben!");
        if (const QString hint = tarvo::figureHint(EditStand->text(), QLocale(), rule);
            !hint.isEmpty())
            message += QLatin1Char(' ') + common::withFullStop(hint);
        host_.dialogs().message(MessageKind::Error, message);
        return;
    }
    Reading r;
    r.date = EditDatum->date();
    // A blank date field and a text that is no date get different messages, and the focus goes
    // back to the date.
    if (!r.date.isValid()) {
        host_.dialogs().message(MessageKind::Error,
                                EditDatum->isBlank()
                                    ? QStringLiteral("Bitte das Datum des Zählerstands angeben.")
                                    : EditDatum->problem());
        EditDatum->setFocus();
        return;
    }
    r.value = *value;
    r.note = EditNotiz->text();
    // On false the typed fields stay as they are and nothing is saved.
    if (!enterReading(meter(), r, host_.dialogs(), QLocale()))
        return;
    save();
    EditStand->clear();
    EditNotiz->clear();
    refreshReadings();
    refreshForecast();
    // The next reading follows: its date, with the day ready to be typed over.
    EditDatum->setFocus(Qt::OtherFocusReason);
    // Selects the first two characters, the day in a "dd.MM.yyyy" date.
    EditDatum->setSelection(0, 2);
}

// Deletes the selected table row of the current meter after a yes. With no selection, or a row the
// meter no longer has, nothing happens. If removeReading() refuses with a message, nothing is
// saved.
void TFormAblesung::ButtonLoeschenClick()
{
    const int row = ListStaende->currentIndex().isValid() ? ListStaende->currentIndex().row() : -1;
    if (row < 0 || row >= meter().readings.size())
        return;
    // The reference is used only for the question, before removeReading() changes the readings.
    const Reading& r = meter().readings.at(row);
    if (!host_.dialogs().question(
            QStringLiteral("Den Stand vom %1 löschen?").arg(r.date.toString(kDate)),
            QStringLiteral("Tarvo")))
        return;
    if (const QString refused = removeReading(meter(), row, QLocale()); !refused.isEmpty()) {
        host_.dialogs().message(MessageKind::Error, refused);
        return;
    }
    save();
    refreshReadings();
    refreshForecast();
}

// Asks four questions in turn and stops at any cancel; a blank name stops it too. An empty price
// leaves the meter without one, and empty digits leave the register unbounded. A digit count
// outside 1 to 12, such as 0 or 13, is refused before the log changes.
void TFormAblesung::ButtonZaehlerNeuClick()
{
    common::Dialogs& d = host_.dialogs();
    const QString caption = QStringLiteral("Zähler hinzufügen");
    const auto name = d.askText(caption, QStringLiteral("Name des Zählers:"), {});
    if (!name || common::trimmed(*name).isEmpty())
        return;
    const auto unit = d.askText(caption, QStringLiteral("Einheit:"), QStringLiteral("m³"));
    if (!unit)
        return;
    const auto price = d.askText(caption, QStringLiteral("Preis je Einheit in € (leer: keiner):"),
                                 {});
    if (!price)
        return;
    const auto digits = d.askText(caption,
                                  QStringLiteral("Stellen des Zählwerks (leer: unbegrenzt):"), {});
    if (!digits)
        return;
    Meter m;
    m.kind = MeterKind::Other;
    m.name = common::trimmed(*name);
    m.unit = common::trimmed(*unit);
    if (!common::isBlank(*price)) {
        m.price = common::parseDecimal(*price, QLocale());
        if (!m.price) {
            d.message(MessageKind::Error, QStringLiteral("Ungültiger Preis!"));
            return;
        }
    }
    if (!common::isBlank(*digits)) {
        const auto n = common::parseInteger(*digits);
        if (!n || *n < 1 || *n > 12) {
            d.message(MessageKind::Error,
                      QStringLiteral("Die Stellen sind eine ganze Zahl von 1 bis 12."));
            return;
        }
        m.digits = *n;
    }
    readings_->show(nullptr); // the list of meters may move in memory
    log_.meters.append(m);
    // This window's meters keep their places in a merge; another program's
    // new ones come after them.
    const int index = int(log_.meters.size()) - 1;
    // save() may merge in another program's meters and refreshes the list itself. The list is
    // rebuilt once more here so that the new meter can be selected, which also shows its table
    // again.
    save();
    refreshMeters();
    selectMeter(index);
}
