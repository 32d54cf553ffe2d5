#include "TFormPruefung.h"

#include "TFormPruefungCells.h"
#include "dialogs.h"
#include "numbers.h"
#include "plausibility.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace bc = tarvo::billcheck;
using tarvo::EnergyType;

namespace pruefung {

QString dateFormat()
{
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    if (!f.contains(QStringLiteral("yyyy")))
        f.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return f;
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

QTableWidgetItem* newItem(int column, const QString& text)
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

} // namespace pruefung

using namespace pruefung;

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
    c.energy = ComboEnergie->currentIndex() == 0 ? EnergyType::Gas : EnergyType::Strom;
    c.from = DateVon->value();
    c.to = DateBis->value();
    c.split = ComboAufteilung->currentIndex() == 1 ? bc::Split::DegreeDays : bc::Split::Days;
    for (int r = 0; r < TableZaehler->rowCount(); ++r)
        if (!rowEmpty(TableZaehler, r))
            c.readings << bc::Reading{cellDate(TableZaehler, r, kReadDate),
                                      cellText(TableZaehler, r, kReadValue)};
    for (int r = 0; r < TableTarife->rowCount(); ++r) {
        if (rowEmpty(TableTarife, r))
            continue;
        const auto t = [this, r](int column) { return cellText(TableTarife, r, column); };
        bc::TariffRow row{cellDate(TableTarife, r, kTarFrom),
                          t(kTarPrice),
                          t(kTarBase),
                          t(kTarVat),
                          t(kTarLevy),
                          t(kTarZ),
                          t(kTarHs)};
        c.tariffs << row;
    }
    c.paid = EditGezahlt->text();
    for (int r = 0; r < TableGutschriften->rowCount(); ++r)
        if (!rowEmpty(TableGutschriften, r))
            c.credits << bc::Credit{cellText(TableGutschriften, r, kCredText),
                                    cellText(TableGutschriften, r, kCredEur)};
    if (CheckPreisbremse->isChecked())
        c.brake = bc::Brake{EditDeckel->text(), EditPrognose->text()};
    c.billFigures = billFigures_;
    c.notes = EditNotiz->text();
    return c;
}

void TFormPruefung::setCheck(const bc::Check& c)
{
    filling_ = true;
    {
        const QSignalBlocker a(TableZaehler), b(TableTarife), d(TableGutschriften);
        ComboEnergie->setCurrentIndex(c.energy == EnergyType::Gas ? 0 : 1);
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
    c.energy = s.energy;
    const bool gas = s.energy == EnergyType::Gas;
    // The period is left to the user; the readings get its dates once it is set.
    c.readings = {{QDate(), s.readingOld}, {QDate(), s.readingNew}};
    c.tariffs = {{QDate(), s.price, s.base, s.vat, QString(), gas ? s.z : QString(),
                  gas ? s.hs : QString()}};
    c.paid = s.paid;
    setCheck(c);
    modified_ = false;
}

bool TFormPruefung::takeReadings(const EnergyType energy, const QDate& from, const QDate& to,
                                 const QList<std::pair<QDate, QString>>& readings)
{
    if (!confirmClose())
        return false;
    bc::Check c = check();
    c.energy = energy;
    // The first tariff row follows the period, as it does when "von" is typed.
    if (!c.tariffs.isEmpty() && (!c.tariffs[0].from.isValid() || c.tariffs[0].from == c.from))
        c.tariffs[0].from = from;
    c.from = from;
    c.to = to;
    c.readings.clear();
    for (const auto& [date, value] : readings)
        c.readings << bc::Reading{date, value};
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
        showNoResult(e->message);
        if (report)
            dialogs_.message(common::MessageKind::Error, e->message);
        return std::nullopt;
    }
    LabelFehler->clear();
    showResult(std::get<bc::Result>(r));
    return std::get<bc::Result>(r);
}

void TFormPruefung::showNoResult(const QString& message)
{
    LabelFehler->setText(message);
    // Old figures must not pass for the new input.
    const QSignalBlocker block(TableErgebnis);
    TableErgebnis->setRowCount(0);
    lines_.clear();
    LabelSaldo->clear();
    LabelZusammenfassung->clear();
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
        const QString q
            = QStringLiteral(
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
    if (!recalculate(true))
        return;
    // Asked only of input that computes: a bad one is told first.
    for (const bc::Warning& w : bc::plausibilityWarnings(check(), QLocale())) {
        if (acceptedWarnings_.contains(w.key))
            continue;
        if (!dialogs_.question(w.question(), kCaption)) {
            showNoResult(w.text);
            return;
        }
        acceptedWarnings_.insert(w.key);
    }
}
