#pragma once

#include "tarvo/core/billcheck.h"
#include "tarvo/ui/datefield.h"

#include <QSet>
#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableWidget;
class QTableWidgetItem;
class KiruToolsHost;

namespace common {
class Dialogs;
}

// "Abrechnung prüfen…": checks a real bill line by line over a period with
// changing tariffs. Modeless; made when first opened and kept for the run.
class TFormPruefung : public QWidget {
    Q_OBJECT
public:
    // What the main window hands over when the window is first opened.
    struct StartValues {
        tarvo::EnergyType energy = tarvo::EnergyType::Gas;
        QString readingOld, readingNew, price, base, vat, z, hs, paid;
    };

    TFormPruefung(common::Dialogs& dialogs, const QString& dataFolder, QWidget* parent = nullptr);
    ~TFormPruefung() override;

    // The window on the host's shelf, or null when it hasn't been made.
    static TFormPruefung* find(KiruToolsHost& host);
    // The window, made on first use with the values of the host's panel for
    // `energy` (default: the visible one); never a second one.
    static TFormPruefung* of(KiruToolsHost& host,
                             std::optional<tarvo::EnergyType> energy = std::nullopt);
    // Shows the window of `host`, made on first use, in front.
    static void showFor(KiruToolsHost& host);

    void setStartValues(const StartValues& values);
    // Readings from the reading log: energy, period and readings replace the
    // ones on screen, tariffs and the rest stay. A changed check is first
    // offered for saving; false when the user cancelled.
    bool takeReadings(tarvo::EnergyType energy, const QDate& from, const QDate& to,
                      const QList<std::pair<QDate, QString>>& readings);
    // The inputs as typed (numbers in the user's locale), with the bill's figures.
    tarvo::billcheck::Check check() const;
    void setCheck(const tarvo::billcheck::Check& check);

    bool isModified() const { return modified_; }
    QString filePath() const { return filePath_; }
    // Before the window closes or tarvo ends: asks whether to save a changed
    // check ("Ja", "Nein", "Abbrechen"). False when the user cancelled, or
    // wanted to save and saving did not happen.
    bool confirmClose();

    // Saves to `path` (no dialog); false after an error message.
    bool saveTo(const QString& path);
    // Loads `path` (no dialog); a damaged file is refused with a message and
    // leaves everything on screen as it was.
    bool loadFrom(const QString& path);

public slots:
    void ButtonPruefenClick();   // "Prüfen": offers VAT-change rows, then computes
    void ButtonNeuClick();       // "Neu": an empty check, after the question to save
    void ButtonLadenClick();     // "Öffnen…"
    void ButtonSpeichernClick(); // "Speichern"
    void ButtonPdfClick();       // "Als PDF speichern"
    void ButtonDruckenClick();   // "Drucken"
    void ButtonCsvClick();       // "CSV speichern"

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    QWidget* buildInputs();
    QWidget* buildResults();
    void explainInputs();
    void energyChanged();
    void periodChanged();
    void inputChanged();
    void billCellChanged(QTableWidgetItem* item);
    void balanceSideChanged();
    // Marks the field an error names (nothing: clears the mark).
    void markBadField(const tarvo::billcheck::Where& where, const QString& message);
    // A result that no longer answers the input stays in sight, greyed.
    void setResultCurrent(bool current);
    // Computes from the fields; shows an error in the window, or with a
    // message box when `report` is set. Returns the result or nothing.
    std::optional<tarvo::billcheck::Result> recalculate(bool report);
    void showResult(const tarvo::billcheck::Result& result);
    // No figures for the input on screen, and why.
    void showNoResult(const QString& message);
    void refreshDifferences();
    void makeRoomForTotals();
    // The cell of a result line, in the table that shows it.
    QTableWidgetItem* lineItem(qsizetype line, int column) const;
    // The check and its result in the file's form, for the report and CSV;
    // nothing after an error message.
    std::optional<std::pair<tarvo::billcheck::Check, tarvo::billcheck::Result>> reportInput();
    std::optional<QString> askSavePath(const QString& suffix, const QString& filter);
    // Writes the report render makes to a path the user picks; "what" names the file in errors.
    void saveReport(const QString& suffix, const QString& filter, const QString& what,
                    QByteArray (*render)(const tarvo::billcheck::Check&,
                                         const tarvo::billcheck::Result&));
    void addRow(QTableWidget* table, int at);
    // The message for a date typed that is no date, in a field or a cell.
    std::optional<QString> unreadableDate() const;
    // Whether the field an error names holds text the user typed: such an
    // error is shown at once, a missing value only from the first "Prüfen".
    bool holdsText(const tarvo::billcheck::Where& where) const;
    // Tariff rows after the first that start outside the period: a warning.
    void warnTariffsOutside(const tarvo::billcheck::Check& check);
    void removeCurrentRow(QTableWidget* table);

