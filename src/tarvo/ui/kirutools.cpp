/*
 * Connects the main window's tool commands to the core functions and to the secondary windows.
 * KiruHost adapts KiruToolsHost to the CalculationHost interface: it maps the objectNames used in
 * calculation files to field roles through the gas or electricity table, depending on which panel
 * is visible. Saving and loading build that adapter on the stack for one call and run through
 * common::reportingFailure. The helper windows are taken from the host's shelf with a factory.
 * filePanel_ remembers the meter number typed in the file panel.
 */
#include "tarvo/ui/kirutools.h"

#include "tarvo/ui/TFormBrowser.h"
#include "tarvo/ui/TFormHochRech.h"
#include "tarvo/ui/TFormSummen.h"
#include "tarvo/ui/TFormZNum.h"
#include "tarvo/core/calcfile.h"
#include "tarvo/core/companion.h"
#include "common/core/dialogs.h"
#include "tarvo/core/netprice.h"
#include "common/core/numbers.h"
#include "tarvo/ui/windowshelf.h"

#include <QDate>
#include <memory>
#include <optional>

namespace {

using tarvo::FieldRole;

// The calculation files address the fields by objectName; the file's type
// has chosen the panel by then, so the name's role on that panel is meant.
template <size_t N>
std::optional<FieldRole> roleOf(const std::array<tarvo::PanelField, N>& fields, const QString& name)
{
    // The search is linear and the first entry with that name wins; a name not in the table gives
    // nullopt.
    for (const auto& f : fields)
        if (name == QLatin1String(f.name))
            return f.role;
    return std::nullopt;
}

// The main window as the calculation files see it.
class KiruHost : public tarvo::CalculationHost {
public:
    KiruHost(KiruToolsHost& host, const tarvo::FilePanelState& filePanel)
        : host_(host), filePanel_(filePanel)
    {
    }

    bool gasVisible() const override { return host_.gasVisible(); }
    QString fieldText(const QString& field) const override
    {
        // A field name that has no role on the visible panel reads as empty text, and writes to it
        // are dropped.
        const auto role = this->role(field);
        return role ? host_.fieldText(*role) : QString();
    }
    void setFieldText(const QString& field, const QString& text) override
    {
        if (const auto role = this->role(field))
            host_.setFieldText(*role, text);
    }
    QString filePanelText() const override { return host_.filePanelText(); }
    void showFilePath(const QString& path) override { host_.setFilePanelText(path); }
    QString typedMeterNumber() const override
    {
        return filePanel_.meterNumber(host_.filePanelText());
    }
    void setMeterNumber(tarvo::EnergyType energy, const QString& number) override
    {
        host_.setMeterNumber(energy, number);
    }
    void selectEnergyType(tarvo::EnergyType energy) override { host_.selectEnergyType(energy); }
    void clearFields() override { host_.clearFields(); }
    void calculate() override { host_.calculate(); }

private:
    std::optional<FieldRole> role(const QString& field) const
    {
        // The table is chosen again on every call, so switching panels between two calls changes
        // how names resolve.
        return host_.gasVisible() ? roleOf(tarvo::kGasFields, field)
                                  : roleOf(tarvo::kStromFields, field);
    }

    // Both are references: the adapter must not outlive the host or filePanel_, which holds
    // because it lives only for one save or load.
    KiruToolsHost& host_;
    const tarvo::FilePanelState& filePanel_;
};

} // namespace

KiruTools::KiruTools(KiruToolsHost& host, QObject* parent) : QObject(parent), host_(host)
{
    setObjectName(QStringLiteral("KiruTools"));
}

// The windows belong to the main window, made on first use so the start-up
// doesn't pay for them.
TFormBrowser* KiruTools::formBrowser()
{
    return host_.shelf().get<TFormBrowser>([this] {
        auto w = std::make_unique<TFormBrowser>(host_);
        // Help requests from the window are forwarded to the main window's help.
        connect(w.get(), &TFormBrowser::helpRequested, this, [this] { host_.showHelp(); });
        return w;
    });
}

