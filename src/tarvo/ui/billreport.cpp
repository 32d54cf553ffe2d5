/*
 * Lays out a bill-check report on a paged paint device and renders it as a PDF in memory.
 * paintReport() sets an A4 page and then passes Flow the inputs, the computed segments, the
 * totals, the brake months and the comparison with the bill's own figures, in reading order. Flow
 * tracks a vertical position on the current page and reserves room before each block. It starts a
 * new page when a block would not fit and repeats a table's header on continuation pages. Computed
 * values are shown through german(), and typed texts through number().
 */
#include "tarvo/ui/billreport.h"

#include "common/core/numbers.h"

#include <QBuffer>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace tarvo::billcheck {

namespace {

const QLocale& german()
{
    // Built once, on first use, and shared by every later call.
    static const QLocale de(QLocale::German, QLocale::Germany);
    return de;
}

QString money(double v) { return common::formatFixed(v, 2, german()); }
QString number(const QString& fileText)
{
    // Texts of the file's form shown with the decimal comma; others as they are.
    if (common::parseDecimal(fileText, QLocale::c()))
        return QString(fileText).replace(QLatin1Char('.'), QLatin1Char(','));
    return fileText;
}

// Writes lines and tables from the top of a page down, starting a new page
// when the next block would not fit; a table's header is repeated there.
class Flow {
public:
    // The painter has already begun on the device, so its viewport gives the printable area in
    // device units.
    Flow(QPagedPaintDevice& device, QPainter& painter) : device_(device), p_(painter)
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(9);
        p_.setFont(f);
        const QRect page = p_.viewport();
        width_ = page.width();
        height_ = page.height();
        // Every row and text line gets 1.3 font heights. A font height of 40 units gives a line_
        // of 52.
        line_ = p_.fontMetrics().height() * 13 / 10;
    }

    // `keep`: lines that follow and belong on the same page.
    void title(const QString& text, int keep = 0)
    {
        QFont f = p_.font();
        const QFont before = f;
        f.setPointSizeF(14);
        f.setBold(true);
        p_.setFont(f);
        const int h = p_.fontMetrics().height() * 3 / 2;
        // Reserves room for the gap, the title and `keep` following lines. If that forces a new
        // page, y_ is 0 and the gap is dropped.
        room(line_ / 2 + h + keep * line_);
        if (y_ > 0)
            y_ += line_ / 2;
        p_.drawText(QRect(0, y_, width_, h), Qt::AlignLeft | Qt::AlignVCenter, text);
        y_ += h;
        p_.setFont(before);
    }

    // `keep` as for title(); by default a table's header and first rows.
    void heading(const QString& text, int keep = 1 + kFirstRows)
    {
        // The default keeps the table's header row and first two rows with the heading. Unlike
        // title(), the gap is added even at the top of a page.
        room(line_ / 2 + line_ * (1 + keep));
        y_ += line_ / 2;
        QFont f = p_.font();
        f.setBold(true);
        p_.setFont(f);
        p_.drawText(QRect(0, y_, width_, line_), Qt::AlignLeft | Qt::AlignVCenter, text);
        f.setBold(false);
        p_.setFont(f);
        y_ += line_;
    }

