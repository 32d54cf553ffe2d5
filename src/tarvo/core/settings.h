#pragma once

#include "tarvo/core/panelfields.h"
#include "common/core/userfiles.h"

#include <QString>
#include <QStringList>

// The settings file "velmora.ini": despite its name plain lines, not INI.
//   1  path of the calculator program (written, read back but not used)
//   2  gas meter number
//   3  electricity meter number
namespace tarvo {

struct Settings {
    QString rechnerDatei;
    QString zaehlerNrGas;
    QString zaehlerNrStrom;
    bool operator==(const Settings&) const = default;
};

// Missing lines count as empty, so a short or truncated file still loads.
Settings parseSettings(const QStringList& lines);
QStringList settingsLines(const Settings& settings);

// The meter number to keep for the visible type at close: the file panel's
// trimmed text wins when it holds anything.
void takeMeterNumberFromPanel(Settings& settings, EnergyType visible, const QString& panelText);

// File names inside the data folder and beside the program.
inline constexpr const char* kDataFolderName = "velmora";
inline constexpr const char* kSettingsFileName = common::kTarvoSettingsFile;
inline constexpr const char* kMeterNumberFileName = common::kMeterNumberFile;

// The calculator program that ships beside tarvo.
QString calculatorFileName();

} // namespace tarvo
