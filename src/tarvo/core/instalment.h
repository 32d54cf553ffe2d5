#pragma once

#include <QLocale>
#include <QString>

namespace tarvo {

// The texts of the instalment window's three fields.
struct InstalmentFields {
    QString monthly = {};                  // Edit1, "Abschlag/Monat"
    QString months = QStringLiteral("12"); // EditMonate
    QString yearly = {};                   // Edit2, "Vorauszahlung/Jahr"
};

// Yearly advance payment to monthly instalment and back. Each step returns
// the error text to show, or an empty text.
class Instalment {
public:
    enum { MonthlyField = 0, MonthsField = 1, YearlyField = 2 };

    // The yearly amount computed last; 0 = nothing to take over.
    double Summe = 0;
    // The paid instalments handed in by the main window, trimmed.
    QString AltAbschlag;
    // The field entered last; decides the direction of "Aktualisieren".
    int LastChange = MonthlyField;

    // Opening: reset the fields, then the monthly amount of AltAbschlag.
    QString openWith(InstalmentFields& f, const QLocale& locale);
    // Monthly instalment from the yearly amount.
    QString calcMonthly(InstalmentFields& f, const QLocale& locale);
    // "Aktualisieren".
    QString recompute(InstalmentFields& f, const QLocale& locale);
    // "Abbrechen".
    void cancel() { Summe = 0; }
};

} // namespace tarvo
