/*
 * Turns each calculator key into a change of the Calculator's state plus an Effect that the window
 * applies. In keypad mode the keys build formulaText_ piece by piece, edit mode takes the typed
 * line as the formula, and power mode holds powerBase_ until "=". Every calculating key ends in
 * evaluateInto, which hands the formula to computeFormula and decides whether the result goes to
 * the input line or to the subtotal window. record then adds successful results to the history
 * tape when one is set. Failures come back as EvalOutcome values, and guarded turns them into
 * Effect::errorReport instead of throwing. The free helpers read numbers as 32-bit floats or
 * hexadecimal, supply the language texts, and compute the VAT window's figures.
 */
#include "zifrel/calculator/calculator.h"

#include "zifrel/engine/evalerror.h"
#include "zifrel/engine/floaterrors.h"
#include "zifrel/engine/formulalanguage.h"
#include "common/core/linefile.h"
#include "common/core/numbers.h"
#include "zifrel/engine/powerexpression.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace zifrel {

namespace {

// A number text in the locale held as a 32-bit float; nothing when it is no
// number or beyond the float range.
std::optional<float> readSingle(const QString& text, const QLocale& locale)
{
    // The text is parsed as a double and then narrowed. A value above the float range becomes
    // infinity in the cast and is rejected below; a value inside the range just loses precision.
    const std::optional<double> d = common::parseDecimal(text, locale);
    if (!d)
        return std::nullopt;
    const auto f = static_cast<float>(*d);
    if (std::isinf(f))
        return std::nullopt;
    return f;
}

// The integer keys' reading: 32-bit float, cut toward zero to 64 bits, low
// 32 bits kept as a signed number.
std::optional<std::int32_t> readCut(const QString& text, const QLocale& locale)
{
    const std::optional<float> f = readSingle(text, locale);
    if (!f)
        return std::nullopt;
    // trunc cuts toward zero: 3.7 gives 3 and -3.7 gives -3. The negated range test against ±2^63
    // also fails for NaN, so only a value that fits a signed 64-bit integer reaches the cast.
    const double cut = std::trunc(static_cast<double>(*f));
    if (!(cut >= -9223372036854775808.0 && cut < 9223372036854775808.0))
        return std::nullopt;
    const auto wide = static_cast<std::int64_t>(cut);
    // Going through the unsigned types wraps instead of overflowing. For example, 3000000000 keeps
    // its low 32 bits and reads as -1294967296, and 4294967296 reads as 0.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

// "$" + text through the platform's integer conversion: hexadecimal digits
// only, at most FFFFFFFF, the upper half being the negative numbers.
std::optional<std::int32_t> readHex(const QString& text)
{
    // Empty text is no number; this stops a bare "$" from reading as 0.
    if (text.isEmpty())
        return std::nullopt;
    std::uint64_t v = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        // The bound is checked after each digit, so v stays far inside 64 bits. Leading zeros are
        // fine ("000000FF"), but a nine-digit value such as "100000000" fails.
        v = v * 16 + std::uint64_t(digit);
        if (v > 0xFFFFFFFFu)
            return std::nullopt;
    }
    // The upper half wraps to the negatives: "FFFFFFFF" gives -1 and "80000000" gives -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

// The keypad types a full stop whatever the locale, and a typed or pasted
// amount may carry a comma: the first of either becomes the separator in use.
QString withSeparator(QString text, const QLocale& locale)
{
    // Only the first "." or "," is replaced. Any later one stays as it is, so grouping such as
    // "1.234,5" is not taken apart here.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('.') || text.at(i) == QLatin1Char(',')) {
            text.replace(i, 1, locale.decimalPoint());
            break;
        }
    }
    return text;
}

// A formula ending in a digit or ")" is complete. Anything else (an operator, for example) marks a
// subtotal in computeFormula and a pending formula in operatorKey.
bool isCompleteEnding(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(')');
}

// A pending formula of more than one number (an operator after its first
// character) must be bracketed to serve as the base of a percentage.
bool isCompound(const QString& base)
{
    // The scan starts at 1 so that a leading minus sign is not taken for an operator: "-5" is not
    // compound, "-5+3" is.
    for (qsizetype i = 1; i < base.size(); ++i) {
        const QChar c = base.at(i);
        if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*')
            || c == QLatin1Char('/'))
            return true;
    }
    return false;
}

