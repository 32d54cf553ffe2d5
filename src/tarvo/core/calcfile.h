#pragma once

#include "tarvo/core/panelfields.h"
#include "common/core/outcome.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace common {
class Dialogs;
}

namespace tarvo {

// What saving and loading a calculation needs from the main window. The
// fields are addressed by their object names (Edit1, EditStromCent, ...).
class CalculationHost {
public:
    virtual ~CalculationHost() = default;
    virtual bool gasVisible() const = 0;
    virtual QString fieldText(const QString& field) const = 0;
    virtual void setFieldText(const QString& field, const QString& text) = 0;
    virtual QString filePanelText() const = 0;
    // Shows a loaded file's path in the file panel.
    virtual void showFilePath(const QString& path) = 0;
    // The meter number the user typed into the file panel, if the panel
    // still shows it; empty otherwise.
    virtual QString typedMeterNumber() const = 0;
    virtual void setMeterNumber(EnergyType energy, const QString& number) = 0;
    // Selects the energy type as the user's switch does (with its effects
    // when the type changes).
    virtual void selectEnergyType(EnergyType energy) = 0;
    virtual void clearFields() = 0;
    // "Berechnen" for the visible panel.
    virtual void calculate() = 0;
};

// Field names in file line order. An empty name marks the electricity file's
// line 7, which holds the file panel's text and is never read back.
const QStringList& gasFileFields();
const QStringList& electricityFileFields();

// "gas"/"strom" + today's date in the short date format without "." + ".dat".
QString defaultCalculationName(EnergyType energy, const QDate& today, const QLocale& locale);

// The type of a calculation file is told by its name alone.
bool isGasFileName(const QString& path);

// The trimmed texts written for the visible panel.
QStringList calculationLines(const CalculationHost& host);

// "Berechnung speichern". A write failure is given back before anything is
// said to the user.
common::Status saveCalculation(CalculationHost& host, common::Dialogs& dialogs,
                               const QString& dataFolder, const QDate& today,
                               const QLocale& locale);

// "Berechnung laden", recalculation included. A read failure is given back
// after the panel was cleared; no calculation follows then.
common::Status loadCalculation(CalculationHost& host, common::Dialogs& dialogs,
                               const QString& dataFolder);

} // namespace tarvo
