/*
 * Turns the form's fields into a billcheck Check and back, recomputes after each edit, and shows
 * the result lines with their differences from figures typed off the bill. Edits reach
 * inputChanged, which is silent while filling_ is set, and then recalculate, which either calls
 * showResult or marks the field that caused the error through markBadField. The result lines in
 * lines_ are split at firstTotal_: segment lines go to TableErgebnis and totals to TableSumme, and
 * lineItem maps a line back to its cell. Bill cells go through billCellChanged into billFigures_,
 * and refreshDifferences then compares each figure with its line.
 */
#include "tarvo/ui/TFormPruefung.h"

#include "tarvo/ui/TFormPruefungCells.h"
#include "common/core/dialogs.h"
#include "tarvo/core/figuretext.h"
#include "common/core/numbers.h"
#include "tarvo/core/plausibility.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <cmath>

namespace bc = tarvo::billcheck;
using tarvo::EnergyType;

namespace {

// The balance line's bill figure is stored with its sign, but its cell shows only the amount, and
// ComboSaldoRechnung shows the side.
const QString kBalanceKey = QStringLiteral("total/balance");
// Bad input, stronger than the rose of a marked difference.
const QColor kBadInput(0xff, 0xa8, 0xa8);

// The table row of the check's n-th row: empty rows are left out of the check.
int tableRow(const QTableWidget* t, int n)
{
    // Empty rows are skipped, so if rows 0, 1 and 2 hold empty, filled and filled, then n = 1
    // gives row 2; an n past the filled rows gives -1.
    for (int r = 0; r < t->rowCount(); ++r)
        if (!pruefung::rowEmpty(t, r) && n-- == 0)
            return r;
    return -1;
}

QString billTip(const QString& key)
{
    return key == kBalanceKey ? QStringLiteral(u"Betrag laut Rechnung eintragen, ohne "
                                               u"Vorzeichen; Guthaben oder Nachzahlung daneben "
                                               u"unter „laut Rechnung“ wählen")
                              : QStringLiteral("Betrag laut Rechnung eintragen");
}

} // namespace

namespace pruefung {

QString dateFormat()
{
    // A short format such as "dd.MM.yy" becomes "dd.MM.yyyy"; a format that already has "yyyy"
    // stays unchanged.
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
    // Only a cell whose edit data is a QDate yields a valid date; text the editor could not read
    // gives an invalid one.
    return item ? item->data(Qt::EditRole).toDate() : QDate();
}

QTableWidgetItem* newItem(int column, const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Column 0 stays left-aligned, and every later column is aligned right.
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
    // An invalid date leaves the item without data, so the cell shows blank instead of an invalid
    // date.
    if (date.isValid())
        item->setData(Qt::EditRole, date);
    t->setItem(row, column, item);
}

bool rowEmpty(const QTableWidget* t, int row)
{
    for (int c = 0; c < t->columnCount(); ++c) {
        const QTableWidgetItem* item = t->item(row, c);
        // Whitespace counts as empty, so a row of only blanks is left out of the check.
        if (item && !item->data(Qt::EditRole).toString().trimmed().isEmpty())
            return false;
    }
    return true;
}

} // namespace pruefung

using namespace pruefung;

void TFormPruefung::addRow(QTableWidget* table, int at)
{
    // A new reading or tariff row starts the day after the row before, inside
    // the period, so that a date left as offered cannot fall outside it.
    QDate start;
    // Credits have no date column, and the first row has no row before it, so neither gets a start
    // date.
    if (table != TableGutschriften && at > 0) {
        // A previous row dated 31 March offers 1 April, clamped into the period; an empty previous
        // date stays invalid after addDays, and the new row gets no date.
        start = cellDate(table, at - 1, 0).addDays(1);
        const QDate from = DateVon->date(), to = DateBis->date();
        if (start.isValid() && from.isValid() && start < from)
            start = from;
        if (start.isValid() && to.isValid() && start > to)
            start = to;
    }
    {
        // Signals are blocked so the blank row does not count as a change; it is empty and left
        // out of check() anyway.
        const QSignalBlocker block(table);
        table->insertRow(at);
        for (int c = 0; c < table->columnCount(); ++c)
            table->setItem(at, c, newItem(c));
        if (start.isValid())
            setDateCell(table, at, 0, start);
    }
    table->setFocus(Qt::OtherFocusReason);
    table->setCurrentCell(at, 0);
}

