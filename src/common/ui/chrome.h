#pragma once

#include <QWidget>

class QScreen;

namespace common {

// Makes a top-level window captionless, with rounded corners (40 x 40 corner
// ellipses) and a drop shadow where the desktop can draw one. Returns the
// widget that holds the window's content: give it the layout.
QWidget* installRoundedChrome(QWidget* window);

// How a dialog frame of the program's own marks the window's edge.
enum class DialogFrame {
    CaptionBand, // a raised border and an empty caption band that moves the window
    Line,        // a line in the highlight colour; the whole background moves the window
    None,        // nothing drawn, the caller shapes the window; its background moves it
};

// A dialog frame of the program's own, with no title text, system menu or
// buttons. A window manager's frame can't be told to leave out its buttons
// (under X11 it adds minimise, maximise and close, and the program's name),
// so the window is frameless and draws its edge itself. With a caption band
// its content margins make room for the band and the border.
void installDialogFrame(QWidget* window, DialogFrame frame = DialogFrame::CaptionBand);

// Draws a line in the highlight colour along the edge of `widget`, rounded
// with `cornerRadius` (0: square corners), so that a frameless window does
// not melt into a window of the same colour behind it.
void drawBorder(QWidget* widget, qreal cornerRadius);

// Moves `window` so that its frame is centred on the frame of `owner` when
// there is one and it is visible, otherwise on the available area of
// `screen` (the primary screen when null).
void centreOn(QWidget* window, const QWidget* owner, const QScreen* screen = nullptr);

// Before a top-level window is shown: makes it no larger than the available
// area of the screen `owner` is on (the window's own screen without owner),
// frame included, and moves it inside that area. A window shown for the first
// time is centred on `owner` when it is visible; one shown before keeps its
// place and size as far as they fit.
void fitOnScreen(QWidget* window, const QWidget* owner);

// A mouse press on `handle` itself (not on its child controls) moves the
// window, as dragging a title bar does.
void installHeaderDrag(QWidget* handle);

// The red for error texts on `palette`'s window colour: light on a dark
// window, dark on a light one, so that it stays readable (4.5:1) on both.
QColor errorTextColour(const QPalette& palette);

// Fusion with the programs' dark-blue palette.
void applyVisualStyle();

} // namespace common
