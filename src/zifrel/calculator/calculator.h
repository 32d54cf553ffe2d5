#pragma once

#include "common/core/dialogs.h"
#include "zifrel/engine/evalerror.h"
#include "zifrel/calculator/history.h"
#include "zifrel/calculator/language.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

// The calculator's state and every key as an operation on it. The window
// passes what it shows (the input line's text) and applies the returned
// Effect; nothing here touches a widget, so each key is testable alone.
namespace zifrel {

// A message box for the window to show: Error, Information or Plain.
struct Message {
    common::MessageKind kind = common::MessageKind::Error;
    QString text;
};

// The VAT window's fields as a key hands them over (the window fills the
// empty one when shown, see vatWindowFigures) and the caption of its tax label.
struct VatFigures {
    QString netto;
    QString tax;
    QString brutto;
    QString taxLabel;
    Language curLanguage = Language::German;
};

// What the window shows after an operation. An unset field leaves its control
// as it is. applyEffect (effectview.h) shows the fields in their order: input,
// read-only flag, indicator, rounding switch, subtotal window, focus and
// caret, then the message, the error report and last the VAT window.
struct Effect {
    std::optional<QString> input;           // new text of Edit1
    std::optional<QString> insert;          // text to insert at Edit1's caret, over its selection
    std::optional<bool> inputReadOnly;      // new read-only flag of Edit1
    std::optional<bool> indicatorVisible;   // edit-mode picture Image1
    std::optional<bool> rounding;           // set CheckBoxRunden without running its click handling
    std::optional<QString> subtotalCaption; // Label1 of the subtotal window
    std::optional<QString>
        subtotal;            // EditFormel of the subtotal window; show it non-modal if hidden
    bool focusInput = false; // give Edit1 the focus (a click on a key selects all then)
    bool caretToEnd = false; // then put the caret at the end, nothing selected
    bool beep = false;       // warning beep (no key asks for it today)
    std::optional<Message> message; // message box to show
    std::optional<QString>
        errorReport; // failure text for common::reportError (it adds the full stop)
    std::optional<VatFigures>
        vat;                   // show TFormSumme modally with these, then call vatWindowClosed()
    bool historyAdded = false; // the key added the history's last entry
};

// Every key of the window, for press(); the window's key routing maps the
// keyboard onto these.
// clang-format off
enum class Key {
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Point,       // "." (always a full stop)
    Plus, Minus, Divide, Multiply,
    Percent,     // "%"
    ClearEntry,  // "CE"
    Power,       // x to the power n
    SquareRoot,  // "√"
    ChangeSign,  // "+/-"
    Reciprocal,  // "1/x"
    MemoryIn,    // "M+" (also Esc)
    MemoryOut,   // "M-"
    MemoryClear, // "MC"
    Equals,      // "=" (also Enter)
    Edit,        // "Edit" key
    HexToInt,    // "Hex->Int"
    IntToHex,    // "Int->Hex"
    Integer,     // "Ganzzahl"
    VatPlus,     // "Ust+" (also F7)
    VatMinus,    // "Ust-"
    ClearInput,  // Delete/Backspace in keypad and power mode
};
// clang-format on

// One hint of a key that changes with the language.
struct KeyHint {
    const char* objectName;
    QString hint;
};

// The texts ApplyLanguage writes for one language.
struct LanguageTexts {
    std::array<KeyHint, 13> hints;
    QString textInvalidInput;
    QString textNoCalculation;
    QString textSaveCalculation;
    QString textCalculationSaved;
    QString textConvertError;
};

// The texts of a language; any value but German reads as English.
LanguageTexts languageTexts(Language language);
// Caption of the subtotal window's label: "Zwischensumme" / "Subtotal".
QString subtotalCaption(Language language);

// What the VAT window shows after its on-show computation.
struct VatWindowFigures {
    QString netto;
    QString tax;
    QString brutto;
    int conversionErrors = 0; // failing steps; each shows vatConvertErrorText() as an error
};

// The VAT window's on-show step: brutto - tax gives netto, then netto + tax
// gives brutto, in 32-bit floats, written "0.00".
VatWindowFigures vatWindowFigures(const QString& netto, const QString& tax, const QString& brutto,
                                  const QLocale& locale);

// "Convert error float" (English in both languages).
QString vatConvertErrorText();

// Captions of the VAT window's buttons: {close, copy}.
std::array<QString, 2> vatButtonCaptions(Language language);

// Field of the VAT window chosen in TFormSelect (0 Brutto, 1 Netto, 2 Steuer), or none.
enum class VatField { Brutto, Netto, Tax };
std::optional<VatField> vatFieldForChoice(int auswahl);

// Formula files: one line, the formula trimmed, CR LF.
QStringList formulaFileLines(const QString& formula);
// The input-line text of a loaded formula file: its lines joined, without the final line break.
QString formulaFromLines(const QStringList& lines);

// How the input line takes keys: in keypad mode the keys build the formula
// and the line is read-only; in edit mode the formula is typed into the line;
// power mode waits for the exponent after x to the power n.
enum class InputMode { Keypad, Edit, Power };

// How "=" takes a formula: as a whole, as a power expression or as a subtotal.
enum class FormulaKind : std::uint8_t { Whole, Power, Subtotal };

// What "=" computes for a formula that is not blank, its commas already full
// stops: a formula with "^" goes to the power-expression evaluator; any other
// that does not end in a digit or ")" is a subtotal, the value of the formula
// without its last character. A failure comes back with the evaluator's
// message, never thrown.
EvalOutcome<long double> computeFormula(QStringView formula, const QLocale& locale,
                                        FormulaKind& kind);

// A result in two decimals, as rounding shows it and the subtotal window
// always does (general format when it is not finite).
QString formatTwoDecimals(long double value, const QLocale& locale);

// The locale the calculator writes its numbers in and reads them back with:
// the user's when its decimal separator is "," or "."; otherwise (Arabic,
// Persian) one that writes a full stop, since formulas know no other.
QLocale numberLocale(const QLocale& user);

class Calculator {
public:
    // The user's locale (German in tests); numbers go through numberLocale() of it.
    explicit Calculator(const QLocale& locale);

