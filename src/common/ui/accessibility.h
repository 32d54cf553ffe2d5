#pragma once

#include <QString>

class QWidget;

namespace common {

// Gives every control below root (root included) that has no accessible name
// one a screen reader can say: the text of the QLabel whose buddy it is, else
// of the label beside it (its layout neighbour to the left or above, or for
// controls placed without a layout the nearest label to the left or above),
// else its tool tip. A label names one control only. Buttons take the text
// of a buddy label or their tool tip, and only when their caption is empty or
// a symbol or short abbreviation ("=", "M+"); otherwise the caption names
// them. Names given here are
// refreshed by the next call, so call it again after the texts change
// language; names set by hand are kept. Returns how many names it set.
int setAccessibleNamesFromBuddies(QWidget* root);

// The accessible description of a field that shows a calculated result
// (whether or not it also takes input), German or English.
QString resultFieldDescription(bool english);

// A label or caption as it should be spoken: markup removed, mnemonic
// ampersands dropped when `mnemonic`, blanks simplified, a trailing colon or
// required-field star gone.
QString spokenText(const QString& text, bool mnemonic);

} // namespace common
