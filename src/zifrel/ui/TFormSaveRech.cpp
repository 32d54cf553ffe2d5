/*
 * One dialog with two roles. askFormula runs it modally so the user can check or edit a formula
 * before saving it. showSubtotal shows it non-modally, with a value, beside its owner. Both roles
 * share the one label and field. askFormula hides a visible non-modal instance before going modal,
 * and makes it non-modal again afterwards. Speichern accepts; Schliessen clears the field and
 * rejects.
 */
#include "zifrel/ui/TFormSaveRech.h"
#include "zifrel/ui/dialogframe.h"

#include "common/ui/accessibility.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace zifrel::ui;

TFormSaveRech::TFormSaveRech(QWidget* owner) : QDialog(owner), owner_(owner)
{
    setObjectName(QStringLiteral("FormSaveRech"));
    setupDialogFrame(this, {381, 105});

    Label1 = new QLabel(QStringLiteral("Formula"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    EditFormel = flatField(QStringLiteral("EditFormel"), this);
    Button2 = new QPushButton(QStringLiteral("Speichern"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setMinimumSize(110, 22);
    Button1 = new QPushButton(QStringLiteral("Schliessen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setMinimumSize(110, 22);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 12);
    layout->addWidget(Label1, 0, 0, 1, 5);
    layout->addWidget(EditFormel, 1, 0, 1, 5);
    layout->setRowMinimumHeight(2, 10);
    layout->setColumnStretch(0, 1);
    layout->addWidget(Button2, 3, 1);
    layout->setColumnMinimumWidth(2, 8);
    layout->addWidget(Button1, 3, 3);
    layout->setColumnStretch(4, 1);

    connect(Button2, &QPushButton::clicked, this, &TFormSaveRech::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TFormSaveRech::Button1Click);
}

QString TFormSaveRech::askFormula(const QString& formula)
{
    // A dialog can't turn modal while it is open beside the calculator: end
    // the subtotal role first, so saving works from there too.
    if (isVisible())
        hide();
    EditFormel->setText(formula);
    // The subtotal role may have replaced the caption, so the save role writes its own back on
    // every call.
    Label1->setText(QStringLiteral("Formula"));
    setModal(true);
    const int result = exec();
    // The window is non-modal again, so inSubtotalRole and a later showSubtotal treat it as the
    // subtotal window.
    setModal(false);
    // Esc closes the window like "Schliessen": nothing is saved then.
    return result == QDialog::Accepted ? EditFormel->text() : QString();
}

void TFormSaveRech::setSubtotalCaption(const QString& caption) { Label1->setText(caption); }

void TFormSaveRech::showSubtotal(const QString& value)
{
    EditFormel->setText(value);
    // Only the first value shows the window. While it is open, setSubtotalCaption may have changed
    // the label, so the field's screen-reader name is rebuilt from it.
    if (!isVisible()) {
        setModal(false);
        show();
    } else {
        common::setAccessibleNamesFromBuddies(this);
    }
}

void TFormSaveRech::showEvent(QShowEvent* event)
{
    // The field is named by the label, which says the window's role.
    common::setAccessibleNamesFromBuddies(this);
    centreOn(this, owner_);
    QDialog::showEvent(event);
}

void TFormSaveRech::Button2Click() { accept(); }

void TFormSaveRech::Button1Click()
{
    EditFormel->clear();
    reject();
}