    common::Dialogs& dialogs_;
    QString dataFolder_;
    QString filePath_;
    bool modified_ = false;
    bool filling_ = false; // the program sets fields: no "changed"
    bool checked_ = false; // "Prüfen" was pressed: missing input is named
    QDate lastFrom_, lastTo_;
    QSet<QDate> declinedVatChanges_;
    QSet<QString> acceptedWarnings_; // keys of unusual values the user let stand
    QMap<QString, QString> billFigures_;
    // The field marked as bad input, to clear it again.
    QTableWidget* badTable_ = nullptr;
    int badRow_ = -1, badColumn_ = -1;
    QLineEdit* badEdit_ = nullptr;
    // The result's lines: the segments' in TableErgebnis, from firstTotal_
    // on the totals in TableSumme.
    QList<tarvo::billcheck::Line> lines_;
    qsizetype firstTotal_ = 0;
    QSplitter* split_ = nullptr;
    bool splitPlaced_ = false;

    // Controls, named as tests find them.
    QComboBox* ComboEnergie = nullptr;
    DateField* DateVon = nullptr;
    DateField* DateBis = nullptr;
    QComboBox* ComboAufteilung = nullptr;
    QTableWidget* TableZaehler = nullptr;
    QTableWidget* TableTarife = nullptr;
    QTableWidget* TableGutschriften = nullptr;
    QLineEdit* EditGezahlt = nullptr;
    QCheckBox* CheckPreisbremse = nullptr;
    QLineEdit* EditDeckel = nullptr;
    QLineEdit* EditPrognose = nullptr;
    QTableWidget* TableBremsmonate = nullptr; // the brake's months, for information
    QLabel* LabelBremsmonate = nullptr;
    QLineEdit* EditNotiz = nullptr;
    QTableWidget* TableErgebnis = nullptr;
    QTableWidget* TableSumme = nullptr;
    QLabel* LabelSaldo = nullptr;
    QComboBox* ComboSaldoRechnung = nullptr; // the bill's word for its balance
    QLabel* LabelZusammenfassung = nullptr;
    QLabel* LabelFehler = nullptr;
    QPushButton *ButtonPruefen = nullptr, *ButtonNeu = nullptr, *ButtonLaden = nullptr,
                *ButtonSpeichern = nullptr, *ButtonPdf = nullptr, *ButtonDrucken = nullptr,
                *ButtonCsv = nullptr, *ButtonSchliessen = nullptr;
};

// The menu entry "Abrechnung prüfen…" of the main window and the question
// before tarvo ends; the window is made when the entry is first used.
class PruefungEntry : public QObject {
    Q_OBJECT
public:
    explicit PruefungEntry(KiruToolsHost& host);
    // The window when it has been made; the main window's shelf keeps it.
    TFormPruefung* window() const;
    // The window, made on first use with the values of the main window's
    // panel for `energy` (default: the visible one).
    TFormPruefung* ensureWindow(std::optional<tarvo::EnergyType> energy = std::nullopt);
    void open();
    // Asks about a changed check before tarvo ends; false: the user stays.
    bool confirmClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KiruToolsHost& host_;
};
