#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// Figures typed as a German bill prints them: "2.160,00 €", "16.500 m³".
namespace tarvo {

// What a field takes besides a plain number in the locale.
struct FigureRule {
    // "2.160,00": amounts, readings and kWh only. A price or a factor with a
    // dot is far more likely a decimal point typed the English way.
    bool thousands = false;
    // The one unit that may follow ("€", "ct", "kWh", "m³"); empty: none.
    QString unit;
};

// The value of `text`, or nothing. Thousands dots count only where the locale
// writes a decimal comma, and only in whole groups of three
// (-?[1-9]\d{0,2}(\.\d{3})+(,\d+)?); blanks may stand before the unit.
std::optional<double> parseFigure(const QString& text, const QLocale& locale,
                                  const FigureRule& rule);

// The same figure as a plain number in the locale ("2160,00"): no thousands
// dots, no unit. Nothing when parseFigure() refuses the text.
std::optional<QString> plainFigure(const QString& text, const QLocale& locale,
                                   const FigureRule& rule);

// For a text parseFigure() refused: how to write it instead, as a sentence
// without its full stop ("Bitte mit Komma, ohne Tausenderpunkt schreiben:
// 14,50"); empty when there is nothing better to say than "keine Zahl".
// A number echoed in the hint is cut to kEchoedChars characters and "…".
QString figureHint(const QString& text, const QLocale& locale, const FigureRule& rule);

// How much of a typed or read number a message quotes.
inline constexpr qsizetype kEchoedChars = 40;

} // namespace tarvo
