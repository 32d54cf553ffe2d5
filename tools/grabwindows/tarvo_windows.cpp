// Every window of tarvo, filled with fixed content, saved as PNG pictures.
#include "tarvo/ui/TFormAblesung.h"
#include "tarvo/ui/TFormFreeware.h"
#include "tarvo/ui/TFormKiru.h"
#include "tarvo/ui/TFormPruefung.h"
#include "tarvo/ui/datefield.h"
#include "tarvo/ui/updatechecker.h"

#include "common/ui/chrome.h"
#include "support/children.h"
#include "common/ui/errorreport.h"
#include "support/fakes.h"
#include "tools/grabwindows/grab.h"
#include "support/keyboard.h"
#include "common/ui/qtdialogs.h"
#include "common/ui/qttranslations.h"
#include "tarvo/core/readinglog.h"
#include "tarvo/core/settings.h"

#include <QAction>
#include <QPushButton>
#include <memory>

using tarvo::EnergyType;
using tarvo::FieldRole;
using testing_support::child;

namespace {

// A log as a year of use leaves it; the forecast reads it against the fixed clock.
void writeReadings(const QString& dataFolder)
{
    // Every reading falls on the first of a month and carries no event, so the entries below
    // differ only in date and value.
    const auto reading = [](int year, int month, double value) {
        return tarvo::Reading{QDate(year, month, 1), value, {}, tarvo::ReadingEvent::None, 0, 0};
    };
    // Starting from the default log provides the meters; the two assignments below index 0 and 1,
    // so they rely on the default holding at least two.
    tarvo::ReadingLog log = tarvo::defaultLog();
    // Meter 0 starts at 10000, the same old reading the gas panel gets below, and climbs 1890 over
    // the fourteen months to 11890.
    log.meters[0].readings = {reading(2025, 1, 10000), reading(2025, 4, 10620),
                              reading(2025, 7, 10810), reading(2025, 10, 10980),
                              reading(2026, 1, 11510), reading(2026, 3, 11890)};
    // Meter 1 starts at 20000, the old reading of the electricity panel, and has only four
    // readings, so its intervals are half-yearly.
    log.meters[1].readings = {reading(2025, 1, 20000), reading(2025, 7, 21700),
                              reading(2026, 1, 23480), reading(2026, 3, 24050)};
    // The log goes into the data folder's own subfolder, the same data folder the fake platform
    // hands to every form built below.
    const QString folder = dataFolder + QLatin1Char('/') + QLatin1String(tarvo::kDataFolderName);
    QDir().mkpath(folder);
    // A failed write ends the whole run through qFatal, so no pictures are taken without the log.
    if (!tarvo::writeLog(folder + QStringLiteral("/zaehlerstaende.txt"), log))
        qFatal("could not write the file");
}

// Sets the texts in the order listed, each converted from UTF-8, on the panel of `energy` only.
void fillPanel(KiruToolsHost& host, EnergyType energy,
               std::initializer_list<std::pair<FieldRole, const char*>> texts)
{
    for (const auto& [role, text] : texts)
        host.setPanelText(energy, role, QString::fromUtf8(text));
}

// Searches all descendants of `owner` by object name and yields null when none matches;
// Shots::save reports a null window as "window not found", so callers pass the result on without a
// check.
QWidget* windowNamed(const QWidget& owner, const char* name)
{
    return owner.findChild<QWidget*>(QString::fromLatin1(name));
}

// F1 as the user presses it, with the focus inside `window`.
void pressHelpKey(QWidget* window)
{
    // F1 reaches the focused widget of the active window, so the window is made active first; if
    // it never becomes active, no key is pressed and the help lookup that follows finds nothing,
    // which counts as a failure.
    QApplication::setActiveWindow(window);
    if (QTest::qWaitForWindowActive(window))
        testing_support::press(Qt::Key_F1);
}

} // namespace

