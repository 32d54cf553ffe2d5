#include "TFormAblesung.h"

#include "EnergyPanel.h"
#include "TFormKiru.h"
#include "TFormPruefung.h"
#include "calculation.h"
#include "consumptionchartmodule.h"
#include "dialogs.h"
#include "linefile.h"
#include "modules.h"
#include "numbers.h"
#include "readingcsv.h"
#include "readingforecast.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

using common::MessageKind;
using namespace tarvo;

namespace
{

const QString kDate = QStringLiteral("dd.MM.yyyy");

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
class ReadingsModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void show(const Meter* meter)
    {
        beginResetModel();
        meter_ = meter;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !meter_ ? 0 : int(meter_->readings.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : 4;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        static const char* const names[] = { "Datum", "Stand", "Verbrauch", "Notiz" };
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return QString::fromLatin1(names[section]);
        return {};
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!meter_ || !index.isValid() || index.row() >= meter_->readings.size())
            return {};
        if (role == Qt::TextAlignmentRole)
            return index.column() == 1 || index.column() == 2
                ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        const QLocale locale;
        const int i = index.row();
        const Reading& r = meter_->readings.at(i);
        switch (index.column()) {
        case 0:
            return r.date.toString(kDate);
        case 1:
            return common::formatGeneral(r.value, locale);
        case 2: {
            QString text;
            if (i > 0)
                text = common::formatGeneral(
                    std::round(meter_->consumptionTo(i) * 1000.0) / 1000.0, locale);
            if (r.event == ReadingEvent::Exchange)
                text += QStringLiteral(" (Wechsel: alt bis %1, neu ab %2)")
                            .arg(common::formatGeneral(r.oldFinal, locale),
                                common::formatGeneral(r.newStart, locale));
            else if (r.event == ReadingEvent::Rollover)
                text += QStringLiteral(" (Überlauf)");
            return text;
        }
        default:
            return r.note;
        }
    }

private:
    const Meter* meter_ = nullptr;
};

// The log goes before the child widgets: the table must not ask the model
// for rows of a log that is gone while it is being taken down.
TFormAblesung::~TFormAblesung() { readings_->show(nullptr); }

