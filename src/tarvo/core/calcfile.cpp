/*
 * Saves and loads a calculation as a plain line file with one trimmed field text per line. The
 * line order comes from the panel field tables: each field with a positive fileLine owns that
 * line. Saving asks for a target, stores a typed meter number, writes the visible panel's lines
 * and only then reports success. Loading clears the panel, takes gas or electricity from the file
 * name, fills the named fields line by line and recalculates.
 */
#include "tarvo/core/calcfile.h"

#include "common/core/dialogs.h"
#include "common/core/linefile.h"
#include "common/core/numbers.h"
#include "tarvo/core/panelfields.h"
#include "common/core/userfiles.h"

#include <QFileInfo>

namespace tarvo {

namespace {

template <size_t N> QStringList fileFields(const std::array<PanelField, N>& fields)
{
    QStringList names;
    for (const auto& f : fields) {
        if (f.fileLine <= 0)
            continue;
        while (names.size() < f.fileLine)
            names.append(QString());
        names[f.fileLine - 1] = QString::fromLatin1(f.name);
    }
    return names;
}

} // namespace

const QStringList& gasFileFields()
{
    // Built once on first use, so the returned reference stays valid for callers.
    static const QStringList fields = fileFields(kGasFields);
    return fields;
}

const QStringList& electricityFileFields()
{
    static const QStringList fields = fileFields(kStromFields);
    return fields;
}

QString defaultCalculationName(EnergyType energy, const QDate& today, const QLocale& locale)
{
    // A format without "yyyy", for example "dd.MM.yy", becomes "dd.MM.yyyy". Every "yy" is
    // widened.
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Qt's short formats carry a two-digit year where the desktop the files
    // come from used four; keep the four-digit names (gas01032026.dat).
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    QString date = locale.toString(today, format);
    date.remove(QLatin1Char('.'));
    // Separators of other locales' formats would turn the name into a path.
    date.remove(QLatin1Char('/'));
    date.remove(QLatin1Char('\\'));
    return (energy == EnergyType::Gas ? QStringLiteral("gas") : QStringLiteral("strom")) + date
        + QStringLiteral(".dat");
}

bool isGasFileName(const QString& path)
{
    // Only the first three letters of the file name decide, case ignored. "GASZ.dat" counts as
    // gas, and every other name counts as electricity.
    return QFileInfo(path).fileName().left(3).toLower() == QLatin1String("gas");
}

QStringList calculationLines(const CalculationHost& host)
{
    QStringList lines;
    // An empty field name writes the file panel's text in that line.
    const QStringList& fields = host.gasVisible() ? gasFileFields() : electricityFileFields();
    for (const QString& field : fields)
        lines << common::trimmed(field.isEmpty() ? host.filePanelText() : host.fieldText(field));
    return lines;
}

common::Status saveCalculation(CalculationHost& host, common::Dialogs& dialogs,
                               const QString& dataFolder, const QDate& today, const QLocale& locale)
{
    const EnergyType energy = host.gasVisible() ? EnergyType::Gas : EnergyType::Strom;
    const auto target = common::askSaveTarget(
        dialogs, dataFolder,
        {dataFolder, defaultCalculationName(energy, today, locale), {}, {}, {}});
    // A cancelled dialog counts as success with nothing written.
    if (!target)
        return {};
    const QString& path = target->path;
    // Only a number the user typed counts; a loaded file's path or an emptied
    // panel must not replace the stored meter number.
    const QString typed = common::trimmed(host.typedMeterNumber());
    if (!typed.isEmpty())
        host.setMeterNumber(energy, typed);
    // On a write failure no message is shown, but the meter number stored above stays set.
    if (auto written = common::writeLines(path, calculationLines(host)); !written)
        return written;
    dialogs.message(common::MessageKind::Information, path + QStringLiteral(" gespeichert"));
    return {};
}

common::Status loadCalculation(CalculationHost& host, common::Dialogs& dialogs,
                               const QString& dataFolder)
{
    // Cleared before the dialog, so a cancelled open still leaves an empty panel, and that panel
    // is then calculated.
    host.clearFields();
    if (const auto path = dialogs.openFile(dataFolder, {})) {
        host.showFilePath(*path);
        const auto read = common::readLines(*path);
        if (!read)
            return read.failure();
        const QStringList& lines = *read;
        const EnergyType energy = isGasFileName(*path) ? EnergyType::Gas : EnergyType::Strom;
        // The type is switched before any field is filled, so the switch's effects come before the
        // loaded texts.
        host.selectEnergyType(energy);
        const QStringList& fields = energy == EnergyType::Gas ? gasFileFields()
                                                              : electricityFileFields();
        // Line i fills field i. A file shorter than the list shows one "Dateifehler!" and keeps
        // the fields filled so far. Extra lines are ignored.
        for (int i = 0; i < fields.size(); ++i) {
            if (fields.at(i).isEmpty())
                continue;
            if (i >= lines.size()) {
                dialogs.message(common::MessageKind::Error, QStringLiteral("Dateifehler!"));
                break;
            }
            host.setFieldText(fields.at(i), lines.at(i));
        }
    }
    host.calculate();
    return {};
}

} // namespace tarvo
