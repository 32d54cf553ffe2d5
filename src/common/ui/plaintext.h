#pragma once

class QCoreApplication;

namespace common {

// Text from outside the program (typed, loaded, received from a server, a
// file name) must never act as markup: Qt's automatic format would render
// "<img src=...>" by reading that file, a pipe or a device, and would turn
// "<a href=...>" into a link. So every label of the application, the labels
// of message boxes and tool tips included, shows plain text. A label whose
// fixed text of the program's own needs markup sets this property to true
// before it is first shown.
inline constexpr char kOwnMarkupProperty[] = "ownMarkup";

// Installed once by common::Application for both programs: each label is
// switched to plain text when it is polished, which happens before it is
// first laid out for showing or painted.
void installPlainTextLabels(QCoreApplication* app);

} // namespace common
