/*
 * Reads, checks, edits and writes the meter-reading log, and prepares its readings for the other
 * windows. Loading runs readLog, logFromBytes and parseLog: the header line is checked, each "Z;"
 * line opens a meter and the "S;" lines after it become that meter's readings, and each meter's
 * list is then put in date order. The line parsers throw BadLog, which logFromBytes turns into a
 * Failure. enterReading tries a new reading on a copy of the meter, asks the user through Dialogs
 * and only then commits. logToLines writes the same line format back, and the hand-over functions
 * refuse a meter with two readings on a date, a period with fewer than two readings, or an
 * exchange or roll-over inside the period.
 */
#include "tarvo/core/readinglog.h"

#include "common/core/linefile.h"
#include "common/core/numbers.h"
#include "common/core/userfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace tarvo {

namespace {

// Used for dates in dialog texts only; the file itself holds ISO dates, written in logToLines.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
const QString kCaption = QStringLiteral("Tarvo");
// The exact first line of every log: logToLines writes it first and parseLog rejects a file whose
// first line differs.
const char kFileHeader[] = "TARVO-ZAEHLERSTAENDE;1";

QString dateText(const QDate& d) { return d.toString(kDateFormat); }

// Locale-formatted, so only for texts the user reads, never for the file.
QString number(double v, const QLocale& locale) { return common::formatGeneral(v, locale); }

// A note is one line of the file: line ends become blanks.
QString oneLine(QString text)
{
    // "\r\n" goes first so that a Windows line end becomes one blank rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Gives nullopt both when the dialog is cancelled and when the text is no number in the locale; in
// the second case the error is shown here, so callers just give up.
std::optional<double> askValue(common::Dialogs& dialogs, const QString& prompt, double initial,
                               const QLocale& locale)
{
    const auto text = dialogs.askText(QStringLiteral("Zählerwechsel"), prompt,
                                      number(initial, locale));
    if (!text)
        return std::nullopt;
    const auto value = common::parseDecimal(*text, locale);
    if (!value)
        dialogs.message(common::MessageKind::Error,
                        QStringLiteral("Ungültige Zahlenangabe: %1").arg(common::trimmed(*text)));
    return value;
}

// Asks how a reading below the one before came about; sets its event or
// returns false when the user gives none.
bool explainFall(const Meter& meter, Reading& r, const Reading& before, common::Dialogs& dialogs,
                 const QLocale& locale)
{
    const QString fall = QStringLiteral("Der Stand %1 ist niedriger als der vom %2 (%3).")
                             .arg(number(r.value, locale), dateText(before.date),
                                  number(before.value, locale));
    if (dialogs.question(fall + QStringLiteral(" Wurde der Zähler gewechselt?"), kCaption)) {
        const auto oldFinal = askValue(dialogs, QStringLiteral("Endstand des alten Zählers:"),
                                       before.value, locale);
        if (!oldFinal)
            return false;
        const auto newStart = askValue(dialogs, QStringLiteral("Anfangsstand des neuen Zählers:"),
                                       0.0, locale);
        if (!newStart)
            return false;
        // The old meter cannot have ended below the last reading taken on it, nor the new one have
        // started above today's value; otherwise one part of the exchange consumption, oldFinal -
        // before or value - newStart, would be negative.
        if (*oldFinal < before.value || *newStart > r.value) {
            dialogs.message(
                common::MessageKind::Error,
                QStringLiteral("Der Endstand des alten Zählers muss mindestens %1 sein, "
                               "der Anfangsstand des neuen höchstens %2.")
                    .arg(number(before.value, locale), number(r.value, locale)));
            return false;
        }
        r.event = ReadingEvent::Exchange;
        r.oldFinal = *oldFinal;
        r.newStart = *newStart;
        return true;
    }
    // The roll-over question is asked only for a meter with digits and when the wrapped
    // consumption is not negative. Example with 5 digits: before 99 950, now 30 gives 30 + 100 000
    // - 99 950 = 80.
    if (meter.digits > 0 && r.value + meter.rolloverSpan() >= before.value
        && dialogs.question(QStringLiteral("Ist der Zähler mit %1 Stellen übergelaufen "
                                           "(nach %2 wieder bei 0)?")
                                .arg(meter.digits)
                                .arg(number(meter.rolloverSpan() - 1, locale)),
                            kCaption)) {
        r.event = ReadingEvent::Rollover;
        return true;
    }
    // Reached when the user declines both explanations, or when a roll-over is impossible.
    dialogs.message(common::MessageKind::Information,
                    QStringLiteral("Der Stand wurde nicht eingetragen."));
    return false;
}

// Thrown by the parser below only; logFromBytes() gives it back as a Failure.
struct BadLog {
    common::Failure failure;
};

// `line` is zero-based; the text and the Failure carry it one-based, as an editor counts lines.
BadLog badLine(qsizetype line, const char* what)
{
    return {
        {QStringLiteral("Zählerstände, Zeile %1: %2").arg(line + 1).arg(QString::fromUtf8(what)),
         int(line + 1)}};
}

// The file is read as bytes, not decoded whole: a log of many years has
// tens of thousands of lines, and only notes and names need to be text. Each
// is decoded on its own, so a note an editor saved in the old code page
// keeps its umlauts and garbles no other.
double parseFileNumber(QByteArrayView text, qsizetype line)
{
    // An empty field reads as 0, which is what an unused oldFinal or newStart holds; fields that
    // must not be empty are checked by the caller first.
    if (text.isEmpty())
        return 0.0;
    double v = 0.0;
    // from_chars takes "." decimals whatever the locale, matching fileNumber. The whole field must
    // be consumed, so "1,5" or "12x" fail, and inf or nan are refused.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        throw badLine(line, "ungültige Zahl");
    return v;
}

// -1 for anything but 1 to 9 digits, so that no count overflows an int.
int digitsValue(QByteArrayView t)
{
    // Nine digits at most: 999 999 999 still fits an int.
    if (t.isEmpty() || t.size() > 9)
        return -1;
    int v = 0;
    for (const char c : t) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// "yyyy-mm-dd"
QDate parseIsoDate(QByteArrayView t)
{
    // Month and day that are no numbers come back as -1, which QDate takes as invalid, so the
    // caller's isValid check catches them as well as dates like "2024-02-30".
    if (t.size() != 10 || t[4] != '-' || t[7] != '-')
        return {};
    // A year that is no number would be -1, a valid year (1 BC) for QDate,
    // written back as "-0001-...", which no longer reads.
    const int year = digitsValue(t.sliced(0, 4));
    if (year < 0)
        return {};
    return QDate(year, digitsValue(t.sliced(5, 2)), digitsValue(t.sliced(8, 2)));
}

// The first `count` fields of a ";" line and the rest (which may hold ";").
// Empty when the line has fewer fields.
QVarLengthArray<QByteArrayView, 8> fieldsOf(QByteArrayView line, int count)
{
    // For the counts used here (5 and 6) the fields plus the rest stay within the 8 inline slots.
    // The views point into `line`, so they are valid only while its buffer lives.
    QVarLengthArray<QByteArrayView, 8> f;
    qsizetype from = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = line.indexOf(';', from);
        if (at < 0)
            return {};
        // The field excludes the ";" itself; `from` then starts just after it.
        f.append(line.sliced(from, at - from));
        from = at + 1;
    }
    f.append(line.sliced(from));
    return f;
}

Meter meterFromLine(QByteArrayView line, qsizetype n)
{
    // The name is last and may hold ";".
    const auto f = fieldsOf(line, 5);
    if (f.isEmpty())
        throw badLine(n, "Zähler unvollständig");
    Meter m;
    // An unknown kind word gives an added meter instead of an error.
    m.kind = f[1] == "gas" ? MeterKind::Gas
        : f[1] == "strom"  ? MeterKind::Electricity
                           : MeterKind::Other;
    m.unit = common::decodeLine(f[2]);
    // An empty price field leaves `price` unset.
    if (!f[3].isEmpty())
        m.price = parseFileNumber(f[3], n);
    // No fixed count (0, or empty in a hand-written line) or 1 to 12, as the
    // window takes it: anything else would overflow the roll-over span.
    m.digits = f[4].isEmpty() ? 0 : digitsValue(f[4]);
    if (m.digits < 0 || m.digits > 12)
        throw badLine(n, "ungültige Stellenzahl");
    m.name = common::decodeLine(f[5]);
    return m;
}

Reading readingFromLine(QByteArrayView line, qsizetype n)
{
    // f[0] is "S"; then date, value, event letter, oldFinal, newStart, and the note as the rest.
    const auto f = fieldsOf(line, 6);
    if (f.isEmpty())
        throw badLine(n, "Stand unvollständig");
    Reading r;
    r.date = parseIsoDate(f[1]);
    if (!r.date.isValid())
        throw badLine(n, "ungültiges Datum");
    // An empty value is no reading of 0.
    if (f[2].isEmpty())
        throw badLine(n, "Stand fehlt");
    r.value = parseFileNumber(f[2], n);
    // An unknown event letter reads as no event.
    r.event = f[3] == "W" ? ReadingEvent::Exchange
        : f[3] == "U"     ? ReadingEvent::Rollover
                          : ReadingEvent::None;
    // Read on every line; logToLines leaves them empty except on exchanges, and empty parses as 0.
    r.oldFinal = parseFileNumber(f[4], n);
    r.newStart = parseFileNumber(f[5], n);
    if (!f[6].isEmpty())
        r.note = common::decodeLine(f[6]);
    return r;
}

// Readings per meter line, counted ahead so that each meter's list is
// allocated once: growing lists of a long log cost more than the parsing.
QList<qsizetype> readingCounts(QByteArrayView rest)
{
    // One count per "Z;" line in file order, so counts[k] belongs to the k-th meter; an "S;" line
    // before any meter is skipped here and rejected later by parseLog.
    QList<qsizetype> counts;
    while (!rest.isEmpty()) {
        if (rest.startsWith("Z;"))
            counts.append(0);
        else if (rest.startsWith("S;") && !counts.isEmpty())
            ++counts.last();
        const qsizetype end = rest.indexOf('\n');
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
    }
    return counts;
}

// Date order whatever the file says. One sort for the whole list, never an
// insert per reading. Two readings on a date both stay, in file order: which
// one holds is the user's decision; an exact copy adds nothing and goes.
void putInOrder(Meter& m)
{
    auto& r = m.readings;
    // With <= equal neighbouring dates count as out of order, so the early return is taken only
    // when every date is strictly later than the one before; any shared date goes through the pass
    // below.
    if (std::is_sorted(r.cbegin(), r.cend(),
                       [](const Reading& a, const Reading& b) { return a.date <= b.date; }))
        return;
    // A stable sort keeps file order among readings of one date.
    std::stable_sort(r.begin(), r.end(),
                     [](const Reading& a, const Reading& b) { return a.date < b.date; });
    // In-place compaction: `kept` is the write index, and readings before it are the survivors.
    qsizetype kept = 0;
    qsizetype dayStart = 0; // first kept reading of the current date
    for (qsizetype i = 0; i < r.size(); ++i) {
        // A new date opens a group. Otherwise the reading is dropped when it equals, in every
        // field including the note, a survivor of its date. Example: A, B, A' with A' a copy of A
        // sorts to A, A', B, and A' goes.
        if (kept == 0 || r[kept - 1].date != r[i].date)
            dayStart = kept;
        else if (std::find(r.begin() + dayStart, r.begin() + kept, r[i]) != r.begin() + kept)
            continue;
        if (kept != i)
            r[kept] = std::move(r[i]);
        ++kept;
    }
    r.resize(kept);
}

// The shortest text that reads back to the same double, with "." whatever the locale, so a save
// and load round trip keeps values exact.
QString fileNumber(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

} // namespace

// Example: 5 digits give 100 000; 0 digits give 0, which disables roll-over.
double Meter::rolloverSpan() const { return digits > 0 ? std::pow(10.0, digits) : 0.0; }

double Meter::consumptionTo(qsizetype i) const
{
    // i must lie in 1..size-1; the event of reading i decides how the difference is computed.
    return consumption(readings.at(i - 1), readings.at(i));
}

double Meter::consumption(const Reading& previous, const Reading& r) const
{
    const double before = previous.value;
    switch (r.event) {
    // Example: before 1200, old meter ended at 1250, new started at 0 and now reads 40 gives 50 +
    // 40 = 90.
    case ReadingEvent::Exchange: return (r.oldFinal - before) + (r.value - r.newStart);
    // Counts exactly one pass through zero between the two readings.
    case ReadingEvent::Rollover: return r.value + rolloverSpan() - before;
    case ReadingEvent::None: break;
    }
    return r.value - before;
}

qsizetype Meter::insertPosition(const QDate& date) const
{
    // The first reading not before `date`: with readings on that date it is the first of them,
    // otherwise the slot that keeps the order.
    const auto it = std::lower_bound(readings.cbegin(), readings.cend(), date,
                                     [](const Reading& r, const QDate& d) { return r.date < d; });
    return it - readings.cbegin();
}

qsizetype Meter::indexOf(const QDate& date) const
{
    const qsizetype i = insertPosition(date);
    return i < readings.size() && readings.at(i).date == date ? i : -1;
}

ReadingLog defaultLog()
{
    ReadingLog log;
    // Fields in declaration order: kind, name, unit, price, digits, readings.
    log.meters.append({MeterKind::Gas, {}, QStringLiteral("m³"), std::nullopt, 0, {}});
    log.meters.append({MeterKind::Electricity, {}, QStringLiteral("kWh"), std::nullopt, 0, {}});
    return log;
}

QString meterTitle(const Meter& meter, const QString& gasNumber, const QString& electricityNumber)
{
    const auto titled = [](const QString& kind, const QString& nr) {
        // A blank meter number leaves the kind word alone.
        const QString t = common::trimmed(nr);
        return t.isEmpty() ? kind : kind + QLatin1Char(' ') + t;
    };
    switch (meter.kind) {
    case MeterKind::Gas: return titled(QStringLiteral("Gas"), gasNumber);
    case MeterKind::Electricity: return titled(QStringLiteral("Strom"), electricityNumber);
    case MeterKind::Other: break;
    }
    return meter.name;
}

std::optional<double> medianDailyConsumption(const Meter& meter)
{
    std::vector<double> daily;
    // size - 1 is clamped at 0 so an empty list reserves nothing.
    daily.reserve(size_t(std::max<qsizetype>(0, meter.readings.size() - 1)));
    for (qsizetype i = 1; i < meter.readings.size(); ++i) {
        const qint64 days = meter.readings.at(i - 1).date.daysTo(meter.readings.at(i).date);
        // Neighbours on the same date give no interval, which also avoids a division by zero.
        if (days > 0)
            daily.push_back(meter.consumptionTo(i) / double(days));
    }
    if (daily.size() < 3)
        return std::nullopt;
    // nth_element puts the value of sorted position size/2 at `mid`, the middle for an odd count
    // and the upper middle for an even one; everything before it is not larger. Example 8, 1, 4,
    // 2: mid gets 4, the largest before it is 2, result 3.
    const auto mid = daily.begin() + std::ptrdiff_t(daily.size() / 2);
    std::nth_element(daily.begin(), mid, daily.end());
    if (daily.size() % 2 == 1)
        return *mid;
    const double upper = *mid;
    const double lower = *std::max_element(daily.begin(), mid);
    return (lower + upper) / 2.0;
}

bool enterReading(Meter& meter, Reading r, common::Dialogs& dialogs, const QLocale& locale)
{
    if (!r.date.isValid()) {
        dialogs.message(common::MessageKind::Error, QStringLiteral("Ungültiges Datum!"));
        return false;
    }
    r.note = oneLine(r.note);
    // The caller's event is reset: an exchange or roll-over is set only through explainFall's
    // questions.
    r.event = ReadingEvent::None;
    // Every check works on this copy; `meter` changes only at the end, so any refusal or cancelled
    // question leaves it as it was.
    Meter trial = meter;
    if (const qsizetype same = trial.indexOf(r.date); same >= 0) {
        // Two on the date (a file edited by hand): the new one replaces both.
        qsizetype end = same;
        QStringList values;
        // Collects every reading of that date, which sit together because the list is in date
        // order.
        for (; end < trial.readings.size() && trial.readings.at(end).date == r.date; ++end)
            values << number(trial.readings.at(end).value, locale);
        const QString q = QStringLiteral("Für den %1 ist schon ein Stand eingetragen (%2). "
                                         "Durch den neuen Stand %3 ersetzen?")
                              .arg(dateText(r.date), values.join(QStringLiteral(" und ")),
                                   number(r.value, locale));
        if (!dialogs.question(q, kCaption))
            return false;
        // Removing them first means the position and the fall check below compare against the last
        // earlier date.
        trial.readings.remove(same, end - same);
    }
    const qsizetype at = trial.insertPosition(r.date);
    // Only a fall below the previous reading is questioned. explainFall may set r's event and
    // exchange values before r is inserted.
    if (at > 0 && r.value < trial.readings.at(at - 1).value
        && !explainFall(trial, r, trial.readings.at(at - 1), dialogs, locale))
        return false;
    trial.readings.insert(at, r);
    // The next reading must not fall below this one unless it is an exchange
    // or roll-over itself (those compute through).
    if (at + 1 < trial.readings.size() && trial.consumptionTo(at + 1) < 0) {
        const Reading& next = trial.readings.at(at + 1);
        dialogs.message(
            common::MessageKind::Error,
            QStringLiteral("Der Stand %1 ist höher als der folgende vom %2 (%3). "
                           "Der Stand wurde nicht eingetragen.")
                .arg(number(r.value, locale), dateText(next.date), number(next.value, locale)));
        return false;
    }
    if (at > 0) {
        // days is positive: readings on r's date were removed and insertPosition places r after
        // every earlier date.
        const qint64 days = trial.readings.at(at - 1).date.daysTo(r.date);
        const double daily = trial.consumptionTo(at) / double(days);
        // The median comes from the meter as it was, so neither the new reading nor the replaced
        // ones shift the yardstick.
        const auto median = medianDailyConsumption(meter);
        // Example: a median of 2.0 m³ a day and a new interval of 7.0 a day, above 3 × 2.0 = 6.0,
        // trigger the question.
        if (median && *median > 0 && daily > 3.0 * *median) {
            const QString q
                = QStringLiteral(
                      "Der Verbrauch seit dem %1 ist %2 %3 am Tag, mehr als dreimal so viel "
                      "wie üblich (%4 %3). Ein Tippfehler? Trotzdem eintragen?")
                      .arg(dateText(trial.readings.at(at - 1).date),
                           common::formatFixed(daily, 2, locale), meter.unit,
                           common::formatFixed(*median, 2, locale));
            if (!dialogs.question(q, kCaption))
                return false;
        }
    }
    meter.readings = std::move(trial.readings);
    return true;
}

QString removeReading(Meter& meter, qsizetype i, const QLocale& locale)
{
    if (i < 0 || i >= meter.readings.size())
        return {};
    const Reading gone = meter.readings.takeAt(i);
    // Without it, the reading after might fall below the one before.
    if (i > 0 && i < meter.readings.size() && meter.consumptionTo(i) < 0) {
        // Put back at the same index, so the list is exactly as before; i+1 and i-1 below are
        // again the readings after and before it.
        meter.readings.insert(i, gone);
        return QStringLiteral("Ohne den Stand vom %1 wäre der Stand vom %2 (%3) niedriger als der "
                              "vom %4 (%5). Der Stand wurde nicht gelöscht.")
            .arg(dateText(gone.date), dateText(meter.readings.at(i + 1).date),
                 number(meter.readings.at(i + 1).value, locale),
                 dateText(meter.readings.at(i - 1).date),
                 number(meter.readings.at(i - 1).value, locale));
    }
    return {};
}

QStringList logToLines(const ReadingLog& log)
{
    QStringList lines;
    lines << QString::fromLatin1(kFileHeader);
    for (const Meter& m : log.meters) {
        const char* kind = m.kind == MeterKind::Gas ? "gas"
            : m.kind == MeterKind::Electricity      ? "strom"
                                                    : "weitere";
        lines << QStringLiteral("Z;%1;%2;%3;%4;%5")
                     .arg(QLatin1String(kind), oneLine(m.unit).remove(QLatin1Char(';')),
                          m.price ? fileNumber(*m.price) : QString(), QString::number(m.digits),
                          oneLine(m.name));
        for (const Reading& r : m.readings) {
            const char* ev = r.event == ReadingEvent::Exchange ? "W"
                : r.event == ReadingEvent::Rollover            ? "U"
                                                               : "";
            // oldFinal and newStart are written only for an exchange; elsewhere they stay empty
            // and read back as 0.
            const bool exchange = r.event == ReadingEvent::Exchange;
            lines << QStringLiteral("S;%1;%2;%3;%4;%5;%6")
                         .arg(r.date.toString(Qt::ISODate), fileNumber(r.value), QLatin1String(ev),
                              exchange ? fileNumber(r.oldFinal) : QString(),
                              exchange ? fileNumber(r.newStart) : QString(), oneLine(r.note));
        }
    }
    return lines;
}

namespace {

ReadingLog parseLog(const QByteArray& bytes)
{
    QByteArrayView rest(bytes);
    // Skips a UTF-8 byte order mark, as some editors add one.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    // Counted on the same bytes after the mark, so the counts line up with the meters parsed
    // below.
    const QList<qsizetype> counts = readingCounts(rest);
    ReadingLog log;
    // n is the zero-based line number used in the error messages.
    for (qsizetype n = 0; !rest.isEmpty(); ++n) {
        qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        // Accepts Windows line ends as well.
        if (line.endsWith('\r'))
            line.chop(1);
        if (n == 0) {
            if (line != kFileHeader)
                throw badLine(0, "keine Datei mit Zählerständen");
        } else if (line.startsWith("S;")) {
            if (log.meters.isEmpty())
                throw badLine(n, "Stand ohne Zähler");
            log.meters.last().readings.append(readingFromLine(line, n));
        } else if (line.startsWith("Z;")) {
            log.meters.append(meterFromLine(line, n));
            // value() gives 0 for an index past the end, so the reserve stays harmless.
            log.meters.last().readings.reserve(counts.value(log.meters.size() - 1));
        } else if (!line.isEmpty()) {
            throw badLine(n, "unbekannte Zeile");
        }
    }
    // Empty bytes never enter the loop, so the header check cannot fail there; this fails them
    // instead.
    if (bytes.isEmpty())
        throw badLine(0, "keine Datei mit Zählerständen");
    for (Meter& m : log.meters)
        putInOrder(m);
    return log;
}

} // namespace

common::Outcome<ReadingLog> logFromBytes(const QByteArray& bytes)
{
    try {
        return parseLog(bytes);
    } catch (const BadLog& bad) {
        return bad.failure;
    }
}

common::Outcome<ReadingLog> logFromLines(const QStringList& lines)
{
    // Joined with "\n" and encoded as UTF-8, so lines take the same parser as a file.
    return logFromBytes(lines.join(QLatin1Char('\n')).toUtf8());
}

common::Outcome<ReadingLog> readLog(const QString& path)
{
    const QFileInfo info(path);
    // Before the first save there is no file, and the log starts with the two main meters.
    if (!info.exists())
        return defaultLog();
    // Only a regular file, and no more than its size: a pipe never ends.
    if (!info.isFile())
        return common::Failure{QStringLiteral("Not a regular file: ") + path};
    // Decades of daily readings are a few megabytes.
    if (auto refused = common::refuseLargerThan(path, 64 * common::kMiB); !refused)
        return refused.failure();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return common::Failure{f.errorString()};
    // Reads no more than the size seen above.
    const QByteArray bytes = f.read(info.size());
    if (f.error() != QFileDevice::NoError)
        return common::Failure{f.errorString()};
    return logFromBytes(bytes);
}

void addMainMeters(ReadingLog& log)
{
    // When both main meters are missing, electricity goes to the front first and gas then in front
    // of it, so gas ends up first; fresh.meters[0] is gas and [1] electricity as defaultLog builds
    // them.
    const auto has = [&log](MeterKind k) {
        return std::any_of(log.meters.cbegin(), log.meters.cend(),
                           [k](const Meter& m) { return m.kind == k; });
    };
    const ReadingLog fresh = defaultLog();
    if (!has(MeterKind::Electricity))
        log.meters.insert(0, fresh.meters[1]);
    if (!has(MeterKind::Gas))
        log.meters.insert(0, fresh.meters[0]);
}

common::Status writeLog(const QString& path, const ReadingLog& log)
{
    common::removeStaleTemporaries(QFileInfo(path).absolutePath());
    return common::writeLines(path, logToLines(log));
}

PeriodReadings readingsInPeriod(const Meter& meter, const QDate& from, const QDate& to)
{
    // Includes both ends: from the first reading on or after `from` through the last on or before
    // `to`, relying on date order.
    PeriodReadings out{meter.kind, meter.unit, {}};
    for (qsizetype i = meter.insertPosition(from);
         i < meter.readings.size() && meter.readings.at(i).date <= to; ++i)
        out.readings.append(meter.readings.at(i));
    return out;
}

namespace {

// A window that knows one meter cannot take an exchange or roll-over; the
// first reading's own event lies before the period. Empty when none.
QString eventRefusal(const QList<Reading>& in, const QString& window)
{
    // Starts at 1: the first reading's event describes the interval before the period.
    for (qsizetype i = 1; i < in.size(); ++i) {
        if (in.at(i).event != ReadingEvent::None)
            return QStringLiteral("Am %1 wurde der Zähler %2. %3 rechnet mit einem Zähler; es "
                                  "wurde nichts übernommen.")
                .arg(dateText(in.at(i).date),
                     in.at(i).event == ReadingEvent::Exchange ? QStringLiteral("gewechselt")
                                                              : QStringLiteral("übergelaufen"),
                     window);
    }
    return {};
}

QString tooFewRefusal(const QDate& from, const QDate& to)
{
    return QStringLiteral("Im Zeitraum vom %1 bis %2 liegen weniger als zwei Stände.")
        .arg(dateText(from), dateText(to));
}

} // namespace

QString twoReadingsRefusal(const Meter& meter, const QLocale& locale)
{
    const auto& r = meter.readings;
    for (qsizetype i = 1; i < r.size(); ++i) {
        // Readings of one date are neighbours in the sorted list, so one pass finds the first
        // pair.
        if (r.at(i).date == r.at(i - 1).date)
            return QStringLiteral("Es gibt zwei Stände am %1 (%2 und %3). Bitte zuerst einen davon "
                                  "löschen.")
                .arg(dateText(r.at(i).date), number(r.at(i - 1).value, locale),
                     number(r.at(i).value, locale));
    }
    return {};
}

MainWindowHandOver handOverToMainWindow(const Meter& meter, const QDate& from, const QDate& to,
                                        const QLocale& locale)
{
    MainWindowHandOver out;
    // An added meter maps to Strom here but is refused right below.
    out.energy = meter.kind == MeterKind::Gas ? EnergyType::Gas : EnergyType::Strom;
    if (meter.kind == MeterKind::Other) {
        out.refusal = QStringLiteral("Das Hauptfenster rechnet nur mit Gas und Strom.");
        return out;
    }
    // A shared date anywhere in the meter refuses, even outside the period.
    out.refusal = twoReadingsRefusal(meter, locale);
    if (!out.refusal.isEmpty())
        return out;
    const QList<Reading> in = readingsInPeriod(meter, from, to).readings;
    if (in.size() < 2) {
        out.refusal = tooFewRefusal(from, to);
        return out;
    }
    out.refusal = eventRefusal(in, QStringLiteral("Das Hauptfenster"));
    if (!out.refusal.isEmpty())
        return out;
    // Locale texts, as the user would type them into the main window's fields.
    out.oldReading = number(in.first().value, locale);
    out.newReading = number(in.last().value, locale);
    return out;
}

BillCheckHandOver handOverToBillCheck(const Meter& meter, const QDate& from, const QDate& to,
                                      const QLocale& locale)
{
    BillCheckHandOver out;
    out.energy = meter.kind == MeterKind::Gas ? EnergyType::Gas : EnergyType::Strom;
    if (meter.kind == MeterKind::Other) {
        out.refusal = QStringLiteral("Die Abrechnungsprüfung rechnet nur mit Gas und Strom.");
        return out;
    }
    out.refusal = twoReadingsRefusal(meter, locale);
    if (!out.refusal.isEmpty())
        return out;
    const QList<Reading> in = readingsInPeriod(meter, from, to).readings;
    if (in.size() < 2) {
        out.refusal = tooFewRefusal(from, to);
        return out;
    }
    out.refusal = eventRefusal(in, QStringLiteral("Die Abrechnungsprüfung"));
    if (!out.refusal.isEmpty())
        return out;
    // The check's period runs from the first to the last reading it gets.
    out.from = in.first().date;
    out.to = in.last().date;
    for (const Reading& r : in)
        out.readings.append({r.date, number(r.value, locale)});
    return out;
}

} // namespace tarvo