std::optional<QString> TFormPruefung::unreadableDate() const
{
    // The period fields are checked first, then column 0 of the readings and the tariffs; the
    // first unreadable date found is the one reported.
    for (const DateField* f : {DateVon, DateBis})
        if (f->isUnreadable())
            return (f == DateVon ? QStringLiteral("Beginn des Zeitraums: ")
                                 : QStringLiteral("Ende des Zeitraums: "))
                + f->problem();
    const std::pair<const QTableWidget*, QString> tables[] = {
        {TableZaehler, QStringLiteral("Zählerstände")}, {TableTarife, QStringLiteral("Tarife")}};
    for (const auto& [t, name] : tables)
        for (int r = 0; r < t->rowCount(); ++r) {
            const QTableWidgetItem* item = t->item(r, 0);
            if (!item)
                continue;
            const QVariant v = item->data(Qt::EditRole);
            // Text that is not a QDate is a date the editor refused, reported with its 1-based
            // table row, so a row number includes empty rows.
            if (v.typeId() != QMetaType::QDate && !v.toString().trimmed().isEmpty())
                return QStringLiteral("%1, Zeile %2: ").arg(name).arg(r + 1)
                    + DateField::refusal(v.toString());
        }
    return std::nullopt;
}

void TFormPruefung::removeCurrentRow(QTableWidget* table)
{
    const int row = table->currentRow();
    // With no current row nothing is removed and nothing counts as changed.
    if (row < 0)
        return;
    table->removeRow(row);
    inputChanged();
}

void TFormPruefung::energyChanged()
{
    // Index 0 is gas: only gas shows the Z and Hs columns and may split by degree days, and values
    // in hidden columns still go into check().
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
    const QDate from = DateVon->date();
    const QDate to = DateBis->date();
    // A date the user set stays; a row is only overwritten when it is empty or still shows the old
    // period's date.
    const auto follow = [](QTableWidget* t, int row, const QDate& was, const QDate& now) {
        if (row < 0 || row >= t->rowCount() || !now.isValid())
            return;
        const QDate d = cellDate(t, row, 0);
        if (!d.isValid() || d == was)
            setDateCell(t, row, 0, now);
    };
    {
        // The tables' signals are blocked so the three dates cause a single inputChanged at the
        // end, not one recalculation each.
        const QSignalBlocker a(TableZaehler), b(TableTarife);
        follow(TableZaehler, 0, lastFrom_, from);
        follow(TableTarife, 0, lastFrom_, from);
        follow(TableZaehler, TableZaehler->rowCount() - 1, lastTo_, to);
    }
    // These become the "old" dates that the next change compares against.
    lastFrom_ = from;
    lastTo_ = to;
    inputChanged();
}

void TFormPruefung::inputChanged()
{
    if (filling_)
        return;
    // Every edit marks the check changed and recomputes quietly, without message boxes.
    modified_ = true;
    recalculate(false);
}

bc::Check TFormPruefung::check() const
{
    bc::Check c;
    // The numbers stay as typed, in the user's locale; check.numbers tells later readers how to
    // parse them.
    c.numbers = QLocale();
    c.energy = ComboEnergie->currentIndex() == 0 ? EnergyType::Gas : EnergyType::Strom;
    c.from = DateVon->date();
    c.to = DateBis->date();
    c.split = ComboAufteilung->currentIndex() == 1 ? bc::Split::DegreeDays : bc::Split::Days;
    // Empty rows are left out, which is why errors give check rows and tableRow maps them back.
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
    // The brake's fields keep their text when the box is unchecked, but only a checked box puts
    // them into the check.
    if (CheckPreisbremse->isChecked())
        c.brake = bc::Brake{EditDeckel->text(), EditPrognose->text()};
    // Bill figures come from the map, not the table cells: the cells show the balance without its
    // sign.
    c.billFigures = billFigures_;
    c.notes = EditNotiz->text();
    return c;
}