TFormHochRech* KiruTools::formHochRech()
{
    return host_.shelf().get<TFormHochRech>([this] {
        auto w = std::make_unique<TFormHochRech>(host_);
        connect(w.get(), &TFormHochRech::helpRequested, this, [this] { host_.showHelp(); });
        return w;
    });
}

TFormSummen* KiruTools::formSummen()
{
    return host_.shelf().get<TFormSummen>([this] { return std::make_unique<TFormSummen>(host_); });
}

TFormZNum* KiruTools::formZNum()
{
    return host_.shelf().get<TFormZNum>([this] { return std::make_unique<TFormZNum>(host_); });
}

void KiruTools::SaveCalculation()
{
    KiruHost host(host_, filePanel_);
    common::reportingFailure(host_.dialogs(), [&] {
        // The current date and the default locale are passed in here, so the save itself reads
        // neither.
        return tarvo::saveCalculation(host, host_.dialogs(), host_.dataFolder(),
                                      QDate::currentDate(), QLocale());
    });
}

void KiruTools::LoadCalculation()
{
    KiruHost host(host_, filePanel_);
    common::reportingFailure(host_.dialogs(), [&] {
        return tarvo::loadCalculation(host, host_.dialogs(), host_.dataFolder());
    });
}

// A price is rounded to four decimals and a base price to two.
void KiruTools::ConvertPriceToNet() { convertToNet(FieldRole::Price, 4); }

void KiruTools::ConvertBaseToNet() { convertToNet(FieldRole::BasePrice, 2); }

void KiruTools::convertToNet(FieldRole role, int decimals)
{
    const auto r = tarvo::convertToNet(host_.fieldText(role), host_.replacedPrice(role), decimals,
                                       QLocale());
    // The two checks are independent, so a single conversion can both rewrite the field and report
    // an error.
    if (r.changed)
        host_.setFieldText(role, r.text);
    if (!r.error.isEmpty())
        host_.dialogs().message(common::MessageKind::Error, r.error);
}

void KiruTools::ButtonCalcClick() { tarvo::RunFile(host_.platform(), host_.calculatorFile()); }

bool KiruTools::KillProcessByName(const QString& fileName)
{
    return tarvo::KillProcessByName(host_.platform(), fileName);
}

void KiruTools::ButtonAbClick()
{
    // The Paid field is overwritten only when ask returns a sum, which is formatted with two
    // decimals in the current locale.
    if (const auto sum = formBrowser()->ask(common::trimmed(host_.fieldText(FieldRole::Paid))))
        host_.setFieldText(FieldRole::Paid, common::formatFixed(*sum, 2, QLocale()));
    const auto filled = [this](FieldRole role) {
        return !common::trimmed(host_.fieldText(role)).isEmpty();
    };
    // The calculation runs whenever both readings are filled, even when no sum was entered in the
    // browser.
    if (filled(FieldRole::OldReading) && filled(FieldRole::NewReading))
        host_.pressCalculate();
}

void KiruTools::ButtonCalcHochClick()
{
    if (const auto reading = formHochRech()->ask(host_.fieldText(FieldRole::OldReading),
                                                 host_.fieldText(FieldRole::NewReading)))
        host_.setFieldText(FieldRole::NewReading, *reading);
}

void KiruTools::ButtonMemClick()
{
    // The energy type follows the visible panel, just as the field-role mapping does.
    formSummen()->showWithTotal(host_.gasVisible() ? tarvo::EnergyType::Gas
                                                   : tarvo::EnergyType::Strom,
                                host_.fieldText(FieldRole::Total));
}

void KiruTools::Zhlernummern1Click() { formZNum()->edit(host_.meterNumberFile()); }

void KiruTools::StatusBar1Click()
{
    if (const auto number = tarvo::askMeterNumber(host_.dialogs())) {
        host_.setFilePanelText(*number);
        // Recording the number in filePanel_ as well lets typedMeterNumber read it back later from
        // the panel text.
        filePanel_.typed(*number);
    }
}

QString KiruTools::typedMeterNumber() const
{
    return filePanel_.meterNumber(host_.filePanelText());
}
