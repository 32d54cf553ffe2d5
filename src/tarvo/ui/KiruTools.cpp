/*
 * Carries out the main window's tool actions: saving and loading calculations, net price
 * conversion, starting the calculator, and the helper dialogs. Saving and loading go through
 * KiruHost, an adapter made on the stack that gives the calculation files the form's fields and
 * file panel for one call; it holds references only. The helper dialogs are made on first use and
 * then reused. LoadMeterNumbers fills the form's meter numbers and number label at start-up.
 */
#include "KiruTools.h"

#include "EnergyPanel.h"
#include "TFormBrowser.h"
#include "TFormHochRech.h"
#include "TFormKiru.h"
#include "TFormSummen.h"
#include "TFormZNum.h"
#include "calcfile.h"
#include "companion.h"
#include "dialogs.h"
#include "errorreport.h"
#include "netprice.h"
#include "numbers.h"

#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The main window as the calculation files see it.
class KiruHost : public tarvo::CalculationHost {
public:
    // References only: a host is made on the stack for one save or load and must not outlive the
    // form or filePanel.
    KiruHost(TFormKiru& form, const tarvo::FilePanelState& filePanel)
        : form_(form)
        , filePanel_(filePanel)
    {
    }

    bool gasVisible() const override { return form_.gasVisible(); }
    QString fieldText(const QString& field) const override { return edit(field)->text(); }
    void setFieldText(const QString& field, const QString& text) override
    {
        edit(field)->setText(text);
    }
    QString filePanelText() const override { return form_.StatusFilePanel->text(); }
    void showFilePath(const QString& path) override { form_.StatusFilePanel->setText(path); }
    QString typedMeterNumber() const override
    {
        return filePanel_.meterNumber(form_.StatusFilePanel->text());
    }
    void setMeterNumber(bool gas, const QString& number) override
    {
        (gas ? form_.ZaehlerNrGas : form_.ZaehlerNrStrom) = number;
    }
    void selectEnergyType(bool gas) override
    {
        form_.RadioGroup1->setFocus();
        // Item 0 is gas, 1 electricity.
        form_.setEnergyItem(gas ? 0 : 1);
    }
    void clearFields() override { form_.ClearFields(); }
    // Calls the slot directly, whereas ButtonAbClick clicks Button1 instead.
    void calculate() override { form_.Button1Click(); }

private:
    // Looked up per panel: the tool windows carry fields of the same names.
    QLineEdit* edit(const QString& field) const
    {
        const QByteArray name = field.toLatin1();
        // Names listed by gasFileFields go to the gas panel and all others to the electricity
        // panel, whose edit asserts on a name it lacks.
        EnergyPanel* panel =
            tarvo::gasFileFields().contains(field) ? form_.PanelGas : form_.PanelStrom;
        return panel->edit(name.constData());
    }

    TFormKiru& form_;
    const tarvo::FilePanelState& filePanel_;
};

bool filled(const QLineEdit* edit)
{
    // A field holding only spaces counts as empty.
    return !common::trimmed(edit->text()).isEmpty();
}

} // namespace

KiruTools::KiruTools(TFormKiru& form)
    : QObject(&form)
    , form_(form)
{
    setObjectName(QStringLiteral("KiruTools"));
}

// The windows are children of the main window, made on first use so the
// start-up doesn't pay for them.
TFormBrowser* KiruTools::formBrowser()
{
    if (!browser_) {
        browser_ = new TFormBrowser(form_.dialogs(), &form_);
        // Connected only when the window is made, so reuse adds no second connection.
        connect(browser_, &TFormBrowser::helpRequested, &form_, &TFormKiru::SpeedButtonHelpClick);
    }
    return browser_;
}

TFormHochRech* KiruTools::formHochRech()
{
    if (!hochRech_) {
        hochRech_ = new TFormHochRech(&form_);
        connect(hochRech_, &TFormHochRech::helpRequested, &form_, &TFormKiru::SpeedButtonHelpClick);
    }
    return hochRech_;
}

TFormSummen* KiruTools::formSummen()
{
    // No help connection is made for this window or the meter-number window.
    if (!summen_)
        summen_ = new TFormSummen(form_.dialogs(), &form_);
    return summen_;
}

TFormZNum* KiruTools::formZNum()
{
    if (!zNum_)
        zNum_ = new TFormZNum(form_.dialogs(), &form_);
    return zNum_;
}

void KiruTools::SaveCalculation()
{
    KiruHost host(form_, filePanel_);
    tarvo::saveCalculation(host, form_.dialogs(), form_.DatenPfad, QDate::currentDate(), QLocale());
}