void TFormPruefung::setCheck(const bc::Check& check)
{
    // The cells hold the numbers as the user types them.
    const bc::Check c = bc::withNumbers(check, QLocale());
    // filling_ silences inputChanged for the combos and line edits; the tables are blocked
    // directly, so setting them does not mark the check changed.
    filling_ = true;
    {
        const QSignalBlocker a(TableZaehler), b(TableTarife), d(TableGutschriften);
        ComboEnergie->setCurrentIndex(c.energy == EnergyType::Gas ? 0 : 1);
        DateVon->setDate(c.from);
        DateBis->setDate(c.to);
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
    // Set after filling so periodChanged treats these dates as the period's current ones.
    lastFrom_ = c.from;
    lastTo_ = c.to;
    // energyChanged is called directly so the columns match the energy even when the combo index
    // did not change.
    energyChanged();
    filling_ = false;
    // Recomputed only after filling_ is cleared, and quietly, so a loaded check shows its result
    // or its error mark.
    recalculate(false);
}

void TFormPruefung::setStartValues(const StartValues& s)
{
    bc::Check c;
    c.numbers = QLocale(); // the main window's texts, as typed
    c.energy = s.energy;
    const bool gas = s.energy == EnergyType::Gas;
    // The period is left to the user; the readings get its dates once it is set.
    c.readings = {{QDate(), s.readingOld}, {QDate(), s.readingNew}};
    c.tariffs = {{QDate(), s.price, s.base, s.vat, QString(), gas ? s.z : QString(),
                  gas ? s.hs : QString()}};
    c.paid = s.paid;
    setCheck(c);
    // Start values are not a user's edit, so closing right after them asks nothing.
    modified_ = false;
}

bool TFormPruefung::takeReadings(const EnergyType energy, const QDate& from, const QDate& to,
                                 const QList<std::pair<QDate, QString>>& readings)
{
    if (!confirmClose())
        return false;
    // Starting from check() keeps tariffs, credits, bill figures, notes and settings; only energy,
    // period and readings are replaced.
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
    // The path survives setCheck, so "Speichern" writes back to the open file.
    const QString path = filePath_;
    setCheck(c);
    filePath_ = path;
    // Set after setCheck, which leaves it false: the new readings are unsaved.
    modified_ = true;
    return true;
}

std::optional<bc::Result> TFormPruefung::recalculate(bool report)
{
    // A date the user typed and the field could not read is named, not
    // computed with as a missing one.
    const auto problem = unreadableDate();
    // An unreadable date skips the calculation entirely and becomes the error itself.
    auto r = problem ? bc::Outcome<bc::Result>(bc::Error{*problem}) : bc::calculate(check());
    if (const auto* e = r.failureIf()) {
        // What is still missing is not an error while the user fills the
        // form: it is named from the first "Prüfen" on. A date typed wrong is
        // named at once.
        const bool shown = report || checked_ || problem || holdsText(e->where);
        LabelFehler->setText(shown ? e->message : QString());
        // An empty Where clears any old mark, so a hidden error also leaves no red field.
        markBadField(shown ? e->where : bc::Where{}, e->message);
        // The last good result stays visible but greyed.
        setResultCurrent(false);
        if (report)
            dialogs_.message(common::MessageKind::Error, e->message);
        return std::nullopt;
    }
    LabelFehler->clear();
    markBadField({}, {});
    setResultCurrent(true);
    showResult(r.value());
    return r.value();
}

void TFormPruefung::setResultCurrent(bool current)
{
    // Old figures must not pass for the new input, nor vanish while it is mended.
    for (QWidget* w : std::initializer_list<QWidget*>{TableErgebnis, TableSumme, LabelSaldo,
                                                      LabelZusammenfassung, ComboSaldoRechnung,
                                                      TableBremsmonate})
        w->setEnabled(current);
}

bool TFormPruefung::holdsText(const bc::Where& where) const
{
    const auto filled = [](const QString& text) { return !text.trimmed().isEmpty(); };
    const QTableWidget* table = nullptr;
    switch (where.area) {
    // The period fields say for themselves whether anything was typed.
    case bc::Where::From: return !DateVon->isBlank();
    case bc::Where::To: return !DateBis->isBlank();
    case bc::Where::Paid: return filled(EditGezahlt->text());
    case bc::Where::BrakeCap: return filled(EditDeckel->text());
    case bc::Where::BrakeForecast: return filled(EditPrognose->text());
    case bc::Where::Reading: table = TableZaehler; break;
    case bc::Where::Tariff: table = TableTarife; break;
    case bc::Where::Credit: table = TableGutschriften; break;
    case bc::Where::Nothing: return false;
    }
    // where.row counts check rows, so it is mapped to the table row holding them.
    const int row = tableRow(table, where.row);
    return row >= 0 && filled(cellText(table, row, where.column));
}

void TFormPruefung::markBadField(const bc::Where& where, const QString& message)
{
    // The old mark is removed first; signals are blocked so clearing a cell's colour does not
    // count as an edit.
    if (badTable_) {
        const QSignalBlocker block(badTable_);
        if (QTableWidgetItem* item = badTable_->item(badRow_, badColumn_)) {
            item->setData(Qt::BackgroundRole, QVariant());
            item->setData(Qt::ToolTipRole, QVariant());
        }
        badTable_ = nullptr;
    }
    if (badEdit_) {
        // A default QPalette gives the line edit its normal colours back.
        badEdit_->setPalette(QPalette());
        badEdit_ = nullptr;
    }
    QTableWidget* table = nullptr;
    int column = where.column;
    switch (where.area) {
    case bc::Where::Reading: table = TableZaehler; break;
    case bc::Where::Tariff: table = TableTarife; break;
    case bc::Where::Credit: table = TableGutschriften; break;
    case bc::Where::Paid: badEdit_ = EditGezahlt; break;
    case bc::Where::BrakeCap: badEdit_ = EditDeckel; break;
    case bc::Where::BrakeForecast: badEdit_ = EditPrognose; break;
    // The period's fields show their own refusal.
    case bc::Where::From:
    case bc::Where::To:
    case bc::Where::Nothing: break;
    }
    if (badEdit_) {
        QPalette p = badEdit_->palette();
        p.setColor(QPalette::Base, kBadInput);
        badEdit_->setPalette(p);
    }
    // Errors in the period or with no place, or naming a row or column the table lacks, stop here
    // after a line edit was marked.
    const int row = table ? tableRow(table, where.row) : -1;
    if (row < 0 || column < 0 || column >= table->columnCount())
        return;
    const QSignalBlocker block(table);
    // A missing item is made so that the mark has a cell to sit on.
    if (!table->item(row, column))
        table->setItem(row, column, newItem(column));
    table->item(row, column)->setBackground(kBadInput);
    table->item(row, column)->setToolTip(message);
    badTable_ = table;
    badRow_ = row;
    badColumn_ = column;
}

void TFormPruefung::showNoResult(const QString& message)
{
    LabelFehler->setText(message);
    setResultCurrent(false);
}

void TFormPruefung::showResult(const bc::Result& result)
{
    const QLocale locale;
    lines_ = bc::resultLines(check(), result);
    // firstTotal_ counts the leading lines with segment >= 0; every line from there on goes to the
    // totals table.
    firstTotal_ = 0;
    while (firstTotal_ < lines_.size() && lines_[firstTotal_].segment >= 0)
        ++firstTotal_;
    const QSignalBlocker block(TableErgebnis);
    const QSignalBlocker blockTotals(TableSumme);
    TableErgebnis->setRowCount(int(firstTotal_));
    TableSumme->setRowCount(int(lines_.size() - firstTotal_));
    // More totals (a levy, the price brake) ask more room.
    TableSumme->updateGeometry();
    if (isVisible())
        makeRoomForTotals();
    // Start at -2, which matches no segment and not -1, so the first line gets its label; "when"
    // then appears once per segment and "Summe" once for the totals.
    int previous = -2;
    for (int i = 0; i < lines_.size(); ++i) {
        const bc::Line& line = lines_[i];
        QTableWidget* table = i < firstTotal_ ? TableErgebnis : TableSumme;
        const int row = int(i < firstTotal_ ? i : i - firstTotal_);
        QString when;
        if (line.segment != previous) {
            if (line.segment < 0) {
                when = QStringLiteral("Summe");
            } else {
                const bc::Segment& s = result.segments[line.segment];
                // Gives "start – end (N Tage)" in the four-digit date format.
                when = QStringLiteral(u"%1 – %2 (%3 Tage)")
                           .arg(s.from.toString(dateFormat()), s.to.toString(dateFormat()))
                           .arg(s.days);
            }
            previous = line.segment;
        }
        const auto fixed = [&](int column, const QString& text) {
            auto* item = new QTableWidgetItem(text);
            // Result cells are read-only; only the bill column, set below, stays editable.
            item->setFlags(Qt::ItemIsEnabled);
            if (column >= kResValue)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, column, item);
        };
        // The balance as a bill prints it: an amount, its word beside it.
        const bool balance = line.key == kBalanceKey;
        fixed(kResWhen, when);
        fixed(kResWhat, line.caption);
        fixed(kResValue,
              common::formatFixed(balance ? std::fabs(line.value) : line.value,
                                  line.kind == bc::LineKind::Kwh ? 0 : 2, locale));
        const QString figure = billFigures_.value(line.key);
        // The bill cell for the balance shows only the amount, with the sign left out.
        auto* bill = new QTableWidgetItem(balance ? bc::printedBalance(figure).amount : figure);
        bill->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        bill->setToolTip(billTip(line.key));
        table->setItem(row, kResBill, bill);
        fixed(kResDiff, QString());
    }
    TableBremsmonate->setRowCount(int(result.brakeMonths.size()));
    for (int i = 0; i < result.brakeMonths.size(); ++i) {
        const bc::BrakeMonth& m = result.brakeMonths[i];
        const QStringList cells{bc::monthText(m.month), common::formatFixed(m.price, 4, locale),
                                common::formatFixed(m.relief, 2, locale)};
        for (int column = 0; column < cells.size(); ++column) {
            QTableWidgetItem* item = newItem(column, cells[column]);
            item->setFlags(Qt::ItemIsEnabled);
            TableBremsmonate->setItem(i, column, item);
        }
    }
    const bc::Totals& t = result.totals;
    LabelSaldo->setText(QStringLiteral(u"%1: %2 €")
                            .arg(t.label, common::formatFixed(std::fabs(t.balance), 2, locale)));
    {
        // Without the bill's figure the word follows the check's own.
        const QString figure = billFigures_.value(kBalanceKey);
        // With no bill figure the side follows the check's own label; otherwise the sign of the
        // stored figure decides.
        const bool owed = common::isBlank(figure) ? t.label == QLatin1String(bc::kNachzahlung)
                                                  : bc::printedBalance(figure).nachzahlung;
        // Blocked so setting the side does not run balanceSideChanged and re-sign the figure.
        const QSignalBlocker blockSide(ComboSaldoRechnung);
        ComboSaldoRechnung->setCurrentIndex(owed ? 1 : 0);
    }
    refreshDifferences();
}

