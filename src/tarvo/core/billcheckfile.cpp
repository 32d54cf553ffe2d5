/*
 * Reads and writes the JSON files of a bill check, and writes a computed result as JSON and as
 * CSV. `parseCheck` parses the document. `parse` then walks it key by key and throws `Damaged` at
 * the first bad value, which `parseCheck` turns into an `Error` with a common prefix. `checkJson`
 * first moves every number text into the C locale with `withNumbers`, then writes through
 * `JsonOut` in a fixed key order. `JsonOut` emits keys in call order and tracks commas and
 * indentation with a stack of per-container flags. `resultCsv` writes German-formatted cells, and
 * appends comparison rows for the lines whose bill figure `compare` accepts.
 */
#include "tarvo/core/billcheckfile.h"

#include "common/core/csvcell.h"
#include "common/core/datetext.h"
#include "common/core/linefile.h"
#include "common/core/numbers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace tarvo::billcheck {

namespace {

// Writes JSON with its keys in the order given (QJsonObject sorts them), so
// that the file and tarvo-check's answer read in the order they are documented.
class JsonOut {
public:
    // `indent` decides whether values go on their own indented lines and a space follows each
    // colon; `checkJson` writes indented, while `resultJson` and `errorJson` write everything on
    // one line.
    explicit JsonOut(bool indent) : indent_(indent) { }

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    void key(const char* name) { key(QString::fromLatin1(name)); }
    // `item()` puts the comma and line break before the key, and `afterKey_` then keeps the
    // value's own `item()` call from adding another one.
    void key(const QString& name)
    {
        item();
        quote(name);
        out_ += indent_ ? ": " : ":";
        afterKey_ = true;
    }
    void string(const QString& text)
    {
        item();
        quote(text);
    }
    // Escapes byte by byte over the UTF-8 form, and only the quote, the backslash and control
    // bytes below 0x20. Bytes of 0x80 and above pass unchanged, so multi-byte characters stay
    // intact UTF-8.
    void quote(const QString& text)
    {
        out_ += '"';
        for (const char c : text.toUtf8()) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += c;
            } else if (u < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", u);
                out_ += buf;
            } else {
                out_ += c;
            }
        }
        out_ += '"';
    }
    void integer(qint64 value)
    {
        item();
        out_ += QByteArray::number(value);
    }
    // Writes the text unquoted after the usual separator; used for `null`.
    void raw(const char* text)
    {
        item();
        out_ += text;
    }
    template <class Name> void field(const Name& name, const QString& text)
    {
        key(name);
        string(text);
    }

    // Only appends the final newline and does not reset any state, so it belongs after the
    // outermost container is closed.
    QByteArray take()
    {
        out_ += '\n';
        return out_;
    }

private:
    // Before a value: the comma after the previous one and the line break.
    void item()
    {
        // Right after a key nothing is written. Outside any container, for the outer object
        // itself, nothing is written either. Otherwise a comma comes before every value but the
        // first, then the line break at the current depth.
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (!first_.isEmpty()) {
            if (!first_.last())
                out_ += ',';
            first_.last() = false;
            newline();
        }
    }
    // The pushed `true` marks the new container as still empty.
    void open(char c)
    {
        item();
        out_ += c;
        first_.push_back(true);
    }
    void close(char c)
    {
        // The flag is popped before the line break, so the closing bracket is indented at the
        // parent's depth; a container that got no value closes on the same line, as `[]`.
        const bool empty = first_.takeLast();
        if (!empty)
            newline();
        out_ += c;
    }
    void newline()
    {
        if (!indent_)
            return;
        out_ += '\n';
        // Two spaces per open container.
        out_ += QByteArray(2 * first_.size(), ' ');
    }

    bool indent_;
    // Set by `key`; consumed by the next call to `item`.
    bool afterKey_ = false;
    QList<bool> first_; // per open object or array: no value written yet
    QByteArray out_;
};

// A damaged or foreign file: the message says which key.
struct Damaged {
    // Thrown only through `damaged()`, and caught only in `parseCheck`, which turns it into the
    // message.
    QString detail;
};

