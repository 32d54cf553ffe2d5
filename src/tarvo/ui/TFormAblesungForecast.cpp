/*
 * Forecasts the billing year's consumption for the meter chosen in the reading log and writes it
 * as one line of text. It also draws a monthly chart in its own window and hands the year's
 * readings to the main window or to the bill check window. The year-start field drives all of it:
 * its signals call refreshForecast. That method first lets followDefaultYear replace the date
 * unless the user set it, then refreshes an open chart, then rebuilds the forecast line. The chart
 * window, its module and chart_ are made on the first click of the chart button, so refreshChart
 * does nothing before that. Both hand-over buttons stop without a valid year start and pass a year
 * that ends the day before the next start.
 */
#include "tarvo/ui/TFormAblesung.h"

#include "tarvo/ui/TFormAblesungParts.h"
#include "tarvo/ui/datefield.h"
#include "common/ui/chrome.h"
#include "tarvo/ui/TFormPruefung.h"
#include "modules/consumptionchartmodule.h"
#include "common/core/dialogs.h"
#include "tarvo/ui/kirutoolshost.h"
#include "common/ui/modules.h"
#include "common/core/numbers.h"
#include "tarvo/core/readingforecast.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using ablesung::kDate;
using common::MessageKind;
using namespace tarvo;

namespace {

// The same text serves as the error dialog of a hand-over and as the forecast line while the field
// holds no valid date.
QString noYearStart()
{
    return QStringLiteral("Bitte den Beginn des Abrechnungsjahres als Datum angeben, "
                          "z. B. 01.01.2023.");
}

} // namespace

// Callers check isValid() on the result; each path below stops or reports noYearStart() when it
// fails.
QDate TFormAblesung::yearStart() const { return EditJahresbeginn->date(); }

void TFormAblesung::setYearStart(const QDate& start) { EditJahresbeginn->setDate(start); }

// Every signal of the year's field, in one place.
void TFormAblesung::connectYearStart()
{
    // Only what the user typed or picked holds the year; an emptied field
    // follows the default again.
    connect(EditJahresbeginn, &QLineEdit::textEdited, this,
            [this](const QString& text) { yearStartTyped_ = !common::isBlank(text); });
    // A picked date counts as the user's choice and refreshes the forecast at once, without
    // waiting for editingFinished.
    connect(EditJahresbeginn, &DateField::datePicked, this, [this] {
        yearStartTyped_ = true;
        refreshForecast();
    });
    // A typed date takes effect only when editing ends, so partial input doesn't trigger a
    // recalculation on every keystroke.
    connect(EditJahresbeginn, &QLineEdit::editingFinished, this, &TFormAblesung::refreshForecast);
}

// Unless the user set the year, asks defaultBillingYear for a start from the meter and today's
// date, keeping the field's day and month; for example, 15.03.2022 passes day 15 and month 3. The
// field is written only when the start differs, so an unchanged default leaves it untouched.
void TFormAblesung::followDefaultYear()
{
    if (yearStartTyped_)
        return;
    // The day and month the year had so far, 01.01. at first.
    const QDate had = yearStart();
    const QDate start = defaultBillingYear(meter(), QDate::currentDate(),
                                           had.isValid() ? had.day() : 1,
                                           had.isValid() ? had.month() : 1);
    if (start != had)
        setYearStart(start);
}

// Shows the error dialog on an invalid date but still returns it; each caller must check isValid()
// and stop.
QDate TFormAblesung::yearStartForHandOver()
{
    const QDate start = yearStart();
    if (!start.isValid())
        host_.dialogs().message(MessageKind::Error, noYearStart());
    return start;
}

// Degree days apply only to a gas meter with the box checked; every other meter, and gas without
// the box, spreads by days.
Spread TFormAblesung::spread() const
{
    return log_.meters.at(currentMeter()).kind == MeterKind::Gas && CheckBoxGradtage->isChecked()
        ? Spread::DegreeDays
        : Spread::Days;
}