void TFormPruefung::refreshDifferences()
{
    const QLocale locale;
    const QSignalBlocker block(TableErgebnis);
    const QSignalBlocker blockTotals(TableSumme);
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QString figure = billFigures_.value(lines_[i].key);
        // An empty diff means compare gave nothing, for a blank figure or one it could not read.
        const auto d = bc::compare(lines_[i], figure, locale);
        QTableWidgetItem* diff = lineItem(i, kResDiff);
        if (!diff)
            continue;
        diff->setText(d ? common::formatFixed(d->amount, 2, locale) : QString());
        const bool marked = d && d->marked;
        diff->setData(Qt::UserRole, marked);
        QFont f = diff->font();
        f.setBold(marked);
        for (int c = kResWhen; c <= kResDiff; ++c) {
            QTableWidgetItem* item = lineItem(i, c);
            // A marked line is tinted in every column; unmarked ones clear the foreground role so
            // the default colour applies again.
            item->setBackground(marked ? QBrush(QColor(0xff, 0xd6, 0xd6)) : QBrush());
            if (marked)
                item->setForeground(QColor(0x80, 0x00, 0x10));
            else
                item->setData(Qt::ForegroundRole, QVariant());
        }
        diff->setFont(f);
        // A figure that is no amount is refused visibly, with how to write it.
        QTableWidgetItem* bill = lineItem(i, kResBill);
        // A figure that is not blank yet gave no comparison is one that could not be read.
        if (!d && !common::isBlank(figure)) {
            bill->setBackground(kBadInput);
            const QString hint = tarvo::figureHint(figure, locale, bc::figureRule(lines_[i]));
            bill->setToolTip(hint.isEmpty() ? QStringLiteral("Keine Zahl") : hint);
        } else {
            bill->setToolTip(billTip(lines_[i].key));
        }
    }
    // The summary needs only the locale and the bill figures besides the lines.
    bc::Check c;
    c.numbers = locale;
    c.billFigures = billFigures_;
    LabelZusammenfassung->setText(bc::summarize(c, lines_).text);
}

