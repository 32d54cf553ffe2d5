/*
 * Shows the instalment dialog, which converts between the monthly advance, the number of months
 * and the yearly advance. The arithmetic comes from the inherited tarvo::Instalment. The three
 * field texts travel to openWith and recompute as one InstalmentFields value, and display writes
 * the result back and reports any error in a dialog. A focus filter records in LastChange which
 * field was entered last. ask stores the advance paid so far, runs the dialog modally and returns
 * Summe only when it is not zero.
 */
#include "tarvo/ui/TFormBrowser.h"

#include "common/ui/accessibility.h"
#include "common/ui/chrome.h"
#include "common/core/dialogs.h"
#include "tarvo/ui/kirutoolshost.h"
#include "tarvo/ui/toolwindow.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Uses the host's dialogs for error messages and the host's tool owner as parent.
TFormBrowser::TFormBrowser(KiruToolsHost& host) : TFormBrowser(host.dialogs(), host.toolOwner()) { }

TFormBrowser::TFormBrowser(common::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("TFormBrowser"));
    // The caption stays empty: screen readers announce this name instead.
    setAccessibleName(QStringLiteral("Abschlagszahlung"));
    tarvo::setupToolWindow(this, 11, false);
    tarvo::placeAtEachOpening(this, tarvo::Place::Desktop);
    QWidget* body = common::installRoundedChrome(this);
    // Silver background with black text on the body, at a fixed 224 by 240.
    QPalette silver = body->palette();
    silver.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    silver.setColor(QPalette::WindowText, Qt::black);
    body->setPalette(silver);
    body->setFixedSize(224, 240);

    auto* grid = new QGridLayout;
    Edit1 = tarvo::labelledEdit(grid, 0, QStringLiteral("Edit1"), QStringLiteral("Abschlag/Monat"),
                                QStringLiteral("€"));
    EditMonate = tarvo::labelledEdit(grid, 2, QStringLiteral("EditMonate"),
                                     QStringLiteral("Monate"));
    Edit2 = tarvo::labelledEdit(grid, 4, QStringLiteral("Edit2"),
                                QStringLiteral("Vorauszahlung/Jahr"), QStringLiteral("€"), true);
    // Shown only until the first opening, when display() writes what openWith returns.
    EditMonate->setText(QStringLiteral("12"));
    ButtonGet = tarvo::toolButton(QStringLiteral("ButtonGet"), QStringLiteral("Aktualisieren"),
                                  body);
    ButtonQuit = tarvo::toolButton(QStringLiteral("ButtonQuit"), QStringLiteral("Übernehmen"),
                                   body);
    Button1 = tarvo::toolButton(QStringLiteral("Button1"), QStringLiteral("Abbrechen"), body);

    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(ButtonGet);
    layout->addWidget(ButtonQuit);
    layout->addWidget(Button1);
    setTabOrder(Edit1, EditMonate);
    setTabOrder(EditMonate, Edit2);
    setTabOrder(Edit2, ButtonGet);
    setTabOrder(ButtonGet, ButtonQuit);
    setTabOrder(ButtonQuit, Button1);

    // The filter only watches FocusIn, to keep LastChange on the field the user is in.
    for (QLineEdit* edit : {Edit1, EditMonate, Edit2})
        edit->installEventFilter(this);
    // Return in the monthly field works as the update button.
    connect(Edit1, &QLineEdit::returnPressed, ButtonGet, &QPushButton::click);
    connect(ButtonGet, &QPushButton::clicked, this, &TFormBrowser::ButtonGetClick);
    connect(ButtonQuit, &QPushButton::clicked, this, &TFormBrowser::ButtonQuitClick);
    connect(Button1, &QPushButton::clicked, this, &TFormBrowser::Button1Click);
    common::setAccessibleNamesFromBuddies(this);
}

tarvo::InstalmentFields TFormBrowser::fields() const
{
    return {Edit1->text(), EditMonate->text(), Edit2->text()};
}

void TFormBrowser::display(const tarvo::InstalmentFields& f, const QString& error)
{
    Edit1->setText(f.monthly);
    EditMonate->setText(f.months);
    Edit2->setText(f.yearly);
    if (!error.isEmpty())
        dialogs_.message(common::MessageKind::Error, error);
}

// Spontaneous shows from the window system, such as restoring a minimised window, keep the entered
// values. Each show from the program reloads the fields through openWith and puts the cursor on
// the monthly field.
void TFormBrowser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    tarvo::InstalmentFields f;
    const QString error = openWith(f, QLocale());
    display(f, error);
    Edit1->setFocus();
}

// Recomputes from the texts as they stand; the fields are rewritten even when an error is
// reported.
void TFormBrowser::ButtonGetClick()
{
    tarvo::InstalmentFields f = fields();
    const QString error = recompute(f, QLocale());
    display(f, error);
}

void TFormBrowser::ButtonQuitClick() { accept(); }

void TFormBrowser::Button1Click() { reject(); }

// exec's return value is not used; the result comes from Summe alone, so a yearly sum of exactly 0
// comes back as nullopt.
std::optional<double> TFormBrowser::ask(const QString& paid)
{
    AltAbschlag = paid;
    exec();
    return Summe != 0 ? std::optional<double>(Summe) : std::nullopt;
}

// Both Abbrechen and Escape reach this override, so cancel() runs before every rejection.
void TFormBrowser::reject()
{
    cancel();
    QDialog::reject();
}

void TFormBrowser::keyPressEvent(QKeyEvent* event)
{
    // F1 is taken here to ask for help and is not passed on to the dialog.
    if (event->key() == Qt::Key_F1) {
        emit helpRequested();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFormBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == Edit1)
            LastChange = MonthlyField;
        else if (watched == EditMonate)
            LastChange = MonthsField;
        else if (watched == Edit2)
            LastChange = YearlyField;
    }
    // The event is never consumed, so focus changes proceed normally.
    return QDialog::eventFilter(watched, event);
}
