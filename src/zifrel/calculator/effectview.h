#pragma once

#include "zifrel/calculator/calculator.h"

namespace zifrel {

// What a window does with each part of an Effect. applyEffect() calls the
// parts the Effect sets, in the order they must be shown; a window without
// use for a part keeps its default, which does nothing.
class EffectView {
public:
    virtual ~EffectView() = default;

    virtual void setInput(const QString& text) = 0;
    virtual void insertInput(const QString& text) = 0; // at the caret, over its selection
    virtual void setInputReadOnly(bool readOnly) = 0;
    virtual void setIndicatorVisible(bool visible) = 0;
    virtual void setRoundingSwitch(bool on) = 0; // without running its click handling
    virtual void setSubtotalCaption(const QString& caption) = 0;
    virtual void showSubtotal(const QString& value) = 0;
    // The pending formula may have changed; shown before any message, which may talk about it.
    virtual void showFormula() { }
    virtual void historyAdded() { }
    virtual void focusInput() { }
    virtual void caretToEnd() { }
    virtual void beep() { }
    virtual void showMessage(const Message& message) = 0;
    virtual void reportError(const QString& text) = 0;
    virtual void showVat(const VatFigures& figures) = 0;
};

// Shows `effect` in `view`.
void applyEffect(const Effect& effect, EffectView& view);

} // namespace zifrel