[[noreturn]] void damaged(const QString& detail) { throw Damaged{detail}; }

// For example, context `readings[2]` and key `date` give „readings[2].date“; an empty context
// gives just „energy“.
QString where(const QString& context, const char* key)
{
    return QStringLiteral(u"„") + (context.isEmpty() ? QString() : context + QLatin1Char('.'))
        + QLatin1String(key) + QStringLiteral(u"“");
}

// A number given as a string is taken as it is; a JSON number becomes the
// shortest text that reads back to the same double.
std::optional<QString> valueText(const QJsonValue& v)
{
    // A missing key or null becomes the empty text, which counts as a field not typed. Strings are
    // kept verbatim, and a bool, array or object yields nullopt.
    if (v.isUndefined() || v.isNull())
        return QString();
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        char buf[32];
        // `to_chars` without a format writes the shortest text that reads back to the same double,
        // so 0.1 becomes "0.1" and 1234.0 becomes "1234".
        const auto r = std::to_chars(buf, buf + sizeof buf, v.toDouble());
        return QString::fromLatin1(buf, r.ptr - buf);
    }
    return std::nullopt;
}

QString numberText(const QJsonObject& o, const char* key, const QString& context)
{
    if (auto text = valueText(o.value(QLatin1String(key))))
        return *text;
    // `damaged` never returns, so no value is needed after it.
    damaged(where(context, key) + QStringLiteral(" ist weder Zahl noch Text"));
}

// A date not yet typed is null (older files wrote ""): empty, so that a check
// saved half-filled opens again and the calculation names what is missing.
QDate dateValue(const QJsonObject& o, const char* key, const QString& context)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull() || (v.isString() && v.toString().isEmpty()))
        return {};
    const QString text = v.toString();
    QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    // `toString()` of a non-string is empty, which fails the parse; both cases give the same
    // message, and the format must match "yyyy-MM-dd" exactly.
    if (!v.isString() || !d.isValid())
        damaged(where(context, key) + QStringLiteral(" ist kein Datum der Form JJJJ-MM-TT"));
    // Earlier days are not in the calendar the dates are counted in.
    if (d < common::earliestDate())
        damaged(where(context, key) + QStringLiteral(" liegt vor dem 14.09.1752"));
    return d;
}

// An invalid date, one not yet typed, is written as null, which `dateValue` reads back as an empty
// date, so a half-filled check survives a save and a reopen.
void dateField(JsonOut& out, const char* key, const QDate& date)
{
    if (date.isValid()) {
        out.field(key, date.toString(Qt::ISODate));
        return;
    }
    out.key(key);
    out.raw("null");
}

QString textValue(const QJsonObject& o, const char* key, const QString& context)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isString())
        damaged(where(context, key) + QStringLiteral(" ist kein Text"));
    return v.toString();
}

// A missing or null list is read as empty, so a check without rows still opens. Lists are only
// read at the top level, hence the empty context.
QJsonArray arrayValue(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isArray())
        damaged(where({}, key) + QStringLiteral(" ist keine Liste"));
    return v.toArray();
}

QJsonObject element(const QJsonArray& a, int i, const char* key)
{
    // The index in the message counts from 1, like the contexts built in `parse`.
    if (!a.at(i).isObject())
        damaged(QStringLiteral(u"„%1[%2]“ ist kein Objekt").arg(QLatin1String(key)).arg(i + 1));
    return a.at(i).toObject();
}

