/*
 * Saves and loads checks, starts an empty one, asks whether to save before a check is dropped, and
 * exports the current check as PDF, CSV or print. Saving writes check() through writeCheckFile,
 * and loading passes the file's check to setCheck. modified_ and filePath_ are shared with the
 * input code: a successful save or load sets the path and clears modified_, and confirmClose
 * guards "Neu", "Öffnen…" and closing the window. Each report goes through reportInput, which
 * computes with error messages and puts the numbers in the file's locale-independent form.
 */
#include "tarvo/ui/TFormPruefung.h"

#include "tarvo/ui/TFormPruefungCells.h"
#include "tarvo/core/billcheckfile.h"
#include "tarvo/ui/billreport.h"
#include "common/core/dialogs.h"
#include "common/core/linefile.h"
#include "common/ui/modules.h"
#include "modules/printmodule.h"
#include "common/core/userfiles.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>

namespace bc = tarvo::billcheck;

namespace {

const QString kFilter = QStringLiteral(u"Abrechnungsprüfungen (*.tvp)");

} // namespace

using pruefung::kCaption;

std::optional<QString> TFormPruefung::askSavePath(const QString& suffix, const QString& filter)
{
    const bc::Check c = check();
    // The offered name is "pruefung-gas" or "pruefung-strom", followed by the period's start in
    // ISO form when it is set; a check that already has a file offers that file's base name
    // instead.
    QString name = QStringLiteral("pruefung-")
        + (c.energy == tarvo::EnergyType::Gas ? QStringLiteral("gas") : QStringLiteral("strom"));
    if (c.from.isValid())
        name += QLatin1Char('-') + c.from.toString(Qt::ISODate);
    if (!filePath_.isEmpty())
        name = QFileInfo(filePath_).completeBaseName();
    const auto target = common::askSaveTarget(
        dialogs_, dataFolder_, {QString(), name + QLatin1Char('.') + suffix, filter, suffix, {}});
    if (!target)
        return std::nullopt;
    return target->path;
}

bool TFormPruefung::saveTo(const QString& path)
{
    // On failure filePath_ and modified_ stay as they were, so the check still counts as unsaved.
    if (const auto written = bc::writeCheckFile(path, check()); !written) {
        dialogs_.message(common::MessageKind::Error,
                         QStringLiteral("Die Prüfung konnte nicht gespeichert werden: ")
                             + written.failure().message);
        return false;
    }
    filePath_ = path;
    modified_ = false;
    return true;
}

bool TFormPruefung::loadFrom(const QString& path)
{
    const auto read = bc::readCheckFile(path);
    // The error returns before setCheck, so nothing on screen changes.
    if (const auto* e = read.failureIf()) {
        dialogs_.message(common::MessageKind::Error, e->message);
        return false;
    }
    // Refused VAT-change offers belong to the previous check; clearing them lets "Prüfen" offer
    // them again for the loaded one.
    declinedVatChanges_.clear();
    setCheck(read.value());
    filePath_ = path;
    modified_ = false;
    return true;
}

void TFormPruefung::ButtonSpeichernClick()
{
    // A check with a file is overwritten without a dialog; only a new one asks for a path.
    const auto path = filePath_.isEmpty()
        ? askSavePath(QString::fromLatin1(bc::kFileSuffix), kFilter)
        : std::optional<QString>(filePath_);
    if (path)
        saveTo(*path);
}

void TFormPruefung::ButtonNeuClick()
{
    if (!confirmClose())
        return;
    // The empty check keeps the energy and gets two blank readings and one blank tariff row, so
    // the tables show rows to fill in.
    bc::Check empty;
    empty.energy = check().energy;
    empty.readings = {{}, {}};
    empty.tariffs = {{}};
    declinedVatChanges_.clear();
    // Missing input is hidden again until the next "Prüfen".
    checked_ = false;
    setCheck(empty);
    // The path is cleared after setCheck, so the next "Speichern" asks for a new one.
    filePath_.clear();
    modified_ = false;
}

