/*
 * Every panel text lives in one map keyed by energy and role: fieldText and setFieldText go
 * through the current energy, while the panel methods name it. So switching the energy shows the
 * other panel's texts without touching either. The dialogs and platform are mutable fakes, so the
 * const accessors can still hand out references that record calls. Counters stand in for actions
 * the host would perform, letting a test check how often a window asked for them.
 */
#pragma once

#include "support/fakes.h"
#include "tarvo/ui/kirutoolshost.h"
#include "tarvo/ui/windowshelf.h"

#include <QList>
#include <QMap>
#include <QWidget>
#include <span>
#include <utility>

namespace testing_support {

// The main window as the other windows see it, without the main window:
// panel texts kept by energy and role, the tariff made of them, a data
// folder, a shelf and the fake dialogs. Records what the windows ask of it.
class FakeHost : public KiruToolsHost {
public:
    // The data folder ends with "/", as the main window's does.
    explicit FakeHost(const QString& folder = QString()) : folder_(folder) { }
    ~FakeHost() override { shelf_.clear(); } // the windows go before their owner

    // Mutable because dialogs() and platform() are const yet must return non-const references.
    mutable FakeDialogs fakeDialogs;
    mutable FakePlatform fakePlatform;
    QWidget owner;
    tarvo::EnergyType energy = tarvo::EnergyType::Gas;
    // A role missing from the map reads back as an empty QString through value().
    QMap<std::pair<tarvo::EnergyType, tarvo::FieldRole>, QString> texts;
    // One slot per energy type, indexed by the enum's integer value.
    QString meterNumbers[2];
    QString filePanel;
    // Slot 1 holds the base price, and slot 0 serves every other role.
    QString replaced[2];
    QString calculator;
    // Counters of bringToFront, calculate or pressCalculate, and showHelp calls.
    int frontRequests = 0;
    int calculations = 0;
    int helpRequests = 0;

    QWidget* toolOwner() override { return &owner; }
    WindowShelf& shelf() override { return shelf_; }
    common::Dialogs& dialogs() const override { return fakeDialogs; }
    common::Platform& platform() const override { return fakePlatform; }
    void bringToFront() override { ++frontRequests; }

    bool gasVisible() const override { return energy == tarvo::EnergyType::Gas; }
    tarvo::EnergyType energyItem() const override { return energy; }
    void setEnergyItem(tarvo::EnergyType e) override { energy = e; }
    // Like setEnergyItem, this only switches the energy; no text is cleared.
    void selectEnergyType(tarvo::EnergyType e) override { energy = e; }

    QString fieldText(tarvo::FieldRole role) const override { return panelText(energy, role); }
    void setFieldText(tarvo::FieldRole role, const QString& text) override
    {
        setPanelText(energy, role, text);
    }
    QString panelText(tarvo::EnergyType e, tarvo::FieldRole role) const override
    {
        return texts.value({e, role});
    }
    void setPanelText(tarvo::EnergyType e, tarvo::FieldRole role, const QString& text) override
    {
        texts[{e, role}] = text;
    }
    // Only the roles in the energy's field table appear, with kGasFields for Gas and kStromFields
    // otherwise. Texts stored under other roles are left out, and unset ones come back empty.
    tarvo::PanelTexts panelTexts(tarvo::EnergyType e) const override
    {
        tarvo::PanelTexts out;
        using Fields = std::span<const tarvo::PanelField>;
        for (const auto& field :
             e == tarvo::EnergyType::Gas ? Fields(tarvo::kGasFields) : Fields(tarvo::kStromFields))
            out[field.role] = panelText(e, field.role);
        return out;
    }
    // Returns a reference into replaced, so a window's writes stay visible to the test.
    QString& replacedPrice(tarvo::FieldRole role) override
    {
        return replaced[role == tarvo::FieldRole::BasePrice ? 1 : 0];
    }

    QString dataFolder() const override { return folder_; }
    // The folder is joined without a separator, so it must end in "/". With the default empty
    // folder the result is just "kiru.ini".
    QString settingsFile() const override { return folder_ + QStringLiteral("kiru.ini"); }
    QString calculatorFile() const override { return calculator; }
    QString meterNumberFile() const override { return folder_ + QStringLiteral("znum.dat"); }
    QString meterNumber(tarvo::EnergyType e) const override { return meterNumbers[int(e)]; }
    void setMeterNumber(tarvo::EnergyType e, const QString& number) override
    {
        meterNumbers[int(e)] = number;
    }
    QString filePanelText() const override { return filePanel; }
    void setFilePanelText(const QString& text) override { filePanel = text; }

    // Clears the texts of both energies, not just the current one.
    void clearFields() override { texts.clear(); }
    void calculate() override { ++calculations; }
    // Counts on the same counter as calculate(), so a test cannot tell the two apart.
    void pressCalculate() override { ++calculations; }
    void showHelp() override { ++helpRequests; }

private:
    QString folder_;
    WindowShelf shelf_;
};

} // namespace testing_support
