#include "TFormPruefung.h"

#include "TFormKiru.h"
#include "billcheckfile.h"
#include "billreport.h"
#include "dialogs.h"
#include "linefile.h"
#include "modules.h"
#include "numbers.h"
#include "printmodule.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bc = tarvo::billcheck;

namespace
{

// Reading table columns.
enum { kReadDate, kReadValue };
// Tariff table columns, in the order of the file's keys.
enum { kTarFrom, kTarPrice, kTarBase, kTarVat, kTarLevy, kTarZ, kTarHs, kTarColumns };
// Credit table columns.
enum { kCredText, kCredEur };
// Result table columns.
enum { kResWhen, kResWhat, kResValue, kResBill, kResDiff };

const QString kCaption = QStringLiteral("Tarvo");
const QString kFilter = QStringLiteral(u"Abrechnungsprüfungen (*.tvp)");

// The user's short date format with a four-digit year: a bill's dates are
// compared by eye, "01.10.23" invites mistakes.
QString dateFormat()
{
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    if (!f.contains(QStringLiteral("yyyy")))
        f.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return f;
}

// Date cells: shown in the user's format, edited with a calendar.
class DateDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(dateFormat());
        return QStyledItemDelegate::displayText(value, locale);
    }
    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QDateEdit(parent);
        e->setCalendarPopup(true);
        e->setDisplayFormat(dateFormat());
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QDate d = index.data(Qt::EditRole).toDate();
        static_cast<QDateEdit*>(editor)->setDate(d.isValid() ? d : QDate::currentDate());
    }
    void setModelData(
        QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QDateEdit*>(editor)->date(), Qt::EditRole);
    }
};

QTableWidget* makeTable(QWidget* parent, const char* name, const QStringList& headers)
{
    auto* t = new QTableWidget(0, int(headers.size()), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::AllEditTriggers);
    return t;
}

QString cellText(const QTableWidget* t, int row, int column)
{
    const QTableWidgetItem* item = t->item(row, column);
    return item ? item->text() : QString();
}

QDate cellDate(const QTableWidget* t, int row, int column)
{
    const QTableWidgetItem* item = t->item(row, column);
    return item ? item->data(Qt::EditRole).toDate() : QDate();
}

