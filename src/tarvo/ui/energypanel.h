#pragma once

#include "tarvo/core/panelfields.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QLocale>
#include <array>

class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;

// The gas or the electricity panel of the main window: rows of fields laid out
// from the panel's field table, found again by their objectNames or roles.
class EnergyPanel : public QFrame {
    Q_OBJECT
public:
    template <size_t N>
    EnergyPanel(const QString& name, const std::array<tarvo::PanelField, N>& fields,
                const QLocale& locale, QWidget* parent = nullptr)
        : EnergyPanel(name, parent)
    {
        for (const auto& f : fields)
            addRow({f.name, f.role, f.label, f.unit, f.designText, f.hint, f.tabStop, f.button,
                    f.labelName, f.accessibleName},
                   locale);
        finish();
    }

    QLineEdit* edit(const char* name) const;
    // The field in the given role; null when the panel has none.
    QLineEdit* edit(tarvo::FieldRole role) const { return byRole_.value(role); }
    QLabel* labelOf(const char* editName) const;
    QLabel* labelOf(tarvo::FieldRole role) const { return labelByRole_.value(role); }
    QToolButton* button(const char* name) const;
    // The small button beside the field in `role`; null when there is none.
    QToolButton* buttonBeside(tarvo::FieldRole role) const { return buttonByRole_.value(role); }
    // "Neu": every field but the tariffs is emptied.
    void clearAllButTariffs();
    // All fields, top to bottom.
    const QList<QLineEdit*>& edits() const { return edits_; }
    // Tab stops, top to bottom.
    const QList<QLineEdit*>& tabStops() const { return tabStops_; }
    // The small buttons beside the fields, top to bottom.
    const QList<QToolButton*>& buttons() const { return buttonList_; }

private:
    // What the widget needs of a table row, whichever panel it is.
    struct Row {
        const char* name;
        tarvo::FieldRole role;
        const char* label;
        const char* unit;
        const char* designText;
        const char* hint;
        bool tabStop;
        tarvo::FieldButton button;
        const char* labelName;
        const char* accessibleName;
    };

    EnergyPanel(const QString& name, QWidget* parent);
    void addRow(const Row& row, const QLocale& locale);
    void finish();

    QGridLayout* grid_ = nullptr;
    QPalette resultPalette_;
    QList<QLineEdit*> edits_;
    QList<QLineEdit*> tabStops_;
    QList<QToolButton*> buttonList_;
    QHash<QByteArray, QLineEdit*> byName_;
    QHash<tarvo::FieldRole, QLineEdit*> byRole_;
    QHash<QByteArray, QLabel*> labels_;
    QHash<QByteArray, QToolButton*> buttons_;
    QHash<tarvo::FieldRole, QLabel*> labelByRole_;
    QHash<tarvo::FieldRole, QToolButton*> buttonByRole_;
};
