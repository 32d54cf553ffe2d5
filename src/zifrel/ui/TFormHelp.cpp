/*
 * Builds the help dialog, a title over a word-wrapped text label and an OK key that accepts. At
 * each showing the text is chosen by CurLanguage, and the dialog grows to fit it and is centred on
 * its owner.
 */
#include "zifrel/ui/TFormHelp.h"
#include "zifrel/ui/dialogframe.h"

#include "common/ui/accessibility.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zifrel::ui;

TFormHelp::TFormHelp(QWidget* owner) : QDialog(owner), owner_(owner)
{
    setObjectName(QStringLiteral("FormHelp"));
    setupDialogFrame(this, {594, 196});

    Label1 = new QLabel(QStringLiteral("Hilfe"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(pixelFont(27));
    Label1->setAlignment(Qt::AlignHCenter);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(pixelFont(13));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setMinimumSize(550, 120);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setMinimumSize(123, 25);
    Button1->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(21, 4, 21, 12);
    layout->addWidget(Label1);
    layout->addWidget(Label2, 1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);

    connect(Button1, &QPushButton::clicked, this, &TFormHelp::Button1Click);
    common::setAccessibleNamesFromBuddies(this);
}

// German gets the German text, and every other language gets the English one, which contains a
// "\r\n" line break.
QString TFormHelp::helpText(zifrel::Language language)
{
    if (language == zifrel::Language::German)
        return QStringLiteral(
            "Die Bedienung entspricht im Wesentlichen der eines üblichen Taschenrechners. Es "
            "können aber auch eigene Berechnungen/Formeln eingegeben werden. Dazu den Button EDIT "
            "drücken und im Textfeld die Formel eingeben. Mit [RETURN] wird die Berechnung dann "
            "abgeschlossen und das Ergebnis angezeigt. Diese Formeln können gespeichert und "
            "später auch wieder geladen werden. Um einen kopierten Wert in das Berechnungsfeld "
            "einzutragen den Button [M-] drücken. TIPP: Um die Genauigkeit nicht zu "
            "beeinträchtigen erst am Schluß einer Berechnung das Endergebnis runden.");
    return QStringLiteral(
        "Operation is essentially the same as the operation of a pocket calculator. You can also "
        "edit your own calculations and formulas. Enter your formula in the enty field and press "
        "RETURN to get the result.\r\nThese formulas can be saved to reloaded it later on.");
}

void TFormHelp::showEvent(QShowEvent* event)
{
    // The text and the size are settled before centreOn, so the dialog is centred at its final
    // size.
    FormShow();
    centreOn(this, owner_);
    QDialog::showEvent(event);
}

void TFormHelp::FormShow()
{
    Label2->setText(helpText(CurLanguage));
    // A wider font than the designed one needs more lines: grow, never cut.
    Label2->setMinimumHeight(std::max(120, Label2->heightForWidth(Label2->width())));
    // The new minimum takes effect only once the dialog is resized to its layout's hint.
    adjustSize();
}

void TFormHelp::Button1Click() { accept(); }
