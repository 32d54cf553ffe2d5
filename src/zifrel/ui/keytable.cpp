/*
 * Holds the calculator window's static tables as constexpr arrays in an anonymous namespace: the
 * keypad layout, the texts screen readers speak and the keyboard routes. Callers reach each table
 * only through a span accessor. The spans view arrays of static storage, so they stay valid for
 * the whole run. Keyboard input comes in two ways: keyRoutes maps Qt key codes, while
 * keyForCharacter maps the single character a press produced, whatever the layout or Shift state.
 */
#include "zifrel/ui/keytable.h"

namespace zifrel::ui {

namespace {

using K = zifrel::Key;
using P = Picture;

// Rows of the keypad grid: 0 the input line, 1 to 7 the keys.
constexpr KeyDef keys[] = {
    {"ButtonCipboard", "", 0, 6, 1, "In Zwischewnablage kopieren", false, P::Clipboard,
     std::nullopt},
    {"BitBtn16", "CE", 1, 0, 1, "Clear [F9]", false, P::None, K::ClearEntry},
    {"BitBtn1", "1", 1, 1, 1, "", false, P::None, K::Digit1},
    {"BitBtn2", "2", 1, 2, 1, "", false, P::None, K::Digit2},
    {"BitBtn3", "3", 1, 3, 1, "", false, P::None, K::Digit3},
    {"BitBtn13", "%", 1, 4, 1, "Prozent [F8]", false, P::None, K::Percent},
    {"BitBtn17", "", 1, 5, 1, "x to the power of n", false, P::Power, K::Power},
    {"BitBtn25", "M+", 2, 0, 1, "Memory in", true, P::None, K::MemoryIn},
    {"BitBtn4", "4", 2, 1, 1, "", false, P::None, K::Digit4},
    {"BitBtn5", "5", 2, 2, 1, "", false, P::None, K::Digit5},
    {"BitBtn6", "6", 2, 3, 1, "", false, P::None, K::Digit6},
    {"BitBtn14", "/", 2, 4, 1, "Division", false, P::None, K::Divide},
    {"BitBtn18", "√", 2, 5, 1, "Square root", false, P::None, K::SquareRoot},
    {"BitBtn26", "M-", 3, 0, 1, "Memory out", true, P::None, K::MemoryOut},
    {"BitBtn7", "7", 3, 1, 1, "", false, P::None, K::Digit7},
    {"BitBtn8", "8", 3, 2, 1, "", false, P::None, K::Digit8},
    {"BitBtn9", "9", 3, 3, 1, "", false, P::None, K::Digit9},
    {"BitBtn15", "*", 3, 4, 1, "Multiplication", false, P::None, K::Multiply},
    {"BitBtn23", ".", 3, 5, 1, "Decimal separator", false, P::None, K::Point},
    {"BitBtn27", "MC", 4, 0, 1, "Memory clear", true, P::None, K::MemoryClear},
    {"BitBtn10", "0", 4, 1, 1, "", false, P::None, K::Digit0},
    {"BitBtn11", "+", 4, 2, 1, "", false, P::None, K::Plus},
    {"BitBtn12", "-", 4, 3, 1, "", false, P::None, K::Minus},
    {"BitBtn24", "1/x", 4, 4, 1, "1 over x", false, P::None, K::Reciprocal},
    {"BitBtn20", "+/-", 4, 5, 1, "Vorzeichen umkehren", false, P::None, K::ChangeSign},
    {"ButtonHex", "Hex->Int", 5, 0, 2,
     "Edit-Mode aktivieren, um Hexzahl eizugeben. Dann umrechnen zu Integer", true, P::None,
     K::HexToInt},
    {"ButtonInt", "Int->Hex", 5, 2, 2, "Umrechnen von Integer zu Hexadizimal", true, P::None,
     K::IntToHex},
    {"ButtonNetto", "Ust-", 5, 4, 1, "Umsatzsteuer 19% berechnen [F7]", false, P::None,
     K::VatMinus},
    {"BitBtnUst", "Ust+", 5, 5, 1, "Umsatzsteuer 19% berechnen [F7]", false, P::None, K::VatPlus},
    {"ButtonGanz", "Ganzzahl", 6, 0, 3, "Nur Ganzzahl verwenden. Nachkommastellen abschneiden",
     true, P::None, K::Integer},
    {"BitBtn22", "Edit", 6, 3, 2, "Enter calculation straight into the text field", false, P::None,
     K::Edit},
    {"BitBtn19", "=", 7, 0, 5, "Calculate", false, P::None, K::Equals},
};

// Digits and the rounding switch speak by their captions; the calculator's
// other windows are named here too.
constexpr SpokenName spoken[] = {
    // The windows, whose captions stay empty.
    {"FormAbout", "Info", "About"},
    {"FormHelp", "Hilfe", "Help"},
    {"FormSaveRech", "Berechnung speichern", "Save calculation"},
    {"FormSelect", "Betrag wählen", "Choose amount"},
    {"FormSumme", "Umsatzsteuer", "Sales taxes"},
    {"ButtonMenu", "Menü", "Menu"},
    {"SpeedButtonHelp", "Hilfe", "Help"},
    {"ButtoniMini", "Minimieren", "Minimize window"},
    {"ButtonClose", "Beenden", "Quit"},
    {"Edit1", "Eingabe und Ergebnis", "Input and result"},
    {"ButtonCipboard", "In die Zwischenablage kopieren", "Copy to clipboard"},
    {"BitBtn16", "Eingabe löschen", "Clear input"},
    {"BitBtn13", "Prozent", "Percent"},
    {"BitBtn17", "x hoch n", "x to the power of n"},
    {"BitBtn25", "In den Speicher", "Memory in"},
    {"BitBtn14", "Division", "Division"},
    {"BitBtn18", "Quadratwurzel", "Square root"},
    {"BitBtn26", "Aus dem Speicher", "Memory out"},
    {"BitBtn15", "Multiplikation", "Multiplication"},
    {"BitBtn23", "Dezimalzeichen", "Decimal separator"},
    {"BitBtn27", "Speicher löschen", "Memory clear"},
    {"BitBtn11", "Addition", "Addition"},
    {"BitBtn12", "Subtraktion", "Subtraction"},
    {"BitBtn24", "1 durch x", "1 over x"},
    {"BitBtn20", "Vorzeichen umkehren", "Opposite sign"},
    {"ButtonHex", "Hexadezimal in Ganzzahl umrechnen", "Hexadecimal to integer"},
    {"ButtonInt", "Ganzzahl in Hexadezimal umrechnen", "Integer to hexadecimal"},
    {"ButtonNetto", "Umsatzsteuer herausrechnen", "Remove sales tax"},
    {"BitBtnUst", "Umsatzsteuer aufschlagen", "Add sales tax"},
    {"ButtonGanz", "Ganzzahl", "Integer"},
    {"BitBtn22", "Bearbeitungsmodus", "Edit mode"},
    {"BitBtn19", "Berechnen", "Calculate"},
};

// Codes of a German keyboard, for keys without Shift; the operator characters
// are routed by what they produce first (keyForCharacter).
constexpr KeyRoute routes[] = {
    {Qt::Key_0, false, K::Digit0},
    {Qt::Key_1, false, K::Digit1},
    {Qt::Key_2, false, K::Digit2},
    {Qt::Key_3, false, K::Digit3},
    {Qt::Key_4, false, K::Digit4},
    {Qt::Key_5, false, K::Digit5},
    {Qt::Key_6, false, K::Digit6},
    {Qt::Key_7, false, K::Digit7},
    {Qt::Key_8, false, K::Digit8},
    {Qt::Key_9, false, K::Digit9},
    {Qt::Key_Comma, false, K::Point},
    {Qt::Key_Period, false, K::Point},
    {Qt::Key_Minus, false, K::Minus},
    {Qt::Key_Slash, true, K::Divide},
    {Qt::Key_Asterisk, true, K::Multiply},
    {Qt::Key_Plus, false, K::Plus},
    // the circumflex key: a dead key on a German layout, a plain one without
    {Qt::Key_Dead_Circumflex, false, K::Power},
    {Qt::Key_AsciiCircum, false, K::Power},
    {Qt::Key_F9, false, K::ClearEntry},
    {Qt::Key_F8, false, K::Percent},
    {Qt::Key_F7, false, K::VatPlus},
};

// One UTF-16 code unit and the calculator key it stands for, compared by keyForCharacter.
struct CharacterRoute {
    char16_t character;
    zifrel::Key key;
};

// Both ',' and '.' give the decimal point. '=' is reached only through this table, because
// keyRoutes has no entry for Equals.
constexpr CharacterRoute characterRoutes[] = {
    {u'+', K::Plus},    {u'-', K::Minus},  {u'*', K::Multiply}, {u'/', K::Divide},
    {u'%', K::Percent}, {u'=', K::Equals}, {u',', K::Point},    {u'.', K::Point},
};

} // namespace

// Entries are looked up by object name and give a German and an English text. The digit keys have
// no entry, and the windows listed here have no key in keyTable.
std::span<const SpokenName> spokenNames() { return spoken; }

// Each entry gives a grid cell as row, column and span. Rows 1 to 4 fill columns 0 to 5 one key
// each. Row 5 spans 2, 2, 1 and 1 across columns 0 to 5, row 6 spans 3 and 2, and '=' alone spans
// 5 in row 7. The clipboard key sits at row 0, column 6 beside the input line and has no
// calculator key. M+, M-, MC, Hex->Int, Int->Hex and Ganzzahl are the keys marked cancel.
std::span<const KeyDef> keyTable() { return keys; }
// Comma and period both route to the point. Only slash and asterisk are keypad-only. F9, F8 and F7
// give clear entry, percent and Ust+, and either circumflex code gives the power key.
std::span<const KeyRoute> keyRoutes() { return routes; }

// A linear scan of characterRoutes; '*' matches the third entry and yields Multiply, whether or
// not Shift produced it.
std::optional<zifrel::Key> keyForCharacter(const QString& text)
{
    // Empty text and text of two or more UTF-16 units give none; a character outside the Basic
    // Multilingual Plane is two units, so it is refused too.
    if (text.size() != 1)
        return std::nullopt;
    for (const CharacterRoute& route : characterRoutes)
        if (text.at(0).unicode() == route.character)
            return route.key;
    // Letters, digits and any other character not in the table give none.
    return std::nullopt;
}

} // namespace zifrel::ui