// Figures are right-aligned; the first column (a date or a credit's text) is not.
QTableWidgetItem* newItem(int column, const QString& text = QString())
{
    auto* item = new QTableWidgetItem(text);
    if (column > 0)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

void setCell(QTableWidget* t, int row, int column, const QString& text)
{
    t->setItem(row, column, newItem(column, text));
}

void setDateCell(QTableWidget* t, int row, int column, const QDate& date)
{
    auto* item = new QTableWidgetItem;
    if (date.isValid())
        item->setData(Qt::EditRole, date);
    t->setItem(row, column, item);
}

bool rowEmpty(const QTableWidget* t, int row)
{
    for (int c = 0; c < t->columnCount(); ++c) {
        const QTableWidgetItem* item = t->item(row, c);
        if (item && !item->data(Qt::EditRole).toString().trimmed().isEmpty())
            return false;
    }
    return true;
}

QPushButton* smallButton(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// --- PeriodDateEdit

PeriodDateEdit::PeriodDateEdit(QWidget* parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(dateFormat());
    // The minimum stands for "empty" and shows as a blank field.
    setMinimumDate(QDate(1900, 1, 1));
    setSpecialValueText(QStringLiteral(" "));
    setDate(minimumDate());
}

QDate PeriodDateEdit::value() const
{
    return date() == minimumDate() ? QDate() : date();
}

void PeriodDateEdit::setValue(const QDate& date)
{
    setDate(date.isValid() ? date : minimumDate());
}

void PeriodDateEdit::mousePressEvent(QMouseEvent* event)
{
    if (!value().isValid())
        setDate(QDate::currentDate());
    QDateEdit::mousePressEvent(event);
}

// --- TFormPruefung

TFormPruefung::TFormPruefung(common::Dialogs& dialogs, const QString& dataFolder, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , dialogs_(dialogs)
    , dataFolder_(dataFolder)
{
    setObjectName(QStringLiteral("FormPruefung"));
    setWindowTitle(QStringLiteral(u"Abrechnung prüfen"));
    build();
    energyChanged();
    resize(900, 760);
}

void TFormPruefung::build()
{
    auto* v = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Vertical, this);
    auto* inputs = new QScrollArea(split);
    inputs->setWidgetResizable(true);
    inputs->setWidget(buildInputs());
    split->addWidget(inputs);
    split->addWidget(buildResults());
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    v->addWidget(split, 1);

    auto* buttons = new QHBoxLayout;
    ButtonPruefen = smallButton(QStringLiteral(u"Prüfen"), "ButtonPruefen", this);
    ButtonPruefen->setDefault(true);
    ButtonLaden = smallButton(QStringLiteral(u"Öffnen…"), "ButtonLaden", this);
    ButtonSpeichern = smallButton(QStringLiteral("Speichern"), "ButtonSpeichern", this);
    ButtonPdf = smallButton(QStringLiteral("Als PDF speichern"), "ButtonPdf", this);
    ButtonDrucken = smallButton(QStringLiteral("Drucken"), "ButtonDrucken", this);
    ButtonCsv = smallButton(QStringLiteral("CSV speichern"), "ButtonCsv", this);
    ButtonSchliessen = smallButton(QStringLiteral(u"Schließen"), "ButtonSchliessen", this);
    for (QPushButton* b :
        { ButtonPruefen, ButtonLaden, ButtonSpeichern, ButtonPdf, ButtonDrucken, ButtonCsv })
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(ButtonSchliessen);
    v->addLayout(buttons);

    connect(ButtonPruefen, &QPushButton::clicked, this, &TFormPruefung::ButtonPruefenClick);
    connect(ButtonLaden, &QPushButton::clicked, this, &TFormPruefung::ButtonLadenClick);
    connect(ButtonSpeichern, &QPushButton::clicked, this, &TFormPruefung::ButtonSpeichernClick);
    connect(ButtonPdf, &QPushButton::clicked, this, &TFormPruefung::ButtonPdfClick);
    connect(ButtonDrucken, &QPushButton::clicked, this, &TFormPruefung::ButtonDruckenClick);
    connect(ButtonCsv, &QPushButton::clicked, this, &TFormPruefung::ButtonCsvClick);
    connect(ButtonSchliessen, &QPushButton::clicked, this, &QWidget::close);
}

QWidget* TFormPruefung::buildInputs()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);

    auto* form = new QFormLayout;
    ComboEnergie = new QComboBox(w);
    ComboEnergie->setObjectName(QStringLiteral("ComboEnergie"));
    ComboEnergie->addItems({ QStringLiteral("Gas"), QStringLiteral("Strom") });
    form->addRow(QStringLiteral("Energie:"), ComboEnergie);

    auto* period = new QHBoxLayout;
    DateVon = new PeriodDateEdit(w);
    DateVon->setObjectName(QStringLiteral("DateVon"));
    DateBis = new PeriodDateEdit(w);
    DateBis->setObjectName(QStringLiteral("DateBis"));
    period->addWidget(new QLabel(QStringLiteral("von"), w));
    period->addWidget(DateVon);
    period->addWidget(new QLabel(QStringLiteral("bis"), w));
    period->addWidget(DateBis);
    period->addStretch(1);
    form->addRow(QStringLiteral("Abrechnungszeitraum:"), period);

    ComboAufteilung = new QComboBox(w);
    ComboAufteilung->setObjectName(QStringLiteral("ComboAufteilung"));
    ComboAufteilung->addItems(
        { QStringLiteral("nach Tagen"), QStringLiteral("nach Gradtagzahlen") });
    form->addRow(QStringLiteral("Verbrauch aufteilen:"), ComboAufteilung);
    v->addLayout(form);

    const auto group
        = [w, v](const QString& title, QTableWidget* table, QPushButton* add, QPushButton* remove) {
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

    TableZaehler
        = makeTable(w, "TableZaehler", { QStringLiteral("Datum"), QStringLiteral(u"Zählerstand") });
    TableZaehler->setItemDelegateForColumn(kReadDate, new DateDelegate(TableZaehler));
    TableZaehler->setMinimumHeight(110);
    auto* addReading = smallButton(QStringLiteral("Zwischenstand +"), "ButtonZaehlerPlus", w);
    auto* removeReading = smallButton(QStringLiteral("Zeile entfernen"), "ButtonZaehlerMinus", w);
    group(QStringLiteral(u"Zählerstände (der erste am Beginn, der letzte am Ende des Zeitraums)"),
        TableZaehler, addReading, removeReading);

    TableTarife = makeTable(w, "TableTarife",
        { QStringLiteral(u"gültig ab"), QStringLiteral("Arbeitspreis\nct/kWh netto"),
            QStringLiteral(u"Grundpreis\n€/Jahr netto"), QStringLiteral("USt %"),
            QStringLiteral("Umlage\nct/kWh netto"), QStringLiteral("Z-Zahl"),
            QStringLiteral("Brennwert") });
    TableTarife->setItemDelegateForColumn(kTarFrom, new DateDelegate(TableTarife));
    TableTarife->setMinimumHeight(130);
    auto* addTariff = smallButton(QStringLiteral("Tarifzeile +"), "ButtonTarifPlus", w);
    auto* removeTariff = smallButton(QStringLiteral("Zeile entfernen"), "ButtonTarifMinus", w);
    group(QStringLiteral("Tarife (leere Zelle: wie die Zeile davor)"), TableTarife, addTariff,
        removeTariff);

    TableGutschriften = makeTable(
        w, "TableGutschriften", { QStringLiteral("Gutschrift"), QStringLiteral(u"Betrag €") });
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
    EditDeckel->setPlaceholderText(QStringLiteral("Grenze ct/kWh brutto"));
    EditPrognose = new QLineEdit(w);
    EditPrognose->setObjectName(QStringLiteral("EditPrognose"));
    EditPrognose->setPlaceholderText(QStringLiteral("Prognose kWh/Jahr"));
    brake->addWidget(CheckPreisbremse);
    brake->addWidget(EditDeckel);
    brake->addWidget(EditPrognose);
    more->addRow(QStringLiteral("Entlastung:"), brake);
    EditNotiz = new QLineEdit(w);
    EditNotiz->setObjectName(QStringLiteral("EditNotiz"));
    more->addRow(QStringLiteral("Notiz:"), EditNotiz);
    v->addLayout(more);

    connect(ComboEnergie, &QComboBox::currentIndexChanged, this, [this] {
        energyChanged();
        inputChanged();
    });
    connect(ComboAufteilung, &QComboBox::currentIndexChanged, this, &TFormPruefung::inputChanged);
    connect(DateVon, &QDateEdit::dateChanged, this, &TFormPruefung::periodChanged);
    connect(DateBis, &QDateEdit::dateChanged, this, &TFormPruefung::periodChanged);
    for (QTableWidget* t : { TableZaehler, TableTarife, TableGutschriften })
        connect(t, &QTableWidget::itemChanged, this, &TFormPruefung::inputChanged);
    for (QLineEdit* e : { EditGezahlt, EditDeckel, EditPrognose, EditNotiz })
        connect(e, &QLineEdit::textChanged, this, &TFormPruefung::inputChanged);
    connect(CheckPreisbremse, &QCheckBox::toggled, this, [this](bool on) {
        EditDeckel->setEnabled(on);
        EditPrognose->setEnabled(on);
        inputChanged();
    });
    EditDeckel->setEnabled(false);
    EditPrognose->setEnabled(false);
    // An interim reading goes before the last one, which stays at "bis".
    connect(addReading, &QPushButton::clicked, this,
        [this] { addRow(TableZaehler, std::max(0, TableZaehler->rowCount() - 1)); });
    connect(addTariff, &QPushButton::clicked, this,
        [this] { addRow(TableTarife, TableTarife->rowCount()); });
    connect(addCredit, &QPushButton::clicked, this,
        [this] { addRow(TableGutschriften, TableGutschriften->rowCount()); });
    connect(removeReading, &QPushButton::clicked, this, [this] { removeCurrentRow(TableZaehler); });
    connect(removeTariff, &QPushButton::clicked, this, [this] { removeCurrentRow(TableTarife); });
    connect(
        removeCredit, &QPushButton::clicked, this, [this] { removeCurrentRow(TableGutschriften); });
    return w;
}

QWidget* TFormPruefung::buildResults()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    TableErgebnis = makeTable(w, "TableErgebnis",
        { QStringLiteral("Zeitraum"), QStringLiteral("Position"), QStringLiteral("berechnet"),
            QStringLiteral("laut Rechnung"), QStringLiteral("Differenz") });
    TableErgebnis->setSelectionMode(QAbstractItemView::NoSelection);
    TableErgebnis->horizontalHeader()->setSectionResizeMode(
        kResWhen, QHeaderView::ResizeToContents);
    v->addWidget(TableErgebnis, 1);
    LabelFehler = new QLabel(w);
    LabelFehler->setObjectName(QStringLiteral("LabelFehler"));
    LabelFehler->setStyleSheet(QStringLiteral("color: #b00020;"));
    LabelFehler->setWordWrap(true);
    v->addWidget(LabelFehler);
    LabelSaldo = new QLabel(w);
    LabelSaldo->setObjectName(QStringLiteral("LabelSaldo"));
    QFont bold = LabelSaldo->font();
    bold.setBold(true);
    LabelSaldo->setFont(bold);
    v->addWidget(LabelSaldo);
    LabelZusammenfassung = new QLabel(w);
    LabelZusammenfassung->setObjectName(QStringLiteral("LabelZusammenfassung"));
    v->addWidget(LabelZusammenfassung);
    connect(TableErgebnis, &QTableWidget::itemChanged, this, &TFormPruefung::billCellChanged);
    return w;
}

