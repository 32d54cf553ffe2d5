#pragma once

#include <QString>
#include <array>

// The fields of the main window's two panels, each listed once: the panel
// widget lays them out from here, the calculation reads and writes their
// texts through here and the calculation files store the lines named here.
namespace tarvo {

// The two kinds of energy the calculator knows, one panel each.
enum class EnergyType { Gas, Strom };

// What a field holds. Each role occurs at most once per panel, so commands
// that work on "the visible panel" address its fields by role.
enum class FieldRole {
    OldReading,
    NewReading,
    Difference,     // new minus old reading, m³ (gas only)
    ZNumber,        // gas only
    CalorificValue, // gas only
    Consumption,    // kWh
    Price,          // kWh price, net
    PriceVat,
    NetCost,
    BasePrice, // per year, net
    BaseVat,
    BaseGross,
    GrossCost,
    Total,
    Paid,
    Balance,
};
inline constexpr std::size_t kFieldRoleCount = std::size_t(FieldRole::Balance) + 1;

// Written by the calculation, never typed by the user.
constexpr bool isResult(FieldRole role)
{
    switch (role) {
    case FieldRole::Difference:
    case FieldRole::Consumption:
    case FieldRole::NetCost:
    case FieldRole::BaseGross:
    case FieldRole::GrossCost:
    case FieldRole::Total:
    case FieldRole::Balance: return true;
    default: return false;
    }
}

// Tariffs stay when the user starts a new calculation ("Neu"); readings,
// payments and results go.
constexpr bool isTariff(FieldRole role)
{
    switch (role) {
    case FieldRole::ZNumber:
    case FieldRole::CalorificValue:
    case FieldRole::Price:
    case FieldRole::PriceVat:
    case FieldRole::BasePrice:
    case FieldRole::BaseVat: return true;
    default: return false;
    }
}

// A small button beside a field.
struct FieldButton {
    const char* name = nullptr; // objectName; null: no button
    const char* text = nullptr;
    const char* hint = nullptr;
};

// One field of a panel with everything known about it.
struct PanelField {
    const char* name; // objectName of the edit field
    FieldRole role;   // its key among the panel's texts
    const char* label;
    const char* unit;       // may be empty
    const char* designText; // text at start; tariffs use ',' for the decimal separator
    const char* hint;       // tooltip of label and field; may be empty
    int fileLine;           // 1-based line in a calculation file; 0: not stored
    bool tabStop;           // false: reached by a click, skipped by Tab
    FieldButton button = {};
    const char* labelName = nullptr;      // objectName of the label, when others need it
    const char* accessibleName = nullptr; // when the label alone is ambiguous
};

// The texts of a panel's fields, keyed by role: what the calculation reads
// and writes. A role the panel lacks (the difference on electricity) stays
// empty.
class PanelTexts {
public:
    QString& operator[](FieldRole role) { return texts_[std::size_t(role)]; }
    const QString& operator[](FieldRole role) const { return texts_[std::size_t(role)]; }
    bool operator==(const PanelTexts&) const = default;

private:
    std::array<QString, kFieldRoleCount> texts_;
};

// Both panels' fields, top to bottom.
extern const std::array<PanelField, 16> kGasFields;
extern const std::array<PanelField, 13> kStromFields;

} // namespace tarvo
