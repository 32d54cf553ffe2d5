#pragma once

#include "common/core/dialogs.h"
#include "tarvo/core/panelfields.h"

#include <QList>
#include <QLocale>
#include <QString>

// The cost calculation of the main window, as pure code over the texts of a
// panel's fields. The window reads its fields into one of these structs, runs
// the calculation and shows what comes back; the figures live nowhere else.
namespace tarvo {

struct CalcMessage {
    common::MessageKind kind;
    QString text;
    bool operator==(const CalcMessage&) const = default;
};

template <class Fields> struct CalcResult {
    // Every field after the run: fields written before a stop hold their new
    // texts, later ones keep what they showed before.
    Fields fields;
    // "Guthaben" or "Nachzahlung"; empty when the run stopped before the
    // balance, so the label keeps its caption.
    QString saldoCaption;
    // In the order they are to be shown.
    QList<CalcMessage> messages;
};

using GasResult = CalcResult<GasFields>;
using StromResult = CalcResult<StromFields>;

GasResult CalcGas(const GasFields& in, const QLocale& locale);
StromResult CalcStrom(const StromFields& in, const QLocale& locale);

// Captions of the balance label.
inline constexpr const char* kGuthaben = "Guthaben";
inline constexpr const char* kNachzahlung = "Nachzahlung";

} // namespace tarvo