void TFormPruefung::addRow(QTableWidget* table, int at)
{
    table->insertRow(at);
    for (int c = 0; c < table->columnCount(); ++c)
        table->setItem(at, c, newItem(c));
    table->setCurrentCell(at, 0);
}

void TFormPruefung::removeCurrentRow(QTableWidget* table)
{
    const int row = table->currentRow();
    if (row < 0)
        return;
    table->removeRow(row);
    inputChanged();
}

void TFormPruefung::energyChanged()
{
    const bool gas = ComboEnergie->currentIndex() == 0;
    TableTarife->setColumnHidden(kTarZ, !gas);
    TableTarife->setColumnHidden(kTarHs, !gas);
    ComboAufteilung->setEnabled(gas);
}

void TFormPruefung::periodChanged()
{
    if (filling_)
        return;
    // The first reading and the first tariff row follow "von", the last reading
    // "bis", as long as they are empty or still show the period's old dates.
    const QDate from = DateVon->value();
    const QDate to = DateBis->value();
    const auto follow = [](QTableWidget* t, int row, const QDate& was, const QDate& now) {
        if (row < 0 || row >= t->rowCount() || !now.isValid())
            return;
        const QDate d = cellDate(t, row, 0);
        if (!d.isValid() || d == was)
            setDateCell(t, row, 0, now);
    };
    {
        const QSignalBlocker a(TableZaehler), b(TableTarife);
        follow(TableZaehler, 0, lastFrom_, from);
        follow(TableTarife, 0, lastFrom_, from);
        follow(TableZaehler, TableZaehler->rowCount() - 1, lastTo_, to);
    }
    lastFrom_ = from;
    lastTo_ = to;
    inputChanged();
}

