#pragma once

#include "meternumbers.h"

#include <QObject>
#include <QString>

class QLineEdit;
class TFormKiru;
class TFormBrowser;
class TFormHochRech;
class TFormSummen;
class TFormZNum;

// The tools reached from the main window: owns their windows (each created
// when first needed, then kept, so its fields last the run) and runs the
// commands behind its buttons, menu entries and status bar.
class KiruTools : public QObject {
    Q_OBJECT
public:
    explicit KiruTools(TFormKiru& form);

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
    void LoadMeterNumbers();

    // The meter number in the file panel, when the user typed it there and
    // the panel still shows it; empty otherwise.
    QString typedMeterNumber() const;

private:
    void convertToNet(QLineEdit* field, QString& restore, int decimals);

    TFormKiru& form_;
    tarvo::FilePanelState filePanel_;
    TFormBrowser* browser_ = nullptr;
    TFormHochRech* hochRech_ = nullptr;
    TFormSummen* summen_ = nullptr;
    TFormZNum* zNum_ = nullptr;
};
