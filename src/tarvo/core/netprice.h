#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace tarvo {

// Gross to net at the fixed 19 percent, in 32-bit floats; nullopt when the
// text is no number.
std::optional<QString> grossToNet(const QString& text, int decimals, const QLocale& locale);

struct NetConversion {
    bool changed = false; // the field gets `text`
    QString text;
    QString error; // message to show, empty if none
};

// One "net" click on a price field: four decimals for the kWh price, two for
// the base price. `restore` (AltCent or AltBasis) takes the replaced text,
// also when it is no number, so Ctrl+Z puts back what stood there.
NetConversion convertToNet(const QString& fieldText, QString& restore, int decimals,
                           const QLocale& locale);

} // namespace tarvo
