#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace tarvo {

struct InterimSum {
    bool ok = true;
    QString text; // the sum with "0.00" ("0" for an empty list), or the error message
};

// Sums the entries in a 32-bit float, each entry and each partial sum rounded
// to 32 bits. The first entry that is no number stops the summing.
InterimSum calcSum(const QStringList& entries, const QLocale& locale);

} // namespace tarvo