    // State.
    const QString& formulaText() const { return formulaText_; }
    InputMode inputMode() const { return inputMode_; }
    const QString& powerBase() const { return powerBase_; }
    bool tempSum() const { return tempSum_; }
    const std::optional<QString>& memVal() const { return memVal_; }
    Language language() const { return language_; }
    bool rounding() const { return rounding_; }
    bool inputReadOnly() const { return inputReadOnly_; }
    const QLocale& locale() const { return locale_; }
    const QString& textInvalidInput() const { return texts_.textInvalidInput; }
    const QString& textNoCalculation() const { return texts_.textNoCalculation; }
    const QString& textSaveCalculation() const { return texts_.textSaveCalculation; }
    const QString& textCalculationSaved() const { return texts_.textCalculationSaved; }
    const QString& textConvertError() const { return texts_.textConvertError; }
    const LanguageTexts& texts() const { return texts_; }

    // Direct setter for the fuzz target.
    void setFormulaText(const QString& text) { formulaText_ = text; }

    // The tape that results and subtotals are added to; none by default, so
    // that an evaluation without a window keeps nothing.
    void setHistory(History* history) { history_ = history; }
    History* history() const { return history_; }
    // A click on a history entry: its result into the input line, or in edit
    // mode its formula.
    Effect takeUp(const HistoryEntry& entry) const;

    // FormShow: resets mode, language (German), TempSum; clears Edit1, makes it read-only, hides
    // the indicator.
    Effect formShow();
    // DeutschClick / EnglischClick: sets Language and applies its texts (see texts()).
    void setLanguage(Language language);

    // Runs the key `key` on the input line's text `input`.
    Effect press(Key key, const QString& input);

