// The main window's state and commands: the panels' calculation, the energy
// switch, the settings, and what the tools see of the window.
#include "tarvo/ui/TFormKiru.h"

#include "tarvo/ui/energypanel.h"
#include "tarvo/ui/kirutools.h"
#include "tarvo/ui/TFormPruefung.h"
#include "tarvo/core/calculation.h"
#include "common/core/dialogs.h"
#include "common/ui/errorreport.h"
#include "common/core/linefile.h"
#include "tarvo/core/meternumbers.h"
#include "common/core/numbers.h"
#include "tarvo/core/settings.h"
#include "common/core/userfiles.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// A panel's field texts as the calculation takes them.
template <size_t N>
tarvo::PanelTexts textsOf(const EnergyPanel* panel, const std::array<tarvo::PanelField, N>& refs)
{
    // Each listed field's text is stored under its role; if two refs share a role, the later one's
    // text is kept.
    tarvo::PanelTexts f;
    for (const auto& ref : refs)
        f[ref.role] = panel->edit(ref.name)->text();
    return f;
}

// Runs a calculation on a panel's field texts and shows its figures; the
// messages are left to the caller.
template <size_t N, class Calc>
QList<tarvo::CalcMessage> calculateOn(EnergyPanel* panel,
                                      const std::array<tarvo::PanelField, N>& refs, Calc calc)
{
    // The calculation gets the default QLocale, so numbers are parsed and formatted the way the
    // application's default locale says.
    const auto r = calc(textsOf(panel, refs), QLocale());
    // Only changed fields are set, so untouched ones keep their cursor and undo.
    for (const auto& ref : refs) {
        QLineEdit* e = panel->edit(ref.name);
        // A field is written only when the result differs from what it already shows.
        if (e->text() != r.fields[ref.role])
            e->setText(r.fields[ref.role]);
    }
    // An empty caption leaves the balance label as it was, so a calculation without a caption
    // never blanks it.
    if (!r.saldoCaption.isEmpty())
        panel->labelOf(tarvo::FieldRole::Balance)->setText(r.saldoCaption);
    // The messages come back unshown; CalcGas and CalcStrom pass them to showMessages.
    return r.messages;
}

} // namespace

// --- State and operations

void TFormKiru::useWindows(const Windows& windows)
{
    // Only non-null pointers replace the window's own. A Windows value that sets only FormHilfe
    // leaves FormAbout, FormFreeware, FormProz and HttpClient1 as they were.
    const auto take = [](auto*& used, auto* given) {
        if (given)
            used = given;
    };
    take(windows_.FormHilfe, windows.FormHilfe);
    take(windows_.FormAbout, windows.FormAbout);
    take(windows_.FormFreeware, windows.FormFreeware);
    take(windows_.FormProz, windows.FormProz);
    take(windows_.HttpClient1, windows.HttpClient1);
}

// The gas panel counts as visible only when it is the stacked widget's current page.
bool TFormKiru::gasVisible() const { return panels_->currentWidget() == PanelGas; }

// Any page other than the gas panel is treated as the electricity panel.
EnergyPanel* TFormKiru::visiblePanel() const { return gasVisible() ? PanelGas : PanelStrom; }

// The switch's buttons have the ids 0 (gas) and 1 (electricity).
tarvo::EnergyType TFormKiru::energyItem() const
{
    // Any id other than 1 gives Gas, including -1 when no button is checked.
    return energyGroup_->checkedId() == 1 ? tarvo::EnergyType::Strom : tarvo::EnergyType::Gas;
}

void TFormKiru::setEnergyItem(tarvo::EnergyType item)
{
    // When no button has the id, the check stays as it is.
    if (QAbstractButton* b = energyGroup_->button(item == tarvo::EnergyType::Strom ? 1 : 0))
        b->setChecked(true);
}

void TFormKiru::setMeterLabel()
{
    // The label follows the visible panel, not the checked button.
    LabelNum->setText(tarvo::meterNumberLabel(gasVisible() ? ZaehlerNrGas : ZaehlerNrStrom));
}

common::Status TFormKiru::LoadSettings()
{
    // A missing path or file is not a failure: the meter numbers stay as they are and an empty
    // status is returned.
    if (IniDatei.isEmpty() || !QFileInfo::exists(IniDatei))
        return {};
    auto read = common::readLines(IniDatei);
    // On a read failure MemoIni and the meter numbers are left untouched.
    if (!read)
        return read.failure();
    MemoIni = std::move(*read);
    const tarvo::Settings s = tarvo::parseSettings(MemoIni);
    // Only the two meter numbers are taken from the parsed settings.
    ZaehlerNrGas = s.zaehlerNrGas;
    ZaehlerNrStrom = s.zaehlerNrStrom;
    return {};
}

