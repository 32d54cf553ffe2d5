/*
 * Shows the net amount, tax and gross amount for a VAT key. The caller fills the fields with
 * setFigures and then runs exec. showEvent reformats the fields through vatWindowFigures, reports
 * each conversion error, and sets the button captions from CurLanguage. Kopieren runs the shared
 * TFormSelect chooser, puts the chosen field's text on the clipboard, emits fieldCopied and
 * closes. done clears all three fields on every way out, so setFigures must come before each
 * showing.
 */
#include "zifrel/ui/TFormSumme.h"
#include "zifrel/ui/dialogframe.h"
#include "zifrel/ui/TFormSelect.h"

#include "common/ui/accessibility.h"
#include "zifrel/calculator/calculator.h"
#include "common/core/dialogs.h"
#include "common/core/numbers.h"

#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace zifrel::ui;

TFormSumme::TFormSumme(common::Dialogs& dialogs, TFormSelect& chooser, const QLocale& locale,
                       QWidget* owner)
    : QDialog(owner), dialogs_(dialogs), chooser_(chooser), locale_(locale), owner_(owner)
{
    setObjectName(QStringLiteral("FormSumme"));
    setupDialogFrame(this, {244, 128});

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 10, 8, 10);
    layout->setVerticalSpacing(6);
    // Each row puts its label across columns 0–1 and its right-aligned flat field across columns
    // 2–3. Column 2 gets the stretch, so the fields take any extra width.
    auto addRow = [&](int row, const QString& labelName, const QString& text,
                      const QString& fieldName, QLabel*& label, QLineEdit*& field) {
        label = new QLabel(text, this);
        label->setObjectName(labelName);
        field = flatField(fieldName, this);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setMinimumWidth(175);
        layout->addWidget(label, row, 0, 1, 2);
        layout->addWidget(field, row, 2, 1, 2);
    };
    addRow(0, QStringLiteral("LabelNetto"), QStringLiteral("Netto:"), QStringLiteral("EditNetto"),
           LabelNetto, EditNetto);
    addRow(1, QStringLiteral("LabelTax"), QStringLiteral("Tax:"), QStringLiteral("EditTax"),
           LabelTax, EditTax);
    addRow(2, QStringLiteral("LabelBrutto"), QStringLiteral("Brutto:"),
           QStringLiteral("EditBrutto"), LabelBrutto, EditBrutto);

    Button2 = new QPushButton(QStringLiteral("Kopieren"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1 = new QPushButton(QStringLiteral("Schliessen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button2, Button1}) {
        b->setMinimumSize(110, 22);
        // With auto-default off, Return does not press whichever button last had the focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->setRowMinimumHeight(3, 4);
    layout->addLayout(buttons, 4, 0, 1, 4);
    layout->setColumnStretch(2, 1);

    connect(Button2, &QPushButton::clicked, this, &TFormSumme::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TFormSumme::Button1Click);
}

void TFormSumme::setFigures(const zifrel::VatFigures& figures)
{
    // Stored before the showing, because FormShow reads it to choose the button captions.
    CurLanguage = figures.curLanguage;
    EditNetto->setText(figures.netto);
    EditTax->setText(figures.tax);
    EditBrutto->setText(figures.brutto);
    LabelTax->setText(figures.taxLabel);
}

void TFormSumme::showEvent(QShowEvent* event)
{
    FormShow();
    centreOn(this, owner_);
    QDialog::showEvent(event);
}

void TFormSumme::FormShow()
{
    // Reformats the texts that setFigures wrote, using the locale given at construction. One error
    // box is shown for each counted conversion error.
    const auto figures = zifrel::vatWindowFigures(EditNetto->text(), EditTax->text(),
                                                  EditBrutto->text(), locale_);
    EditNetto->setText(figures.netto);
    EditTax->setText(figures.tax);
    EditBrutto->setText(figures.brutto);
    for (int i = 0; i < figures.conversionErrors; ++i)
        dialogs_.message(common::MessageKind::Error, zifrel::vatConvertErrorText());
    const auto captions = zifrel::vatButtonCaptions(CurLanguage);
    // Caption 0 belongs to Schliessen and caption 1 to Kopieren.
    Button1->setText(captions[0]);
    Button2->setText(captions[1]);
    common::setAccessibleNamesFromBuddies(this); // the tax field is named by its label
    // Net and gross are worked out from each other on every showing.
    for (QLineEdit* result : {EditNetto, EditBrutto})
        result->setAccessibleDescription(
            common::resultFieldDescription(CurLanguage != zifrel::Language::German));
}

void TFormSumme::changeEvent(QEvent* event)
{
    // ActivationChange arrives both when the window gains and when it loses activation;
    // isActiveWindow keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QDialog::changeEvent(event);
}

// Every activation moves the window down a little, so it never hides the
// figures of the calculator it was opened from.
void TFormSumme::FormActivate() { move(x(), y() + 30); }

void TFormSumme::done(int result)
{
    // accept, reject and Esc all end in done, so clearing here covers every way the window closes.
    FormClose();
    QDialog::done(result);
}

void TFormSumme::FormClose()
{
    EditNetto->clear();
    EditTax->clear();
    EditBrutto->clear();
}

void TFormSumme::Button1Click() { reject(); }

QLineEdit* TFormSumme::fieldForChoice(int auswahl) const
{
    // The chooser's index is mapped through vatFieldForChoice. If there is no mapping, no field is
    // returned and Button2Click copies nothing.
    const auto field = zifrel::vatFieldForChoice(auswahl);
    if (!field)
        return nullptr;
    switch (*field) {
    case zifrel::VatField::Brutto: return EditBrutto;
    case zifrel::VatField::Netto: return EditNetto;
    case zifrel::VatField::Tax: return EditTax;
    }
    // Reached only by a VatField value outside the three cases.
    return nullptr;
}

void TFormSumme::Button2Click()
{
    // The return value is ignored; the choice is read from Auswahl, which exec resets to -1 before
    // each run.
    chooser_.exec();
    if (QLineEdit* field = fieldForChoice(chooser_.Auswahl)) {
        field->selectAll();
        // Selecting all makes selectedText the whole line, the same text that the signal then
        // carries.
        QGuiApplication::clipboard()->setText(field->selectedText());
        field->deselect();
        emit fieldCopied(field->text());
    }
    // The window closes after Kopieren whether or not a field was copied.
    accept();
}