void TFormPruefung::inputChanged()
{
    if (filling_)
        return;
    modified_ = true;
    recalculate(false);
}

bc::Check TFormPruefung::check() const
{
    bc::Check c;
    c.energy = ComboEnergie->currentIndex() == 0 ? bc::Energy::Gas : bc::Energy::Strom;
    c.from = DateVon->value();
    c.to = DateBis->value();
    c.split = ComboAufteilung->currentIndex() == 1 ? bc::Split::DegreeDays : bc::Split::Days;
    for (int r = 0; r < TableZaehler->rowCount(); ++r)
        if (!rowEmpty(TableZaehler, r))
            c.readings << bc::Reading { cellDate(TableZaehler, r, kReadDate),
                cellText(TableZaehler, r, kReadValue) };
    for (int r = 0; r < TableTarife->rowCount(); ++r) {
        if (rowEmpty(TableTarife, r))
            continue;
        const auto t = [this, r](int column) { return cellText(TableTarife, r, column); };
        bc::TariffRow row { cellDate(TableTarife, r, kTarFrom), t(kTarPrice), t(kTarBase),
            t(kTarVat), t(kTarLevy), t(kTarZ), t(kTarHs) };
        c.tariffs << row;
    }
    c.paid = EditGezahlt->text();
    for (int r = 0; r < TableGutschriften->rowCount(); ++r)
        if (!rowEmpty(TableGutschriften, r))
            c.credits << bc::Credit { cellText(TableGutschriften, r, kCredText),
                cellText(TableGutschriften, r, kCredEur) };
    if (CheckPreisbremse->isChecked())
        c.brake = bc::Brake { EditDeckel->text(), EditPrognose->text() };
    c.billFigures = billFigures_;
    c.notes = EditNotiz->text();
    return c;
}