// Runs a step that may fail; a failure becomes the effect's error report (the
// step returns at once, skipping its remaining work).
template <typename Step> void guarded(Effect& e, Step&& step)
{
    // The step's own early returns end the work. Only the failure's message is kept, and fields
    // the step already set on e stay set.
    const EvalOutcome<void> done = step();
    if (const EvalFailure* failure = done.failureIf())
        e.errorReport = failure->message;
}

} // namespace

LanguageTexts languageTexts(Language language)
{
    // Every language but German gets the English texts. fromUtf8 is used because the German
    // literals carry umlauts.
    const bool de = language == Language::German;
    auto t = [de](const char* german, const char* english) {
        return QString::fromUtf8(de ? german : english);
    };
    // The aggregate fills LanguageTexts in member order: the 13 hints first, then the five message
    // texts.
    LanguageTexts texts{
        {{
            {"BitBtn13", t("Prozent [F8]", "Percent")},
            {"BitBtn15", t("Multiplikation", "Multiplication")},
            {"BitBtn16", t("Eingabe löschen [F9]", "Clear input")},
            {"BitBtn17", t("x hoch n", "x to the power of n")},
            {"BitBtn18", t("Quadratwurzel", "Square root")},
            {"BitBtn19", t("Berechnen", "Calculate")},
            {"BitBtn20", t("Umgekehrtes Vorzeichen", "Opposite sign")},
            {"BitBtn22",
             t("Berechnung/Formel direkt ins Textfeld eingeben",
               "Enter calculation/formula into textbox")},
            {"BitBtn23", t("Dezimalzeichen", "Decimal separator")},
            {"BitBtn24", t("1 durch x", "1 over x")},
            {"BitBtn25", t("In den Speicher", "Memory in")},
            {"BitBtn26", t("Aus dem Speicher", "Memory out")},
            {"BitBtn27", t("Speicher löschen", "Memory clear")},
        }},
        t("Ungültige Eingabe", "Invalid input"),
        t("Keine Berechnung vorhanden! Aktivieren Sie den Bearbeitungsmodus und geben Sie eine "
          "Berechnung ein",
          "No calculation found! Activate edit mode and enter a calculation"),
        t("Berechnung speichern", "Save calculation"),
        t("Berechnung gespeichert", "Calculation saved"),
        t("Konvertierungsfehler!", "Convert error!"),
    };
    return texts;
}

QString subtotalCaption(Language language)
{
    // Any language other than German gets the English caption.
    return language != Language::German ? QStringLiteral("Subtotal")
                                        : QStringLiteral("Zwischensumme");
}

QString vatConvertErrorText() { return QStringLiteral("Convert error float"); }

VatWindowFigures vatWindowFigures(const QString& netto, const QString& tax, const QString& brutto,
                                  const QLocale& locale)
{
    // out starts as a copy of the three fields. A step that fails leaves its target as the caller
    // passed it.
    VatWindowFigures out{netto, tax, brutto, 0};
    // Each step reads its two fields anew, in 32-bit floats like the keys.
    auto combine = [&](const QString& a, bool subtract, QString& target) {
        const std::optional<float> x = readSingle(a, locale);
        // Tax is read anew in each step. A bad tax field therefore counts as two errors when both
        // brutto and netto are filled.
        const std::optional<float> t = readSingle(out.tax, locale);
        if (!x || !t) {
            ++out.conversionErrors;
            return;
        }
        const float r = subtract ? *x - *t : *x + *t;
        target = common::formatFixed(r, 2, locale);
    };
    // The brutto step runs first, so the netto step reads the netto it just wrote. For example,
    // brutto "119,00" with tax "19,00" gives netto "100,00", and then brutto is rewritten as
    // "119,00". When both fields are blank, nothing runs and the error count stays 0.
    if (!common::trimmed(out.brutto).isEmpty())
        combine(out.brutto, true, out.netto);
    if (!common::trimmed(out.netto).isEmpty())
        combine(out.netto, false, out.brutto);
    return out;
}