// Keys are read in a fixed order, and the first bad one throws, so a message names only that one.
// `energy` is required: a missing key reads as empty text and is refused. A missing `split` means
// days.
Check parse(const QJsonObject& root)
{
    Check c;
    const QString energy = textValue(root, "energy", {});
    if (energy == QLatin1String("gas"))
        c.energy = EnergyType::Gas;
    else if (energy == QLatin1String("strom"))
        c.energy = EnergyType::Strom;
    else
        damaged(QStringLiteral(u"„energy“ muss „gas“ oder „strom“ sein"));
    c.from = dateValue(root, "from", {});
    c.to = dateValue(root, "to", {});

    const QJsonArray readings = arrayValue(root, "readings");
    for (int i = 0; i < readings.size(); ++i) {
        const QJsonObject o = element(readings, i, "readings");
        const QString ctx = QStringLiteral("readings[%1]").arg(i + 1);
        c.readings << Reading{dateValue(o, "date", ctx), numberText(o, "value", ctx)};
    }

    const QString split = textValue(root, "split", {});
    if (split.isEmpty() || split == QLatin1String("days"))
        c.split = Split::Days;
    else if (split == QLatin1String("degree-days"))
        c.split = Split::DegreeDays;
    else
        damaged(QStringLiteral(u"„split“ muss „days“ oder „degree-days“ sein"));

    const QJsonArray tariffs = arrayValue(root, "tariffs");
    for (int i = 0; i < tariffs.size(); ++i) {
        const QJsonObject o = element(tariffs, i, "tariffs");
        const QString ctx = QStringLiteral("tariffs[%1]").arg(i + 1);
        // The arguments follow `TariffRow`'s member order. For an electricity file, `z` and `hs`
        // are simply absent and read as empty texts.
        c.tariffs << TariffRow{dateValue(o, "from", ctx),
                               numberText(o, "price_ct", ctx),
                               numberText(o, "base_eur_year", ctx),
                               numberText(o, "vat", ctx),
                               numberText(o, "levy_ct", ctx),
                               numberText(o, "z", ctx),
                               numberText(o, "hs", ctx)};
    }

    c.paid = numberText(root, "paid_eur", {});
    const QJsonArray credits = arrayValue(root, "credits");
    for (int i = 0; i < credits.size(); ++i) {
        const QJsonObject o = element(credits, i, "credits");
        const QString ctx = QStringLiteral("credits[%1]").arg(i + 1);
        c.credits << Credit{textValue(o, "text", ctx), numberText(o, "eur", ctx)};
    }

    const QJsonValue brake = root.value(QLatin1String("brake"));
    // An object gives a brake with both texts; null or a missing key gives none; any other value
    // is refused.
    if (brake.isObject()) {
        const QJsonObject o = brake.toObject();
        c.brake = Brake{numberText(o, "cap_ct", QStringLiteral("brake")),
                        numberText(o, "forecast_kwh", QStringLiteral("brake"))};
    } else if (!brake.isUndefined() && !brake.isNull()) {
        damaged(QStringLiteral(u"„brake“ ist weder Objekt noch null"));
    }

    // What the program adds; optional, and read only when it has the right form.
    const QJsonObject bill = root.value(QLatin1String("bill")).toObject();
    // Bill entries that are neither string, number nor null are dropped without a message; a null
    // entry becomes an empty text.
    for (auto it = bill.begin(); it != bill.end(); ++it)
        if (auto text = valueText(it.value()))
            c.billFigures.insert(it.key(), *text);
    // A `notes` that is not a string reads as empty.
    c.notes = root.value(QLatin1String("notes")).toString();
    return c;
}

// Numbers are always stored as JSON strings, after `common::trimmed`, and `valueText` reads them
// back verbatim.
template <class Name> void numberField(JsonOut& out, const Name& key, const QString& text)
{
    out.field(key, common::trimmed(text));
}

} // namespace

// The three failures are invalid JSON (with the character offset), a top level that is no object,
// and a damaged key. None of them sets a `Where`, so no field is marked.
Outcome<Check> parseCheck(const QByteArray& json)
{
    const QString prefix = QStringLiteral(u"Die Datei ist keine Abrechnungsprüfung (.tvp): ");
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return Error{
            prefix
            + QStringLiteral("kein gültiges JSON (Fehler bei Zeichen %1).").arg(error.offset)};
    if (!doc.isObject())
        return Error{prefix + QStringLiteral("kein JSON-Objekt.")};
    try {
        return parse(doc.object());
    } catch (const Damaged& d) {
        return Error{prefix + d.detail + QLatin1Char('.')};
    }
}

