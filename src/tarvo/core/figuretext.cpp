#include "tarvo/core/figuretext.h"

#include "common/core/numbers.h"
#include "common/core/shorttext.h"

#include <QRegularExpression>

namespace tarvo {

namespace {

struct Split {
    QString number;
    QString unit; // as the rules name it; empty when none was typed
};

// Splits off a trailing unit; "m3" stands for "m³" (no key for ³ on many keyboards).
Split splitUnit(const QString& text)
{
    static const std::pair<const char16_t*, const char16_t*> units[] = {
        {u"€", u"€"}, {u"ct", u"ct"}, {u"kWh", u"kWh"}, {u"m³", u"m³"}, {u"m3", u"m³"}};
    const QString t = common::trimmed(text);
    for (const auto& [typed, unit] : units) {
        const QString u = QString::fromUtf16(typed);
        if (t.size() > u.size() && t.endsWith(u, Qt::CaseInsensitive))
            return {common::trimmed(t.chopped(u.size())), QString::fromUtf16(unit)};
    }
    return {t, QString()};
}

bool groupsWithDots(const QLocale& locale)
{
    return locale.decimalPoint() == QLatin1String(",")
        && locale.groupSeparator() == QLatin1String(".");
}

// "2.160,00": whole groups of three after the first digits, the comma after them.
const QRegularExpression& grouped()
{
    static const QRegularExpression re(QStringLiteral("^-?[1-9]\\d{0,2}(\\.\\d{3})+(,\\d+)?$"));
    return re;
}

// The number without unit and thousands dots, when the rule allows what was typed.
std::optional<QString> numberPart(const QString& text, const QLocale& locale,
                                  const FigureRule& rule)
{
    Split s = splitUnit(text);
    if (!s.unit.isEmpty() && s.unit != rule.unit)
        return std::nullopt;
    if (rule.thousands && groupsWithDots(locale) && grouped().match(s.number).hasMatch())
        s.number.remove(QLatin1Char('.'));
    return s.number;
}

} // namespace

std::optional<double> parseFigure(const QString& text, const QLocale& locale,
                                  const FigureRule& rule)
{
    const auto number = numberPart(text, locale, rule);
    return number ? common::parseDecimal(*number, locale) : std::nullopt;
}

std::optional<QString> plainFigure(const QString& text, const QLocale& locale,
                                   const FigureRule& rule)
{
    auto number = numberPart(text, locale, rule);
    if (!number || !common::parseDecimal(*number, locale))
        return std::nullopt;
    return number;
}

QString figureHint(const QString& text, const QLocale& locale, const FigureRule& rule)
{
    const Split s = splitUnit(text);
    if (!s.unit.isEmpty() && s.unit != rule.unit)
        return rule.unit.isEmpty() ? QStringLiteral("Bitte ohne Einheit angeben")
                                   : QStringLiteral("Bitte in %1 angeben").arg(rule.unit);
    if (locale.decimalPoint() != QLatin1String(",") || !s.number.contains(QLatin1Char('.')))
        return {};
    // One dot and no comma: most likely the decimal point, so show it as a comma.
    QString comma = QStringLiteral("14,50");
    if (s.number.count(QLatin1Char('.')) == 1 && !s.number.contains(QLatin1Char(','))
        && common::parseDecimal(QString(s.number).replace(QLatin1Char('.'), QLatin1Char(',')),
                                locale))
        comma = QString(s.number).replace(QLatin1Char('.'), QLatin1Char(','));
    comma = common::shortened(comma, kEchoedChars);
    if (rule.thousands)
        return QStringLiteral("Bitte mit Komma schreiben (%1); Tausenderpunkte nur so: 2.160,00")
            .arg(comma);
    // "1.200" here may be either: both readings are offered.
    if (groupsWithDots(locale) && grouped().match(s.number).hasMatch())
        return QStringLiteral("Bitte mit Komma, ohne Tausenderpunkt schreiben: %1 oder %2")
            .arg(common::shortened(QString(s.number).remove(QLatin1Char('.')), kEchoedChars),
                 comma);
    return QStringLiteral("Bitte mit Komma, ohne Tausenderpunkt schreiben: %1").arg(comma);
}

} // namespace tarvo
