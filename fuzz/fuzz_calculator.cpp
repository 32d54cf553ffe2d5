// The calculator driven by key presses and typed text: no key may crash or
// let anything but its documented error reports escape. A byte below the
// number of keys presses that key on the current input line, the next four
// run EvaluateFormula on the typed line, switch language, switch rounding and
// close the VAT window; the rest type a character.
#include "zifrel/calculator/calculator.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QLocale german(QLocale::German, QLocale::Germany);
    constexpr int keyCount = int(zifrel::Key::ClearInput) + 1;
    zifrel::Calculator calc(german);
    calc.formShow();
    QString input;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        zifrel::Effect e;
        if (b < keyCount) {
            e = calc.press(zifrel::Key(b), input);
        } else if (b == keyCount) {
            calc.setFormulaText(input);
            e = calc.evaluateFormula();
        } else if (b == keyCount + 1) {
            using zifrel::Language;
            calc.setLanguage(calc.language() == Language::German ? Language::English
                                                                 : Language::German);
        } else if (b == keyCount + 2) {
            e = calc.setRounding(!calc.rounding(), input);
        } else if (b == keyCount + 3) {
            calc.vatWindowClosed();
        } else {
            // 128.. type the control characters, blanks and signs hidden
            // by the commands above, 164.. characters beyond Latin-1.
            input += b < 128 ? QChar(b) : b < 164 ? QChar(b - 128) : QChar(0x100 + b);
        }
        if (e.input)
            input = *e.input;
        // "%" after a failed evaluation doubles FormulaText (reported, see
        // tests/reliability/findings_test.cpp); stop before that takes all memory.
        if (calc.formulaText().size() > 100000 || input.size() > 100000)
            break;
    }
    return 0;
}