void TFormPruefung::ButtonLadenClick()
{
    if (!confirmClose())
        return;
    // Checks saved by earlier versions lie in the data folder: it is offered
    // until the user has chosen a folder of their own.
    const bool oldChecks = !common::folderChosen()
        && !QDir(dataFolder_)
                .entryList({QStringLiteral("*.") + QString::fromLatin1(bc::kFileSuffix)},
                           QDir::Files)
                .isEmpty();
    const auto path = dialogs_.openFile(oldChecks ? dataFolder_ : common::documentsFolder(),
                                        kFilter);
    if (!path)
        return;
    // The chosen folder is remembered, so later dialogs stop offering the data folder.
    common::rememberFolder(*path);
    loadFrom(*path);
}

bool TFormPruefung::confirmClose()
{
    if (!modified_)
        return true;
    switch (dialogs_.questionWithCancel(
        QStringLiteral(u"Die Prüfung wurde geändert. Änderungen speichern?"), kCaption)) {
    // A cancelled path dialog or a failed save returns false, so the caller does not go ahead and
    // drop the check.
    case common::Choice::Yes: {
        const auto path = filePath_.isEmpty()
            ? askSavePath(QString::fromLatin1(bc::kFileSuffix), kFilter)
            : std::optional<QString>(filePath_);
        return path && saveTo(*path);
    }
    case common::Choice::No:
        // Answered: quitting tarvo afterwards does not ask again.
        modified_ = false;
        return true;
    // Cancel falls through to false and leaves modified_ set.
    case common::Choice::Cancel: break;
    }
    return false;
}

void TFormPruefung::closeEvent(QCloseEvent* event)
{
    // Closing only goes ahead when the question was answered or there was nothing to save.
    if (confirmClose())
        event->accept();
    else
        event->ignore();
}

std::optional<std::pair<bc::Check, bc::Result>> TFormPruefung::reportInput()
{
    // With report set, an error reaches the user as a message box, and no report is made.
    const auto result = recalculate(true);
    if (!result)
        return std::nullopt;
    // The report gets the check with its numbers converted to the C locale, the same form the file
    // uses, with the result computed from the fields.
    return std::make_pair(bc::withNumbers(check(), QLocale::c()), *result);
}

void TFormPruefung::ButtonPdfClick()
{
    saveReport(QStringLiteral("pdf"), QStringLiteral("PDF-Dateien (*.pdf)"),
               QStringLiteral("Die PDF-Datei"), &bc::reportPdf);
}

void TFormPruefung::ButtonCsvClick()
{
    saveReport(QStringLiteral("csv"), QStringLiteral("CSV-Dateien (*.csv)"),
               QStringLiteral("Die CSV-Datei"), &bc::resultCsv);
}

void TFormPruefung::saveReport(const QString& suffix, const QString& filter, const QString& what,
                               QByteArray (*render)(const bc::Check&, const bc::Result&))
{
    // The check is computed before the path is asked for, so bad input never makes the user choose
    // a file for nothing.
    const auto input = reportInput();
    if (!input)
        return;
    const auto path = askSavePath(suffix, filter);
    if (!path)
        return;
    // The bytes from render are written in one call; on failure "what" begins the message, for
    // example "Die PDF-Datei konnte nicht gespeichert werden: …".
    if (const auto written = common::writeFileBytes(*path, render(input->first, input->second));
        !written)
        dialogs_.message(common::MessageKind::Error,
                         what + QStringLiteral(" konnte nicht gespeichert werden: ")
                             + written.failure().message);
}

void TFormPruefung::ButtonDruckenClick()
{
    const auto input = reportInput();
    if (!input)
        return;
    // Qt Print Support is loaded now, not at tarvo's start.
    auto* printing = common::loadModule<modules::PrintModule>(QStringLiteral("tarvo_print"));
    // Without the module only a message is shown; nothing else changes.
    if (!printing) {
        dialogs_.message(common::MessageKind::Error,
                         QStringLiteral("Drucken ist nicht möglich: das Druckmodul fehlt."));
        return;
    }
    printing->print(this, windowTitle(), [&input](QPagedPaintDevice& device) {
        bc::paintReport(device, input->first, input->second);
    });
}
