#pragma once

#include "tarvo/core/readingforecast.h"

#include <QWidget>

class QCheckBox;
class DateField;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class ReadingsModel;
class KiruToolsHost;

namespace modules {
class ConsumptionChartModule;
}

// The meter-reading log: a modeless window beside the main window. Nothing
// of the log is read before it is first opened; every change is written to
// the log's file in the data folder at once.
class TFormAblesung : public QWidget {
    Q_OBJECT
public:
    explicit TFormAblesung(KiruToolsHost& host);
    ~TFormAblesung() override;

    // The window of `host`, made on first use.
    static TFormAblesung* of(KiruToolsHost& host);
    // Menu "Zählerstände…": shows the window.
    static void open(KiruToolsHost& host);
    // Menu "Stand ins Protokoll…": the visible panel's new reading, dated
    // today, filled in for the user to confirm.
    static void proposeFromMainWindow(KiruToolsHost& host);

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

protected:
    // Changes a failed save kept in the window are tried once more.
    void closeEvent(QCloseEvent* event) override;

private:
    void loadOnce();
    void explainInputs();
    // Shows the window inside the main window's screen.
    void showOnScreen();
    // Writes the log under its lock file, onto what another program wrote
    // since this window read it; asks first which of two readings on a date
    // holds. On any failure the window keeps its changes for the next save.
    void save();
    // The meters' titles, by index, for questions and messages.
    QStringList meterTitles() const;
    void showConflicts();
    // The table lets go of the log before it changes; refreshReadings() shows it again.
    void detachTable();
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
    QLabel* LabelKonflikt = nullptr; // dates with two readings, hidden when none

    KiruToolsHost& host_;
    tarvo::ReadingLog log_;
    tarvo::ReadingLog base_; // the file as last read or written by this window
    bool loaded_ = false;
    bool writable_ = true; // false after a damaged file: it is never overwritten
    bool yearStartTyped_ = false;
    ReadingsModel* readings_ = nullptr;
    QWidget* chartWindow_ = nullptr; // made on the first "Diagramm"
    QWidget* chart_ = nullptr;
    modules::ConsumptionChartModule* chartModule_ = nullptr;
};
