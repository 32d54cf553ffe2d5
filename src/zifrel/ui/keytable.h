#pragma once

#include "zifrel/calculator/calculator.h"

#include <QString>
#include <Qt>
#include <optional>
#include <span>

namespace zifrel::ui {

enum class Picture { None, Power, Clipboard };

// One key of the calculator window: where it sits in the keypad grid, what
// it shows and which calculator key its click runs.
struct KeyDef {
    const char* name;
    const char* caption;
    int row;
    int column;
    int columnSpan;
    const char* hint; // design hint; ApplyLanguage replaces some
    bool cancel;      // takes part in the Esc handling
    Picture picture;
    std::optional<zifrel::Key> key; // none: the window handles the click itself
};

// Every key in control order, which is also the tab order after the input
// line and the order in which Esc looks for a cancel key.
std::span<const KeyDef> keyTable();

// What a screen reader says for a control of the calculator window whose
// caption is a symbol or whose hint is in one language only.
struct SpokenName {
    const char* objectName;
    const char* german;
    const char* english;
};

std::span<const SpokenName> spokenNames();

// A keyboard key routed to a keypad key in keypad and power mode.
struct KeyRoute {
    Qt::Key code;
    bool keypadOnly; // only the numeric-keypad key of that code
    zifrel::Key key;
};

std::span<const KeyRoute> keyRoutes();

// The key whose caption character a key press produced ("+", "-", "*", "/",
// "%", "=", and "," or "." for the "." key), whatever modifier produced it:
// on many layouts these need Shift. None for any other text.
std::optional<zifrel::Key> keyForCharacter(const QString& text);

} // namespace zifrel::ui
