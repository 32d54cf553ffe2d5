#pragma once

#include "meternumbers.h"
#include "panelfields.h"

#include <QObject>
#include <QString>

class QWidget;
class TFormBrowser;
class TFormHochRech;
class TFormSummen;
class TFormZNum;
class WindowShelf;

namespace common {
class Dialogs;
class Platform;
} // namespace common

// What the tools need of the main window, and no more.
class KiruToolsHost {
public:
    virtual ~KiruToolsHost() = default;
    // The window the tool windows belong to, and where they are kept.
    virtual QWidget* toolOwner() = 0;
    virtual WindowShelf& shelf() = 0;
    virtual common::Dialogs& dialogs() const = 0;
    virtual common::Platform& platform() const = 0;
    virtual bool gasVisible() const = 0;
    // The visible panel's field in `role`.
    virtual QString fieldText(tarvo::FieldRole role) const = 0;
    virtual void setFieldText(tarvo::FieldRole role, const QString& text) = 0;
    // What a "net" click replaced in the kWh price (Price) or base price
    // (BasePrice), for Ctrl+Z.
    virtual QString& replacedPrice(tarvo::FieldRole role) = 0;
    virtual QString dataFolder() const = 0;
    virtual QString calculatorFile() const = 0;
    virtual QString meterNumberFile() const = 0;
    virtual QString filePanelText() const = 0;
    virtual void setFilePanelText(const QString& text) = 0;
    virtual void setMeterNumber(tarvo::EnergyType energy, const QString& number) = 0;
    // As the user's switch does, with its effects when the type changes.
    virtual void selectEnergyType(tarvo::EnergyType energy) = 0;
    virtual void clearFields() = 0;
    // "Berechnen" for the visible panel; pressCalculate() as by a click on it.
    virtual void calculate() = 0;
    virtual void pressCalculate() = 0;
    virtual void showHelp() = 0;
};

// The tools reached from the main window: makes their windows when first
// needed (kept on the host's shelf, so their fields last the run) and runs
// the commands behind its buttons, menu entries and status bar.
class KiruTools : public QObject {
    Q_OBJECT
public:
    KiruTools(KiruToolsHost& host, QObject* parent);

    TFormBrowser* formBrowser();
    TFormHochRech* formHochRech();
    TFormSummen* formSummen();
    TFormZNum* formZNum();

    void SaveCalculation();
    void LoadCalculation();
    void ConvertPriceToNet();
    void ConvertBaseToNet();
    void ButtonCalcClick();
    bool KillProcessByName(const QString& fileName);
    void ButtonAbClick();
    void ButtonCalcHochClick();
    void ButtonMemClick();
    void Zhlernummern1Click();
    void StatusBar1Click();

    // The meter number in the file panel, when the user typed it there and
    // the panel still shows it; empty otherwise.
    QString typedMeterNumber() const;

private:
    void convertToNet(tarvo::FieldRole role, int decimals);

    KiruToolsHost& host_;
    tarvo::FilePanelState filePanel_;
};