    // A long text (a summary, a note) wraps at words instead of running off the page.
    void text(const QString& text, bool bold = false)
    {
        QFont f = p_.font();
        f.setBold(bold);
        p_.setFont(f);
        const QFontMetrics m = p_.fontMetrics();
        // A text that fits the width takes one line. Otherwise the wrapped height, measured in a
        // box up to 100 lines tall, is divided by the line spacing and rounded, with a minimum of
        // 1. A wrap measured at 3 spacings reserves 3 line_ heights.
        const int lines = m.horizontalAdvance(text) <= width_
            ? 1
            : std::max(1,
                       qRound(double(m.boundingRect(QRect(0, 0, width_, 100 * line_),
                                                    Qt::TextWordWrap, text)
                                         .height())
                              / m.lineSpacing()));
        room(lines * line_);
        p_.drawText(QRect(0, y_, width_, lines * line_),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
        f.setBold(false);
        p_.setFont(f);
        y_ += lines * line_;
    }

    // Each column as wide as its header or widest cell; the room left over is
    // shared out by `shares`. The first column is left-aligned, the others
    // right-aligned (figures).
    void table(const QList<int>& shares, const QStringList& header, const QList<QStringList>& rows,
               const QList<bool>& marked = {})
    {
        const QFont normal = p_.font();
        QList<int> widths(shares.size(), 0);
        const auto measure = [&](const QStringList& cells, bool bold) {
            QFont f = normal;
            f.setBold(bold);
            // Widths are measured with the device's metrics, and in bold where the row will be
            // drawn bold, so they match what is painted.
            const QFontMetrics m(f, &device_);
            for (int c = 0; c < cells.size() && c < widths.size(); ++c)
                widths[c] = std::max(widths[c], m.horizontalAdvance(cells[c]));
        };
        measure(header, true);
        for (int i = 0; i < rows.size(); ++i)
            measure(rows[i], i < marked.size() && marked[i]);
        const int pad = line_ / 4;
        int needed = 0, total = 0;
        for (int c = 0; c < widths.size(); ++c) {
            // A little to spare: the PDF's glyphs may come out a touch wider.
            widths[c] += 2 * pad + (widths[c] > 0 ? line_ / 4 : 0);
            needed += widths[c];
            total += shares[c];
        }
        // Too wide for the page: a smaller type for this table rather than cut figures.
        if (needed > width_) {
            QFont f = normal;
            // Both the font and the columns below shrink by the ratio of page width to needed
            // width, less 2%. For 2000 units needed on an 1800-unit page, the font drops to 0.9 ×
            // 0.98 of its size.
            f.setPointSizeF(normal.pointSizeF() * width_ / needed * 0.98);
            p_.setFont(f);
        }
        const int spare = std::max(0, width_ - needed);
        columns_.clear();
        int x = 0;
        for (int c = 0; c < widths.size(); ++c) {
            // A table that fits shares the spare room in proportion to `shares`. With a width of
            // 1000, 800 needed and shares {3, 1}, the two columns grow by 150 and 50. Integer
            // division can leave a few units free at the right.
            const int w = needed > width_ ? widths[c] * width_ / needed
                                          : widths[c] + spare * shares[c] / total;
            columns_ << QRect(x, 0, w, line_);
            x += w;
        }
        header_ = header;
        // The header and up to two rows stay together. Later rows break where the page ends, and
        // the header is repeated on the new page.
        room(line_ * (1 + std::min<int>(kFirstRows, rows.size())));
        headerRow();
        for (int i = 0; i < rows.size(); ++i) {
            if (y_ + line_ > height_) {
                newPage();
                headerRow();
            }
            const bool mark = i < marked.size() && marked[i];
            if (mark)
                p_.fillRect(QRect(0, y_, width_, line_), QColor(0xff, 0xd6, 0xd6));
            row(rows[i], mark);
        }
        header_.clear();
        // Restores the font that was in use before the table, undoing any shrink for width.
        p_.setFont(normal);
    }

private:
    // Rows kept with a table's header or heading.
    static constexpr int kFirstRows = 2;

    void newPage()
    {
        device_.newPage();
        y_ = 0;
    }

    void room(int h)
    {
        if (y_ + h > height_)
            newPage();
    }

    void headerRow()
    {
        row(header_, true);
        p_.drawLine(0, y_, width_, y_);
    }

    void row(const QStringList& cells, bool bold)
    {
        QFont f = p_.font();
        f.setBold(bold);
        p_.setFont(f);
        const int pad = line_ / 4;
        for (int c = 0; c < cells.size() && c < columns_.size(); ++c) {
            const QRect r = columns_[c].translated(0, y_).adjusted(pad, 0, -pad, 0);
            p_.drawText(r, (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, cells[c]);
        }
        f.setBold(false);
        p_.setFont(f);
        y_ += line_;
    }

    QPagedPaintDevice& device_;
    QPainter& p_;
    // Values are in device units; y_ is the top of the next line on the current page.
    int width_ = 0, height_ = 0, line_ = 0, y_ = 0;
    QList<QRect> columns_;
    QStringList header_;
};

} // namespace

void paintReport(QPagedPaintDevice& device, const Check& check, const Result& result)
{
    // The layout is set before the painter starts, so the first page and Flow's page size already
    // use A4 with these margins in millimetres.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(18, 15, 15, 15), QPageLayout::Millimeter));
    QPainter painter(&device);
    Flow flow(device, painter);
    const bool gas = check.energy == EnergyType::Gas;
    const Totals& t = result.totals;

    // Page 1: what was typed in.
    flow.title(QStringLiteral("Abrechnungsprüfung ")
               + (gas ? QStringLiteral("Gas") : QStringLiteral("Strom")));
    flow.text(QStringLiteral(u"Zeitraum: %1 – %2 (%3 Tage)")
                  .arg(dateText(check.from), dateText(check.to))
                  .arg(check.from.daysTo(check.to) + 1));
    if (gas)
        flow.text(QStringLiteral("Aufteilung des Verbrauchs: ")
                  + (check.split == Split::DegreeDays ? QStringLiteral("nach Gradtagzahlen")
                                                      : QStringLiteral("nach Tagen")));
    if (!check.notes.isEmpty())
        flow.text(QStringLiteral("Notiz: ") + check.notes);

    flow.heading(QStringLiteral("Zählerstände"));
    QList<QStringList> readings;
    for (const Reading& r : check.readings)
        readings << QStringList{dateText(r.date), number(r.value)};
    // There are three shares for two columns. The empty third column takes most of the spare room,
    // so the date and reading stay narrow.
    flow.table(
        {1, 1, 3},
        {QStringLiteral("Datum"), gas ? QStringLiteral(u"Stand m³") : QStringLiteral("Stand kWh")},
        readings);

    flow.heading(QStringLiteral("Tarife (leer: wie die Zeile davor)"));
    QList<QStringList> tariffs;
    for (const TariffRow& r : check.tariffs) {
        QStringList cells{dateText(r.from), number(r.price), number(r.base), number(r.vat),
                          number(r.levy)};
        if (gas)
            cells << number(r.z) << number(r.hs);
        tariffs << cells;
    }
    QStringList tariffHeader{QStringLiteral("gültig ab"), QStringLiteral("Preis ct/kWh"),
                             QStringLiteral(u"Grund €/Jahr"), QStringLiteral("USt %"),
                             QStringLiteral("Umlage ct")};
    if (gas)
        tariffHeader << QStringLiteral("Z-Zahl") << QStringLiteral("Brennwert");
    flow.table(gas ? QList<int>{3, 3, 3, 2, 3, 2, 2} : QList<int>{3, 3, 3, 2, 3}, tariffHeader,
               tariffs);

    // Counts one line for the payments made, one for the brake if it is set, and one for each
    // credit with a text or an amount. This keeps the heading on the same page as all of them.
    int paymentLines = 1 + (check.brake ? 1 : 0);
    for (const Credit& c : check.credits)
        paymentLines += !c.text.isEmpty() || !c.eur.isEmpty();
    flow.heading(QStringLiteral("Zahlungen und Gutschriften"), paymentLines);
    flow.text(QStringLiteral(u"Bereits gezahlt (Abschläge): %1 €").arg(money(t.paid)));
    for (const Credit& c : check.credits)
        if (!c.text.isEmpty() || !c.eur.isEmpty())
            flow.text(QStringLiteral(u"Gutschrift: %1: %2 €").arg(c.text, number(c.eur)));
    if (check.brake)
        flow.text(QStringLiteral("Preisbremse 2023: Grenze %1 ct/kWh brutto, Prognose %2 kWh/Jahr")
                      .arg(number(check.brake->capCt), number(check.brake->forecastKwh)));

    // The segments right below, continued over as many pages as they need.
    flow.title(QStringLiteral(u"Abschnitte (Beträge in €)"), 3);
    QList<QStringList> segments;
    for (const Segment& s : result.segments)
        segments << QStringList{dateText(s.from) + QStringLiteral(u" – ") + dateText(s.to),
                                QString::number(s.days),
                                common::formatFixed(s.kwh, 0, german()),
                                money(s.work),
                                money(s.levy),
                                money(s.base),
                                QString::number(s.vatRate),
                                money(s.vat),
                                money(s.gross),
                                money(s.relief)};
    // The totals row closes the table. Days and VAT rate have no sum, so those cells stay blank.
    segments << QStringList{QStringLiteral("Summe"),
                            QString(),
                            common::formatFixed(t.kwh, 0, german()),
                            money(t.work),
                            money(t.levy),
                            money(t.base),
                            QString(),
                            money(t.vat),
                            money(t.gross),
                            money(t.relief)};
    flow.table({8, 2, 3, 3, 3, 3, 2, 3, 3, 3},
               {QStringLiteral("Zeitraum"), QStringLiteral("Tage"), QStringLiteral("kWh"),
                QStringLiteral("Arbeit"), QStringLiteral("Umlage"), QStringLiteral("Grund"),
                QStringLiteral("USt %"), QStringLiteral("USt"), QStringLiteral("Brutto"),
                QStringLiteral("Entlast.")},
               segments);

    // The totals and the balance below them as one block.
    flow.heading(QStringLiteral("Ergebnis"), 7);
    // The heading's 7 kept lines are this table's header, its five rows and the balance line.
    flow.table({3, 1}, {QString(), QStringLiteral(u"€")},
               {{QStringLiteral("Brutto gesamt"), money(t.gross)},
                {QStringLiteral("Entlastung Preisbremse"), money(t.relief)},
                {QStringLiteral("Gutschriften"), money(t.credits)},
                {QStringLiteral("Zu zahlen"), money(t.toPay)},
                {QStringLiteral("Bereits gezahlt"), money(t.paid)}});
    // As a bill prints it: the word says which way, the amount has no sign.
    flow.text(QStringLiteral(u"%1: %2 €").arg(t.label, money(std::fabs(t.balance))), true);

    // The brake's months, each rounded for display.
    if (check.brake) {
        flow.heading(QStringLiteral("Preisbremse nach Monaten"));
        QList<QStringList> months;
        for (const BrakeMonth& m : result.brakeMonths)
            months << QStringList{monthText(m.month), common::formatFixed(m.price, 4, german()),
                                  money(m.relief)};
        // There are four shares for three columns; the empty last column takes the widest part of
        // the spare room.
        flow.table({3, 2, 2, 4},
                   {QStringLiteral("Monat"), QStringLiteral("Preis ct/kWh"),
                    QStringLiteral(u"Entlastung €")},
                   months);
        flow.text(QString::fromUtf8(kBrakeMonthsNote));
    }

    // The bill's figures against the check.
    const QList<Line> lines = resultLines(check, result);
    QList<QStringList> compared;
    QList<bool> marked;
    for (const Line& line : lines) {
        const QString bill = check.billFigures.value(line.key);
        const auto d = compare(line, bill, QLocale::c());
        // When compare() returns no result, the line is left out of the comparison.
        if (!d)
            continue;
        const QString when = line.segment < 0 ? QStringLiteral("Summe")
                                              : dateText(result.segments[line.segment].from);
        const int decimals = line.kind == LineKind::Kwh ? 0 : 2;
        QString calculated = common::formatFixed(line.value, decimals, german());
        QString printed = number(bill);
        if (line.key == QLatin1String("total/balance")) {
            // Amounts without sign as in the window; the bill's word where it is another.
            const PrintedBalance b = printedBalance(bill);
            const QString word = QLatin1String(b.nachzahlung ? kNachzahlung : kGuthaben);
            calculated = money(std::fabs(line.value));
            // The bill's word is appended only when it differs from the line's caption, so a
            // disagreement about the direction appears next to the amount.
            printed = number(b.amount)
                + (word == line.caption ? QString() : QLatin1Char(' ') + word);
        }
        compared << QStringList{when + QStringLiteral(": ") + line.caption, calculated, printed,
                                money(d->amount)};
        // This list runs parallel to `compared`, so table() highlights the row at the same index.
        marked << d->marked;
    }
    // The heading, table and summary appear only when at least one line could be compared.
    if (!compared.isEmpty()) {
        flow.heading(QStringLiteral(
            "Vergleich mit der Rechnung (markiert: Abweichung über 0,01 € oder 1 kWh)"));
        flow.table({6, 2, 2, 2},
                   {QStringLiteral("Position"), QStringLiteral("berechnet"),
                    QStringLiteral("laut Rechnung"), QStringLiteral("Differenz")},
                   compared, marked);
        flow.text(summarize(check, lines).text, true);
    }
}

QByteArray reportPdf(const Check& check, const Result& result)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The scope ensures the writer is destroyed before the buffer's bytes are taken. The
        // document itself is finished when paintReport()'s painter ends on return.
        QPdfWriter writer(&buffer);
        // 300 device units per inch: A4 minus 33 mm of side margins leaves about 2090 units of
        // width for Flow.
        writer.setResolution(300);
        writer.setTitle(QStringLiteral("Abrechnungsprüfung"));
        writer.setCreator(QStringLiteral("Tarvo"));
        paintReport(writer, check, result);
    }
    return buffer.data();
}

} // namespace tarvo::billcheck
