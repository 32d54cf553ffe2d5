/*
 * Runs the consumption-estimate dialog, with the arithmetic in the tarvo::Estimate base. It has
 * five labelled edits (old and new reading, consumption, months, estimated reading) and three
 * buttons. Every computation first copies the edits into an EstimateFields value through fields()
 * and hands it to a base method: openWith when the dialog is shown, calcEstimate on "Kalkulieren",
 * takeOver on "Übernehmen". openWith and calcEstimate return a failure text, and showOutcome then
 * shows either the returned results or that failure. ask() fills both readings, runs the dialog
 * modally and hands back the base's NeuZaehler.
 */
#include "tarvo/ui/TFormHochRech.h"

#include "common/ui/accessibility.h"
#include "common/ui/errorreport.h"
#include "tarvo/ui/kirutoolshost.h"
#include "tarvo/ui/toolwindow.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Takes the dialogs and the owner window from the host and delegates to the other constructor.
TFormHochRech::TFormHochRech(KiruToolsHost& host) : TFormHochRech(host.dialogs(), host.toolOwner())
{
}

TFormHochRech::TFormHochRech(common::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("TFormHochRech"));
    // The caption stays empty: screen readers announce this name instead.
    setAccessibleName(QStringLiteral(u"Jahresverbrauch schätzen"));
    tarvo::setupToolWindow(this, 11);
    tarvo::placeAtEachOpening(this, tarvo::Place::Owner);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    silver.setColor(QPalette::WindowText, Qt::black);
    setPalette(silver);
    tarvo::setClientSize(this, {219, 312});

    auto* grid = new QGridLayout;
    EditZ1 = tarvo::labelledEdit(grid, 0, QStringLiteral("EditZ1"),
                                 QStringLiteral("Zählerstand alt"));
    EditZ2 = tarvo::labelledEdit(grid, 2, QStringLiteral("EditZ2"),
                                 QStringLiteral("Zählerstand neu"));
    EditCurVerbrauch = tarvo::labelledEdit(grid, 4, QStringLiteral("EditCurVerbrauch"),
                                           QStringLiteral("Verbrauch"), {}, true);
    EditMonate = tarvo::labelledEdit(grid, 6, QStringLiteral("EditMonate"),
                                     QStringLiteral("in Monaten"));
    EditZneu = tarvo::labelledEdit(grid, 8, QStringLiteral("EditZneu"),
                                   QStringLiteral("Zählerstand neu"), {}, true);
    // The months field starts at 2, so the computation that runs on showing reads two months
    // unless the user changes it.
    EditMonate->setText(QStringLiteral("2"));
    ButtonGet = tarvo::toolButton(QStringLiteral("ButtonGet"), QStringLiteral("Kalkulieren"), this);
    ButtonQuit = tarvo::toolButton(QStringLiteral("ButtonQuit"), QStringLiteral("Übernehmen"),
                                   this);
    Button1 = tarvo::toolButton(QStringLiteral("Button1"), QStringLiteral("Abbrechen"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(ButtonGet);
    layout->addWidget(ButtonQuit);
    layout->addWidget(Button1);
    // Tab goes old reading, months, estimate, then the three buttons, and only after "Abbrechen"
    // reaches the new reading and the consumption.
    setTabOrder(EditZ1, EditMonate);
    setTabOrder(EditMonate, EditZneu);
    setTabOrder(EditZneu, ButtonGet);
    setTabOrder(ButtonGet, ButtonQuit);
    setTabOrder(ButtonQuit, Button1);
    setTabOrder(Button1, EditZ2);
    setTabOrder(EditZ2, EditCurVerbrauch);

    connect(ButtonGet, &QPushButton::clicked, this, &TFormHochRech::ButtonGetClick);
    connect(ButtonQuit, &QPushButton::clicked, this, &TFormHochRech::ButtonQuitClick);
    connect(Button1, &QPushButton::clicked, this, &TFormHochRech::Button1Click);
    common::setAccessibleNamesFromBuddies(this);
}

tarvo::EstimateFields TFormHochRech::fields() const
{
    return {EditZ1->text(), EditZ2->text(), EditCurVerbrauch->text(), EditMonate->text(),
            EditZneu->text()};
}

std::optional<QString> TFormHochRech::ask(const QString& oldReading, const QString& newReading)
{
    EditZ1->setText(oldReading);
    EditZ2->setText(newReading);
    exec();
    // exec()'s result is not read. Only NeuZaehler decides: when it is empty the answer is
    // nullopt, whichever button closed the dialog.
    return NeuZaehler.isEmpty() ? std::nullopt : std::optional<QString>(NeuZaehler);
}

void TFormHochRech::display(const tarvo::EstimateFields& f)
{
    // Only the two result fields are written; the readings and months stay as the user typed them.
    EditCurVerbrauch->setText(f.consumption);
    EditZneu->setText(f.estimate);
}

void TFormHochRech::showOutcome(const tarvo::EstimateFields& f, const QString& failure)
{
    // An empty failure text means success.
    if (failure.isEmpty())
        display(f);
    else
        common::reportError(dialogs_, failure);
}

void TFormHochRech::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events, which come from the window system, run no computation. Only the
    // show that exec() starts computes, so each opening recomputes from the readings that ask()
    // just set.
    if (event->spontaneous())
        return;
    EditZ1->setFocus();
    tarvo::EstimateFields f = fields();
    const QString failure = openWith(f, QLocale());
    showOutcome(f, failure);
}

void TFormHochRech::ButtonGetClick()
{
    tarvo::EstimateFields f = fields();
    const QString failure = calcEstimate(f, QLocale());
    showOutcome(f, failure);
}

void TFormHochRech::ButtonQuitClick()
{
    // The fields are handed to takeOver before accept() ends exec() with Accepted.
    takeOver(fields());
    QDialog::accept();
}

void TFormHochRech::Button1Click() { reject(); }

void TFormHochRech::keyPressEvent(QKeyEvent* event)
{
    // F1 is taken here and not passed on. Other keys reach QDialog, which treats Esc as reject().
    if (event->key() == Qt::Key_F1) {
        emit helpRequested();
        return;
    }
    QDialog::keyPressEvent(event);
}