void TFormPruefung::setCheck(const bc::Check& c)
{
    filling_ = true;
    {
        const QSignalBlocker a(TableZaehler), b(TableTarife), d(TableGutschriften);
        ComboEnergie->setCurrentIndex(c.energy == bc::Energy::Gas ? 0 : 1);
        DateVon->setValue(c.from);
        DateBis->setValue(c.to);
        ComboAufteilung->setCurrentIndex(c.split == bc::Split::DegreeDays ? 1 : 0);
        TableZaehler->setRowCount(int(c.readings.size()));
        for (int r = 0; r < c.readings.size(); ++r) {
            setDateCell(TableZaehler, r, kReadDate, c.readings[r].date);
            setCell(TableZaehler, r, kReadValue, c.readings[r].value);
        }
        TableTarife->setRowCount(int(c.tariffs.size()));
        for (int r = 0; r < c.tariffs.size(); ++r) {
            const bc::TariffRow& t = c.tariffs[r];
            setDateCell(TableTarife, r, kTarFrom, t.from);
            setCell(TableTarife, r, kTarPrice, t.price);
            setCell(TableTarife, r, kTarBase, t.base);
            setCell(TableTarife, r, kTarVat, t.vat);
            setCell(TableTarife, r, kTarLevy, t.levy);
            setCell(TableTarife, r, kTarZ, t.z);
            setCell(TableTarife, r, kTarHs, t.hs);
        }
        TableGutschriften->setRowCount(int(c.credits.size()));
        for (int r = 0; r < c.credits.size(); ++r) {
            setCell(TableGutschriften, r, kCredText, c.credits[r].text);
            setCell(TableGutschriften, r, kCredEur, c.credits[r].eur);
        }
        EditGezahlt->setText(c.paid);
        CheckPreisbremse->setChecked(c.brake.has_value());
        EditDeckel->setText(c.brake ? c.brake->capCt : QString());
        EditPrognose->setText(c.brake ? c.brake->forecastKwh : QString());
        EditNotiz->setText(c.notes);
        billFigures_ = c.billFigures;
    }
    lastFrom_ = c.from;
    lastTo_ = c.to;
    energyChanged();
    filling_ = false;
    recalculate(false);
}

void TFormPruefung::setStartValues(const StartValues& s)
{
    bc::Check c;
    c.energy = s.gas ? bc::Energy::Gas : bc::Energy::Strom;
    // The period is left to the user; the readings get its dates once it is set.
    c.readings = { { QDate(), s.readingOld }, { QDate(), s.readingNew } };
    c.tariffs = { { QDate(), s.price, s.base, s.vat, QString(), s.gas ? s.z : QString(),
        s.gas ? s.hs : QString() } };
    c.paid = s.paid;
    setCheck(c);
    modified_ = false;
}

bool TFormPruefung::takeReadings(const bool gas, const QDate& from, const QDate& to,
    const QList<std::pair<QDate, QString>>& readings)
{
    if (!confirmClose())
        return false;
    bc::Check c = check();
    c.energy = gas ? bc::Energy::Gas : bc::Energy::Strom;
    // The first tariff row follows the period, as it does when "von" is typed.
    if (!c.tariffs.isEmpty() && (!c.tariffs[0].from.isValid() || c.tariffs[0].from == c.from))
        c.tariffs[0].from = from;
    c.from = from;
    c.to = to;
    c.readings.clear();
    for (const auto& [date, value] : readings)
        c.readings << bc::Reading { date, value };
    const QString path = filePath_;
    setCheck(c);
    filePath_ = path;
    modified_ = true;
    return true;
}

