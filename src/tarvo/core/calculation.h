#pragma once

#include "common/core/dialogs.h"
#include "tarvo/core/panelfields.h"

#include <QList>
#include <QLocale>
#include <QString>

// The cost calculation of the main window, as pure code over the texts of a
// panel's fields. The window reads its fields into PanelTexts, runs
// the calculation and shows what comes back; the figures live nowhere else.
namespace tarvo {

struct CalcMessage {
    common::MessageKind kind;
    QString text;
    bool operator==(const CalcMessage&) const = default;
};

struct CalcResult {
    // Every field after the run: fields written before a stop hold their new
    // texts, later ones keep what they showed before.
    PanelTexts fields;
    // "Guthaben" or "Nachzahlung"; empty when the run stopped before the
    // balance, so the label keeps its caption.
    QString saldoCaption;
    // In the order they are to be shown.
    QList<CalcMessage> messages;
};

CalcResult CalcGas(const PanelTexts& in, const QLocale& locale);
CalcResult CalcStrom(const PanelTexts& in, const QLocale& locale);

// Captions of the balance label.
inline constexpr const char* kGuthaben = "Guthaben";
inline constexpr const char* kNachzahlung = "Nachzahlung";

} // namespace tarvo
