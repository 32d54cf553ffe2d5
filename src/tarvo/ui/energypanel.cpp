/*
 * Builds a panel as a grid of rows, one per table entry, with columns for the label, the edit, an
 * optional unit and an optional small button. Each widget is indexed by name and by role, so
 * callers find it again without knowing the layout. The template constructor adds every row and
 * then calls finish(), which must run last because it stretches the row below the final one. Name
 * lookups assert in debug builds, while role lookups return null for a missing role.
 */
#include "tarvo/ui/energypanel.h"

#include "common/ui/accessibility.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

EnergyPanel::EnergyPanel(const QString& name, QWidget* parent) : QFrame(parent)
{
    setObjectName(name);
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 2, 0, 2);
    grid_->setHorizontalSpacing(6);
    grid_->setVerticalSpacing(2);
    // Columns 0 and 5 take all spare width, so the content in columns 1 to 4 stays together in the
    // middle.
    grid_->setColumnStretch(0, 1);
    grid_->setColumnStretch(5, 1);

    // Results stand out a little from what the user types.
    resultPalette_ = palette();
    // Result fields get a base colour 35 % lighter than the panel's own.
    resultPalette_.setColor(QPalette::Base, resultPalette_.color(QPalette::Base).lighter(135));
}

void EnergyPanel::addRow(const Row& row, const QLocale& locale)
{
    // The row index equals the number of rows already added, so the rows appear in table order.
    const int r = static_cast<int>(edits_.size());
    const QString hint = QString::fromUtf8(row.hint);
    auto* label = new QLabel(QString::fromUtf8(row.label), this);
    // Without an explicit labelName the label is named "Label" plus the field name, for example
    // LabelPrice for a field named Price.
    label->setObjectName(row.labelName ? QString::fromLatin1(row.labelName)
                                       : QStringLiteral("Label") + QLatin1String(row.name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setToolTip(hint);

    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(row.name));
    // Design texts are written with the user's own decimal separator, so a
    // fresh start calculates whatever the locale.
    edit->setText(
        QString::fromUtf8(row.designText).replace(QLatin1Char(','), locale.decimalPoint()));
    edit->setAlignment(Qt::AlignRight);
    edit->setToolTip(hint);
    edit->setFixedWidth(110);
    // Fields that are not tab stops can still take focus with a click.
    edit->setFocusPolicy(row.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    if (tarvo::isResult(row.role)) {
        edit->setPalette(resultPalette_);
        edit->setAccessibleDescription(common::resultFieldDescription(false));
    }
    if (row.accessibleName)
        edit->setAccessibleName(QString::fromUtf8(row.accessibleName));
    label->setBuddy(edit);

    grid_->addWidget(label, r, 1);
    grid_->addWidget(edit, r, 2);
    // unit is dereferenced, so a row with no unit must hold an empty string, not null.
    if (*row.unit)
        grid_->addWidget(new QLabel(QString::fromUtf8(row.unit), this), r, 3);
    if (row.button.name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(row.button.name));
        b->setText(QString::fromUtf8(row.button.text));
        b->setToolTip(QString::fromUtf8(row.button.hint));
        // Both price fields have a conversion key of the same hint: the
        // name says which field it converts.
        if (qstrcmp(row.button.text, "net") == 0)
            b->setAccessibleName(QString::fromUtf8(row.button.hint) + QStringLiteral(": ")
                                 + common::spokenText(label->text(), false));
        // Reached by Tab after the fields (the window orders them), not by a click.
        b->setFocusPolicy(Qt::TabFocus);
        b->setAutoRaise(false);
        b->setFixedWidth(32);
        grid_->addWidget(b, r, 4);
        buttons_.insert(row.button.name, b);
        buttonByRole_.insert(row.role, b);
        buttonList_.append(b);
    }
    edits_.append(edit);
    if (row.tabStop)
        tabStops_.append(edit);
    // QHash::insert overwrites, so a name or role used twice leaves the later row's widgets in the
    // lookups, while both rows stay in edits_.
    byName_.insert(row.name, edit);
    byRole_.insert(row.role, edit);
    labels_.insert(row.name, label);
    labelByRole_.insert(row.role, label);
}

void EnergyPanel::finish()
{
    // The shorter panel keeps the row spacing of the longer one.
    grid_->setRowStretch(static_cast<int>(edits_.size()), 1);
    // These minimum widths keep the unit and button columns even where no row has a unit or
    // button, so both panels line up.
    grid_->setColumnMinimumWidth(3, 28);
    grid_->setColumnMinimumWidth(4, 32);
}

QLineEdit* EnergyPanel::edit(const char* name) const
{
    QLineEdit* e = byName_.value(name);
    // In release builds the assert is gone, and an unknown name returns null.
    Q_ASSERT_X(e, "EnergyPanel::edit", name);
    return e;
}

QLabel* EnergyPanel::labelOf(const char* editName) const { return labels_.value(editName); }

QToolButton* EnergyPanel::button(const char* name) const
{
    QToolButton* b = buttons_.value(name);
    Q_ASSERT_X(b, "EnergyPanel::button", name);
    return b;
}

void EnergyPanel::clearAllButTariffs()
{
    // Result fields are cleared as well; only the fields whose role isTariff accepts keep their
    // text.
    for (auto it = byRole_.cbegin(); it != byRole_.cend(); ++it)
        if (!tarvo::isTariff(it.key()))
            it.value()->clear();
}