std::optional<bc::Result> TFormPruefung::recalculate(bool report)
{
    auto r = bc::calculate(check(), QLocale());
    if (const auto* e = std::get_if<bc::Error>(&r)) {
        LabelFehler->setText(e->message);
        // Old figures must not pass for the new input.
        const QSignalBlocker block(TableErgebnis);
        TableErgebnis->setRowCount(0);
        lines_.clear();
        LabelSaldo->clear();
        LabelZusammenfassung->clear();
        if (report)
            dialogs_.message(common::MessageKind::Error, e->message);
        return std::nullopt;
    }
    LabelFehler->clear();
    showResult(std::get<bc::Result>(r));
    return std::get<bc::Result>(r);
}

void TFormPruefung::showResult(const bc::Result& result)
{
    const QLocale locale;
    lines_ = bc::resultLines(check(), result);
    const QSignalBlocker block(TableErgebnis);
    TableErgebnis->setRowCount(int(lines_.size()));
    int previous = -2;
    for (int i = 0; i < lines_.size(); ++i) {
        const bc::Line& line = lines_[i];
        QString when;
        if (line.segment != previous) {
            if (line.segment < 0) {
                when = QStringLiteral("Summe");
            } else {
                const bc::Segment& s = result.segments[line.segment];
                when = QStringLiteral(u"%1 – %2 (%3 Tage)")
                           .arg(s.from.toString(dateFormat()), s.to.toString(dateFormat()))
                           .arg(s.days);
            }
            previous = line.segment;
        }
        const auto fixed = [&](int column, const QString& text) {
            auto* item = new QTableWidgetItem(text);
            item->setFlags(Qt::ItemIsEnabled);
            if (column >= kResValue)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            TableErgebnis->setItem(i, column, item);
        };
        fixed(kResWhen, when);
        fixed(kResWhat, line.caption);
        fixed(kResValue,
            common::formatFixed(line.value, line.kind == bc::LineKind::Kwh ? 0 : 2, locale));
        auto* bill = new QTableWidgetItem(billFigures_.value(line.key));
        bill->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        bill->setToolTip(QStringLiteral("Betrag laut Rechnung eintragen"));
        TableErgebnis->setItem(i, kResBill, bill);
        fixed(kResDiff, QString());
    }
    const bc::Totals& t = result.totals;
    LabelSaldo->setText(
        QStringLiteral(u"%1: %2 €").arg(t.label, common::formatFixed(t.balance, 2, locale)));
    refreshDifferences();
}

void TFormPruefung::refreshDifferences()
{
    const QLocale locale;
    const QSignalBlocker block(TableErgebnis);
    for (int i = 0; i < lines_.size() && i < TableErgebnis->rowCount(); ++i) {
        const auto d = bc::compare(lines_[i], billFigures_.value(lines_[i].key), locale);
        QTableWidgetItem* diff = TableErgebnis->item(i, kResDiff);
        diff->setText(d ? common::formatFixed(d->amount, 2, locale) : QString());
        const bool marked = d && d->marked;
        diff->setData(Qt::UserRole, marked);
        QFont f = diff->font();
        f.setBold(marked);
        for (int c = 0; c < TableErgebnis->columnCount(); ++c) {
            QTableWidgetItem* item = TableErgebnis->item(i, c);
            item->setBackground(marked ? QBrush(QColor(0xff, 0xd6, 0xd6)) : QBrush());
            if (marked)
                item->setForeground(QColor(0x80, 0x00, 0x10));
            else
                item->setData(Qt::ForegroundRole, QVariant());
        }
        diff->setFont(f);
    }
    bc::Check c;
    c.billFigures = billFigures_;
    LabelZusammenfassung->setText(bc::summarize(c, lines_, locale).text);
}

