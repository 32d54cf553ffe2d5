#include "TFormPruefung.h"

#include "TFormKiru.h"
#include "TFormPruefungCells.h"
#include "chrome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace pruefung;

namespace {

// Date cells: shown in the user's format, edited with a calendar.
class DateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(dateFormat());
        return QStyledItemDelegate::displayText(value, locale);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override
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
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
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

QPushButton* smallButton(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// --- PeriodDateEdit

PeriodDateEdit::PeriodDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(dateFormat());
    // The minimum stands for "empty" and shows as a blank field.
    setMinimumDate(QDate(1900, 1, 1));
    setSpecialValueText(QStringLiteral(" "));
    setDate(minimumDate());
    // A click into the text lands in the line edit, not in this widget.
    lineEdit()->installEventFilter(this);
}

QDate PeriodDateEdit::value() const { return date() == minimumDate() ? QDate() : date(); }

void PeriodDateEdit::setValue(const QDate& date) { setDate(date.isValid() ? date : minimumDate()); }

// The blank field has no day, month and year sections to type into: it
// becomes today first, and what is typed then replaces today's sections.
void PeriodDateEdit::startFromToday()
{
    if (value().isValid())
        return;
    setDate(QDate::currentDate());
    setSelectedSection(QDateTimeEdit::DaySection);
}

void PeriodDateEdit::mousePressEvent(QMouseEvent* event)
{
    startFromToday();
    QDateEdit::mousePressEvent(event);
}

void PeriodDateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool digit = !event->text().isEmpty() && event->text().front().isDigit();
    // A full day or month moves on by itself; the dot typed after it would
    // skip the next section as well.
    if (event->text() == QLatin1String(".") && movedOn_) {
        movedOn_ = false;
        event->accept();
        return;
    }
    if (digit)
        startFromToday();
    const Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    movedOn_ = digit && currentSection() != before;
}

bool PeriodDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The first click into the blank field keeps the day selected for typing.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress && !value().isValid()) {
        startFromToday();
        return true;
    }
    return QDateEdit::eventFilter(watched, event);
}

// --- TFormPruefung

TFormPruefung::TFormPruefung(common::Dialogs& dialogs, const QString& dataFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), dataFolder_(dataFolder)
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
         {ButtonPruefen, ButtonLaden, ButtonSpeichern, ButtonPdf, ButtonDrucken, ButtonCsv})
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
    ComboEnergie->addItems({QStringLiteral("Gas"), QStringLiteral("Strom")});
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
    ComboAufteilung->addItems({QStringLiteral("nach Tagen"), QStringLiteral("nach Gradtagzahlen")});
    form->addRow(QStringLiteral("Verbrauch aufteilen:"), ComboAufteilung);
    v->addLayout(form);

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
    for (QTableWidget* t : {TableZaehler, TableTarife, TableGutschriften})
        connect(t, &QTableWidget::itemChanged, this, &TFormPruefung::inputChanged);
    for (QLineEdit* e : {EditGezahlt, EditDeckel, EditPrognose, EditNotiz})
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
    connect(removeCredit, &QPushButton::clicked, this,
            [this] { removeCurrentRow(TableGutschriften); });
    return w;
}

QWidget* TFormPruefung::buildResults()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    TableErgebnis = makeTable(w, "TableErgebnis",
                              {QStringLiteral("Zeitraum"), QStringLiteral("Position"),
                               QStringLiteral("berechnet"), QStringLiteral("laut Rechnung"),
                               QStringLiteral("Differenz")});
    TableErgebnis->setSelectionMode(QAbstractItemView::NoSelection);
    TableErgebnis->horizontalHeader()->setSectionResizeMode(kResWhen,
                                                            QHeaderView::ResizeToContents);
    v->addWidget(TableErgebnis, 1);
    LabelFehler = new QLabel(w);
    LabelFehler->setObjectName(QStringLiteral("LabelFehler"));
    QPalette red = LabelFehler->palette();
    red.setColor(QPalette::WindowText, common::errorTextColour(red));
    LabelFehler->setPalette(red);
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

// --- The main window's entry

PruefungEntry::PruefungEntry(TFormKiru& form) : QObject(&form), form_(form)
{
    setObjectName(QStringLiteral("PruefungEntry"));
    form.installEventFilter(this);
}

TFormPruefung* PruefungEntry::window() const { return form_.shelf().find<TFormPruefung>(); }

TFormPruefung* PruefungEntry::ensureWindow(const std::optional<tarvo::EnergyType> forEnergy)
{
    if (!window()) {
        auto check = std::make_unique<TFormPruefung>(form_.dialogs(), form_.DatenPfad, &form_);
        using tarvo::EnergyType;
        using tarvo::FieldRole;
        const EnergyType energy = forEnergy.value_or(form_.energyItem());
        auto text = [&](FieldRole role) { return form_.panelText(energy, role); };
        TFormPruefung::StartValues s;
        s.energy = energy;
        s.readingOld = text(FieldRole::OldReading);
        s.readingNew = text(FieldRole::NewReading);
        s.price = text(FieldRole::Price);
        s.base = text(FieldRole::BasePrice);
        s.vat = text(FieldRole::PriceVat);
        s.z = form_.panelText(EnergyType::Gas, FieldRole::ZNumber);
        s.hs = form_.panelText(EnergyType::Gas, FieldRole::CalorificValue);
        s.paid = text(FieldRole::Paid);
        check->setStartValues(s);
        form_.shelf().get<TFormPruefung>([&check] { return std::move(check); });
    }
    return window();
}

void PruefungEntry::open()
{
    TFormPruefung* check = ensureWindow();
    if (!check->isVisible())
        common::fitOnScreen(check, &form_);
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