std::array<QString, 2> vatButtonCaptions(Language language)
{
    if (language != Language::German)
        return {QStringLiteral("Close"), QStringLiteral("Copy")};
    return {QStringLiteral("Schliessen"), QStringLiteral("Kopieren")};
}

std::optional<VatField> vatFieldForChoice(int auswahl)
{
    // Choices outside 0 to 2 give nothing, and the caller then has no field to copy.
    switch (auswahl) {
    case 0: return VatField::Brutto;
    case 1: return VatField::Netto;
    case 2: return VatField::Tax;
    default: return std::nullopt;
    }
}

// A blank formula still gives one line; saveFormulaFile filters blanks before it gets here.
QStringList formulaFileLines(const QString& formula) { return {common::trimmed(formula)}; }

// The input line holds one line; further lines join with a blank, which the
// formula language reads like the line break it replaces.
QString formulaFromLines(const QStringList& lines) { return lines.join(QLatin1Char(' ')); }

EvalOutcome<long double> computeFormula(QStringView formula, const QLocale& locale,
                                        FormulaKind& kind)
{
    // A whole pass the compiler can vectorise: QStringView's search for one
    // character costs several times more on formulas this short.
    const char16_t* chars = formula.utf16();
    // Only whether the count is nonzero matters. Any "^" anywhere sends the whole formula to the
    // power-expression evaluator, which takes no locale.
    unsigned powers = 0;
    for (qsizetype i = 0; i < formula.size(); ++i)
        powers += chars[i] == u'^';
    if (powers != 0) {
        kind = FormulaKind::Power;
        return evaluateExpression(formula);
    }
    // formula must not be empty, because back() has no character to return otherwise; evaluateInto
    // rules out blank formulas first. For example, "3+4+" is a subtotal and evaluates "3+4" to 7.
    const bool subtotal = !isCompleteEnding(formula.back());
    kind = subtotal ? FormulaKind::Subtotal : FormulaKind::Whole;
    return evaluateFormulaLanguage(subtotal ? formula.chopped(1) : formula, locale);
}

QString formatTwoDecimals(long double value, const QLocale& locale)
{
    // Narrowing to double only serves the finiteness test: infinity and NaN get the general
    // format, because a fixed format would have no digits to show.
    const auto d = static_cast<double>(value);
    if (!std::isfinite(d))
        return common::formatGeneral(value, locale);
    return common::formatFixed(d, 2, locale);
}

QLocale numberLocale(const QLocale& user)
{
    const QString separator = user.decimalPoint();
    if (separator == QLatin1String(",") || separator == QLatin1String("."))
        return user;
    // Only the decimal separator of the locale is used, and C writes ".".
    return QLocale::c();
}

// The texts start in German whatever the locale; only the number format follows the user.
Calculator::Calculator(const QLocale& locale)
    : locale_(numberLocale(locale)), texts_(languageTexts(Language::German))
{
}

Effect Calculator::formShow()
{
    // Each showing resets the language to German, even when English was chosen before.
    setLanguage(Language::German);
    inputMode_ = InputMode::Keypad;
    powerBase_.clear();
    tempSum_ = false;
    // Keypad mode after every showing, also when the window was hidden in
    // edit mode: the indicator goes, so the line must not stay editable.
    inputReadOnly_ = true;
    Effect e;
    e.input = QString();
    e.inputReadOnly = true;
    e.indicatorVisible = false;
    e.focusInput = true;
    return e;
}

void Calculator::setLanguage(Language language)
{
    language_ = language;
    texts_ = languageTexts(language);
}

