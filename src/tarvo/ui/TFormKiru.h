#pragma once

#include "tarvo/ui/kirutoolshost.h"
#include "tarvo/ui/windowshelf.h"
#include "common/core/outcome.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class EnergyPanel;
class KiruTools;
class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSessionManager;
class QStackedWidget;
class QStatusBar;
class QToolButton;
class TFormAbout;
class TFormFreeware;
class TFormHilfe;
class TFormProz;
class PruefungEntry;

namespace tarvo {
struct CalcMessage;
class UpdateChecker;
} // namespace tarvo

namespace common {
class Dialogs;
class Platform;
} // namespace common

// The main window of the cost calculator: the gas and electricity panels, the
// commands around them, start-up, settings and shutdown. The other windows are
// wired in through the handlers below; each command has one handler.
// Its code, by concern: TFormKiru.cpp (the controls and their wiring),
// TFormKiruCommands.cpp (calculation, switch, settings, what the tools see),
// TFormKiruSession.cpp (start-up, shutdown, keys) and TFormKiruInfo.cpp (the
// help, info and start windows, the web pages, the update check).
class TFormKiru : public QWidget, private KiruToolsHost {
    Q_OBJECT
public:
    TFormKiru(common::Dialogs& dialogs, common::Platform& platform, QWidget* parent = nullptr);
    ~TFormKiru() override;

    // The design caption, kept as it is and shown nowhere. The title the
    // window manager shows (taskbar, window list) is the product's, "Tarvo".
    static QString designCaption() { return QStringLiteral("KIRU Request"); }

    // What the other windows see of this one; they take nothing else of it.
    KiruToolsHost& host() { return *this; }
    // Tests run a stand-in program as the calculator.
    void setCalculatorFile(const QString& file) { RechnerDatei = file; }

    // --- Operations of this window; the other windows reach those the host
    // offers, through host().
    // The energy type is the visible panel; there is no other record of it.
    bool gasVisible() const override;
    // RadioGroup1's item. Selecting another item runs the switch exactly as
    // the user's click does.
    tarvo::EnergyType energyItem() const override;
    void setEnergyItem(tarvo::EnergyType item) override;
    common::Status LoadSettings();
    common::Status SaveSettings();
    void ClearFields();
    void CalcGas();
    void CalcStrom();
    common::Dialogs& dialogs() const override { return dialogs_; }
    common::Platform& platform() const override { return platform_; }

    // --- What the bill check and the reading log read and fill in: a field
    // of the gas or electricity panel, found by its role (empty when
    // the panel has none), and all texts of a panel as the calculation takes them.
    QString panelText(tarvo::EnergyType energy, tarvo::FieldRole role) const override;
    void setPanelText(tarvo::EnergyType energy, tarvo::FieldRole role,
                      const QString& text) override;
    tarvo::PanelTexts panelTexts(tarvo::EnergyType energy) const override;

    // --- The program's other windows and the update request. After
    // createWindowsWhenNeeded() (the program's entry calls it) each is made
    // the first time it's needed and kept for the run. Otherwise only those
    // handed in exist; left null (as in tests of this window alone), their
    // commands and start-up steps do nothing.
    struct Windows {
        TFormHilfe* FormHilfe = nullptr;
        TFormAbout* FormAbout = nullptr;
        TFormFreeware* FormFreeware = nullptr;
        TFormProz* FormProz = nullptr;
        tarvo::UpdateChecker* HttpClient1 = nullptr; // the update request
    };
    // Each window handed in (not null) is used from now on; it stays the caller's.
    void useWindows(const Windows& windows);
    const Windows& windows() const { return windows_; }
    void createWindowsWhenNeeded() { createWindows_ = true; }
    // Where every window made on first use is kept, whoever asks for it (the
    // tools, the bill check, the reading log): taken down before this window.
    WindowShelf& shelf() override { return shelf_; }

public slots:
    // --- Commands of this window.
    void Button1Click(); // "Berechnen"
    void Button2Click(); // "Neu"
    void RadioGroup1Click();
    void ButtonMenuClick();
    void SpeedButtonInfoClick(); // minimise
    void SpeedButton1Click();    // close
    void Beenden1Click();        // end at once, nothing written