QTableWidgetItem* TFormPruefung::lineItem(qsizetype line, int column) const
{
    QTableWidget* table = line < firstTotal_ ? TableErgebnis : TableSumme;
    const qsizetype row = line < firstTotal_ ? line : line - firstTotal_;
    // A line past the table's rows gives null, which callers skip.
    return row < table->rowCount() ? table->item(int(row), column) : nullptr;
}

void TFormPruefung::billCellChanged(QTableWidgetItem* item)
{
    // Rows of the totals table are offset by firstTotal_ to give the line's index.
    const qsizetype line = item->row() + (item->tableWidget() == TableSumme ? firstTotal_ : 0);
    if (item->column() != kResBill || line >= lines_.size())
        return;
    const QString key = lines_[line].key;
    QString text = common::trimmed(item->text());
    if (key == kBalanceKey && !text.isEmpty()) {
        // A word or a sign typed with the amount chooses the side, as the
        // file's sign does: the cell keeps the amount alone.
        int side = ComboSaldoRechnung->currentIndex();
        // A side's word in the text, followed by an optional colon, is cut out and chooses that
        // side; for example, if an item reads "Guthaben", typing "Guthaben: 12,30" leaves "12,30"
        // on that side.
        for (int i = 0; i < ComboSaldoRechnung->count(); ++i) {
            const QString word = ComboSaldoRechnung->itemText(i);
            if (text.contains(word, Qt::CaseInsensitive)) {
                text = common::trimmed(text.remove(word, Qt::CaseInsensitive));
                if (text.startsWith(QLatin1Char(':')))
                    text = common::trimmed(text.mid(1));
                side = i;
            }
        }
        const bc::PrintedBalance printed = bc::printedBalance(text);
        // A Nachzahlung read from the text itself, by its sign, chooses side 1.
        if (printed.nachzahlung)
            side = 1;
        text = printed.amount;
        {
            const QSignalBlocker block(ComboSaldoRechnung);
            ComboSaldoRechnung->setCurrentIndex(side);
        }
        // Blocked so writing the bare amount back does not run billCellChanged again.
        const QSignalBlocker block(item->tableWidget());
        item->setText(text);
        // The map keeps the signed figure, while the cell keeps the amount alone.
        text = bc::signedBalance(text, side == 1);
    }
    // Clearing a cell removes its figure, so the line shows no difference.
    if (text.isEmpty())
        billFigures_.remove(key);
    else
        billFigures_.insert(key, text);
    modified_ = true;
    refreshDifferences();
}

