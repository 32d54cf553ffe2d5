/*
 * Hands each part an Effect sets to the window, in a fixed order.
 */
#include "zifrel/calculator/effectview.h"

namespace zifrel {

void applyEffect(const Effect& effect, EffectView& view)
{
    // Replacing the input comes before inserting, so an Effect with both inserts into the new
    // text.
    if (effect.input)
        view.setInput(*effect.input);
    if (effect.insert)
        view.insertInput(*effect.insert);
    if (effect.inputReadOnly)
        view.setInputReadOnly(*effect.inputReadOnly);
    if (effect.indicatorVisible)
        view.setIndicatorVisible(*effect.indicatorVisible);
    if (effect.rounding)
        view.setRoundingSwitch(*effect.rounding);
    if (effect.subtotalCaption)
        view.setSubtotalCaption(*effect.subtotalCaption);
    if (effect.subtotal)
        view.showSubtotal(*effect.subtotal);
    // Runs for every Effect, after the subtotal and before any history, focus or message call.
    view.showFormula();
    if (effect.historyAdded)
        view.historyAdded();
    if (effect.focusInput)
        view.focusInput();
    if (effect.caretToEnd)
        view.caretToEnd();
    if (effect.beep)
        view.beep();
    if (effect.message)
        view.showMessage(*effect.message);
    if (effect.errorReport)
        view.reportError(*effect.errorReport);
    if (effect.vat)
        view.showVat(*effect.vat);
}

} // namespace zifrel