    // Digit and "." keys: append the character, focus, caret to the end.
    Effect digit(const QString& input, QChar character);
    // "Edit" key: toggles keypad/edit mode by the read-only flag; clears the input line.
    Effect editKey();
    // Delete/Backspace in keypad or power mode: clears the input line, FormulaText stays.
    Effect clearInput();
    // "+", "-", "/", "*": moves the input with the operator into FormulaText.
    Effect operatorKey(QChar op, const QString& input);
    // "%": percentage of the pending formula, evaluated; FormulaText emptied on success.
    Effect percent(const QString& input);
    // "CE": clears input line and FormulaText, TempSum false; mode and memory stay.
    Effect clearEntry();
    // x to the power n: PowerBase := input, power mode, input cleared.
    Effect powerKey(const QString& input);
    // "√": square root in 32-bit floats, or TextInvalidInput.
    Effect squareRoot(const QString& input);
    // "+/-": evaluates input*-1.
    Effect changeSign(const QString& input);
    // "1/x": evaluates 1/input.
    Effect reciprocal(const QString& input);
    // Ctrl+V with the clipboard's text: one line, trimmed; where the line is
    // read-only (keypad and power mode) a number as the keys read numbers,
    // which replaces the line, in edit mode any text, inserted. Otherwise
    // TextInvalidInput and the line stays. An empty clipboard does nothing.
    Effect paste(const QString& clipboard);
    // "M+" (and Esc): memory := the input line's text, unchanged.
    Effect memoryIn(const QString& input);
    // "M-": brings the memory into the input line (replaces in keypad mode, appends otherwise).
    Effect memoryOut(const QString& input);
    // "MC": empties the memory.
    Effect memoryClear();
    // "=" (and Enter): power, edit or keypad evaluation.
    Effect equals(const QString& input);
    // "Hex->Int": hexadecimal to decimal, switching to edit mode first.
    Effect hexToInt(const QString& input);
    // "Int->Hex": decimal (32-bit float, cut) to hexadecimal.
    Effect intToHex(const QString& input);
    // "Ganzzahl": switches rounding off, cuts the decimals.
    Effect integerPart(const QString& input);
    // CheckBoxRunden changed by the user: on rewrites the input with "0.00".
    Effect setRounding(bool on, const QString& input);
    // "Ust+": input is net; gross into the input line, then the VAT window.
    Effect vatPlus(const QString& input);
    // "Ust-": input is gross; net into the input line, then the VAT window.
    Effect vatMinus(const QString& input);
    // The VAT window has closed: FormulaText empty, TempSum false.
    void vatWindowClosed();
    // VAT window "Kopieren" with the chosen field's text: memory := trimmed text; returns the
    // plain message "Wert kopiert: ..." (the window puts the untrimmed text on the clipboard).
    Effect copyVatField(const QString& fieldText);

    // "Berechnung speichern", first step: the formula to propose in TFormSaveRech, or the
    // TextNoCalculation information message in Effect::message (then nothing is proposed).
    std::optional<QString> saveProposal(const QString& input, Effect* effect) const;
    // Writes a formula file (the text trimmed; an empty text writes nothing); a
    // failure's text is for the error report.
    common::Status saveFormulaFile(const QString& path, const QString& formula) const;
    // "Berechnung laden", first step: switches to edit mode when not in it.
    Effect loadBegin();
    // "Berechnung laden" after the open dialog: the file's formula into the input line,
    // or the error report when it can't be read.
    Effect loadFormulaFile(const QString& path);

    // The evaluation every calculating key uses, on FormulaText.
    Effect evaluateFormula();
    // Extends FormulaText by the percentage term of `input` and evaluates it.
    Effect evaluatePercent(const QString& input);

private:
    // EvaluateFormula proper; a failure leaves FormulaText as far as it got.
    EvalOutcome<void> evaluateInto(Effect& effect);
    EvalOutcome<void> extendByPercentage(const QString& input);
    Effect evaluateKeyFormula(const QString& formula, bool caretToEnd, bool keep);
    // Adds `formula` with the result `shown` shows to the history.
    void record(Effect& shown, const QString& formula);
    // The same for a formula of "=", which adds nothing when it is a bare number.
    void recordCalculation(Effect& shown, const QString& formula);
    Effect vat(const QString& input, bool addTax);
    QString formatResult(long double value) const;

    QLocale locale_;
    QString formulaText_;
    InputMode inputMode_ = InputMode::Keypad;
    QString powerBase_;
    bool tempSum_ = false;
    std::optional<QString> memVal_;
    Language language_ = Language::German;
    bool rounding_ = false;
    bool inputReadOnly_ = true;
    LanguageTexts texts_;
    History* history_ = nullptr;
};

} // namespace zifrel
