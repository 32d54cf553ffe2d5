#pragma once

#include <QFrame>
#include <QHash>
#include <QList>
#include <QLocale>
#include <array>
#include <span>

class QLabel;
class QLineEdit;
class QToolButton;

// One row of an input panel: a label, a right-aligned edit field, a unit sign
// and, for some rows, a small button.
struct PanelRow {
    const char* edit;        // objectName of the field
    const char* label;
    const char* unit;        // may be empty
    const char* defaultText; // tariff defaults use ',' for the decimal separator
    const char* hint;        // tooltip of label and field; may be empty
    bool tabStop;            // false: reached by a click, skipped by Tab
    bool result;             // written by the calculation
    const char* labelName = nullptr; // objectName of the label, when others need it
    const char* button = nullptr;
    const char* buttonText = nullptr;
    const char* buttonHint = nullptr;
};

// The gas or the electricity panel of the main window: rows of fields built
// from a table, found again by their objectNames.
class EnergyPanel : public QFrame {
    Q_OBJECT
public:
    EnergyPanel(const QString& name, std::span<const PanelRow> rows, const QLocale& locale,
                QWidget* parent = nullptr);

    QLineEdit* edit(const char* name) const;
    QLabel* labelOf(const char* editName) const;
    QToolButton* button(const char* name) const;
    // All fields, top to bottom.
    const QList<QLineEdit*>& edits() const { return edits_; }
    // Tab stops, top to bottom.
    const QList<QLineEdit*>& tabStops() const { return tabStops_; }
    // The small buttons beside the fields, top to bottom.
    const QList<QToolButton*>& buttons() const { return buttonList_; }

private:
    QList<QLineEdit*> edits_;
    QList<QLineEdit*> tabStops_;
    QList<QToolButton*> buttonList_;
    QHash<QByteArray, QLineEdit*> byName_;
    QHash<QByteArray, QLabel*> labels_;
    QHash<QByteArray, QToolButton*> buttons_;
};

// The rows of both panels, in tab order.
extern const std::array<PanelRow, 16> kGasRows;
extern const std::array<PanelRow, 13> kStromRows;