Effect Calculator::press(Key key, const QString& input)
{
    switch (key) {
    // clang-format off
    case Key::Digit0: case Key::Digit1: case Key::Digit2: case Key::Digit3: case Key::Digit4:
    case Key::Digit5: case Key::Digit6: case Key::Digit7: case Key::Digit8: case Key::Digit9:
        // This relies on Digit0 to Digit9 being consecutive and in order in Key: Digit7 gives '0'
        // + 7 = '7'.
        return digit(input, QChar(u'0' + (int(key) - int(Key::Digit0))));
    // clang-format on
    case Key::Point: return digit(input, QLatin1Char('.'));
    case Key::Plus: return operatorKey(QLatin1Char('+'), input);
    case Key::Minus: return operatorKey(QLatin1Char('-'), input);
    case Key::Divide: return operatorKey(QLatin1Char('/'), input);
    case Key::Multiply: return operatorKey(QLatin1Char('*'), input);
    case Key::Percent: return percent(input);
    case Key::ClearEntry: return clearEntry();
    case Key::Power: return powerKey(input);
    case Key::SquareRoot: return squareRoot(input);
    case Key::ChangeSign: return changeSign(input);
    case Key::Reciprocal: return reciprocal(input);
    case Key::MemoryIn: return memoryIn(input);
    case Key::MemoryOut: return memoryOut(input);
    case Key::MemoryClear: return memoryClear();
    case Key::Equals: return equals(input);
    case Key::Edit: return editKey();
    case Key::HexToInt: return hexToInt(input);
    case Key::IntToHex: return intToHex(input);
    case Key::Integer: return integerPart(input);
    case Key::VatPlus: return vatPlus(input);
    case Key::VatMinus: return vatMinus(input);
    case Key::ClearInput: return clearInput();
    }
    // Reached only for a value outside the enumerators; it returns an Effect that changes nothing.
    return {};
}

Effect Calculator::digit(const QString& input, QChar character)
{
    Effect e;
    // Nothing is checked here. A second "." or a digit after a finished result is simply appended.
    e.input = input + character;
    e.focusInput = true;
    e.caretToEnd = true;
    return e;
}

Effect Calculator::editKey()
{
    Effect e;
    // The mode follows the read-only flag. Coming from power mode (read-only), the key therefore
    // switches to edit mode and drops the pending base; formulaText_ stays as it is.
    inputReadOnly_ = !inputReadOnly_;
    inputMode_ = inputReadOnly_ ? InputMode::Keypad : InputMode::Edit;
    powerBase_.clear();
    e.inputReadOnly = inputReadOnly_;
    e.indicatorVisible = !inputReadOnly_;
    e.input = QString();
    e.focusInput = true;
    return e;
}

Effect Calculator::clearInput()
{
    Effect e;
    e.input = QString();
    return e;
}

Effect Calculator::operatorKey(QChar op, const QString& input)
{
    Effect e;
    if (inputMode_ == InputMode::Edit) {
        // The input line already holds the formula typed so far; counting it
        // twice would corrupt the formula. Only a keypad formula still waiting
        // for its operand is carried in; a finished one (the formula of the
        // last "=", or a key's formula left by a failure) would glue the
        // shown number onto its last operand.
        const bool pending = !formulaText_.isEmpty() && !isCompleteEnding(formulaText_.back());
        // For example, formulaText_ "5+" with the line "5+3" gives "5+3*". The same "5+" with a
        // line "7" that lacks the prefix gives "5+7*".
        if (pending && !input.startsWith(formulaText_))
            formulaText_ += input + op;
        else
            formulaText_ = input + op;
        e.input = formulaText_;
        e.caretToEnd = true;
    } else {
        // Keypad mode: "12" then "+" makes formulaText_ "12+" and clears the line for the next
        // operand.
        formulaText_ += input + op;
        e.input = QString();
    }
    return e;
}

Effect Calculator::percent(const QString& input)
{
    // In edit mode the operator key has put the pending formula into the
    // line; taking the whole line as the percentage would count it twice.
    QString operand = input;
    // Keypad example: formulaText_ "200+" with "10" gives keyed "200+10%". The formula becomes
    // "200+(200/100 *10)", which evaluates to 220.
    if (inputMode_ == InputMode::Edit && !formulaText_.isEmpty() && input.startsWith(formulaText_))
        operand = input.mid(formulaText_.size());
    const QString keyed = formulaText_ + operand + QLatin1Char('%');
    Effect e = evaluatePercent(operand);
    // On failure nothing is recorded and formulaText_ keeps what the evaluation left of it, so a
    // further "%" extends it again.
    if (e.errorReport)
        return e;
    record(e, keyed);
    formulaText_.clear();
    e.focusInput = true;
    return e;
}

Effect Calculator::clearEntry()
{
    Effect e;
    e.input = QString();
    formulaText_.clear();
    e.focusInput = true;
    tempSum_ = false;
    return e;
}