common::Status TFormKiru::SaveSettings()
{
    // The settings are built from the calculator path and the current meter numbers.
    tarvo::Settings s{RechnerDatei, ZaehlerNrGas, ZaehlerNrStrom};
    // Only a number the user typed into the file panel; never a loaded file's path.
    tarvo::takeMeterNumberFromPanel(s, energyItem(), tools_->typedMeterNumber());
    // The numbers are written back before the save is tried, so they stay changed in memory even
    // when the save fails.
    ZaehlerNrGas = s.zaehlerNrGas;
    ZaehlerNrStrom = s.zaehlerNrStrom;
    MemoIni = tarvo::settingsLines(s);
    // With no data folder the new lines stay in MemoIni and a failure is returned for the caller
    // to show.
    if (IniDatei.isEmpty())
        return common::Failure{
            QStringLiteral("Kein Datenordner: die Einstellungen können nicht gespeichert werden")};
    // Leftover temporary files in the settings' folder are removed before the new file is written.
    common::removeStaleTemporaries(QFileInfo(IniDatei).absolutePath());
    return common::writeLines(IniDatei, MemoIni);
}

void TFormKiru::ClearFields()
{
    // Only the saved kWh price is dropped; a saved base price can still be restored afterwards.
    AltCent.clear();
    visiblePanel()->clearAllButTariffs();
}

void TFormKiru::showMessages(const QList<tarvo::CalcMessage>& messages)
{
    // Each message is shown in the order the calculation gave it.
    for (const auto& m : messages)
        dialogs_.message(m.kind, m.text);
}

void TFormKiru::CalcGas()
{
    showMessages(calculateOn(PanelGas, tarvo::kGasFields, tarvo::CalcGas));
}

void TFormKiru::CalcStrom()
{
    showMessages(calculateOn(PanelStrom, tarvo::kStromFields, tarvo::CalcStrom));
}

void TFormKiru::restoreConvertedPrice()
{
    // One restore per key press, the kWh price first.
    if (!AltCent.isEmpty()) {
        // setFieldText writes to the visible panel. RadioGroup1Click empties both saved prices on
        // every switch, so a price is only restored into the panel it came from.
        setFieldText(tarvo::FieldRole::Price, AltCent);
        AltCent.clear();
    } else if (!AltBasis.isEmpty()) {
        setFieldText(tarvo::FieldRole::BasePrice, AltBasis);
        AltBasis.clear();
    }
}

// --- Commands

void TFormKiru::Button1Click()
{
    // The calculation is picked by the visible panel, not by the checked button.
    if (gasVisible())
        CalcGas();
    else
        CalcStrom();
}

void TFormKiru::Button2Click() { ClearFields(); }

void TFormKiru::RadioGroup1Click()
{
    // A switch drops both saved prices and the file panel's text, because they belong to the panel
    // being left.
    AltCent.clear();
    AltBasis.clear();
    StatusFilePanel->clear();
    const bool strom = energyItem() == tarvo::EnergyType::Strom;
    panels_->setCurrentWidget(strom ? static_cast<QWidget*>(PanelStrom) : PanelGas);
    setMeterLabel();
    // Image1 is shown only for gas and Image2 only for electricity.
    Image1->setVisible(!strom);
    Image2->setVisible(strom);
}

// The menu opens at the point (10, 40) of body_, mapped to screen coordinates.
void TFormKiru::ButtonMenuClick() { Popup2->popup(body_->mapToGlobal(QPoint(10, 40))); }

void TFormKiru::SpeedButtonInfoClick() { showMinimized(); }

// close() goes through closeEvent, which stops the calculator and saves the settings.
void TFormKiru::SpeedButton1Click() { close(); }

void TFormKiru::Beenden1Click()
{
    // "Beenden" ends at once, so a changed bill check may stop it first.
    if (pruefung_ && !pruefung_->confirmClose())
        return;
    // With ending_ set, a later closeEvent skips stopping the calculator and saving the settings.
    ending_ = true;
    QCoreApplication::exit(0);
}