void TFormPruefung::balanceSideChanged()
{
    const QString figure = billFigures_.value(kBalanceKey);
    // A side chosen with no figure stored creates none.
    if (common::isBlank(figure))
        return;
    // The stored amount is signed again for the newly chosen side.
    billFigures_.insert(kBalanceKey,
                        bc::signedBalance(bc::printedBalance(figure).amount,
                                          ComboSaldoRechnung->currentIndex() == 1));
    modified_ = true;
    refreshDifferences();
}

void TFormPruefung::ButtonPruefenClick()
{
    checked_ = true;
    bc::Check c = check();
    bool added = false;
    for (const bc::VatChange& v : bc::offeredVatChanges(c)) {
        // A date refused once is not offered again until "Neu" or loading clears the set.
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
    // setCheck rebuilds the tables with the new rows; the path is kept and the check counts as
    // changed.
    if (added) {
        const QString path = filePath_;
        setCheck(c);
        filePath_ = path;
        modified_ = true;
    }
    // Errors are reported as message boxes here, and no warnings are asked about.
    if (!recalculate(true))
        return;
    // Asked only of input that computes: a bad one is told first.
    for (const bc::Warning& w : bc::plausibilityWarnings(check())) {
        if (acceptedWarnings_.contains(w.key))
            continue;
        // A "no" shows the warning's text as why there are no figures, greys the result and ends
        // before the tariff dates are checked; a "yes" is remembered by key.
        if (!dialogs_.question(w.question(), kCaption)) {
            showNoResult(w.text);
            return;
        }
        acceptedWarnings_.insert(w.key);
    }
    // c includes any VAT rows just added.
    warnTariffsOutside(c);
}

void TFormPruefung::warnTariffsOutside(const bc::Check& c)
{
    QStringList rows;
    // Starts at index 1: the first tariff row is never warned about.
    for (int i = 1; i < c.tariffs.size(); ++i) {
        const QDate from = c.tariffs[i].from;
        // Rows with no date are not warned about.
        if (from.isValid() && (from < c.from || from > c.to))
            rows << QStringLiteral("Tarifzeile %1 (gültig ab %2)")
                        .arg(i + 1)
                        .arg(bc::dateText(from));
    }
    if (rows.isEmpty())
        return;
    dialogs_.message(
        common::MessageKind::Warning,
        rows.join(QStringLiteral(", "))
            + (rows.size() == 1 ? QStringLiteral(" beginnt") : QStringLiteral(" beginnen"))
            + QStringLiteral(" außerhalb des Abrechnungszeitraums (%1 bis "
                             "%2). Bitte das Datum prüfen.")
                  .arg(bc::dateText(c.from), bc::dateText(c.to)));
}