Effect Calculator::powerKey(const QString& input)
{
    Effect e;
    // A pending keypad formula is dropped; x to the power n always starts from the shown number
    // alone.
    formulaText_.clear();
    powerBase_ = input;
    inputMode_ = InputMode::Power;
    e.input = QString();
    e.focusInput = true;
    return e;
}

Effect Calculator::squareRoot(const QString& input)
{
    Effect e;
    // A blank line is ignored without focusing the input line.
    if (common::trimmed(input).isEmpty())
        return e;
    const std::optional<float> x = readSingle(input, locale_);
    // Negative input and text that does not read as a number both give the invalid-input message;
    // 0 is accepted. The result ignores the rounding switch and is always written in general
    // format.
    if (!x || *x < 0) {
        e.message = Message{common::MessageKind::Error, texts_.textInvalidInput};
    } else {
        const float r = std::sqrt(*x);
        e.input = common::formatGeneral(r, locale_);
        formulaText_.clear();
        record(e, QStringLiteral("√") + input);
    }
    e.focusInput = true;
    e.caretToEnd = true;
    return e;
}

Effect Calculator::evaluateKeyFormula(const QString& formula, bool caretToEnd, bool keep)
{
    // The key's formula replaces any pending one. After a failure it stays in formulaText_, which
    // operatorKey then treats as finished when it ends in a digit.
    formulaText_ = formula;
    Effect e = evaluateFormula();
    if (e.errorReport)
        return e;
    if (keep)
        record(e, formula);
    formulaText_.clear();
    e.focusInput = true;
    e.caretToEnd = caretToEnd;
    return e;
}

Effect Calculator::changeSign(const QString& input)
{
    if (common::trimmed(input).isEmpty()) {
        Effect e;
        e.focusInput = true;
        e.caretToEnd = true;
        return e;
    }
    // A sign change is no calculation of the user's: the tape skips it.
    return evaluateKeyFormula(input + QStringLiteral("*-1"), true, false);
}

Effect Calculator::reciprocal(const QString& input)
{
    // For example, "4" becomes "1/4": the line shows 0.25 and the tape gets "1/4".
    return evaluateKeyFormula(QStringLiteral("1/") + input, false, true);
}

Effect Calculator::paste(const QString& clipboard)
{
    Effect e;
    const QString text = common::trimmed(clipboard);
    if (text.isEmpty())
        return e;
    const bool oneLine = !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
    // Power mode takes an exponent, so a number, also when the line is editable.
    const bool accepted = inputMode_ == InputMode::Edit
        || common::parseDecimal(withSeparator(text, locale_), locale_);
    if (!oneLine || !accepted) {
        e.message = Message{common::MessageKind::Error, texts_.textInvalidInput};
        return e;
    }
    // The read-only flag and the mode move together in editKey and formShow, so replace means
    // keypad or power mode and insert means edit mode.
    if (inputReadOnly_)
        e.input = text;
    else
        e.insert = text;
    return e;
}

Effect Calculator::memoryIn(const QString& input)
{
    Effect e;
    // An empty line still sets the memory (to an empty text). Unlike MC, this makes memoryOut act
    // on it.
    memVal_ = input;
    e.focusInput = true;
    return e;
}

Effect Calculator::memoryOut(const QString& input)
{
    Effect e;
    if (!memVal_)
        return e;
    // In edit and power mode the memory is appended, so it can complete a typed formula or an
    // exponent.
    e.input = inputMode_ == InputMode::Keypad ? *memVal_ : input + *memVal_;
    e.focusInput = true;
    return e;
}

Effect Calculator::memoryClear()
{
    Effect e;
    memVal_.reset();
    e.focusInput = true;
    return e;
}

