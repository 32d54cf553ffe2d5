#include "readingcsv.h"

#include "csvcell.h"
#include "linefile.h"
#include "numbers.h"

#include <QRegularExpression>
#include <cmath>

namespace tarvo {

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// Splits one line at `sep`, honouring "..." with "" for a quote inside.
// nullopt when a quote is left open.
std::optional<QStringList> splitFields(const QString& line, QChar sep)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == sep) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    if (quoted)
        return std::nullopt;
    fields << field;
    return fields;
}

QChar detectSeparator(const QString& firstLine)
{
    bool quoted = false;
    int semicolons = 0, commas = 0;
    for (const QChar c : firstLine) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
    }
    return semicolons == 0 && commas > 0 ? QLatin1Char(',') : QLatin1Char(';');
}

const QRegularExpression& isoDate()
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    return re;
}

const QRegularExpression& germanDate()
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    return re;
}

QDate parseDate(const QString& text)
{
    const QString t = common::trimmed(text);
    if (const auto m = isoDate().match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (const auto m = germanDate().match(t); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return {};
}

// Written as a date, possible or not: "31.02.2023" is a bad reading, no header.
bool shapedAsDate(const QString& text)
{
    const QString t = common::trimmed(text);
    return isoDate().match(t).hasMatch() || germanDate().match(t).hasMatch();
}

const QRegularExpression& thousandsGrouped()
{
    static const QRegularExpression re(QStringLiteral("^[-+]?\\d{1,3}(\\.\\d{3})+(,\\d*)?$"));
    return re;
}

std::optional<double> parseValue(const QString& text, DecimalStyle style)
{
    QString t = common::trimmed(text);
    if (t.isEmpty())
        return std::nullopt;
    if (style == DecimalStyle::Comma) {
        if (t.contains(QLatin1Char('.'))) {
            if (!thousandsGrouped().match(t).hasMatch())
                return std::nullopt;
            t.remove(QLatin1Char('.'));
        }
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (t.contains(QLatin1Char(','))) {
        return std::nullopt;
    }
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Which column holds what; a file without a header has date, value, note.
struct Columns {
    int date = 0, value = 1, note = 2, event = -1, oldFinal = -1, newStart = -1;
};

Columns columnsFromHeader(const QStringList& header)
{
    Columns c{-1, -1, -1, -1, -1, -1};
    for (int i = 0; i < header.size(); ++i) {
        const QString h = common::trimmed(header.at(i)).toLower();
        if (h == QLatin1String("datum") || h == QLatin1String("date"))
            c.date = i;
        else if (h == QLatin1String("stand") || h == QStringLiteral("zählerstand")
                 || h == QLatin1String("wert") || h == QLatin1String("value"))
            c.value = i;
        else if (h == QLatin1String("notiz") || h == QLatin1String("bemerkung")
                 || h == QLatin1String("note"))
            c.note = i;
        else if (h == QLatin1String("ereignis"))
            c.event = i;
        else if (h == QLatin1String("endstand alt"))
            c.oldFinal = i;
        else if (h == QLatin1String("anfangsstand neu"))
            c.newStart = i;
    }
    if (c.date < 0 || c.value < 0) // an unknown header: take the columns by position
        return Columns{};
    return c;
}

QString at(const QStringList& f, int i) { return i >= 0 && i < f.size() ? f.at(i) : QString(); }

QString lineError(int line, const QString& why)
{
    return QStringLiteral("Zeile %1: %2").arg(line).arg(why);
}

} // namespace

DecimalStyle guessDecimalStyle(const QStringList& valueTexts, QChar separator)
{
    bool anyPoint = false, allPointsGroup = true;
    for (const QString& v : valueTexts) {
        if (v.contains(QLatin1Char(',')))
            return DecimalStyle::Comma;
        if (v.contains(QLatin1Char('.'))) {
            anyPoint = true;
            allPointsGroup = allPointsGroup
                && thousandsGrouped().match(common::trimmed(v)).hasMatch();
        }
    }
    return separator == QLatin1Char(';') && anyPoint && allPointsGroup ? DecimalStyle::Comma
                                                                       : DecimalStyle::Point;
}

CsvImport parseReadingsCsv(const QString& text, std::optional<DecimalStyle> decimal,
                           const QLocale& locale, int previewRows)
{
    CsvImport out;
    QStringList lines = common::splitLines(text);
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        lines.first().remove(0, 1);
    qsizetype firstLine = 0;
    while (firstLine < lines.size() && common::trimmed(lines.at(firstLine)).isEmpty())
        ++firstLine;
    if (firstLine == lines.size())
        return out;
    out.separator = detectSeparator(lines.at(firstLine));

    // Split every line first: the decimal guess looks at all values.
    struct Row {
        int line;
        std::optional<QStringList> fields;
    };
    QList<Row> rows;
    Columns cols;
    bool header = false;
    for (qsizetype n = firstLine; n < lines.size(); ++n) {
        if (common::trimmed(lines.at(n)).isEmpty())
            continue;
        auto fields = splitFields(lines.at(n), out.separator);
        if (rows.isEmpty() && !header && fields && !shapedAsDate(at(*fields, 0))
            && !shapedAsDate(at(*fields, 1))) {
            cols = columnsFromHeader(*fields);
            header = true;
            continue;
        }
        rows.append({int(n + 1), std::move(fields)});
    }
    // The exchange columns count too: the export writes whole readings plain
    // and only a meter exchange's "0,5" shows the decimal comma.
    QStringList values;
    for (const Row& r : rows)
        if (r.fields)
            values << at(*r.fields, cols.value) << at(*r.fields, cols.oldFinal)
                   << at(*r.fields, cols.newStart);
    out.guessed = guessDecimalStyle(values, out.separator);
    out.decimal = decimal.value_or(out.guessed);

    for (const Row& r : rows) {
        CsvRowView view;
        view.line = r.line;
        Reading reading;
        if (!r.fields) {
            view.error = QStringLiteral("Anführungszeichen nicht geschlossen");
        } else {
            const QStringList& f = *r.fields;
            reading.date = parseDate(at(f, cols.date));
            const auto value = parseValue(at(f, cols.value), out.decimal);
            reading.note = common::csvCellText(common::trimmed(at(f, cols.note)));
            view.note = reading.note;
            if (reading.date.isValid())
                view.date = reading.date.toString(kDateFormat);
            if (value) {
                reading.value = *value;
                view.value = common::formatGeneral(*value, locale);
            }
            const QString ev = common::trimmed(at(f, cols.event)).toLower();
            if (ev == QStringLiteral("zählerwechsel")) {
                const auto oldFinal = parseValue(at(f, cols.oldFinal), out.decimal);
                const auto newStart = parseValue(at(f, cols.newStart), out.decimal);
                if (!oldFinal || !newStart)
                    view.error = QStringLiteral("Zählerwechsel ohne End- und Anfangsstand");
                reading.event = ReadingEvent::Exchange;
                reading.oldFinal = oldFinal.value_or(0.0);
                reading.newStart = newStart.value_or(0.0);
            } else if (ev == QStringLiteral("überlauf")) {
                reading.event = ReadingEvent::Rollover;
            } else if (!ev.isEmpty()) {
                view.error = QStringLiteral("unbekanntes Ereignis \"%1\"").arg(at(f, cols.event));
            }
            if (!reading.date.isValid())
                view.error = QStringLiteral("kein Datum (dd.mm.yyyy oder yyyy-mm-dd): \"%1\"")
                                 .arg(common::trimmed(at(f, cols.date)));
            else if (!value)
                view.error = QStringLiteral("kein Zählerstand: \"%1\"")
                                 .arg(common::trimmed(at(f, cols.value)));
        }
        if (view.error.isEmpty()) {
            out.readings.append(reading);
            out.readingLines.append(r.line);
        } else {
            out.errors << lineError(r.line, view.error);
        }
        if (out.preview.size() < previewRows)
            out.preview.append(view);
    }
    return out;
}

CsvImport readReadingsCsv(const QString& path, std::optional<DecimalStyle> decimal,
                          const QLocale& locale, int previewRows)
{
    common::refuseLargerThan(path, 64 * common::kMiB);
    return parseReadingsCsv(common::readLines(path).join(QLatin1Char('\n')), decimal, locale,
                            previewRows);
}

QStringList mergeImported(Meter& meter, const CsvImport& import, const QLocale& locale)
{
    // Sorted by date first: a file may list the newest reading first.
    QList<qsizetype> order(import.readings.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&import](qsizetype a, qsizetype b) {
        return import.readings.at(a).date < import.readings.at(b).date;
    });
    QStringList leftOut;
    for (const qsizetype i : order) {
        const Reading& r = import.readings.at(i);
        const int line = import.readingLines.at(i);
        if (meter.indexOf(r.date) >= 0) {
            leftOut << lineError(line,
                                 QStringLiteral("für den %1 ist schon ein Stand eingetragen")
                                     .arg(r.date.toString(kDateFormat)));
            continue;
        }
        const qsizetype pos = meter.insertPosition(r.date);
        meter.readings.insert(pos, r);
        const bool fallsHere = pos > 0 && meter.consumptionTo(pos) < 0;
        const bool nextFalls = pos + 1 < meter.readings.size() && meter.consumptionTo(pos + 1) < 0;
        if (fallsHere || nextFalls) {
            meter.readings.removeAt(pos);
            const Reading& other = meter.readings.at(fallsHere ? pos - 1 : pos);
            leftOut << lineError(line,
                                 QStringLiteral("der Stand %1 passt nicht zum Stand %2 vom %3 "
                                                "(Zählerwechsel? bitte einzeln eintragen)")
                                     .arg(common::formatGeneral(r.value, locale),
                                          common::formatGeneral(other.value, locale),
                                          other.date.toString(kDateFormat)));
        }
    }
    return leftOut;
}

QStringList exportLines(const Meter& meter)
{
    const QLocale de(QLocale::German, QLocale::Germany);
    QStringList lines;
    lines << QChar(0xFEFF)
            + QStringLiteral("Datum;Stand;Notiz;Ereignis;Endstand alt;Anfangsstand neu");
    for (const Reading& r : meter.readings) {
        const bool exchange = r.event == ReadingEvent::Exchange;
        const QString ev = exchange             ? QStringLiteral("Zählerwechsel")
            : r.event == ReadingEvent::Rollover ? QStringLiteral("Überlauf")
                                                : QString();
        lines << QStringList{r.date.toString(kDateFormat),
                             common::formatGeneral(r.value, de),
                             common::csvCell(r.note),
                             ev,
                             exchange ? common::formatGeneral(r.oldFinal, de) : QString(),
                             exchange ? common::formatGeneral(r.newStart, de) : QString()}
                     .join(QLatin1Char(';'));
    }
    return lines;
}

void writeReadingsCsv(const QString& path, const Meter& meter)
{
    common::writeLines(path, exportLines(meter));
}

} // namespace tarvo
