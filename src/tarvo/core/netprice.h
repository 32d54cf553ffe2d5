#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace tarvo {

// The "net" buttons: a gross price divided by 1,19 in 32-bit floats, with the
// replaced text kept for Ctrl+Z.
class NetPrices {
public:
    enum class Field { Price, Base };

    struct Result {
        bool changed = false;  // the field gets `text`
        QString error;         // message to show, empty if none
        QString text;
    };

    // Restore texts; empty means nothing to restore.
    QString AltCent;
    QString AltBasis;

    // The kWh price: four decimals. `fieldText` is the field's current text.
    Result convertPrice(const QString& fieldText, const QLocale& locale);
    // The base price: two decimals.
    Result convertBase(const QString& fieldText, const QLocale& locale);

    // Ctrl+Z: the kWh price first, then the base price; one per call.
    std::optional<std::pair<Field, QString>> undo();
    // The energy-type switch forgets both.
    void forget();

    // Gross to net at the fixed 19 percent; nullopt when the text is no number.
    static std::optional<QString> grossToNet(const QString& text, int decimals,
                                             const QLocale& locale);

private:
    Result convert(const QString& fieldText, QString& restore, int decimals,
                   const QLocale& locale);
};

} // namespace tarvo