void TFormPruefung::billCellChanged(QTableWidgetItem* item)
{
    if (item->column() != kResBill || item->row() >= lines_.size())
        return;
    const QString key = lines_[item->row()].key;
    if (item->text().trimmed().isEmpty())
        billFigures_.remove(key);
    else
        billFigures_.insert(key, item->text());
    modified_ = true;
    refreshDifferences();
}

void TFormPruefung::ButtonPruefenClick()
{
    bc::Check c = check();
    bool added = false;
    for (const bc::VatChange& v : bc::offeredVatChanges(c)) {
        if (declinedVatChanges_.contains(v.date))
            continue;
        const QString q = QStringLiteral(
            u"Der Zeitraum enthält die Änderung der Umsatzsteuer am %1 (%2 % → %3 %). "
            u"Eine Tarifzeile dafür einfügen?")
                              .arg(v.date.toString(dateFormat()))
                              .arg(v.from)
                              .arg(v.to);
        if (dialogs_.question(q, kCaption)) {
            bc::addVatChangeRow(c, v);
            added = true;
        } else {
            declinedVatChanges_.insert(v.date);
        }
    }
    if (added) {
        const QString path = filePath_;
        setCheck(c);
        filePath_ = path;
        modified_ = true;
    }
    recalculate(true);
}

std::optional<QString> TFormPruefung::askSavePath(const QString& suffix, const QString& filter)
{
    const bc::Check c = check();
    QString name = QStringLiteral("pruefung-")
        + (c.energy == bc::Energy::Gas ? QStringLiteral("gas") : QStringLiteral("strom"));
    if (c.from.isValid())
        name += QLatin1Char('-') + c.from.toString(Qt::ISODate);
    if (!filePath_.isEmpty())
        name = QFileInfo(filePath_).completeBaseName();
    auto path = dialogs_.saveFile(dataFolder_, name + QLatin1Char('.') + suffix, filter);
    if (path && QFileInfo(*path).suffix().isEmpty())
        *path += QLatin1Char('.') + suffix;
    return path;
}

bool TFormPruefung::saveTo(const QString& path)
{
    try {
        bc::writeCheckFile(path, bc::convertNumbers(check(), QLocale(), QLocale::c()));
    } catch (const common::FileError& e) {
        dialogs_.message(common::MessageKind::Error,
            QStringLiteral("Die Prüfung konnte nicht gespeichert werden: ")
                + QString::fromUtf8(e.what()));
        return false;
    }
    filePath_ = path;
    modified_ = false;
    return true;
}

bool TFormPruefung::loadFrom(const QString& path)
{
    const auto read = bc::readCheckFile(path);
    if (const auto* e = std::get_if<bc::Error>(&read)) {
        dialogs_.message(common::MessageKind::Error, e->message);
        return false;
    }
    declinedVatChanges_.clear();
    setCheck(bc::convertNumbers(std::get<bc::Check>(read), QLocale::c(), QLocale()));
    filePath_ = path;
    modified_ = false;
    return true;
}

void TFormPruefung::ButtonSpeichernClick()
{
    const auto path = filePath_.isEmpty()
        ? askSavePath(QString::fromLatin1(bc::kFileSuffix), kFilter)
        : std::optional<QString>(filePath_);
    if (path)
        saveTo(*path);
}

void TFormPruefung::ButtonLadenClick()
{
    if (!confirmClose())
        return;
    if (const auto path = dialogs_.openFile(dataFolder_, kFilter))
        loadFrom(*path);
}

bool TFormPruefung::confirmClose()
{
    if (!modified_)
        return true;
    switch (dialogs_.questionWithCancel(
        QStringLiteral(u"Die Prüfung wurde geändert. Änderungen speichern?"), kCaption)) {
    case common::Choice::Yes: {
        const auto path = filePath_.isEmpty()
            ? askSavePath(QString::fromLatin1(bc::kFileSuffix), kFilter)
            : std::optional<QString>(filePath_);
        return path && saveTo(*path);
    }
    case common::Choice::No:
        return true;
    case common::Choice::Cancel:
        break;
    }
    return false;
}

void TFormPruefung::closeEvent(QCloseEvent* event)
{
    if (confirmClose())
        event->accept();
    else
        event->ignore();
}