Effect Calculator::equals(const QString& input)
{
    Effect e;
    // "=" always clears the subtotal flag first, also when the evaluation then fails or there is
    // nothing to evaluate.
    tempSum_ = false;
    guarded(e, [&]() -> EvalOutcome<void> {
        if (inputMode_ == InputMode::Power) {
            // A blank base does nothing and leaves power mode on, still waiting for a base.
            if (common::trimmed(powerBase_).isEmpty())
                return {};
            const EvalOutcome<float> b = parseSingle(powerBase_, locale_);
            if (!b)
                return b.failure();
            const EvalOutcome<float> x = parseSingle(input, locale_);
            if (!x)
                return x.failure();
            const EvalOutcome<float> power = powerOfSingles(*b, *x);
            if (!power)
                return power.failure();
            // Powers ignore the rounding switch and are shown in general format. Only success
            // returns to keypad mode; a failure keeps the base and power mode for another try.
            e.input = common::formatGeneral(*power, locale_);
            record(e, powerBase_ + QLatin1Char('^') + input);
            powerBase_.clear();
            inputMode_ = InputMode::Keypad;
        } else if (inputMode_ == InputMode::Edit) {
            // In edit mode the formula stays in formulaText_ after success. saveProposal then
            // offers it, and operatorKey sees it as complete.
            formulaText_ = input;
            if (EvalOutcome<void> done = evaluateInto(e); !done)
                return done;
            powerBase_.clear();
            recordCalculation(e, input);
        } else {
            formulaText_ += input;
            // The keyed text is copied before evaluateInto, which turns commas into full stops and
            // may chop the last character.
            const QString keyed = formulaText_;
            if (EvalOutcome<void> done = evaluateInto(e); !done)
                return done;
            formulaText_.clear();
            recordCalculation(e, keyed);
        }
        return {};
    });
    return e;
}

Effect Calculator::hexToInt(const QString& input)
{
    Effect e;
    const QString t = common::trimmed(input);
    if (t.isEmpty()) {
        e.message = Message{common::MessageKind::Error, texts_.textInvalidInput};
        return e;
    }
    // editKey's effect is kept (the line becomes editable and the indicator shows); its cleared
    // input is replaced below.
    if (inputMode_ != InputMode::Edit)
        e = editKey();
    std::optional<std::int32_t> v = readHex(t);
    if (!v) {
        e.message = Message{common::MessageKind::Error, texts_.textConvertError};
        // An invalid hex text shows 0 along with the conversion error. For example, "ff" shows 255
        // and "FFFFFFFF" shows -1.
        v = 0;
    }
    e.input = QString::number(*v);
    return e;
}

Effect Calculator::intToHex(const QString& input)
{
    Effect e;
    if (common::trimmed(input).isEmpty())
        return e;
    const std::optional<std::int32_t> n = readCut(input, locale_);
    if (!n) {
        e.message = Message{common::MessageKind::Error, texts_.textInvalidInput};
        return e;
    }
    // The unsigned cast writes negatives in two's complement: "-1" gives "FFFFFFFF" and "255,9"
    // gives "FF". Because the number is read as a float, 16777217 is read as 16777216 and gives
    // "1000000".
    e.input = QString::number(static_cast<std::uint32_t>(*n), 16).toUpper();
    return e;
}

Effect Calculator::integerPart(const QString& input)
{
    Effect e;
    rounding_ = false; // switching off rewrites nothing
    e.rounding = false;
    // Text that does not read as a number leaves the line unchanged; otherwise "-3,7" shows -3.
    if (const std::optional<std::int32_t> n = readCut(common::trimmed(input), locale_))
        e.input = QString::number(*n);
    return e;
}

Effect Calculator::setRounding(bool on, const QString& input)
{
    Effect e;
    // An unchanged state rewrites nothing. vat relies on this: when rounding is already on,
    // e.input stays unset and the raw input is used.
    if (on == rounding_)
        return e;
    rounding_ = on;
    if (!on || common::trimmed(input).isEmpty())
        return e;
    // This parses in double, not float, and writes two decimals: "3,14159" gives "3,14".
    if (const std::optional<double> x = common::parseDecimal(input, locale_))
        e.input = common::formatFixed(*x, 2, locale_);
    return e;
}

Effect Calculator::vatPlus(const QString& input) { return vat(input, true); }

Effect Calculator::vatMinus(const QString& input) { return vat(input, false); }

