#pragma once

#include <QWidget>

namespace common {

// Makes a top-level window captionless, with rounded corners (40 x 40 corner
// ellipses) and a drop shadow where the desktop can draw one. Returns the
// widget that holds the window's content: give it the layout.
QWidget* installRoundedChrome(QWidget* window);

// A dialog frame of the program's own: a thin border and an empty caption
// band that moves the window, with no title text, system menu or buttons.
// A window manager's frame can't be told to leave out its buttons (under
// X11 it adds minimise, maximise and close, and the program's name), so the
// window is frameless and draws this itself; its content margins make room.
void installDialogFrame(QWidget* window);

// A mouse press on `handle` itself (not on its child controls) moves the
// window, as dragging a title bar does.
void installHeaderDrag(QWidget* handle);

// Fusion with the programs' dark-blue palette.
void applyVisualStyle();

} // namespace common