void TFormAblesung::refreshForecast()
{
    // Runs first, so the chart and the text below use the same possibly updated year start.
    followDefaultYear();
    if (chartWindow_ && chartWindow_->isVisible())
        refreshChart();
    const QLocale locale;
    const Meter& m = meter();
    // A non-empty refusal from the readings replaces the whole line, and nothing is computed.
    if (const QString refusal = twoReadingsRefusal(m, locale); !refusal.isEmpty()) {
        LabelPrognose->setText(refusal);
        return;
    }
    if (!yearStart().isValid()) {
        LabelPrognose->setText(noYearStart());
        return;
    }
    // The label shows the day before f.yearEnd as the year's last day.
    Forecast f = forecastYear(m, yearStart(), spread());
    const QString period = QStringLiteral("Abrechnungsjahr %1 bis %2")
                               .arg(f.yearStart.toString(kDate),
                                    f.yearEnd.addDays(-1).toString(kDate));
    if (!f.error.isEmpty()) {
        LabelPrognose->setText(period + QStringLiteral(": ") + f.error);
        return;
    }
    // %5 repeats the meter's unit after each of the three whole-unit figures.
    QString text = QStringLiteral("%1: gemessen %2 %5, geschätzt %3 %5, zusammen %4 %5.")
                       .arg(period, common::formatFixed(f.measured, 0, locale),
                            common::formatFixed(f.estimated, 0, locale),
                            common::formatFixed(f.total, 0, locale), m.unit);
    // Only gas and electricity meters are priced with the main window's panel texts; the cost
    // fields read below come from f after this call.
    if (m.kind == MeterKind::Gas)
        costWithTariff(f, EnergyType::Gas, host_.panelTexts(EnergyType::Gas), locale);
    else if (m.kind == MeterKind::Electricity)
        costWithTariff(f, EnergyType::Strom, host_.panelTexts(EnergyType::Strom), locale);
    // Cost text, first match wins: a tariff result with its balance, else the first tariff message
    // telling why there is none, else the meter's own price times the total to two decimals, else
    // no cost at all.
    if (!f.saldoCaption.isEmpty())
        text += QStringLiteral(" Kosten mit dem Tarif des Hauptfensters: %1 €, %2 %3 €.")
                    .arg(f.totalText, f.saldoCaption,
                         // The word says the direction, as on a bill; the main
                         // window's field keeps its sign.
                         f.saldoText.startsWith(QLatin1Char('-')) ? f.saldoText.mid(1)
                                                                  : f.saldoText);
    else if (!f.tariffMessages.isEmpty())
        text += QStringLiteral(" Keine Kosten: ") + f.tariffMessages.constFirst().text;
    else if (m.price)
        text += QStringLiteral(" Kosten: %1 €.")
                    .arg(common::formatFixed(f.total * *m.price, 2, locale));
    LabelPrognose->setText(text);
}
void TFormAblesung::ButtonDiagrammClick()
{
    // The same refusal the forecast line shows, here as a warning, before any module is loaded.
    if (const QString refusal = twoReadingsRefusal(meter(), QLocale()); !refusal.isEmpty()) {
        host_.dialogs().message(MessageKind::Warning, refusal);
        return;
    }
    if (!chartWindow_) {
        // Qt Charts comes with its module, on the first chart only.
        chartModule_ = common::loadModule<modules::ConsumptionChartModule>(
            QStringLiteral("tarvo_charts"));
        // chartWindow_ stays null on failure, so the next click tries to load the module again.
        if (!chartModule_) {
            host_.dialogs().message(
                MessageKind::Error,
                QStringLiteral("Das Diagramm ist nicht verfügbar (Modul tarvo_charts fehlt)."));
            return;
        }
        // A separate top-level window owned by the form, reused by every later click.
        chartWindow_ = new QWidget(this, Qt::Window);
        chartWindow_->setObjectName(QStringLiteral("FormAblesungDiagramm"));
        chartWindow_->setWindowTitle(QStringLiteral("Verbrauch je Monat"));
        auto* layout = new QVBoxLayout(chartWindow_);
        layout->setContentsMargins(0, 0, 0, 0);
        chart_ = chartModule_->createConsumptionChart(QStringLiteral("ChartVerbrauch"),
                                                      chartWindow_);
        layout->addWidget(chart_);
        chartWindow_->resize(760, 460);
    }
    refreshChart();
    // Placed on screen only when it is not already showing, so a window the user moved keeps its
    // place.
    if (!chartWindow_->isVisible())
        common::fitOnScreen(chartWindow_, this);
    chartWindow_->show();
    chartWindow_->raise();
    chartWindow_->activateWindow();
}