Effect Calculator::vat(const QString& input, bool addTax)
{
    Effect e = setRounding(true, input);
    e.rounding = true;
    // The text with the locale's separator goes into the formula; evaluateInto later turns commas
    // back into full stops.
    const QString s = withSeparator(common::trimmed(e.input.value_or(input)), locale_);
    const std::optional<float> first = readSingle(s, locale_);
    if (!first) {
        e.message = Message{common::MessageKind::Error, texts_.textInvalidInput};
        return e;
    }
    // For example, "Ust+" on 100 gives "100*1.19", and rounding shows 119,00. From that, the
    // figures are gross 119, net 100 and tax 19,00. "Ust-" on 119 divides instead, giving a net of
    // 100,00.
    formulaText_ = s + (addTax ? QStringLiteral("*1.19") : QStringLiteral("/1.19"));
    const QString formula = formulaText_;
    Effect evaluated = evaluateFormula();
    if (evaluated.errorReport) {
        e.errorReport = evaluated.errorReport;
        return e;
    }
    // record reads evaluated.input, so the tape gets the rounded result shown. The flag is then
    // copied into the effect actually returned.
    record(evaluated, formula);
    e.historyAdded = evaluated.historyAdded;
    if (evaluated.input)
        e.input = evaluated.input;
    e.subtotalCaption = evaluated.subtotalCaption;
    const QString shown = common::trimmed(e.input.value_or(input));
    const std::optional<float> second = readSingle(shown, locale_);
    // When the shown result cannot be read back as a float, the line and tape are updated but the
    // VAT window is not opened.
    if (!second)
        return e;
    const float gross = addTax ? *second : *first;
    const float net = addTax ? *first : *second;
    // The tax is the difference of the two floats, so it carries their rounding, not the rounded
    // text's.
    const float tax = gross - net;
    VatFigures figures;
    figures.curLanguage = language_;
    figures.tax = common::formatFixed(tax, 2, locale_);
    if (addTax) {
        figures.brutto = shown;
        figures.taxLabel = language_ != Language::German ? QStringLiteral("Sales taxes")
                                                         : QStringLiteral("Umsatzsteuer");
    } else {
        figures.netto = shown;
        figures.taxLabel = language_ != Language::German ? QStringLiteral("Tax")
                                                         : QStringLiteral("UST");
    }
    e.vat = figures;
    return e;
}

void Calculator::vatWindowClosed()
{
    formulaText_.clear();
    tempSum_ = false;
}

Effect Calculator::copyVatField(const QString& fieldText)
{
    Effect e;
    const QString value = common::trimmed(fieldText);
    // Only the trimmed value goes into memory; the window puts the untrimmed field on the
    // clipboard.
    memVal_ = value;
    e.message = Message{common::MessageKind::Plain, QStringLiteral("Wert kopiert: ") + value};
    return e;
}

std::optional<QString> Calculator::saveProposal(const QString& input, Effect* effect) const
{
    // A pending formula wins and is proposed untrimmed. Otherwise the trimmed line is proposed.
    // effect may be null when the caller needs no message.
    const QString s = common::trimmed(formulaText_).isEmpty() ? common::trimmed(input)
                                                              : formulaText_;
    if (s.isEmpty()) {
        if (effect)
            effect->message = Message{common::MessageKind::Information, texts_.textNoCalculation};
        return std::nullopt;
    }
    return s;
}

common::Status Calculator::saveFormulaFile(const QString& path, const QString& formula) const
{
    // A blank formula returns a default Status without touching the file.
    if (common::trimmed(formula).isEmpty())
        return {};
    return common::writeLines(path, formulaFileLines(formula));
}

Effect Calculator::loadBegin()
{
    // Inside edit mode this changes nothing; outside it, editKey also clears the line.
    if (inputMode_ != InputMode::Edit)
        return editKey();
    return {};
}

Effect Calculator::loadFormulaFile(const QString& path)
{
    Effect e;
    // The mode is not changed here; loadBegin is meant to run first, so the loaded formula lands
    // in an editable line.
    if (const auto lines = common::readLines(path))
        e.input = formulaFromLines(*lines);
    else
        e.errorReport = lines.failure().message;
    return e;
}

Effect Calculator::takeUp(const HistoryEntry& entry) const
{
    Effect e;
    // Edit mode takes the formula, so it can be changed and evaluated again; the other modes take
    // only the result.
    e.input = inputMode_ == InputMode::Edit ? entry.formula : entry.result;
    e.focusInput = true;
    e.caretToEnd = true;
    return e;
}

