#pragma once

#include "dialogs.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <array>

// The cost calculation of the main window, as pure code over the texts of a
// panel's fields. The window reads its fields into one of these structs, runs
// the calculation and shows what comes back; the figures live nowhere else.
namespace tarvo {

struct CalcMessage {
    common::MessageKind kind;
    QString text;
    bool operator==(const CalcMessage&) const = default;
};

// Field texts of the gas panel, named like its edit fields.
struct GasFields {
    QString Edit1, Edit2, Edit3, EditZahl, EditBrenn, EditKwh, EditCent, EditUstCent,
        EditKosten1, EditBasis, EditUstBasis, EditBasisBrutto, EditVbBrutto, EditTotal,
        EditAbschlag, EditSaldo;
    bool operator==(const GasFields&) const = default;
};

// Field texts of the electricity panel.
struct StromFields {
    QString EditStrom1, EditStrom2, EditStromKW, EditStromCent, EditStromUst1, EditStromNetto,
        EditStromBasisN, EditStromUst2, EditStromBasisb, EditStromVbBrutto, EditStromTotal,
        EditStromAbschlag, EditStromSaldo;
    bool operator==(const StromFields&) const = default;
};

// Maps an edit field's objectName to its text in the struct, so a window can
// move texts in and out without naming every field twice.
template <class Fields>
struct FieldRef {
    const char* name;
    QString Fields::*text;
};

extern const std::array<FieldRef<GasFields>, 16> kGasFieldRefs;
extern const std::array<FieldRef<StromFields>, 13> kStromFieldRefs;

template <class Fields>
struct CalcResult {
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
