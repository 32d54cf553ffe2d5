/*
 * The Dialogs built on Qt's message boxes, input dialog and file dialogs, each modal and opened by
 * the program's current window. captionFor gives a fixed word for errors, warnings and
 * information, and otherwise the application's display name.
 */
#pragma once

#include "common/core/dialogs.h"

namespace common {

// The real modal dialogs, parented to the active window.
class QtDialogs : public Dialogs {
public:
    void message(MessageKind kind, const QString& text) override;
    bool question(const QString& text, const QString& caption) override;
    Choice questionWithCancel(const QString& text, const QString& caption) override;
    std::optional<QString> askText(const QString& caption, const QString& prompt,
                                   const QString& initial) override;
    std::optional<QString> openFile(const QString& dir, const QString& filter) override;
    std::optional<QString> saveFile(const QString& dir, const QString& name,
                                    const QString& filter) override;
};

QString captionFor(MessageKind kind);

} // namespace common
