/*
 * Holds the field tables of the gas and electricity panels and builds a panel from one table. Each
 * PanelRow becomes one grid row: a label, a line edit, an optional unit label and an optional tool
 * button. Its widgets go into ordered lists and into hashes keyed by the table's names. The main
 * window then finds widgets by those names through edit, labelOf and button, and orders focus from
 * tabStops and buttons. All widgets are children of the frame.
 */
#include "EnergyPanel.h"

#include "accessibility.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Hints shared by rows of both tables; an empty hint gives the label and field an empty tooltip.
constexpr const char* kTariffHint = "Siehe letzte Rechnung oder beim Energieversorger erfragen";
constexpr const char* kNetHintGas = "Brutto in Nettopreis umrechnen";
constexpr const char* kNetHintStrom = "Brutto- in Nettopreis umrechnen";
constexpr const char* kMemHint = "Summe zwischenspeichern";
constexpr const char* kAbHint = "Neue Abschlagszahlung berechnen";
constexpr const char* kOldHint = "Siehe letzte Rechnung";
constexpr const char* kNewHint = "Aktuellen Zählerstand ablesen";
constexpr const char* kPaidHint = "Siehe Abbuchungen/letzte Rechnung";

} // namespace

// clang-format off
const std::array<PanelRow, 16> kGasRows{{
    {"Edit1", "Zählerstand alt*", "m³", "", kOldHint, true, false},
    {"Edit2", "Zählerstand neu*", "m³", "", kNewHint, true, false},
    {"Edit3", "Differenz", "m³", "", "", false, true},
    {"EditZahl", "Z-Zahl*", "", "0,9599", kTariffHint, true, false},
    {"EditBrenn", "Brennwert*", "", "11,3670", kTariffHint, true, false},
    {"EditKwh", "Verbrauch", "KWh", "", "", false, true},
    {"EditCent", "KWh-Preis netto*", "ct", "6,7684", kTariffHint, true, false,
     nullptr, "ButtomAdd", "net", kNetHintGas},
    {"EditUstCent", "Ust*", "%", "19", kTariffHint, true, false},
    {"EditKosten1", "Verbrauchskosten netto", "€", "", "", false, true, "LabelKosten1"},
    {"EditBasis", "Grundpreis/Jahr € netto*", "", "100", kTariffHint, true, false,
     nullptr, "ButtonNetB", "net", kNetHintGas},
    {"EditUstBasis", "Ust*", "%", "19", kTariffHint, true, false},
    {"EditBasisBrutto", "Grundpreis/Jahr brutto", "€", "", "", false, true},
    {"EditVbBrutto", "Verbrauchskosten brutto", "€", "", "", false, true},
    {"EditTotal", "Gesamtkosten brutto", "€", "", "", true, true,
     nullptr, "ButtonMem", "M+", kMemHint},
    {"EditAbschlag", "Bereits gezahlt(Abschlag)*", "", "900", kPaidHint, false, false,
     nullptr, "ButtonAb", "Σ", kAbHint},
    {"EditSaldo", "Ergebnis", "€", "", "", true, true, "LabelSaldo"},
}};

// Entries follow PanelRow's member order, and rows with a button pass nullptr for labelName to
// reach the button members. The count of 13 matches the rows listed. As in kGasRows, the total and
// result fields are tab stops, while the Abschlag field is reached by click only.
const std::array<PanelRow, 13> kStromRows{{
    {"EditStrom1", "Zählerstand alt*", "KWh", "", kOldHint, true, false},
    {"EditStrom2", "Zählerstand neu*", "KWh", "", kNewHint, true, false},
    {"EditStromKW", "Verbrauch", "KWh", "", "", false, true},
    {"EditStromCent", "KWh-Preis netto*", "ct", "26,46", kTariffHint, true, false,
     nullptr, "SpeedButton2", "net", kNetHintStrom},
    {"EditStromUst1", "Ust*", "%", "19", kTariffHint, true, false},
    {"EditStromNetto", "Verbrauchskosten netto", "€", "", "", false, true},
    {"EditStromBasisN", "Grundpreis/Jahr € netto*", "", "60", kTariffHint, true, false,
     nullptr, "ButtonNet2", "net", kNetHintStrom},
    {"EditStromUst2", "Ust*", "%", "19", kTariffHint, true, false},
    {"EditStromBasisb", "Grundpreis/Jahr brutto", "€", "", "", false, true},
    {"EditStromVbBrutto", "Verbrauchskosten brutto", "€", "", "", false, true},
    {"EditStromTotal", "Gesamtkosten brutto", "€", "", "", true, true,
     nullptr, "ButtonSum2", "M+", kMemHint},
    {"EditStromAbschlag", "Bereits gezahlt(Abschlag)*", "", "800", kPaidHint, false, false,
     nullptr, "Button4", "Σ", kAbHint},
    {"EditStromSaldo", "Ergebnis", "€", "", "", true, true, "LabelStSaldo"},
}};
// clang-format on