TFormAblesung::TFormAblesung(TFormKiru& form)
    : QWidget(&form, Qt::Window)
    , form_(form)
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
    readings_ = new ReadingsModel(this);
    ListStaende->setModel(readings_);
    ListStaende->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListStaende->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListStaende->verticalHeader()->hide();
    ListStaende->horizontalHeader()->setStretchLastSection(true);
    ListStaende->setWordWrap(false);
    grid->addWidget(ListStaende, 0, 1);

    auto* entry = new QHBoxLayout;
    EditDatum = new QDateEdit(QDate::currentDate(), this);
    EditDatum->setObjectName(QStringLiteral("EditDatum"));
    EditDatum->setDisplayFormat(kDate);
    EditDatum->setCalendarPopup(true);
    EditStand = new QLineEdit(this);
    EditStand->setObjectName(QStringLiteral("EditStand"));
    EditStand->setAlignment(Qt::AlignRight);
    EditStand->setPlaceholderText(QStringLiteral("Stand"));
    EditNotiz = new QLineEdit(this);
    EditNotiz->setObjectName(QStringLiteral("EditNotiz"));
    EditNotiz->setPlaceholderText(QStringLiteral("Notiz"));
    ButtonEintragen = button("ButtonEintragen", QStringLiteral("Eintragen"), this);
    ButtonLoeschen = button("ButtonLoeschen", QStringLiteral("Löschen"), this);
    for (QWidget* w : std::initializer_list<QWidget*> {
             EditDatum, EditStand, EditNotiz, ButtonEintragen, ButtonLoeschen })
        entry->addWidget(w);
    grid->addLayout(entry, 1, 1);

    auto* forecast = new QHBoxLayout;
    auto* startLabel = new QLabel(QStringLiteral("Abrechnungsjahr ab"), this);
    EditJahresbeginn = new QLineEdit(QStringLiteral("01.01."), this);
    EditJahresbeginn->setObjectName(QStringLiteral("EditJahresbeginn"));
    EditJahresbeginn->setMaximumWidth(60);
    startLabel->setBuddy(EditJahresbeginn);
    CheckBoxGradtage = new QCheckBox(QStringLiteral("nach Gradtagzahlen"), this);
    CheckBoxGradtage->setObjectName(QStringLiteral("CheckBoxGradtage"));
    CheckBoxGradtage->setChecked(true);
    ButtonUebernehmen = button("ButtonUebernehmen", QStringLiteral("in Rechnung übernehmen"), this);
    forecast->addWidget(startLabel);
    forecast->addWidget(EditJahresbeginn);
    forecast->addWidget(CheckBoxGradtage);
    forecast->addStretch(1);
    ButtonUebernehmenPruefung = button(
        "ButtonUebernehmenPruefung", QStringLiteral("in Abrechnungsprüfung übernehmen"), this);
    forecast->addWidget(ButtonUebernehmen);
    forecast->addWidget(ButtonUebernehmenPruefung);
    grid->addLayout(forecast, 2, 1);

    LabelPrognose = new QLabel(this);
    LabelPrognose->setObjectName(QStringLiteral("LabelPrognose"));
    LabelPrognose->setWordWrap(true);
    LabelPrognose->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(LabelPrognose, 3, 0, 1, 2);

    auto* bottom = new QHBoxLayout;
    ButtonImport = button("ButtonImport", QStringLiteral("Importieren…"), this);
    ButtonExport = button("ButtonExport", QStringLiteral("Exportieren…"), this);
    ButtonDiagramm = button("ButtonDiagramm", QStringLiteral("Diagramm"), this);
    ButtonSchliessen = button("ButtonSchliessen", QStringLiteral("Schliessen"), this);
    for (QPushButton* b : { ButtonImport, ButtonExport, ButtonDiagramm })
        bottom->addWidget(b);
    bottom->addStretch(1);
    bottom->addWidget(ButtonSchliessen);
    grid->addLayout(bottom, 5, 0, 1, 2);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(1, 1);
    resize(720, 520);

    connect(ListZaehler, &QListWidget::currentRowChanged, this, [this] {
        refreshReadings();
        refreshForecast();
    });
    connect(ButtonEintragen, &QPushButton::clicked, this, &TFormAblesung::ButtonEintragenClick);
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
    connect(EditJahresbeginn, &QLineEdit::editingFinished, this, &TFormAblesung::refreshForecast);
    connect(CheckBoxGradtage, &QCheckBox::toggled, this, &TFormAblesung::refreshForecast);
}

TFormAblesung* TFormAblesung::of(TFormKiru& form)
{
    auto* w = form.shelf().get<TFormAblesung>(
        [&form] { return std::make_unique<TFormAblesung>(form); });
    w->loadOnce();
    return w;
}

void TFormAblesung::open(TFormKiru& form)
{
    TFormAblesung* w = of(form);
    w->refreshMeters();
    w->show();
    w->raise();
    w->activateWindow();
}

void TFormAblesung::proposeFromMainWindow(TFormKiru& form)
{
    const bool gas = form.gasVisible();
    TFormAblesung* w = of(form);
    w->refreshMeters();
    w->selectMeter(gas ? 0 : 1);
    w->EditDatum->setDate(QDate::currentDate());
    w->EditStand->setText(common::trimmed(form.panelText(gas, tarvo::FieldRole::NewReading)));
    w->EditNotiz->clear();
    w->show();
    w->raise();
    w->activateWindow();
    w->EditStand->setFocus();
    w->EditStand->selectAll();
}

