/*
 * Builds the modal help window: a frame from buildHelpFrame with its heading and close button, and
 * in its body two word-wrapped labels for the general help and the instalment help. The texts are
 * not set at construction; each showing replaces both labels' text with the strings built by the
 * two static text functions. The minimum size keeps room for both labels whatever font stands in
 * for Tahoma.
 */
#include "tarvo/ui/TFormHilfe.h"

#include "common/ui/accessibility.h"
#include "tarvo/ui/linkwidgets.h"
#include "tarvo/ui/toolwindow.h"
#include "tarvo/ui/windowhelp.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// Passes the pixel height to tarvo::uiFont with the Tahoma family; helpLabel is its only caller
// here, always with 13.
QFont tahoma(int pixelHeight) { return tarvo::uiFont(QStringLiteral("Tahoma"), pixelHeight); }

// The labels may grow but not shrink: the minimum is 569 wide and the given height, and the
// Minimum vertical policy lets the layout add height but never take any away. Word wrap breaks
// long lines inside that width. LabelHilfe asks for 153 px and LabelHilfe2 for 137.
QLabel* helpLabel(QWidget* parent, const char* name, int height)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(tahoma(13));
    label->setMinimumSize(569, height);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

} // namespace

TFormHilfe::TFormHilfe(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormHilfe"));
    setWindowTitle(QStringLiteral("Hilfe"));
    setModal(true);
    tarvo::placeAtEachOpening(this, tarvo::Place::Desktop);
    QVBoxLayout* body = tarvo::buildHelpFrame(this, QStringLiteral("Hilfe"),
                                              QStringLiteral("Schliessen"));
    labelHilfe_ = helpLabel(this, "LabelHilfe", 153);
    labelHilfe2_ = helpLabel(this, "LabelHilfe2", 137);
    body->addWidget(labelHilfe_);
    body->addWidget(labelHilfe2_);
    // The stretch has factor 1, so it takes the spare height below the labels.
    body->addStretch(1);

    // The texts must fit whatever font stands in for Tahoma.
    setMinimumSize(600, 410);
    resize(600, 410);
    // Runs last so that every label made above exists when the names are taken from the buddies.
    common::setAccessibleNamesFromBuddies(this);
}

QString TFormHilfe::generalHelpText()
{
    // The entries are joined with "\r\n", so each one starts on a new line. The last two entries
    // are one sentence split in two: "…Maßgeblich sind die" ends a line and "Abrechnungen Ihres
    // Energieversorgers." starts the next.
    return QStringList{
        QStringLiteral("Wählen Sie die Energieform - Gas oder Strom - aus. "),
        QStringLiteral("Geben Sie die aktuellen Daten in die mit * gekennzeichneten Felder ein. "
                       "Vor allem die Zählerstände.  Z-Zahl, Brennwert, KW-Preis etc. können Sie "
                       "Ihrer letzten Rechnung entnehmen oder bei Ihrem Energieversorger "
                       "erfahren. "),
        QStringLiteral("Evtl. Zusatzkosten pro KWh wie Energiesteuer können mit dem Button [+] "
                       "addiert werden"),
        QStringLiteral("Falls Sie einen Jahresbonus erhalten, addieren Sie diesen einfach zu Ihren "
                       "bereits geleisteten Abschlagszahlungen hinzu. Sind alle erforderlichen "
                       "Felder ausgefüllt, klicken Sie auf BERECHNEN."),
        QStringLiteral(
            "Alle Berechnungen ohne Gewähr. Sie dienen lediglich als Orientierungshilfe. "
            "Maßgeblich sind die"),
        QStringLiteral("Abrechnungen Ihres Energieversorgers."),
    }
        .join(QStringLiteral("\r\n"));
}

QString TFormHilfe::instalmentHelpText()
{
    // The first entry is the heading. The empty QString() makes the join produce "\r\n\r\n", which
    // leaves a blank line between the two paragraphs.
    return QStringList{
        QStringLiteral("Abschläge anpassen/Jahresverbrauch schätzen"),
        QStringLiteral("Abschlagszahlungen können jederzeit neu berechnet und dem aktuellen "
                       "Verbauch angepasst werden. Dazu den Button [Σ] anklicken und die Abschläge "
                       "neu kalkulieren."),
        QString(),
        QStringLiteral("Um einen Jahresverbrauch hochzurechnen, den Button [VERBRAUCH] anklicken "
                       "und die Anzahl der bisherigen Monate angeben. Ein geschätzter "
                       "Endzählerstand wird berechnet und kann ins Hauptfenster übernommen "
                       "werden. Für eine realistische Schätzung sollten Daten für mehrere "
                       "Verbrauchsmonate vorliegen"),
    }
        .join(QStringLiteral("\r\n"));
}

void TFormHilfe::showEvent(QShowEvent* event)
{
    // Set, not appended: the texts stay the same however often the window opens.
    labelHilfe_->setText(generalHelpText());
    labelHilfe2_->setText(instalmentHelpText());
    // The base handler runs after both texts are set, so the window shows the new texts on its
    // first paint.
    QDialog::showEvent(event);
}