EnergyPanel::EnergyPanel(const QString& name, std::span<const PanelRow> rows,
                         const QLocale& locale, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(name);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 2, 0, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    // Empty stretching columns 0 and 5 keep columns 1 to 4 centred in the frame.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(5, 1);

    // Results stand out a little from what the user types.
    QPalette resultPalette = palette();
    // lighter(135) makes the Base colour 35 percent brighter.
    resultPalette.setColor(QPalette::Base, resultPalette.color(QPalette::Base).lighter(135));

    int r = 0;
    for (const PanelRow& row : rows) {
        const QString hint = QString::fromUtf8(row.hint);
        auto* label = new QLabel(QString::fromUtf8(row.label), this);
        // Without labelName the label is named "Label" plus the field name, e.g. "LabelEdit1". The
        // few rows that have a labelName get it instead, as with "LabelKosten1".
        label->setObjectName(row.labelName ? QString::fromLatin1(row.labelName)
                                           : QStringLiteral("Label") + QLatin1String(row.edit));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setToolTip(hint);

        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(row.edit));
        // Defaults are written with the user's own decimal separator, so a
        // fresh start calculates whatever the locale.
        edit->setText(QString::fromUtf8(row.defaultText).replace(QLatin1Char(','),
                                                                  locale.decimalPoint()));
        edit->setAlignment(Qt::AlignRight);
        edit->setToolTip(hint);
        edit->setFixedWidth(110);
        // ClickFocus keeps a field out of the Tab chain but still lets a click focus it.
        edit->setFocusPolicy(row.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
        if (row.result) {
            edit->setPalette(resultPalette);
            edit->setAccessibleDescription(common::resultFieldDescription(false));
        }
        label->setBuddy(edit);

        grid->addWidget(label, r, 1);
        grid->addWidget(edit, r, 2);
        // unit must not be null; an empty string leaves column 3 of the row blank. Unit labels get
        // no objectName.
        if (*row.unit)
            grid->addWidget(new QLabel(QString::fromUtf8(row.unit), this), r, 3);
        if (row.button) {
            auto* b = new QToolButton(this);
            b->setObjectName(QString::fromLatin1(row.button));
            b->setText(QString::fromUtf8(row.buttonText));
            b->setToolTip(QString::fromUtf8(row.buttonHint));
            // Both price fields have a conversion key of the same hint: the
            // name says which field it converts.
            if (qstrcmp(row.buttonText, "net") == 0)
                b->setAccessibleName(QString::fromUtf8(row.buttonHint) + QStringLiteral(": ")
                                     + common::spokenText(label->text(), false));
            // Reached by Tab after the fields (the window orders them), not by a click.
            b->setFocusPolicy(Qt::TabFocus);
            b->setAutoRaise(false);
            b->setFixedWidth(32);
            grid->addWidget(b, r, 4);
            // buttons_ finds a button by its name, while buttonList_ keeps table order for the
            // window's tab chain.
            buttons_.insert(row.button, b);
            buttonList_.append(b);
        }
        edits_.append(edit);
        // tabStops_ is the subset of edits_ with tabStop set, in the same order.
        if (row.tabStop)
            tabStops_.append(edit);
        // Both hashes are keyed by the field's name, labels_ included, so labelOf takes a field
        // name. A name repeated in a table would replace the earlier entry, while edits_ keeps
        // both fields.
        byName_.insert(row.edit, edit);
        labels_.insert(row.edit, label);
        ++r;
    }
    // The shorter panel keeps the row spacing of the longer one.
    grid->setRowStretch(r, 1);
    // Minimum widths for the unit and button columns keep those columns in place when a row has no
    // unit or button.
    grid->setColumnMinimumWidth(3, 28);
    grid->setColumnMinimumWidth(4, 32);
}

// An unknown name stops a debug build with the name in the message; a release build returns
// nullptr.
QLineEdit* EnergyPanel::edit(const char* name) const
{
    QLineEdit* e = byName_.value(name);
    Q_ASSERT_X(e, "EnergyPanel::edit", name);
    return e;
}

// Unlike edit and button, there is no assertion: an unknown name gives nullptr.
QLabel* EnergyPanel::labelOf(const char* editName) const { return labels_.value(editName); }

QToolButton* EnergyPanel::button(const char* name) const
{
    QToolButton* b = buttons_.value(name);
    Q_ASSERT_X(b, "EnergyPanel::button", name);
    return b;
}