    // --- Commands carried out by the tools, the other windows or the browser.
    void SaveCalculation();      // "Berechnung speichern"
    void LoadCalculation();      // "Berechnung laden"
    void ConvertPriceToNet();    // "net" beside the kWh price (ButtomAdd, SpeedButton2)
    void ConvertBaseToNet();     // "net" beside the base price (ButtonNetB, ButtonNet2)
    void ButtonCalcClick();      // start the calculator
    void ButtonAbClick();        // "Σ" on both panels
    void ButtonCalcHochClick();  // "Verbrauch"
    void ButtonMemClick();       // "M+" on both panels
    void Zhlernummern1Click();   // menu "Zählernummer"
    void StatusBar1Click();      // a click on the status bar
    void Button3Click();         // "Nebenkosten" (hidden)
    void Updates1Click();        // menu "Updates"
    void SpeedButtonHelpClick(); // menu "Hilfe", Label37 and F1
    void Info2Click();           // menu "Info"
    void Image1Click();          // gas banner
    void Image2Click();          // electricity banner

public:
    // Start-up and close steps.
    void LoadMeterNumbers();
    void ShowStartScreen();
    // Starts the update request and returns at once; run once the window is
    // on screen. The reply is compared, and a newer version told, as soon as
    // no other modal window is open; closing the window ends the request.
    void CheckForUpdate();
    bool KillProcessByName(const QString& fileName);

    // The start-up, run once when the window is first shown, before it is
    // on screen; the update check follows when it is.
    void FormShow();
    // The end of the desktop session: settings are written, the end is never refused.
    void EndSession();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader(QWidget* body);
    void buildMenus();
    QWidget* buildBottom(QWidget* body);
    EnergyPanel* visiblePanel() const;
    void connectCommands();
    void setMeterLabel();
    void restoreConvertedPrice();
    void showMessages(const QList<tarvo::CalcMessage>& messages);
    void commitDataRequest(QSessionManager& manager);
    void showUpdateReplyWhenFree();

    // What the tools see of this window.
    QWidget* toolOwner() override { return this; }
    void bringToFront() override;
    QString fieldText(tarvo::FieldRole role) const override;
    void setFieldText(tarvo::FieldRole role, const QString& text) override;
    QString& replacedPrice(tarvo::FieldRole role) override;
    QString dataFolder() const override { return DatenPfad; }
    QString settingsFile() const override { return IniDatei; }
    QString calculatorFile() const override { return RechnerDatei; }
    QString meterNumberFile() const override { return ZNumDatei; }
    QString meterNumber(tarvo::EnergyType energy) const override;
    QString filePanelText() const override;
    void setFilePanelText(const QString& text) override;
    void setMeterNumber(tarvo::EnergyType energy, const QString& number) override;
    void selectEnergyType(tarvo::EnergyType energy) override;
    void clearFields() override { ClearFields(); }
    void calculate() override { Button1Click(); }
    void pressCalculate() override;
    void showHelp() override { SpeedButtonHelpClick(); }

    // --- State, texts held for the whole run, empty at start. Other windows
    // and tests read them through the host's calls.
    QString DatenPfad;    // data folder, ends with "/"
    QString IniDatei;     // settings file; empty when the data folder can't be made
    QString ZNumDatei;    // meter-number file; likewise
    QString RechnerDatei; // the calculator beside this program
    QString ProgName;     // file name of this program
    QString ZaehlerNrGas; // meter numbers
    QString ZaehlerNrStrom;
    QString AltCent;     // kWh price before the last gross-to-net step; empty: nothing to restore
    QString AltBasis;    // base price likewise
    QStringList MemoIni; // line buffer of the settings file
    QStringList MemoZaehler; // line buffer of the meter-number file

    // --- Controls; tests and tools find them by objectName.
    QWidget* PanelKopf;
    QToolButton* ButtonMenu;
    QLabel* Label1;
    QGroupBox* RadioGroup1;
    QLabel* LabelNum;
    EnergyPanel* PanelGas; // fields found by objectName or role
    EnergyPanel* PanelStrom;
    // bottom
    QPushButton *Button3, *Button1, *ButtonCalcHoch, *Button2, *ButtonCalc;
    QLabel* Label37;
    QStatusBar* StatusBar1;
    QLabel* StatusFilePanel; // third panel: a loaded file's path or a typed meter number
    QLabel* Image1;          // banner shown with gas
    QLabel* Image2;          // banner shown with electricity
    QMenu* Popup2;
    QMenu* PopupMenu1; // never shown; holds Updates1
    QAction *BerechnungSpeichern1, *BerechnungLaden1, *Zhlernummern1, *Updates2, *Hilfe1, *Info2,
        *Beenden1, *Updates1;

    common::Dialogs& dialogs_;
    common::Platform& platform_;
    Windows windows_;
    QWidget* body_ = nullptr; // the visible, rounded window
    QButtonGroup* energyGroup_ = nullptr;
    QStackedWidget* panels_ = nullptr;  // both panels in one place, sized for the larger
    KiruTools* tools_ = nullptr;        // the windows and commands of the tools
    PruefungEntry* pruefung_ = nullptr; // the bill check, its window made on first use
    bool createWindows_ = false;
    std::optional<QString> updateReply_; // arrived, not yet compared
    bool started_ = false;
    bool ending_ = false; // "Beenden": the close sequence must not run
    // Last, so its windows (and the update request) go first; windows_
    // holds what the commands use, made here or handed in.
    WindowShelf shelf_;
};
