/*
 * A small modal chooser offering three radio buttons. After Ok, Auswahl holds the index of the
 * checked button. That index matches the Choice enum because the buttons are created in the order
 * Brutto, Netto, Steuer. exec resets Auswahl to -1 first, so Abbrechen or Esc leave -1. The dialog
 * is reused and nothing unchecks its buttons, so each run starts from the last choice.
 */
#include "zifrel/ui/TFormSelect.h"
#include "zifrel/ui/dialogframe.h"

#include "common/ui/accessibility.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace zifrel::ui;

TFormSelect::TFormSelect(QWidget* owner) : QDialog(owner), owner_(owner)
{
    setObjectName(QStringLiteral("FormSelect"));
    setupDialogFrame(this, {188, 196});

    RadioGroup1 = new QGroupBox(QStringLiteral("Feld kopieren:"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* items = new QVBoxLayout(RadioGroup1);
    const char* names[] = {"Brutto", "Netto", "Steuer"};
    for (const char* name : names) {
        auto* item = new QRadioButton(QString::fromLatin1(name), RadioGroup1);
        item->setObjectName(QStringLiteral("RadioGroup1_") + QString::fromLatin1(name));
        items->addWidget(item);
        // The position in items_ is the index that checkedIndex returns and that the enum values
        // rely on.
        items_ << item;
    }
    // This is the default only for the first run; later runs keep whatever the user checked last.
    items_[Steuer]->setChecked(true);

    Button2 = new QPushButton(QStringLiteral("Ok"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1, 1);
    layout->addLayout(buttons);

    connect(Button2, &QPushButton::clicked, this, &TFormSelect::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TFormSelect::Button1Click);
    common::setAccessibleNamesFromBuddies(this);
}

int TFormSelect::exec()
{
    // Reset before the dialog loop runs, so a caller reading Auswahl after a
    // cancelled chooser never sees an earlier choice.
    FormShow();
    return QDialog::exec();
}

void TFormSelect::showEvent(QShowEvent* event)
{
    centreOn(this, owner_);
    QDialog::showEvent(event);
}

void TFormSelect::FormShow() { Auswahl = -1; }

int TFormSelect::checkedIndex() const
{
    for (int i = 0; i < items_.size(); ++i)
        if (items_[i]->isChecked())
            return i;
    // Returns -1 when no button is checked, the same value Auswahl holds after a cancel.
    return -1;
}

void TFormSelect::Button2Click()
{
    Auswahl = checkedIndex();
    accept();
}

void TFormSelect::Button1Click() { reject(); }
