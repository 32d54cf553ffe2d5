#include "tarvo/core/readingcsv.h"

#include "common/core/csvcell.h"
#include "common/core/linefile.h"
#include "common/core/numbers.h"
#include "common/core/shorttext.h"

#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

bool inRange(qsizetype n, qsizetype low, qsizetype high) { return n >= low && n <= high; }

// The fields of one line: views into the line or, where a field was quoted,
// into `unquoted`, which never reallocates while a line is split.
struct Fields {
    QVarLengthArray<QStringView, 8> views;
    QString unquoted;
    bool open = false; // a quote left open

    QStringView at(int i) const { return i >= 0 && i < views.size() ? views[i] : QStringView(); }
};

// Splits one line at `sep`, honouring "..." with "" for a quote inside.
void splitFields(QStringView line, QChar sep, Fields& out)
{
    out.views.clear();
    out.unquoted.resize(0);
    out.unquoted.reserve(line.size());
    out.open = false;
    qsizetype start = 0;   // of the field in `line`
    qsizetype copied = -1; // where the field starts in `unquoted`; -1: not copied
    bool quoted = false;
    const auto endField = [&](qsizetype end) {
        if (copied < 0)
            out.views.append(line.sliced(start, end - start));
        else
            out.views.append(QStringView(out.unquoted).sliced(copied));
        copied = -1;
        start = end + 1;
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"') && copied < 0) {
            // The first quote: the field goes on as a copy.
            copied = out.unquoted.size();
            out.unquoted.append(line.sliced(start, i - start));
        }
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    out.unquoted.append(c);
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                out.unquoted.append(c);
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == sep) {
            endField(i);
        } else if (copied >= 0) {
            out.unquoted.append(c);
        }
    }
    out.open = quoted;
    endField(line.size());
}

QChar detectSeparator(QStringView firstLine)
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

// A regular expression per row would cost more than the rest of the row.
class Scanner {
public:
    explicit Scanner(QStringView text) : t_(text) { }

    bool at(char16_t c) const { return i_ < t_.size() && t_[i_] == QChar(c); }
    bool take(char16_t c) { return at(c) && (++i_, true); }
    bool atEnd() const { return i_ == t_.size(); }
    // The number of digits taken: ASCII ones, or any decimal digit.
    qsizetype digits(bool ascii, int* value = nullptr)
    {
        const qsizetype from = i_;
        int v = 0;
        while (i_ < t_.size()
               && (ascii ? t_[i_] >= QLatin1Char('0') && t_[i_] <= QLatin1Char('9')
                         : t_[i_].isDigit())) {
            if (ascii && i_ - from < 9)
                v = v * 10 + (t_[i_].unicode() - u'0');
            ++i_;
        }
        if (value)
            *value = v;
        return i_ - from;
    }

private:
    QStringView t_;
    qsizetype i_ = 0;
};