void Calculator::record(Effect& shown, const QString& formula)
{
    if (!history_)
        return;
    // Subtotal keys fill subtotal and leave input unset, so subtotal is checked first. A blank
    // evaluation fills neither and records nothing.
    const std::optional<QString>& result = shown.subtotal ? shown.subtotal : shown.input;
    if (!result)
        return;
    history_->add({formula, *result});
    shown.historyAdded = true;
}

void Calculator::recordCalculation(Effect& shown, const QString& formula)
{
    // "=" on a bare number calculates nothing; the tape would only repeat
    // it (holding Enter would fill it).
    if (!history_)
        return;
    // The same separator handling as paste: "5" or "5,0" is not recorded, but "5+0" is.
    if (!common::parseDecimal(withSeparator(common::trimmed(formula), locale_), locale_))
        record(shown, formula);
}

Effect Calculator::evaluateFormula()
{
    Effect e;
    guarded(e, [&] { return evaluateInto(e); });
    return e;
}

Effect Calculator::evaluatePercent(const QString& input)
{
    Effect e;
    guarded(e, [&] {
        if (EvalOutcome<void> extended = extendByPercentage(input); !extended)
            return extended;
        return evaluateInto(e);
    });
    return e;
}

EvalOutcome<void> Calculator::extendByPercentage(const QString& input)
{
    if (formulaText_.endsWith(QLatin1Char('*'))) {
        formulaText_ += input + QStringLiteral("/100");
        return {};
    }
    // After a failed "%" the formula is still pending, and every further "%"
    // wraps it once more: doubling without end would exhaust the memory.
    // Checked before the base is copied: held "%" repeats this failure.
    constexpr qsizetype maxFormula = 100000;
    // The trailing operator is not part of the base. The new text holds the base about twice, plus
    // the input, so half the limit bounds the result.
    const qsizetype baseSize = formulaText_.isEmpty() ? 0 : formulaText_.size() - 1;
    if (baseSize + input.size() > maxFormula / 2)
        return EvalFailure{floaterror::tooComplex()};
    // chopped(1) drops the operator: "200+" gives the base "200".
    QString base = formulaText_.isEmpty() ? QString() : formulaText_.chopped(1);
    if (isCompound(base))
        base = QLatin1Char('(') + base + QLatin1Char(')');
    // With no pending formula the base is empty, and the term reads "(/100 *x)".
    formulaText_ += QLatin1Char('(') + base + QStringLiteral("/100 *") + input + QLatin1Char(')');
    return {};
}

QString Calculator::formatResult(long double v) const
{
    // Rounding on gives two decimals; otherwise the general format is used.
    return rounding_ ? formatTwoDecimals(v, locale_) : common::formatGeneral(v, locale_);
}

EvalOutcome<void> Calculator::evaluateInto(Effect& e)
{
    // This is reset first, so a blank formula returns success with tempSum_ false and leaves the
    // effect untouched.
    tempSum_ = false;
    if (common::isBlank(formulaText_))
        return {};
    // The formula is changed in place, so callers copy the keyed text before this point.
    formulaText_.replace(QLatin1Char(','), QLatin1Char('.'));
    FormulaKind kind;
    const EvalOutcome<long double> computed = computeFormula(formulaText_, locale_, kind);
    if (!computed) {
        // A failed subtotal leaves the formula without its last character.
        if (!formulaText_.contains(QLatin1Char('^')) && !isCompleteEnding(formulaText_.back())) {
            formulaText_.chop(1);
            tempSum_ = true;
        }
        return computed.failure();
    }
    const long double value = *computed;
    tempSum_ = kind == FormulaKind::Subtotal;
    // A power result has no subtotal caption and ignores the subtotal window, just as
    // computeFormula never marks a power as a subtotal.
    if (kind == FormulaKind::Power) {
        e.input = formatResult(value);
        return {};
    }
    e.subtotalCaption = subtotalCaption(language_);
    if (tempSum_) {
        // Subtotals always show two decimals in the subtotal window and leave the input line as it
        // is.
        e.subtotal = formatTwoDecimals(value, locale_);
        e.focusInput = true;
    } else {
        e.input = formatResult(value);
    }
    return {};
}

} // namespace zifrel
