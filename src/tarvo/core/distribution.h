#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace tarvo {

// The field texts of the cost distribution window. The seven itemised charges
// stand in the window's row order: SLP-Bilanzierungsumlage, Konzessionsabgabe,
// Netznutzungsentgelt, Messstellenbetrieb, Messungsdienstleistung,
// Energiesteuer, Umsatzsteuer.
struct DistributionFields {
    static constexpr int kRows = 7;

    QString total;      // EditSumme, the gross total handed over
    QString totalCheck; // EditSummeP
    QString part1Pct;   // EditZahl, "Beschaffung und Vertrieb"
    QString part1Amt;   // EditSTSum
    QString part2Pct;   // LabeledEdit1, "Steuern, Abgaben, Netzbetreiber"
    QString part2Amt;   // LabeledEdit2
    std::array<QString, kRows> rowPct;
    std::array<QString, kRows> rowAmt;
    QString rowSum; // EditSumme2

    // The texts a new window starts with.
    static DistributionFields defaults();
};

// The pie: part 2 by its percentage ("Anteil1") and the rest ("Anteil2").
struct PieSlices {
    double anteil1 = 0;
    double anteil2 = 0;
};

struct DistributionOutcome {
    std::optional<QString> message;  // a plain message box; the computation stopped
    std::optional<PieSlices> slices; // set when the computation ran to its end
};

// Empties the amounts and their sum; percentages, the check sum and the
// total stay.
void clearAmounts(DistributionFields& f);

// Splits the total into its parts and writes the result texts into `f`, in
// the window's order: a failing percentage stops the run with the rows before
// it already written. Amounts are summed as they are shown (rounded to the
// cent), so the shown parts always add up to the total.
DistributionOutcome calcDistribution(DistributionFields& f, const QLocale& locale);

// The state CO2 levy in euro for kWh (whole number) at ct/kWh; nothing when
// either can't be read.
std::optional<QString> co2Levy(const QString& kwh, const QString& centPerKwh,
                               const QLocale& locale);

// The nine lines of a distribution file, and back. Missing lines leave their
// fields empty.
QStringList distributionFileLines(const DistributionFields& f);
void applyDistributionFileLines(DistributionFields& f, const QStringList& lines);

} // namespace tarvo
