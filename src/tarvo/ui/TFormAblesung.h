#pragma once

#include "readingforecast.h"

#include <QWidget>

class QCheckBox;
class DateField;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class ReadingsModel;
class TFormKiru;

namespace modules {
class ConsumptionChartModule;
}

// The meter-reading log: a modeless window beside the main window. Nothing
// of the log is read before it is first opened; every change is written to
// the log's file in the data folder at once.
class TFormAblesung : public QWidget {
    Q_OBJECT
public:
    explicit TFormAblesung(TFormKiru& form);
    ~TFormAblesung() override;

    // The window of `form`, made on first use.
    static TFormAblesung* of(TFormKiru& form);
    // Menu "Zählerstände…": shows the window.
    static void open(TFormKiru& form);
    // Menu "Stand ins Protokoll…": the visible panel's new reading, dated
    // today, filled in for the user to confirm.
    static void proposeFromMainWindow(TFormKiru& form);

    const tarvo::ReadingLog& log() const { return log_; }
    int currentMeter() const;
    void selectMeter(int index);

public slots:
    void ButtonEintragenClick();
    void ButtonLoeschenClick();
    void ButtonZaehlerNeuClick();
    void ButtonImportClick();
    void ButtonExportClick();
    void ButtonDiagrammClick();
    void ButtonUebernehmenClick(); // "in Rechnung übernehmen"
    // The billing year's readings to the bill check.
    void ButtonUebernehmenPruefungClick();

private:
    void loadOnce();
    void explainInputs();
    // Shows the window inside the main window's screen.
    void showOnScreen();
    void save();
    void refreshMeters();
    void refreshReadings();
    void refreshForecast();
    void refreshChart();
    tarvo::Meter& meter();
    // The billing year's first day as the field holds it; invalid when its
    // text is no date.
    QDate yearStart() const;
    void setYearStart(const QDate& start);
    void connectYearStart();
    // The default year for the meter, while the user has typed no start.
    void followDefaultYear();
    // The year's start for a hand-over, or a message and an invalid date.
    QDate yearStartForHandOver();
    tarvo::Spread spread() const;
    QString logPath() const;

    // Controls, named as tests find them.
    QListWidget* ListZaehler = nullptr;
    QTableView* ListStaende = nullptr;
    DateField* EditDatum = nullptr;
    QLineEdit* EditStand = nullptr;
    QLineEdit* EditNotiz = nullptr;
    QPushButton *ButtonEintragen = nullptr, *ButtonLoeschen = nullptr, *ButtonZaehlerNeu = nullptr,
                *ButtonImport = nullptr, *ButtonExport = nullptr, *ButtonDiagramm = nullptr,
                *ButtonUebernehmen = nullptr, *ButtonUebernehmenPruefung = nullptr,
                *ButtonSchliessen = nullptr;
    DateField* EditJahresbeginn = nullptr; // "dd.MM.yyyy", first day of the billing year
    QCheckBox* CheckBoxGradtage = nullptr;
    QLabel* LabelPrognose = nullptr;

    TFormKiru& form_;
    tarvo::ReadingLog log_;
    bool loaded_ = false;
    bool writable_ = true; // false after a damaged file: it is never overwritten
    bool yearStartTyped_ = false;
    ReadingsModel* readings_ = nullptr;
    QWidget* chartWindow_ = nullptr; // made on the first "Diagramm"
    QWidget* chart_ = nullptr;
    modules::ConsumptionChartModule* chartModule_ = nullptr;
};