QByteArray checkJson(const Check& check)
{
    // Converting first means the file always holds C-locale texts such as "1234.5", whatever
    // locale the window typed in.
    const Check c = withNumbers(check, QLocale::c());
    const bool gas = c.energy == EnergyType::Gas;
    JsonOut out(true);
    out.beginObject();
    out.key("format");
    out.integer(1);
    // The key order is: format (always 1), energy, dates, readings, split, tariffs, paid_eur,
    // credits, brake, bill, notes.
    out.field("energy", gas ? QStringLiteral("gas") : QStringLiteral("strom"));
    dateField(out, "from", c.from);
    dateField(out, "to", c.to);
    out.key("readings");
    out.beginArray();
    for (const Reading& r : c.readings) {
        out.beginObject();
        dateField(out, "date", r.date);
        numberField(out, "value", r.value);
        out.endObject();
    }
    out.endArray();
    out.field("split",
              c.split == Split::DegreeDays ? QStringLiteral("degree-days")
                                           : QStringLiteral("days"));
    out.key("tariffs");
    out.beginArray();
    for (const TariffRow& t : c.tariffs) {
        out.beginObject();
        dateField(out, "from", t.from);
        numberField(out, "price_ct", t.price);
        numberField(out, "base_eur_year", t.base);
        numberField(out, "vat", t.vat);
        numberField(out, "levy_ct", t.levy);
        // Z-Zahl and Brennwert are written only for gas.
        if (gas) {
            numberField(out, "z", t.z);
            numberField(out, "hs", t.hs);
        }
        out.endObject();
    }
    out.endArray();
    numberField(out, "paid_eur", c.paid);
    out.key("credits");
    out.beginArray();
    for (const Credit& cr : c.credits) {
        out.beginObject();
        out.field("text", cr.text);
        numberField(out, "eur", cr.eur);
        out.endObject();
    }
    out.endArray();
    out.key("brake");
    if (c.brake) {
        out.beginObject();
        numberField(out, "cap_ct", c.brake->capCt);
        numberField(out, "forecast_kwh", c.brake->forecastKwh);
        out.endObject();
    } else {
        out.raw("null");
    }
    out.key("bill");
    out.beginObject();
    // `QMap` iterates in key order, so the bill figures appear sorted by line key; blank ones are
    // left out.
    for (auto it = c.billFigures.begin(); it != c.billFigures.end(); ++it)
        if (!common::isBlank(it.value()))
            numberField(out, it.key(), it.value());
    out.endObject();
    // Notes are omitted when empty, and `parse` reads a missing key back as empty.
    if (!c.notes.isEmpty())
        out.field("notes", c.notes);
    out.endObject();
    return out.take();
}

