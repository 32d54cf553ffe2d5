#pragma once

#include "tarvo/ui/kirutoolshost.h"

#include <QObject>
#include <QString>

class TFormBrowser;
class TFormHochRech;
class TFormSummen;
class TFormZNum;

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
