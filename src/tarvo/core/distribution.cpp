/*
 * Splits a gross total across the cost distribution window. calcDistribution parses the total and
 * each percentage, writes the formatted amounts back into the field texts and returns either a
 * message or the pie slices. Each amount is read back from its own formatted text, so the sums use
 * the cent values the window shows. distributionFileLines and applyDistributionFileLines use one
 * line order: part 2, then the seven rows, then part 1.
 */
#include "tarvo/core/distribution.h"

#include "common/core/linefile.h"
#include "common/core/numbers.h"

namespace tarvo {

namespace {

const QString kNoTotal = QStringLiteral("Summe kann nicht in Float konvertiert werden!");
const QString kNoPercent = QStringLiteral("Prozent kann nicht in Float konvertiert werden!");

} // namespace

DistributionFields DistributionFields::defaults()
{
    DistributionFields f;
    f.part1Pct = QStringLiteral("46");
    f.part2Pct = QStringLiteral("54");
    f.rowPct = {QStringLiteral("0,63"), QStringLiteral("0,52"), QStringLiteral("24,41"),
                QStringLiteral("2,80"), QStringLiteral("0,48"), QStringLiteral("9,51"),
                QStringLiteral("15,97")};
    return f;
}

void clearAmounts(DistributionFields& f)
{
    f.part1Amt.clear();
    f.part2Amt.clear();
    for (QString& a : f.rowAmt)
        a.clear();
    f.rowSum.clear();
}

DistributionOutcome calcDistribution(DistributionFields& f, const QLocale& locale)
{
    DistributionOutcome out;
    // A blank total returns an outcome with neither a message nor slices, and every field keeps
    // its text.
    if (common::trimmed(f.total).isEmpty())
        return out;
    const auto total = common::parseDecimal(common::trimmed(f.total), locale);
    if (!total) {
        out.message = kNoTotal;
        return out;
    }
    // r is one percent of the total: a total of 1000 gives r = 10, so 54 % becomes 540,00.
    const double r = *total / 100;
    const auto money = [&locale](double v) { return common::formatFixed(v, 2, locale); };
    // An amount counts as it is shown, rounded to the cent.
    const auto shown = [&locale](const QString& text) {
        // A text that cannot be read back counts as 0 here instead of stopping the run.
        return common::parseDecimal(text, locale).value_or(0);
    };

    const auto p = common::parseDecimal(f.part2Pct, locale);
    if (!p) {
        out.message = kNoPercent;
        return out;
    }
    f.part2Amt = money(r * *p);
    const double a2 = shown(f.part2Amt);
    // Part 1 takes what remains after the rounded part 2, so the two slices add up to the total.
    const double a1 = *total - a2;
    f.part1Amt = money(a1);

    double sumPct = 0;
    double sumAmt = 0;
    for (int i = 0; i < DistributionFields::kRows; ++i) {
        const auto pct = common::parseDecimal(f.rowPct[i], locale);
        if (!pct) {
            out.message = kNoPercent;
            return out;
        }
        sumPct += *pct;
        f.rowAmt[i] = money(*pct * r);
        sumAmt += shown(f.rowAmt[i]);
    }

    f.rowSum = money(sumAmt);
    const double rest = *total - sumAmt;
    // With the default rows the percentages add up to 54,32, so part 1 shows 100 − 54,32 = 45,68,
    // rounded to "46".
    f.part1Pct = common::formatFixed(100 - sumPct, 0, locale);
    // The amount fields follow the itemised charges; the pie keeps the split
    // by the part-2 percentage.
    f.part2Amt = f.rowSum;
    f.part1Amt = money(rest);
    // rest + sumAmt gives the total again, up to float rounding, as a visible check.
    f.totalCheck = money(rest + sumAmt);
    // The slices use a2 and a1 from before the row amounts replaced the amount texts.
    out.slices = PieSlices{a2, a1};
    return out;
}

std::optional<QString> co2Levy(const QString& kwh, const QString& centPerKwh, const QLocale& locale)
{
    const auto co2 = common::parseDecimal(centPerKwh, locale);
    const auto amount = common::parseInteger(kwh);
    if (!co2 || !amount)
        return std::nullopt;
    // For example, 10000 kWh at 3,5 ct/kWh gives 10000 × 3,5 / 100 = 350,00 €.
    return common::formatFixed(*amount * *co2 / 100, 2, locale);
}

QStringList distributionFileLines(const DistributionFields& f)
{
    QStringList lines{f.part2Pct};
    for (const QString& p : f.rowPct)
        lines << p;
    lines << f.part1Pct;
    return lines;
}

void applyDistributionFileLines(DistributionFields& f, const QStringList& lines)
{
    f.part2Pct = common::lineAt(lines, 0);
    for (int i = 0; i < DistributionFields::kRows; ++i)
        f.rowPct[i] = common::lineAt(lines, i + 1);
    f.part1Pct = common::lineAt(lines, 8);
}

} // namespace tarvo