void KiruTools::LoadCalculation()
{
    KiruHost host(form_, filePanel_);
    tarvo::loadCalculation(host, form_.dialogs(), form_.DatenPfad);
}

void KiruTools::ConvertPriceToNet()
{
    // Kilowatt-hour prices keep 4 decimals and base prices 2. AltCent and AltBasis are passed by
    // reference, so the conversion may update them.
    convertToNet(form_.gasVisible() ? form_.EditCent : form_.EditStromCent, form_.AltCent, 4);
}

void KiruTools::ConvertBaseToNet()
{
    convertToNet(form_.gasVisible() ? form_.EditBasis : form_.EditStromBasisN, form_.AltBasis, 2);
}

void KiruTools::convertToNet(QLineEdit* field, QString& restore, int decimals)
{
    const auto r = tarvo::convertToNet(field->text(), restore, decimals, QLocale());
    // Both a new text and an error can come back: the field is updated first, then the error is
    // shown.
    if (r.changed)
        field->setText(r.text);
    if (!r.error.isEmpty())
        form_.dialogs().message(common::MessageKind::Error, r.error);
}

void KiruTools::ButtonCalcClick()
{
    tarvo::RunFile(form_.platform(), form_.RechnerDatei);
}

bool KiruTools::KillProcessByName(const QString& fileName)
{
    return tarvo::KillProcessByName(form_.platform(), fileName);
}

void KiruTools::ButtonAbClick()
{
    const bool gas = form_.gasVisible();
    QLineEdit* paid = gas ? form_.EditAbschlag : form_.EditStromAbschlag;
    TFormBrowser* browser = formBrowser();
    browser->AltAbschlag = common::trimmed(paid->text());
    browser->exec();
    // A sum of 0 is taken as nothing summed and leaves the paid field as it was.
    if (browser->Summe != 0)
        paid->setText(common::formatFixed(browser->Summe, 2, QLocale()));
    // Recalculates only when the old and new readings are both filled.
    if (gas ? filled(form_.Edit1) && filled(form_.Edit2)
            : filled(form_.EditStrom1) && filled(form_.EditStrom2))
        form_.Button1->click();
}

void KiruTools::ButtonCalcHochClick()
{
    const bool gas = form_.gasVisible();
    QLineEdit* newReading = gas ? form_.Edit2 : form_.EditStrom2;
    TFormHochRech* estimate = formHochRech();
    estimate->EditZ1->setText((gas ? form_.Edit1 : form_.EditStrom1)->text());
    estimate->EditZ2->setText(newReading->text());
    estimate->exec();
    // An empty NeuZaehler leaves the new reading untouched.
    if (!estimate->NeuZaehler.isEmpty())
        newReading->setText(estimate->NeuZaehler);
}

void KiruTools::ButtonMemClick()
{
    const bool gas = form_.gasVisible();
    TFormSummen* sums = formSummen();
    // The visible type's total is added before exec, on every press.
    sums->addTotal(gas, (gas ? form_.EditTotal : form_.EditStromTotal)->text());
    sums->exec();
}

void KiruTools::Zhlernummern1Click()
{
    TFormZNum* numbers = formZNum();
    // The file path is handed over each time the window opens.
    numbers->ZaehlerDatei = form_.ZNumDatei;
    numbers->exec();
}

void KiruTools::StatusBar1Click()
{
    // Without a value, the panel and filePanel_ stay as they were.
    if (const auto number = tarvo::askMeterNumber(form_.dialogs())) {
        form_.StatusFilePanel->setText(*number);
        filePanel_.typed(*number);
    }
}

QString KiruTools::typedMeterNumber() const
{
    return filePanel_.meterNumber(form_.StatusFilePanel->text());
}

void KiruTools::LoadMeterNumbers()
{
    // Cleared first, so a failed or empty read leaves MemoZaehler empty while the stored numbers
    // and the label keep their old values.
    form_.MemoZaehler.clear();
    std::optional<tarvo::MeterNumbers> numbers;
    // An unreadable file is reported; the start-up goes on without it.
    try {
        numbers = tarvo::readMeterNumbers(form_.ZNumDatei);
    } catch (const std::exception& e) {
        common::reportError(form_.dialogs(), QString::fromUtf8(e.what()));
        return;
    }
    if (!numbers)
        return;
    form_.MemoZaehler = {numbers->gas, numbers->electricity};
    form_.ZaehlerNrGas = numbers->gas;
    form_.ZaehlerNrStrom = numbers->electricity;
    form_.LabelNum->setText(
        tarvo::meterNumberLabel(form_.gasVisible() ? numbers->gas : numbers->electricity));
}