std::optional<std::pair<bc::Check, bc::Result>> TFormPruefung::reportInput()
{
    const auto result = recalculate(true);
    if (!result)
        return std::nullopt;
    return std::make_pair(bc::convertNumbers(check(), QLocale(), QLocale::c()), *result);
}

void TFormPruefung::ButtonPdfClick()
{
    const auto input = reportInput();
    if (!input)
        return;
    const auto path = askSavePath(QStringLiteral("pdf"), QStringLiteral("PDF-Dateien (*.pdf)"));
    if (!path)
        return;
    try {
        common::writeFileBytes(*path, bc::reportPdf(input->first, input->second));
    } catch (const common::FileError& e) {
        dialogs_.message(common::MessageKind::Error,
            QStringLiteral("Die PDF-Datei konnte nicht gespeichert werden: ")
                + QString::fromUtf8(e.what()));
    }
}

void TFormPruefung::ButtonCsvClick()
{
    const auto input = reportInput();
    if (!input)
        return;
    const auto path = askSavePath(QStringLiteral("csv"), QStringLiteral("CSV-Dateien (*.csv)"));
    if (!path)
        return;
    try {
        common::writeFileBytes(*path, bc::resultCsv(input->first, input->second));
    } catch (const common::FileError& e) {
        dialogs_.message(common::MessageKind::Error,
            QStringLiteral("Die CSV-Datei konnte nicht gespeichert werden: ")
                + QString::fromUtf8(e.what()));
    }
}

void TFormPruefung::ButtonDruckenClick()
{
    const auto input = reportInput();
    if (!input)
        return;
    // Qt Print Support is loaded now, not at tarvo's start.
    auto* printing = common::loadModule<modules::PrintModule>(QStringLiteral("tarvo_print"));
    if (!printing) {
        dialogs_.message(common::MessageKind::Error,
            QStringLiteral("Drucken ist nicht möglich: das Druckmodul fehlt."));
        return;
    }
    printing->print(this, windowTitle(), [&input](QPagedPaintDevice& device) {
        bc::paintReport(device, input->first, input->second);
    });
}

// --- The main window's entry

PruefungEntry::PruefungEntry(TFormKiru& form)
    : QObject(&form)
    , form_(form)
{
    setObjectName(QStringLiteral("PruefungEntry"));
    form.installEventFilter(this);
}

TFormPruefung* PruefungEntry::window() const { return form_.shelf().find<TFormPruefung>(); }

TFormPruefung* PruefungEntry::ensureWindow(const std::optional<bool> forGas)
{
    if (!window()) {
        auto check = std::make_unique<TFormPruefung>(form_.dialogs(), form_.DatenPfad, &form_);
        using tarvo::FieldRole;
        const bool gas = forGas.value_or(form_.gasVisible());
        auto text = [&](FieldRole role) { return form_.panelText(gas, role); };
        TFormPruefung::StartValues s;
        s.gas = gas;
        s.readingOld = text(FieldRole::OldReading);
        s.readingNew = text(FieldRole::NewReading);
        s.price = text(FieldRole::Price);
        s.base = text(FieldRole::BasePrice);
        s.vat = text(FieldRole::PriceVat);
        s.z = form_.panelText(true, FieldRole::ZNumber);
        s.hs = form_.panelText(true, FieldRole::CalorificValue);
        s.paid = text(FieldRole::Paid);
        check->setStartValues(s);
        form_.shelf().get<TFormPruefung>([&check] { return std::move(check); });
    }
    return window();
}

void PruefungEntry::open()
{
    TFormPruefung* check = ensureWindow();
    check->show();
    check->raise();
    check->activateWindow();
}

bool PruefungEntry::confirmClose() { return !window() || window()->confirmClose(); }

bool PruefungEntry::eventFilter(QObject* watched, QEvent* event)
{
    // Ending tarvo by closing its main window: a changed check may stop it.
    if (watched != &form_ || event->type() != QEvent::Close)
        return false;
    TFormPruefung* check = window();
    if (!check)
        return false;
    if (!check->confirmClose()) {
        event->ignore();
        return true;
    }
    check->hide(); // answered: not asked again as the program ends
    return false;
}