int main(int argc, char** argv)
{
    common::Application app(argc, argv);
    const char* out = grab::outputFolder(argc, argv);
    // Exit code 2 marks a wrong command line, apart from 1, which means at least one picture
    // failed.
    if (!out)
        return 2;
    QCoreApplication::setApplicationName(QStringLiteral("tarvo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tarvo"));
    common::applyVisualStyle();
    common::setQtLanguage(QLocale::German);
    // Shots reads the primary screen's pixel ratio, so it is built only after the application
    // object exists.
    grab::Shots shots(QString::fromLocal8Bit(out));

    testing_support::FakeDialogs dialogs;
    testing_support::FakePlatform platform;
    platform.online = false;
    // The log is written here, before the start screen and the main form are created.
    platform.dataFolder = QDir::homePath() + QStringLiteral("/.local/share/tarvo");
    QDir().mkpath(platform.dataFolder);
    writeReadings(platform.dataFolder);

    // The start screen as the program shows it first: held, its bar stands
    // still until exec(), where a plain show() would start it ticking.
    {
        // The start screen lives only in this block, so it is gone before the main form appears.
        TFormFreeware start(platform);
        start.setTitle(QStringLiteral("Tarvo"));
        start.setLanguage(0);
        start.showFirst([] {});
        shots.save(&start, QStringLiteral("tarvo-startscreen"));
    }

    auto form = std::make_unique<TFormKiru>(dialogs, platform);
    form->show();
    // Only now: the start-up must not run the start screen's six seconds.
    form->createWindowsWhenNeeded();
    KiruToolsHost& host = form->host();

    // The numbers use a decimal comma, in keeping with the German language set above; old and new
    // reading differ by 1500.
    fillPanel(host, EnergyType::Gas,
              {{FieldRole::OldReading, "10000"},
               {FieldRole::NewReading, "11500"},
               {FieldRole::ZNumber, "0,9599"},
               {FieldRole::CalorificValue, "11,3670"},
               {FieldRole::Price, "6,7684"},
               {FieldRole::PriceVat, "19"},
               {FieldRole::BasePrice, "100"},
               {FieldRole::BaseVat, "19"},
               {FieldRole::Paid, "900"}});
    // Runs the calculation, so the picture shows the panel with its results and not just its
    // inputs.
    form->Button1Click();
    shots.save(form.get(), QStringLiteral("tarvo-main-gas"));

    // The energy is switched before its panel is filled; setPanelText names the energy, but the
    // picture shows the selected one.
    form->setEnergyItem(EnergyType::Strom);
    fillPanel(host, EnergyType::Strom,
              {{FieldRole::OldReading, "20000"},
               {FieldRole::NewReading, "23500"},
               {FieldRole::Price, "26,46"},
               {FieldRole::PriceVat, "19"},
               {FieldRole::BasePrice, "60"},
               {FieldRole::BaseVat, "19"},
               {FieldRole::Paid, "800"}});
    form->Button1Click();
    shots.save(form.get(), QStringLiteral("tarvo-main-strom"));
    // Switched back so the modal tools below work on the gas figures.
    form->setEnergyItem(EnergyType::Gas);

    // The tools, each modal, on the gas panel's figures.
    shots.modal(QStringLiteral("tarvo-instalment"), [&] { form->ButtonAbClick(); });
    shots.modal(QStringLiteral("tarvo-estimate"), [&] { form->ButtonCalcHochClick(); });
    shots.modal(QStringLiteral("tarvo-sums"), [&] { form->ButtonMemClick(); });
    shots.modal(QStringLiteral("tarvo-meternumber"), [&] { form->Zhlernummern1Click(); });
    shots.modal(QStringLiteral("tarvo-distribution"), [&] { form->Button3Click(); });
    // This help opens from the button as a modal window; the help windows further down open by F1
    // instead.
    shots.modal(QStringLiteral("tarvo-help"), [&] { form->SpeedButtonHelpClick(); });
    shots.modal(QStringLiteral("tarvo-about"), [&] { form->Info2Click(); });

    // The reading log, its chart and its help.
    form->findChild<QAction*>(QStringLiteral("Zaehlerstaende1"))->trigger();
    // The readings window is not modal, so it is found as a child of the form after the action has
    // run.
    QWidget* readings = windowNamed(*form, "FormAblesung");
    shots.save(readings, QStringLiteral("tarvo-readings"));
    if (readings) {
        // The chart is opened by a click and then found by name under the readings window, not
        // under the form.
        child<QPushButton>(*readings, "ButtonDiagramm")->click();
        QWidget* chart = windowNamed(*readings, "FormAblesungDiagramm");
        shots.save(chart, QStringLiteral("tarvo-readings-chart"));
        // Each window is closed before the next one is opened, so no picture shows another window
        // on top.
        if (chart)
            chart->close();
        pressHelpKey(readings);
        QWidget* help = windowNamed(*readings, "FormAblesungHilfe");
        shots.save(help, QStringLiteral("tarvo-readings-help"));
        if (help)
            help->close();
        readings->close();
    }

    // The bill check with a year's gas bill checked; the VAT change inside
    // the period gets its tariff row.
    form->findChild<QAction*>(QStringLiteral("AbrechnungPruefen1"))->trigger();
    // Null when the action created no such child; the save below still runs and reports it.
    auto* check = form->findChild<TFormPruefung*>(QStringLiteral("FormPruefung"));
    if (check) {
        TFormPruefung::StartValues s;
        s.readingOld = QStringLiteral("10000");
        s.readingNew = QStringLiteral("11500");
        s.price = QStringLiteral("10");
        s.base = QStringLiteral("120");
        s.vat = QStringLiteral("7");
        s.z = QStringLiteral("0,95");
        s.hs = QStringLiteral("11,2");
        s.paid = QStringLiteral("1800");
        check->setStartValues(s);
        // Setting the dates after the start values gives a one-year period.
        child<DateField>(*check, "DateVon")->setDate(QDate(2023, 10, 1));
        child<DateField>(*check, "DateBis")->setDate(QDate(2024, 9, 30));
        // The fake dialogs answer questions from this queue, so the yes is queued before the click
        // that may ask for it.
        dialogs.questionAnswers.enqueue(true);
        child<QPushButton>(*check, "ButtonPruefen")->click();
    }
    // Kept outside the check so a missing window still counts as a failure.
    shots.save(check, QStringLiteral("tarvo-billcheck"));
    if (check) {
        pressHelpKey(check);
        QWidget* help = windowNamed(*check, "FormPruefungHilfe");
        shots.save(help, QStringLiteral("tarvo-billcheck-help"));
        if (help)
            help->close();
        check->close();
    }

    // The update notice, as the real dialogs show it.
    {
        // Real dialogs here, not the fakes, so the notice opens as a modal window that
        // Shots::modal can catch.
        common::QtDialogs messages;
        tarvo::UpdateChecker checker(messages, platform);
        checker.setCurrentVersion(QStringLiteral("1.4.0.0"));
        shots.modal(QStringLiteral("tarvo-update"),
                    [&] { checker.CheckReply(QStringLiteral("9.9.9.9")); });
    }

    // The main form and its child windows are destroyed before the count is printed.
    form.reset();
    std::printf("%d pictures of tarvo\n", shots.saved());
    // Returns 0 only when every picture was written.
    return shots.failures() == 0 ? 0 : 1;
}