QString TFormAblesung::logPath() const
{
    return form_.DatenPfad.isEmpty()
        ? QString()
        : QDir(form_.DatenPfad).filePath(QString::fromLatin1(kReadingLogFile));
}

void TFormAblesung::loadOnce()
{
    if (loaded_)
        return;
    loaded_ = true;
    log_ = defaultLog();
    if (logPath().isEmpty())
        return;
    try {
        log_ = readLog(logPath());
    } catch (const std::exception& e) {
        // A damaged file is kept as it is for the user to look at.
        writable_ = false;
        form_.dialogs().message(MessageKind::Error,
            QStringLiteral("Die Zählerstände in %1 können nicht gelesen werden (%2). "
                           "Änderungen werden nicht gespeichert.")
                .arg(QDir::toNativeSeparators(logPath()), QString::fromUtf8(e.what())));
    }
    // The two meters the main window calculates with are always there.
    const auto has = [this](MeterKind k) {
        return std::any_of(
            log_.meters.cbegin(), log_.meters.cend(), [k](const Meter& m) { return m.kind == k; });
    };
    const ReadingLog fresh = defaultLog();
    if (!has(MeterKind::Electricity))
        log_.meters.insert(0, fresh.meters[1]);
    if (!has(MeterKind::Gas))
        log_.meters.insert(0, fresh.meters[0]);
}

void TFormAblesung::save()
{
    if (!writable_)
        return;
    if (logPath().isEmpty()) {
        form_.dialogs().message(MessageKind::Error,
            QStringLiteral("Kein Datenordner: die Zählerstände werden nicht gespeichert."));
        return;
    }
    try {
        writeLog(logPath(), log_);
    } catch (const std::exception& e) {
        form_.dialogs().message(MessageKind::Error,
            QStringLiteral("Die Zählerstände konnten nicht gespeichert werden: %1")
                .arg(QString::fromUtf8(e.what())));
    }
}

int TFormAblesung::currentMeter() const
{
    return std::max(0, ListZaehler->currentRow());
}

void TFormAblesung::selectMeter(int index)
{
    ListZaehler->setCurrentRow(index);
}

Meter& TFormAblesung::meter()
{
    return log_.meters[currentMeter()];
}

void TFormAblesung::refreshMeters()
{
    const int keep = currentMeter();
    const QSignalBlocker block(ListZaehler);
    ListZaehler->clear();
    for (const Meter& m : log_.meters)
        ListZaehler->addItem(meterTitle(m, form_.ZaehlerNrGas, form_.ZaehlerNrStrom));
    ListZaehler->setCurrentRow(std::min<int>(keep, int(log_.meters.size()) - 1));
    refreshReadings();
    refreshForecast();
}

void TFormAblesung::refreshReadings()
{
    const Meter& m = meter();
    CheckBoxGradtage->setEnabled(m.kind == MeterKind::Gas);
    readings_->show(&m);
    if (!m.readings.isEmpty())
        ListStaende->scrollToBottom();
}