// yyyy-m-d or d.m.yyyy, ASCII digits; invalid when it is neither or no day.
QDate parseDate(QStringView text)
{
    const QStringView t = common::trimmedView(text);
    int a = 0, b = 0, c = 0;
    Scanner iso(t);
    if (iso.digits(true, &a) == 4 && iso.take(u'-') && inRange(iso.digits(true, &b), 1, 2)
        && iso.take(u'-') && inRange(iso.digits(true, &c), 1, 2) && iso.atEnd())
        return QDate(a, b, c);
    Scanner german(t);
    if (inRange(german.digits(true, &a), 1, 2) && german.take(u'.')
        && inRange(german.digits(true, &b), 1, 2) && german.take(u'.')
        && german.digits(true, &c) == 4 && german.atEnd())
        return QDate(c, b, a);
    return {};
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

// Written as a date, possible or not: "31.02.2023" is a bad reading, no header.
bool shapedAsDate(QStringView text)
{
    const QString t = common::trimmedView(text).toString();
    return isoDate().match(t).hasMatch() || germanDate().match(t).hasMatch();
}

// "10.000" or "-1.234.567,8": whole groups of three after one to three digits.
bool thousandsGrouped(QStringView text)
{
    Scanner s(text);
    if (!s.take(u'-'))
        s.take(u'+');
    if (!inRange(s.digits(false), 1, 3))
        return false;
    int groups = 0;
    for (; s.take(u'.'); ++groups)
        if (s.digits(false) != 3)
            return false;
    if (s.take(u','))
        s.digits(false);
    return groups > 0 && s.atEnd();
}

std::optional<double> parseValue(QStringView text, DecimalStyle style)
{
    const QStringView t = common::trimmedView(text);
    if (t.isEmpty())
        return std::nullopt;
    QString number;
    if (style == DecimalStyle::Comma) {
        if (t.contains(QLatin1Char('.')) && !thousandsGrouped(t))
            return std::nullopt;
        number = t.toString().remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (t.contains(QLatin1Char(','))) {
        return std::nullopt;
    } else {
        number = t.toString();
    }
    return common::parseDecimal(number, QLocale::c());
}

// What the values of a file suggest, one value at a time.
struct DecimalGuess {
    bool comma = false, anyPoint = false, allPointsGroup = true;

    void see(QStringView value)
    {
        if (comma || value.contains(QLatin1Char(','))) {
            comma = true;
        } else if (value.contains(QLatin1Char('.'))) {
            anyPoint = true;
            allPointsGroup = allPointsGroup && thousandsGrouped(common::trimmedView(value));
        }
    }
    DecimalStyle style(QChar separator) const
    {
        return comma || (separator == QLatin1Char(';') && anyPoint && allPointsGroup)
            ? DecimalStyle::Comma
            : DecimalStyle::Point;
    }
};

// Lines as common::splitLines() cuts them, as views into the text: a file
// of a million rows is not copied line by line.
class Lines {
public:
    explicit Lines(QStringView text) : text_(text) { }

    bool next(QStringView& line)
    {
        if (pos_ >= text_.size())
            return false;
        qsizetype i = pos_;
        while (i < text_.size() && text_[i] != QLatin1Char('\r') && text_[i] != QLatin1Char('\n'))
            ++i;
        line = text_.sliced(pos_, i - pos_);
        if (i + 1 < text_.size() && text_[i] == QLatin1Char('\r')
            && text_[i + 1] == QLatin1Char('\n'))
            ++i;
        pos_ = i + 1;
        ++number_;
        return true;
    }
    // 1-based number of the line last read.
    int number() const { return number_; }

private:
    QStringView text_;
    qsizetype pos_ = 0;
    int number_ = 0;
};

// Which column holds what; a file without a header has date, value, note.
struct Columns {
    int date = 0, value = 1, note = 2, event = -1, oldFinal = -1, newStart = -1;
};

Columns columnsFromHeader(const Fields& header)
{
    Columns c{-1, -1, -1, -1, -1, -1};
    for (int i = 0; i < header.views.size(); ++i) {
        const QString h = common::trimmedView(header.at(i)).toString().toLower();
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

QString lineError(int line, const QString& why)
{
    return QStringLiteral("Zeile %1: %2").arg(line).arg(why);
}

} // namespace

DecimalStyle guessDecimalStyle(const QStringList& valueTexts, QChar separator)
{
    DecimalGuess guess;
    for (const QString& v : valueTexts)
        guess.see(v);
    return guess.style(separator);
}

CsvImport parseReadingsCsv(const QString& text, std::optional<DecimalStyle> decimal,
                           const QLocale& locale, int previewRows)
{
    CsvImport out;
    QStringView all(text);
    if (all.startsWith(QChar(0xFEFF)))
        all = all.sliced(1);

    // A first pass for the separator, the header and the decimal guess, which
    // looks at all values; the rows are split again in the second.
    Fields fields;
    Columns cols;
    int headerLine = 0; // none
    qsizetype rows = 0;
    DecimalGuess guess;
    Lines lines(all);
    for (QStringView line; lines.next(line);) {
        if (common::isBlank(line))
            continue;
        if (rows == 0 && headerLine == 0)
            out.separator = detectSeparator(line);
        splitFields(line, out.separator, fields);
        if (rows == 0 && headerLine == 0 && !fields.open && !shapedAsDate(fields.at(0))
            && !shapedAsDate(fields.at(1))) {
            cols = columnsFromHeader(fields);
            headerLine = lines.number();
            continue;
        }
        ++rows;
        // The exchange columns count too: the export writes whole readings
        // plain and only a meter exchange's "0,5" shows the decimal comma.
        if (!fields.open)
            for (const int column : {cols.value, cols.oldFinal, cols.newStart})
                guess.see(fields.at(column));
    }
    if (rows == 0 && headerLine == 0)
        return out;
    out.guessed = guess.style(out.separator);
    out.decimal = decimal.value_or(out.guessed);
    out.readings.reserve(rows);
    out.readingLines.reserve(rows);

    Lines again(all);
    for (QStringView line; again.next(line);) {
        const int n = again.number();
        if (n == headerLine || common::isBlank(line))
            continue;
        splitFields(line, out.separator, fields);
        QString error;
        Reading reading;
        std::optional<double> value;
        if (fields.open) {
            error = QStringLiteral("Anführungszeichen nicht geschlossen");
        } else {
            reading.date = parseDate(fields.at(cols.date));
            value = parseValue(fields.at(cols.value), out.decimal);
            reading.value = value.value_or(0.0);
            // Trimmed again once the mark is off: "' x" is the note "x".
            reading.note = common::trimmed(
                common::csvCellText(common::trimmedView(fields.at(cols.note)).toString()));
            const QStringView event = common::trimmedView(fields.at(cols.event));
            const QString ev = event.isEmpty() ? QString() : event.toString().toLower();
            if (ev == QStringLiteral("zählerwechsel")) {
                const auto oldFinal = parseValue(fields.at(cols.oldFinal), out.decimal);
                const auto newStart = parseValue(fields.at(cols.newStart), out.decimal);
                if (!oldFinal || !newStart)
                    error = QStringLiteral("Zählerwechsel ohne End- und Anfangsstand");
                reading.event = ReadingEvent::Exchange;
                reading.oldFinal = oldFinal.value_or(0.0);
                reading.newStart = newStart.value_or(0.0);
            } else if (ev == QStringLiteral("überlauf")) {
                reading.event = ReadingEvent::Rollover;
            } else if (!ev.isEmpty()) {
                error = QStringLiteral("unbekanntes Ereignis \"%1\"")
                            .arg(fields.at(cols.event).toString());
            }
            if (!reading.date.isValid())
                error = QStringLiteral("kein Datum (dd.mm.yyyy oder yyyy-mm-dd): \"%1\"")
                            .arg(common::trimmedView(fields.at(cols.date)).toString());
            else if (!value)
                error = QStringLiteral("kein Zählerstand: \"%1\"")
                            .arg(common::trimmedView(fields.at(cols.value)).toString());
        }
        if (out.preview.size() < previewRows) {
            // Only the preview's rows are written out again: a million dates
            // and numbers formatted for nothing would cost more than reading them.
            CsvRowView view;
            view.line = n;
            view.error = error;
            view.note = reading.note;
            if (reading.date.isValid())
                view.date = reading.date.toString(kDateFormat);
            if (value)
                view.value = common::formatGeneral(*value, locale);
            out.preview.append(view);
        }
        if (error.isEmpty()) {
            out.readings.append(std::move(reading));
            out.readingLines.append(n);
        } else {
            out.errors << lineError(n, error);
        }
    }
    return out;
}

common::Outcome<CsvImport> readReadingsCsv(const QString& path, std::optional<DecimalStyle> decimal,
                                           const QLocale& locale, int previewRows)
{
    if (auto refused = common::refuseLargerThan(path, 64 * common::kMiB); !refused)
        return refused.failure();
    const auto bytes = common::readFileBytes(path);
    if (!bytes)
        return bytes.failure();
    // Spreadsheets export in either encoding, and a file put together from
    // two of them holds both; decoded without a copy per line.
    return parseReadingsCsv(common::decodeTextPerLine(*bytes), decimal, locale, previewRows);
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
    // One merge of two sorted lists instead of an insert per reading. Taken
    // in date order, a reading's neighbours are the last one kept before it
    // and the log's next one: later imports are not in yet.
    const QList<Reading>& old = meter.readings;
    QList<Reading> merged;
    merged.reserve(old.size() + import.readings.size());
    qsizetype next = 0; // in `old`
    QStringList leftOut;
    for (const qsizetype i : order) {
        const Reading& r = import.readings.at(i);
        const int line = import.readingLines.at(i);
        while (next < old.size() && old.at(next).date < r.date)
            merged.append(old.at(next++));
        if ((next < old.size() && old.at(next).date == r.date)
            || (!merged.isEmpty() && merged.last().date == r.date)) {
            leftOut << lineError(line,
                                 QStringLiteral("für den %1 ist schon ein Stand eingetragen")
                                     .arg(r.date.toString(kDateFormat)));
            continue;
        }
        const bool fallsHere = !merged.isEmpty() && meter.consumption(merged.last(), r) < 0;
        const bool nextFalls = next < old.size() && meter.consumption(r, old.at(next)) < 0;
        if (fallsHere || nextFalls) {
            const Reading& other = fallsHere ? merged.last() : old.at(next);
            leftOut << lineError(line,
                                 QStringLiteral("der Stand %1 passt nicht zum Stand %2 vom %3 "
                                                "(Zählerwechsel? bitte einzeln eintragen)")
                                     .arg(common::formatGeneral(r.value, locale),
                                          common::formatGeneral(other.value, locale),
                                          other.date.toString(kDateFormat)));
            continue;
        }
        merged.append(r);
    }
    while (next < old.size())
        merged.append(old.at(next++));
    meter.readings = std::move(merged);
    return leftOut;
}

QString leftOutMessage(const QStringList& leftOut)
{
    if (leftOut.isEmpty())
        return {};
    constexpr qsizetype listed = 20;
    QString text = leftOut.size() == 1
        ? QStringLiteral("Nicht übernommen: 1 Zeile")
        : QStringLiteral("Nicht übernommen: %1 Zeilen").arg(leftOut.size());
    for (qsizetype i = 0; i < std::min(listed, leftOut.size()); ++i)
        text += QLatin1Char('\n') + common::shortened(leftOut.at(i), 120);
    if (leftOut.size() > listed)
        text += QStringLiteral("\n… und %1 weitere").arg(leftOut.size() - listed);
    return text;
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

common::Status writeReadingsCsv(const QString& path, const Meter& meter)
{
    return common::writeLines(path, exportLines(meter));
}

} // namespace tarvo