// The commands below are carried out by tools_.
void TFormKiru::SaveCalculation() { tools_->SaveCalculation(); }
void TFormKiru::LoadCalculation() { tools_->LoadCalculation(); }
void TFormKiru::ConvertPriceToNet() { tools_->ConvertPriceToNet(); }
void TFormKiru::ConvertBaseToNet() { tools_->ConvertBaseToNet(); }
void TFormKiru::ButtonCalcClick() { tools_->ButtonCalcClick(); }
void TFormKiru::ButtonAbClick() { tools_->ButtonAbClick(); }
void TFormKiru::ButtonCalcHochClick() { tools_->ButtonCalcHochClick(); }
void TFormKiru::ButtonMemClick() { tools_->ButtonMemClick(); }
void TFormKiru::Zhlernummern1Click() { tools_->Zhlernummern1Click(); }
void TFormKiru::StatusBar1Click() { tools_->StatusBar1Click(); }

void TFormKiru::LoadMeterNumbers()
{
    // The list is emptied first, so it stays empty when nothing is read.
    MemoZaehler.clear();
    // An unreadable file is reported; the start-up goes on without it.
    const auto read = tarvo::readMeterNumbers(ZNumDatei);
    // A read that succeeds but yields no numbers also returns here, leaving the numbers that
    // LoadSettings set beforehand.
    if (!common::okOrReported(dialogs_, read) || !*read)
        return;
    const tarvo::MeterNumbers& numbers = **read;
    MemoZaehler = {numbers.gas, numbers.electricity};
    ZaehlerNrGas = numbers.gas;
    ZaehlerNrStrom = numbers.electricity;
    // The label is set the same way setMeterLabel sets it.
    LabelNum->setText(tarvo::meterNumberLabel(gasVisible() ? numbers.gas : numbers.electricity));
}

// --- What the bill check and the reading log see

QString TFormKiru::panelText(tarvo::EnergyType energy, tarvo::FieldRole role) const
{
    // A role the panel has no field for reads as an empty string.
    const QLineEdit* e = (energy == tarvo::EnergyType::Gas ? PanelGas : PanelStrom)->edit(role);
    return e ? e->text() : QString();
}

void TFormKiru::setPanelText(tarvo::EnergyType energy, tarvo::FieldRole role, const QString& text)
{
    // A role without a field is ignored.
    if (QLineEdit* e = (energy == tarvo::EnergyType::Gas ? PanelGas : PanelStrom)->edit(role))
        e->setText(text);
}

tarvo::PanelTexts TFormKiru::panelTexts(tarvo::EnergyType energy) const
{
    // The same field lists as in CalcGas and CalcStrom, so the texts match what the calculation
    // takes.
    return energy == tarvo::EnergyType::Gas ? textsOf(PanelGas, tarvo::kGasFields)
                                            : textsOf(PanelStrom, tarvo::kStromFields);
}

// --- What the tools see

QString TFormKiru::fieldText(tarvo::FieldRole role) const
{
    // The tools always work on the visible panel.
    const QLineEdit* e = visiblePanel()->edit(role);
    return e ? e->text() : QString();
}

void TFormKiru::setFieldText(tarvo::FieldRole role, const QString& text)
{
    if (QLineEdit* e = visiblePanel()->edit(role))
        e->setText(text);
}

QString& TFormKiru::replacedPrice(tarvo::FieldRole role)
{
    // BasePrice selects AltBasis and every other role selects AltCent. A value written through
    // this reference is what restoreConvertedPrice brings back.
    return role == tarvo::FieldRole::BasePrice ? AltBasis : AltCent;
}

QString TFormKiru::filePanelText() const { return StatusFilePanel->text(); }

void TFormKiru::setFilePanelText(const QString& text) { StatusFilePanel->setText(text); }

QString TFormKiru::meterNumber(tarvo::EnergyType energy) const
{
    return energy == tarvo::EnergyType::Gas ? ZaehlerNrGas : ZaehlerNrStrom;
}

void TFormKiru::setMeterNumber(tarvo::EnergyType energy, const QString& number)
{
    (energy == tarvo::EnergyType::Gas ? ZaehlerNrGas : ZaehlerNrStrom) = number;
}

void TFormKiru::selectEnergyType(tarvo::EnergyType energy)
{
    // The switch gets the focus before its button is checked.
    RadioGroup1->setFocus();
    setEnergyItem(energy);
}

// click() emits clicked, so whatever is connected to Button1 runs just as for a user's click.
void TFormKiru::pressCalculate() { Button1->click(); }

void TFormKiru::bringToFront()
{
    raise();
    activateWindow();
}
bool TFormKiru::KillProcessByName(const QString& fileName)
{
    return tools_->KillProcessByName(fileName);
}
