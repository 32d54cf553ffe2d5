#pragma once

#include "tarvo/core/meternumbers.h"
#include "tarvo/core/panelfields.h"

#include <QString>

class QWidget;
class WindowShelf;

namespace common {
class Dialogs;
class Platform;
} // namespace common

// What the other windows (the tools, the start screen, info, the cost
// distribution, the update request, the bill check, the reading log) need of
// the main window, and no more. They take this, never the main window
// itself, so each can be built and tested against a stand-in.
class KiruToolsHost {
public:
    virtual ~KiruToolsHost() = default;
    // The window the others belong to and are placed beside, and where those
    // made on first use are kept (one of each type).
    virtual QWidget* toolOwner() = 0;
    virtual WindowShelf& shelf() = 0;
    virtual common::Dialogs& dialogs() const = 0;
    virtual common::Platform& platform() const = 0;
    // Raises the main window and gives it the keyboard.
    virtual void bringToFront() = 0;

    // The energy type is the visible panel.
    virtual bool gasVisible() const = 0;
    // The switch's item; setting another runs the switch as a click does.
    virtual tarvo::EnergyType energyItem() const = 0;
    virtual void setEnergyItem(tarvo::EnergyType energy) = 0;
    // As the user's switch does, with its effects when the type changes.
    virtual void selectEnergyType(tarvo::EnergyType energy) = 0;

    // The visible panel's field in `role`.
    virtual QString fieldText(tarvo::FieldRole role) const = 0;
    virtual void setFieldText(tarvo::FieldRole role, const QString& text) = 0;
    // A field of the gas or electricity panel (empty when it has none).
    virtual QString panelText(tarvo::EnergyType energy, tarvo::FieldRole role) const = 0;
    virtual void setPanelText(tarvo::EnergyType energy, tarvo::FieldRole role, const QString& text)
        = 0;
    // The tariff: all texts of a panel as the calculation takes them.
    virtual tarvo::PanelTexts panelTexts(tarvo::EnergyType energy) const = 0;
    // What a "net" click replaced in the kWh price (Price) or base price
    // (BasePrice), for Ctrl+Z.
    virtual QString& replacedPrice(tarvo::FieldRole role) = 0;

    // The data folder ends with "/"; the settings and meter-number files are
    // empty when it can't be made.
    virtual QString dataFolder() const = 0;
    virtual QString settingsFile() const = 0;
    virtual QString calculatorFile() const = 0;
    virtual QString meterNumberFile() const = 0;
    virtual QString meterNumber(tarvo::EnergyType energy) const = 0;
    virtual void setMeterNumber(tarvo::EnergyType energy, const QString& number) = 0;
    virtual QString filePanelText() const = 0;
    virtual void setFilePanelText(const QString& text) = 0;

    virtual void clearFields() = 0;
    // "Berechnen" for the visible panel; pressCalculate() as by a click on it.
    virtual void calculate() = 0;
    virtual void pressCalculate() = 0;
    virtual void showHelp() = 0;
};
