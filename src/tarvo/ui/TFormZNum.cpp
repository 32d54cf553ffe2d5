/*
 * Edits the gas and electricity meter numbers kept in one file. edit() stores the file name and
 * runs the dialog modally. Each show the application triggers reads the file into the two edits,
 * Button1Click() writes both edits back, and done() asks before any close that would lose changes.
 * ZNumChanged connects these steps: every text change sets it, and a successful read or write
 * clears it.
 */
#include "tarvo/ui/TFormZNum.h"

#include "common/ui/accessibility.h"
#include "common/core/dialogs.h"
#include "tarvo/ui/kirutoolshost.h"
#include "tarvo/core/meternumbers.h"
#include "common/core/numbers.h"
#include "tarvo/ui/toolwindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// Takes the message dialogs and the owner window from the host, then delegates to the other
// constructor.
TFormZNum::TFormZNum(KiruToolsHost& host) : TFormZNum(host.dialogs(), host.toolOwner()) { }

TFormZNum::TFormZNum(common::Dialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("TFormZNum"));
    // The caption stays empty: screen readers announce this name instead.
    setAccessibleName(QStringLiteral(u"Zählernummer"));
    tarvo::setupToolWindow(this, 13);
    tarvo::setClientSize(this, {194, 188});
    tarvo::placeAtEachOpening(this, tarvo::Place::Owner);

    auto* grid = new QGridLayout;
    Edit1 = tarvo::labelledEdit(grid, 0, QStringLiteral("Edit1"),
                                QStringLiteral("Zählernummer Gas"));
    Edit2 = tarvo::labelledEdit(grid, 2, QStringLiteral("Edit2"),
                                QStringLiteral("Zählernummer Strom"));
    Button1 = tarvo::toolButton(QStringLiteral("Button1"), QStringLiteral("Speichern"), this);
    Button2 = tarvo::toolButton(QStringLiteral("Button2"), QStringLiteral("Schliessen"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Button1);
    setTabOrder(Button1, Button2);

    for (QLineEdit* edit : {Edit1, Edit2})
        connect(edit, &QLineEdit::textChanged, this, [this] { ZNumChanged = true; });
    connect(Button1, &QPushButton::clicked, this, &TFormZNum::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormZNum::Button2Click);
    common::setAccessibleNamesFromBuddies(this);
}

void TFormZNum::edit(const QString& meterNumberFile)
{
    ZaehlerDatei = meterNumberFile;
    exec();
}

void TFormZNum::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    Edit1->setFocus();
    // Without a file the edits keep what they held at the last closing.
    const auto read = tarvo::readMeterNumbers(ZaehlerDatei);
    // When the read fails, the error is reported and ZNumChanged keeps its previous value.
    if (!common::okOrReported(dialogs_, read))
        return;
    // The outer result says whether the read succeeded and the inner one whether numbers were
    // found. The texts are trimmed before they go into the edits.
    if (const auto& numbers = *read) {
        Edit1->setText(common::trimmed(numbers->gas));
        Edit2->setText(common::trimmed(numbers->electricity));
    }
    ZNumChanged = false;
}

void TFormZNum::Button1Click()
{
    // The texts are written exactly as typed, untrimmed; only showEvent() trims them when reading.
    if (!common::okOrReported(
            dialogs_, tarvo::writeMeterNumbers(ZaehlerDatei, {Edit1->text(), Edit2->text()})))
        return;
    ZNumChanged = false;
    dialogs_.message(common::MessageKind::Information, QStringLiteral("Daten gespeichert."));
}

// close() goes through QDialog's reject(), so this path also reaches done() and its question.
void TFormZNum::Button2Click() { close(); }

void TFormZNum::done(int result)
{
    // Declining returns without calling QDialog::done(), so the dialog stays open and exec() keeps
    // running.
    if (ZNumChanged
        && !dialogs_.question(QStringLiteral("Daten geändert. Trotzdem schliessen?"),
                              QStringLiteral("Tarvo")))
        return;
    QDialog::done(result);
}
