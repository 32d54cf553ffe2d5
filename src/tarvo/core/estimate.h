#pragma once

#include <QLocale>
#include <QString>

namespace tarvo {

// The texts of the estimate window's fields.
struct EstimateFields {
    QString oldReading = {};              // EditZ1
    QString newReading = {};              // EditZ2
    QString consumption = {};             // EditCurVerbrauch
    QString months = QStringLiteral("2"); // EditMonate
    QString estimate = {};                // EditZneu
};

// Extrapolates two readings some months apart to the reading after a year,
// in 32-bit floats throughout.
class Estimate {
public:
    // The estimate handed back; empty = nothing to hand over.
    QString NeuZaehler;
    // Set at opening: the first computation shows the consumption only.
    bool ProgStart = false;

    // Opening; what it returns as calcEstimate does.
    [[nodiscard]] QString openWith(EstimateFields& f, const QLocale& locale);
    // "Kalkulieren". A reading that is no number stops the computation
    // before any field; its message, for the general error report, is
    // returned. Empty: no failure.
    [[nodiscard]] QString calcEstimate(EstimateFields& f, const QLocale& locale);
    // "Übernehmen".
    void takeOver(const EstimateFields& f);
};

} // namespace tarvo