namespace {

// A check is a few kilobytes: a huge file is refused before it is read.
constexpr qint64 kLargestCheck = 4 * common::kMiB;

Error unreadable(const QString& path, const common::Failure& failure)
{
    return Error{
        QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2").arg(path, failure.message)};
}

// The bytes go through `common::decodeTextPerLine` to a QString and back to UTF-8 before the JSON
// parser sees them. A read failure is reported with the path as shown.
Outcome<Check> parseBytes(const QString& shownPath, const common::Outcome<QByteArray>& bytes)
{
    if (!bytes)
        return unreadable(shownPath, bytes.failure());
    return parseCheck(common::decodeTextPerLine(*bytes).toUtf8());
}

} // namespace

Outcome<Check> readCheckFile(const QString& path)
{
    // The size is checked before anything is read, and a refusal is worded like any other read
    // failure.
    if (const auto refused = common::refuseLargerThan(path, kLargestCheck); !refused)
        return unreadable(path, refused.failure());
    return parseBytes(path, common::readFileBytes(path));
}

Outcome<Check> readCheckFileNative(const QByteArray& nativePath)
{
    // Here the limit is passed to the read itself; the native path is decoded only for the
    // message.
    return parseBytes(QFile::decodeName(nativePath),
                      common::readFileBytes(nativePath, kLargestCheck));
}

common::Status writeCheckFile(const QString& path, const Check& check)
{
    return common::writeFileBytes(path, checkJson(check));
}

// The C-locale forms `resultJson` uses for amounts (two decimals) and kWh (none).
QString moneyText(double eur) { return common::formatFixed(eur, 2, QLocale::c()); }
QString kwhText(double kwh) { return common::formatFixed(kwh, 0, QLocale::c()); }

// Money, kWh, consumption and the VAT rate are written as strings with fixed decimals; only `days`
// and the format number are JSON integers. The totals sit at the top level next to `segments`, and
// the balance keeps its sign.
QByteArray resultJson(const Result& result, const QStringList& warnings)
{
    JsonOut out(false);
    const auto money = [&out](const char* key, double v) { out.field(key, moneyText(v)); };
    out.beginObject();
    out.key("segments");
    out.beginArray();
    for (const Segment& s : result.segments) {
        out.beginObject();
        out.field("from", s.from.toString(Qt::ISODate));
        out.field("to", s.to.toString(Qt::ISODate));
        out.key("days");
        out.integer(s.days);
        out.field("consumption", common::formatFixed(s.consumption, 4, QLocale::c()));
        out.field("kwh", kwhText(s.kwh));
        money("work", s.work);
        money("levy", s.levy);
        money("base", s.base);
        out.field("vat_rate", QString::number(s.vatRate));
        money("vat", s.vat);
        money("gross", s.gross);
        money("relief", s.relief);
        out.endObject();
    }
    out.endArray();
    const Totals& t = result.totals;
    out.field("kwh", kwhText(t.kwh));
    money("work", t.work);
    money("levy", t.levy);
    money("base", t.base);
    money("vat", t.vat);
    money("gross", t.gross);
    money("relief", t.relief);
    money("credits", t.credits);
    money("to_pay", t.toPay);
    money("paid", t.paid);
    money("balance", t.balance);
    out.field("label", t.label);
    out.key("warnings");
    out.beginArray();
    for (const QString& w : warnings)
        out.string(w);
    out.endArray();
    // For information: each month rounded on its own, the segments' reliefs are not.
    out.key("brake_months");
    out.beginArray();
    for (const BrakeMonth& m : result.brakeMonths) {
        out.beginObject();
        out.field("month", m.month.toString(QStringLiteral("yyyy-MM")));
        out.field("price_ct", common::formatFixed(m.price, 4, QLocale::c()));
        money("relief", m.relief);
        out.endObject();
    }
    out.endArray();
    out.endObject();
    return out.take();
}

QByteArray resultCsv(const Check& check, const Result& result)
{
    // Cells use the German locale (decimal comma), separated by semicolons, and each cell passes
    // through `common::csvCell`. Sections are separated by empty rows.
    const QLocale de(QLocale::German, QLocale::Germany);
    const auto cell = [](const QString& text) { return common::csvCell(text); };
    const auto money = [&de](double v) { return common::formatFixed(v, 2, de); };
    QStringList rows;
    const auto row = [&rows, &cell](const QStringList& cells) {
        QStringList out;
        for (const QString& c : cells)
            out << cell(c);
        rows << out.join(QLatin1Char(';'));
    };
    row({QStringLiteral("von"), QStringLiteral("bis"), QStringLiteral("Tage"),
         check.energy == EnergyType::Gas ? QStringLiteral(u"Verbrauch m³")
                                         : QStringLiteral("Verbrauch kWh"),
         QStringLiteral("kWh"), QStringLiteral(u"Arbeitspreis €"), QStringLiteral(u"Umlage €"),
         QStringLiteral(u"Grundpreis €"), QStringLiteral("USt %"), QStringLiteral(u"USt €"),
         QStringLiteral(u"Brutto €"), QStringLiteral(u"Entlastung €")});
    for (const Segment& s : result.segments)
        row({dateText(s.from), dateText(s.to), QString::number(s.days),
             common::formatFixed(s.consumption, 4, de), common::formatFixed(s.kwh, 0, de),
             money(s.work), money(s.levy), money(s.base), QString::number(s.vatRate), money(s.vat),
             money(s.gross), money(s.relief)});
    const Totals& t = result.totals;
    row({QStringLiteral("Summe"),
         {},
         {},
         {},
         common::formatFixed(t.kwh, 0, de),
         money(t.work),
         money(t.levy),
         money(t.base),
         {},
         money(t.vat),
         money(t.gross),
         money(t.relief)});
    rows << QString();
    row({QStringLiteral("Gutschriften"), money(t.credits)});
    row({QStringLiteral("Zu zahlen"), money(t.toPay)});
    row({QStringLiteral("Bereits gezahlt"), money(t.paid)});
    // As a bill prints it; tarvo-check's JSON keeps the sign.
    row({t.label, money(std::fabs(t.balance))});

    // The month section appears only when the check has a brake.
    if (check.brake) {
        rows << QString();
        row({QStringLiteral("Monat"), QStringLiteral("Preis ct/kWh"),
             QStringLiteral(u"Entlastung €")});
        for (const BrakeMonth& m : result.brakeMonths)
            row({monthText(m.month), common::formatFixed(m.price, 4, de), money(m.relief)});
    }

    const QList<Line> lines = resultLines(check, result);
    // The comparison header is written just before the first line that has a usable bill figure,
    // so without one the section is absent.
    bool header = false;
    for (const Line& line : lines) {
        const QString bill = check.billFigures.value(line.key);
        const auto d = compare(line, bill, QLocale::c());
        if (!d)
            continue;
        if (!header) {
            rows << QString();
            row({QStringLiteral("Zeitraum"), QStringLiteral("Position"),
                 QStringLiteral("berechnet"), QStringLiteral("laut Rechnung"),
                 QStringLiteral("Differenz"), QStringLiteral("abweichend")});
            header = true;
        }
        const QString when = line.segment < 0 ? QStringLiteral("Summe")
                                              : dateText(result.segments[line.segment].from)
                + QStringLiteral(u" – ") + dateText(result.segments[line.segment].to);
        const int decimals = line.kind == LineKind::Kwh ? 0 : 2;
        double calculated = line.value;
        // The dereference relies on `compare` having accepted the same text in the same locale
        // just above.
        double printed = *parseFigure(bill, QLocale::c(), figureRule(line));
        QString caption = line.caption;
        // The balance is signed, a Guthaben positive and a Nachzahlung negative. Both sides are
        // shown as amounts, and the caption notes the bill's word when it differs. For example,
        // calculated +12.30 (Guthaben) against a bill figure "-12.3" shows 12,30 and 12,30 with
        // "(laut Rechnung Nachzahlung)".
        if (line.key == QLatin1String("total/balance")) {
            // Amounts without sign; the bill's word where it is another.
            calculated = std::fabs(calculated);
            printed = std::fabs(printed);
            const bool owed = printedBalance(bill).nachzahlung;
            if (owed != (line.caption == QLatin1String(kNachzahlung)))
                caption += QStringLiteral(" (laut Rechnung %1)")
                               .arg(QLatin1String(owed ? kNachzahlung : kGuthaben));
        }
        row({when, caption, common::formatFixed(calculated, decimals, de),
             common::formatFixed(printed, 2, de), money(d->amount),
             d->marked ? QStringLiteral("ja") : QStringLiteral("nein")});
    }
    // A UTF-8 byte order mark, so the umlauts and € in the cells are read as UTF-8. Every row ends
    // in CRLF.
    QByteArray out("\xEF\xBB\xBF");
    for (const QString& r : rows)
        out += r.toUtf8() + "\r\n";
    return out;
}

// A single `error` key, compact, with a trailing newline like the other JSON answers.
QByteArray errorJson(const QString& message)
{
    JsonOut out(false);
    out.beginObject();
    out.field("error", message);
    out.endObject();
    return out.take();
}

} // namespace tarvo::billcheck