void TFormAblesung::refreshChart()
{
    // Nothing exists to draw into until the chart button has been clicked once.
    if (!chart_)
        return;
    const QLocale locale;
    const Meter& m = meter();
    const QDate start = yearStart();
    if (!start.isValid())
        return; // the forecast line says why
    if (!twoReadingsRefusal(m, locale).isEmpty()) {
        // No chart of readings the user has yet to pick from; the forecast line says so.
        chartWindow_->hide();
        return;
    }
    const ChartData d = chartData(m, start, spread());
    modules::ConsumptionChart c;
    c.unit = m.unit;
    c.months = d.months;
    // For a start of 01.04.2023 this gives "04/2023 bis 03/2024"; previousName uses the year
    // before.
    const auto yearName = [](const QDate& from) {
        return QStringLiteral("%1 bis %2")
            .arg(from.toString(QStringLiteral("MM/yyyy")),
                 from.addYears(1).addDays(-1).toString(QStringLiteral("MM/yyyy")));
    };
    c.currentName = yearName(start);
    c.previousName = yearName(start.addYears(-1));
    // The per-day figure divides by the covered days, not the month's days, and is 0 when none are
    // covered; for example, 310 over 31 covered days gives 10.00.
    const auto tip = [&](const MonthFigure& f) {
        return QStringLiteral("%1: %2 %3, %4 am Tag (%5 von %6 Tagen zwischen Ständen)")
            .arg(locale.toString(f.start, QStringLiteral("MMMM yyyy")),
                 common::formatFixed(f.value, 1, locale), m.unit,
                 common::formatFixed(f.coveredDays > 0 ? f.value / double(f.coveredDays) : 0.0, 2,
                                     locale))
            .arg(f.coveredDays)
            .arg(f.days);
    };
    for (const MonthFigure& f : d.current) {
        c.current << f.value;
        c.currentTips << tip(f);
    }
    for (const MonthFigure& f : d.previous) {
        c.previous << f.value;
        c.previousTips << tip(f);
    }
    // The current year's readings, placed within their month.
    c.readingsName = QStringLiteral("Stände");
    // Readings before the year start are skipped. Month k spans x from k - 0.5 to k + 0.5, and
    // within is the fraction of the month elapsed. With a start of 01.01.2023, a reading on
    // 16.02.2023 gets k = 1 and within = 15/28, so x ≈ 1.04. k never exceeds 11, so a reading
    // after the year lands past 11.5: 15.01.2024 gives within = 45/31 and x ≈ 11.95.
    for (const auto& [date, value] : d.readings) {
        if (date < start)
            continue;
        int k = 0;
        while (k < 11 && start.addMonths(k + 1) <= date)
            ++k;
        const QDate monthStart = start.addMonths(k);
        const double within = double(monthStart.daysTo(date))
            / double(monthStart.daysTo(start.addMonths(k + 1)));
        c.readings << QPointF(k - 0.5 + within, value);
        c.readingTips << QStringLiteral("%1: Stand %2 %3")
                             .arg(date.toString(kDate), common::formatGeneral(value, locale),
                                  m.unit);
    }
    chartModule_->setConsumption(chart_, c);
}

// Hands the year from the start to one day before the next start (01.01.2023 to 31.12.2023) to the
// main window. It switches the main window's energy only when it differs, then writes both
// readings into that energy's panel.
void TFormAblesung::ButtonUebernehmenClick()
{
    const Meter& m = meter();
    const QDate from = yearStartForHandOver();
    if (!from.isValid())
        return;
    const MainWindowHandOver h = handOverToMainWindow(m, from, from.addYears(1).addDays(-1),
                                                      QLocale());
    if (!h.refusal.isEmpty()) {
        host_.dialogs().message(MessageKind::Warning, h.refusal);
        return;
    }
    if (host_.energyItem() != h.energy)
        host_.setEnergyItem(h.energy);
    host_.setPanelText(h.energy, tarvo::FieldRole::OldReading, h.oldReading);
    host_.setPanelText(h.energy, tarvo::FieldRole::NewReading, h.newReading);
    host_.bringToFront();
}

void TFormAblesung::ButtonUebernehmenPruefungClick()
{
    const QDate from = yearStartForHandOver();
    if (!from.isValid())
        return;
    // Same year bounds as the main window hand-over; a refusal stops before any check window is
    // made.
    const BillCheckHandOver h = handOverToBillCheck(meter(), from, from.addYears(1).addDays(-1),
                                                    QLocale());
    if (!h.refusal.isEmpty()) {
        host_.dialogs().message(MessageKind::Warning, h.refusal);
        return;
    }
    // The window of the menu entry "Abrechnung prüfen…", never a second one.
    // Made now, it takes the tariff of the meter's energy, not of the visible panel.
    TFormPruefung* check = TFormPruefung::of(host_, h.energy);
    // When the window declines the readings, it is not brought up.
    if (!check->takeReadings(h.energy, h.from, h.to, h.readings))
        return;
    TFormPruefung::showFor(host_);
}