QDate TFormAblesung::yearStart() const
{
    static const QRegularExpression dayMonth(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.?$"));
    const auto match = dayMonth.match(common::trimmed(EditJahresbeginn->text()));
    int day = 1, month = 1;
    if (match.hasMatch()
        && QDate(2000, match.captured(2).toInt(), match.captured(1).toInt()).isValid()) {
        day = match.captured(1).toInt();
        month = match.captured(2).toInt();
    }
    return billingYearStart(QDate::currentDate(), day, month);
}

Spread TFormAblesung::spread() const
{
    return log_.meters.at(currentMeter()).kind == MeterKind::Gas && CheckBoxGradtage->isChecked()
        ? Spread::DegreeDays
        : Spread::Days;
}

void TFormAblesung::refreshForecast()
{
    if (chartWindow_ && chartWindow_->isVisible())
        refreshChart();
    const QLocale locale;
    const Meter& m = meter();
    Forecast f = forecastYear(m, yearStart(), spread());
    const QString period
        = QStringLiteral("Abrechnungsjahr %1 bis %2")
              .arg(f.yearStart.toString(kDate), f.yearEnd.addDays(-1).toString(kDate));
    if (!f.error.isEmpty()) {
        LabelPrognose->setText(period + QStringLiteral(": ") + f.error);
        return;
    }
    QString text = QStringLiteral("%1: gemessen %2 %5, geschätzt %3 %5, zusammen %4 %5.")
                       .arg(period, common::formatFixed(f.measured, 0, locale),
                           common::formatFixed(f.estimated, 0, locale),
                           common::formatFixed(f.total, 0, locale), m.unit);
    if (m.kind == MeterKind::Gas)
        costWithTariff(f, form_.gasTexts(), locale);
    else if (m.kind == MeterKind::Electricity)
        costWithTariff(f, form_.stromTexts(), locale);
    if (!f.saldoCaption.isEmpty())
        text += QStringLiteral(" Kosten mit dem Tarif des Hauptfensters: %1 €, %2 %3 €.")
                    .arg(f.totalText, f.saldoCaption, f.saldoText);
    else if (!f.tariffMessages.isEmpty())
        text += QStringLiteral(" Keine Kosten: ") + f.tariffMessages.constFirst().text;
    else if (m.price)
        text += QStringLiteral(" Kosten: %1 €.")
                    .arg(common::formatFixed(f.total * *m.price, 2, locale));
    LabelPrognose->setText(text);
}

void TFormAblesung::ButtonEintragenClick()
{
    const auto value = common::parseDecimal(EditStand->text(), QLocale());
    if (!value) {
        form_.dialogs().message(MessageKind::Error, QStringLiteral("Ungültige Zahlenangaben!"));
        return;
    }
    Reading r;
    r.date = EditDatum->date();
    r.value = *value;
    r.note = EditNotiz->text();
    if (!enterReading(meter(), r, form_.dialogs(), QLocale()))
        return;
    save();
    EditStand->clear();
    EditNotiz->clear();
    refreshReadings();
    refreshForecast();
}

void TFormAblesung::ButtonLoeschenClick()
{
    const int row = ListStaende->currentIndex().isValid() ? ListStaende->currentIndex().row() : -1;
    if (row < 0 || row >= meter().readings.size())
        return;
    const Reading& r = meter().readings.at(row);
    if (!form_.dialogs().question(
            QStringLiteral("Den Stand vom %1 löschen?").arg(r.date.toString(kDate)),
            QStringLiteral("Tarvo")))
        return;
    if (const QString refused = removeReading(meter(), row, QLocale()); !refused.isEmpty()) {
        form_.dialogs().message(MessageKind::Error, refused);
        return;
    }
    save();
    refreshReadings();
    refreshForecast();
}

void TFormAblesung::ButtonZaehlerNeuClick()
{
    common::Dialogs& d = form_.dialogs();
    const QString caption = QStringLiteral("Zähler hinzufügen");
    const auto name = d.askText(caption, QStringLiteral("Name des Zählers:"), {});
    if (!name || common::trimmed(*name).isEmpty())
        return;
    const auto unit = d.askText(caption, QStringLiteral("Einheit:"), QStringLiteral("m³"));
    if (!unit)
        return;
    const auto price
        = d.askText(caption, QStringLiteral("Preis je Einheit in € (leer: keiner):"), {});
    if (!price)
        return;
    const auto digits
        = d.askText(caption, QStringLiteral("Stellen des Zählwerks (leer: unbegrenzt):"), {});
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
    save();
    refreshMeters();
    selectMeter(int(log_.meters.size()) - 1);
}

void TFormAblesung::ButtonImportClick()
{
    common::Dialogs& d = form_.dialogs();
    const auto path
        = d.openFile(form_.DatenPfad, QStringLiteral("CSV-Dateien (*.csv);;Alle Dateien (*)"));
    if (!path)
        return;
    std::optional<DecimalStyle> style;
    CsvImport in;
    for (;;) {
        try {
            in = readReadingsCsv(*path, style, QLocale());
        } catch (const std::exception& e) {
            d.message(MessageKind::Error, QString::fromUtf8(e.what()));
            return;
        }
        const bool comma = in.decimal == DecimalStyle::Comma;
        QString preview = QStringLiteral("Gelesen mit Dezimal%1 (%2):\n")
                              .arg(comma ? QStringLiteral("komma") : QStringLiteral("punkt"),
                                  comma ? QStringLiteral("\"10.000\" = zehntausend")
                                        : QStringLiteral("\"10.000\" = zehn"));
        for (const CsvRowView& row : in.preview)
            preview += row.error.isEmpty()
                ? QStringLiteral("\nZeile %1: %2  %3  %4")
                      .arg(row.line)
                      .arg(row.date, row.value, row.note)
                : QStringLiteral("\nZeile %1: %2").arg(row.line).arg(row.error);
        preview += QStringLiteral("\n\n%1 Stände lesbar, %2 Zeilen nicht. So übernehmen?")
                       .arg(in.readings.size())
                       .arg(in.errors.size());
        if (d.question(preview, QStringLiteral("Tarvo")))
            break;
        const QString other = comma ? QStringLiteral("Dezimalpunkt")
                                    : QStringLiteral("Dezimalkomma (\".\" für Tausender)");
        if (!d.question(
                QStringLiteral("Stattdessen mit %1 lesen?").arg(other), QStringLiteral("Tarvo")))
            return;
        style = comma ? DecimalStyle::Point : DecimalStyle::Comma;
    }
    const QStringList leftOut = in.errors + mergeImported(meter(), in, QLocale());
    save();
    refreshReadings();
    refreshForecast();
    if (!leftOut.isEmpty())
        d.message(MessageKind::Warning,
            QStringLiteral("Nicht übernommen:\n") + leftOut.join(QLatin1Char('\n')));
}

void TFormAblesung::ButtonExportClick()
{
    const QString name
        = meterTitle(meter(), form_.ZaehlerNrGas, form_.ZaehlerNrStrom)
              .replace(QRegularExpression(QStringLiteral("[^\\w-]+")), QStringLiteral("_"));
    const auto path = form_.dialogs().saveFile(
        form_.DatenPfad, name + QStringLiteral(".csv"), QStringLiteral("CSV-Dateien (*.csv)"));
    if (!path)
        return;
    try {
        writeReadingsCsv(*path, meter());
    } catch (const std::exception& e) {
        form_.dialogs().message(MessageKind::Error, QString::fromUtf8(e.what()));
    }
}

void TFormAblesung::ButtonDiagrammClick()
{
    if (!chartWindow_) {
        // Qt Charts comes with its module, on the first chart only.
        chartModule_
            = common::loadModule<modules::ConsumptionChartModule>(QStringLiteral("tarvo_piechart"));
        if (!chartModule_) {
            form_.dialogs().message(MessageKind::Error,
                QStringLiteral("Das Diagramm ist nicht verfügbar (Modul tarvo_piechart fehlt)."));
            return;
        }
        chartWindow_ = new QWidget(this, Qt::Window);
        chartWindow_->setObjectName(QStringLiteral("FormAblesungDiagramm"));
        chartWindow_->setWindowTitle(QStringLiteral("Verbrauch je Monat"));
        auto* layout = new QVBoxLayout(chartWindow_);
        layout->setContentsMargins(0, 0, 0, 0);
        chart_
            = chartModule_->createConsumptionChart(QStringLiteral("ChartVerbrauch"), chartWindow_);
        layout->addWidget(chart_);
        chartWindow_->resize(760, 460);
    }
    refreshChart();
    chartWindow_->show();
    chartWindow_->raise();
    chartWindow_->activateWindow();
}

void TFormAblesung::refreshChart()
{
    if (!chart_)
        return;
    const QLocale locale;
    const Meter& m = meter();
    const QDate start = yearStart();
    const ChartData d = chartData(m, start, spread());
    modules::ConsumptionChart c;
    c.unit = m.unit;
    c.months = d.months;
    const auto yearName = [](const QDate& from) {
        return QStringLiteral("%1 bis %2")
            .arg(from.toString(QStringLiteral("MM/yyyy")),
                from.addYears(1).addDays(-1).toString(QStringLiteral("MM/yyyy")));
    };
    c.currentName = yearName(start);
    c.previousName = yearName(start.addYears(-1));
    const auto tip = [&](const MonthFigure& f) {
        return QStringLiteral("%1: %2 %3, %4 am Tag (%5 von %6 Tagen zwischen Ständen)")
            .arg(locale.toString(f.start, QStringLiteral("MMMM yyyy")),
                common::formatFixed(f.value, 1, locale), m.unit,
                common::formatFixed(
                    f.coveredDays > 0 ? f.value / double(f.coveredDays) : 0.0, 2, locale))
            .arg(f.coveredDays)
            .arg(f.days);
    };
    for (const MonthFigure& f : d.current) {
        c.current << f.value;
        c.currentTips << tip(f);
    }
    for (const MonthFigure& f : d.previous) {
        c.previous << f.value;
        c.previousTips << tip(f);
    }
    // The current year's readings, placed within their month.
    c.readingsName = QStringLiteral("Stände");
    for (const auto& [date, value] : d.readings) {
        if (date < start)
            continue;
        int k = 0;
        while (k < 11 && start.addMonths(k + 1) <= date)
            ++k;
        const QDate monthStart = start.addMonths(k);
        const double within
            = double(monthStart.daysTo(date)) / double(monthStart.daysTo(start.addMonths(k + 1)));
        c.readings << QPointF(k - 0.5 + within, value);
        c.readingTips << QStringLiteral("%1: Stand %2 %3")
                             .arg(date.toString(kDate), common::formatGeneral(value, locale),
                                 m.unit);
    }
    chartModule_->setConsumption(chart_, c);
}

void TFormAblesung::ButtonUebernehmenClick()
{
    const Meter& m = meter();
    const QDate from = yearStart();
    const MainWindowHandOver h
        = handOverToMainWindow(m, from, from.addYears(1).addDays(-1), QLocale());
    if (!h.refusal.isEmpty()) {
        form_.dialogs().message(MessageKind::Warning, h.refusal);
        return;
    }
    if (form_.gasVisible() != h.gas)
        form_.setEnergyItem(h.gas ? 0 : 1);
    form_.setPanelText(h.gas, tarvo::FieldRole::OldReading, h.oldReading);
    form_.setPanelText(h.gas, tarvo::FieldRole::NewReading, h.newReading);
    form_.raise();
    form_.activateWindow();
}

void TFormAblesung::ButtonUebernehmenPruefungClick()
{
    const QDate from = yearStart();
    const BillCheckHandOver h
        = handOverToBillCheck(meter(), from, from.addYears(1).addDays(-1), QLocale());
    if (!h.refusal.isEmpty()) {
        form_.dialogs().message(MessageKind::Warning, h.refusal);
        return;
    }
    // The window of the menu entry "Abrechnung prüfen…", never a second one.
    auto* entry = form_.findChild<PruefungEntry*>(
        QStringLiteral("PruefungEntry"), Qt::FindDirectChildrenOnly);
    if (!entry)
        return;
    // Made now, it takes the tariff of the meter's energy, not of the visible panel.
    TFormPruefung* check = entry->ensureWindow(h.gas);
    if (!check->takeReadings(h.gas, h.from, h.to, h.readings))
        return;
    entry->open();
}
