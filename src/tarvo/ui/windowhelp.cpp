/*
 * Builds the help windows and field explanations. A shared frame holds a gradient header, a body
 * layout for the caller and a close button. A help dialog shows scrolling rich text in that frame.
 * An F1 shortcut makes one such dialog per window on first use and shows the same one again later.
 * Tooltips go onto fields, their captions and table column headers. Two functions return the fixed
 * help texts for the bill check and the reading log. installHelpKey takes a text function, not
 * text, so a help text is only built when F1 first opens its window.
 */
#include "tarvo/ui/windowhelp.h"

#include "common/ui/chrome.h"
#include "tarvo/ui/linkwidgets.h"
#include "common/ui/plaintext.h"
#include "tarvo/ui/toolwindow.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo {

QVBoxLayout* buildHelpFrame(QDialog* dialog, const QString& title, const QString& closeText)
{
    // Everything goes into the widget the rounded chrome returns; it is filled opaque grey with
    // black text.
    QWidget* content = common::installRoundedChrome(dialog);
    content->setAutoFillBackground(true);
    QPalette pal = content->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    content->setPalette(pal);

    auto* outer = new QVBoxLayout(content);
    // No side or top margin, so the header spans the full width at the very top; 12 pixels stay
    // below the close button.
    outer->setContentsMargins(0, 0, 0, 12);
    outer->setSpacing(6);

    auto* header = new GradientPanel(Qt::white, Qt::gray, content);
    header->setObjectName(QStringLiteral("PanelHeader"));
    // The header keeps 33 pixels however the dialog is resized.
    header->setFixedHeight(33);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(title, header);
    caption->setObjectName(QStringLiteral("Label5"));
    caption->setFont(uiFont(QStringLiteral("Tahoma"), 19));
    caption->setAlignment(Qt::AlignCenter);
    // A light shadow under the centred caption on the white-to-grey gradient.
    addTextShadow(caption, QColor(255, 251, 240));
    headerLayout->addWidget(caption);
    outer->addWidget(header);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->setSpacing(8);
    // Stretch 1 gives all extra height to the body; header and button keep their size.
    outer->addLayout(body, 1);

    auto* close = new QPushButton(closeText, content);
    close->setObjectName(QStringLiteral("Button3"));
    close->setMinimumSize(200, 25);
    // Close ends the dialog through accept().
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    outer->addWidget(close, 0, Qt::AlignHCenter);
    // The caller fills this layout; it lies between the header and the close button, with 8-pixel
    // side margins.
    return body;
}

WindowHelp::WindowHelp(const QString& objectName, const QString& title, const QString& html,
                       QWidget* owner)
    : QDialog(owner)
{
    setObjectName(objectName);
    setWindowTitle(title);
    // Centred on the owning window each time it opens, after its size is settled.
    placeAtEachOpening(this, Place::Owner);
    QVBoxLayout* body = buildHelpFrame(this, title, QStringLiteral(u"Schließen"));

    auto* text = new QLabel(html);
    text->setObjectName(QStringLiteral("LabelHilfe"));
    text->setTextFormat(Qt::RichText);
    text->setProperty(common::kOwnMarkupProperty, true); // the program's own fixed text
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setFont(uiFont(QStringLiteral("Tahoma"), 13));
    // The face of the window shows through: the text stands on grey as in
    // the main window's help.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ScrollHilfe"));
    scroll->setAccessibleName(title);
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizable content makes the label as wide as the viewport, so with the horizontal bar off
    // long lines wrap rather than scroll sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(text);
    scroll->viewport()->setAutoFillBackground(false);
    body->addWidget(scroll, 1);

    // Opens at 640 by 560 and can shrink to 480 by 320; the text scrolls when it no longer fits.
    setMinimumSize(480, 320);
    resize(640, 560);
}

void installHelpKey(QWidget* window, const QString& objectName, const QString& title,
                    QString (*html)())
{
    // The shortcut is a child of the window and goes with it.
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    // Wherever the focus is in the window, also in a table's cell editor.
    key->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(key, &QShortcut::activated, window, [=] {
        // Found by object name among the window's direct children, where new help windows are
        // parented, so F1 again shows and raises the same dialog, keeping its scroll position.
        auto* help = window->findChild<WindowHelp*>(objectName, Qt::FindDirectChildrenOnly);
        if (!help)
            help = new WindowHelp(objectName, title, html(), window);
        help->show();
        help->raise();
        help->activateWindow();
    });
}

void explain(QWidget* field, const QString& text)
{
    field->setToolTip(text);
    // Every label in the same top-level window whose buddy is this field gets the same tooltip, so
    // hovering the caption explains too; captions from labelledEdit qualify, labels without a
    // buddy are untouched.
    for (QLabel* label : field->window()->findChildren<QLabel*>())
        if (label->buddy() == field)
            label->setToolTip(text);
}

void explainColumns(QTableWidget* table, const QStringList& texts)
{
    // Stops at the shorter of the list and the column count, so extra texts are ignored; columns
    // without a header item are skipped.
    for (int c = 0; c < texts.size() && c < table->columnCount(); ++c)
        if (QTableWidgetItem* header = table->horizontalHeaderItem(c))
            header->setToolTip(texts[c]);
}

QString billCheckHelpText()
{
    // The fixed help text for the bill check window, as rich text paragraphs with bold headings;
    // it suits installHelpKey's text function.
    return QStringLiteral(
        u"<p>Hier rechnen Sie die Jahresabrechnung für Gas oder Strom Zeile für Zeile nach, auch "
        u"wenn sich im Abrechnungszeitraum Preise, Umsatzsteuer oder Brennwert geändert haben. "
        u"Alle Angaben stehen auf der Rechnung; die Zeilen der Tabellen tragen Sie mit der "
        u"Tastatur ein, Tab geht zur nächsten Zelle.</p>"
        u"<p><b>Abrechnungszeitraum.</b> „von“ und „bis“ stehen oben auf der Rechnung "
        u"(Abrechnungs- oder Lieferzeitraum). Beide Tage gehören dazu.</p>"
        u"<p><b>Zählerstände.</b> Sie stehen in der Verbrauchsermittlung der Rechnung: der "
        u"Anfangsstand am ersten Tag, der Endstand am letzten. Hat der Versorger dazwischen "
        u"abgelesen oder geschätzt, etwa bei einer Preisänderung, fügen Sie diesen Stand mit "
        u"„Zwischenstand +“ ein. Gas in m³, Strom in kWh.</p>"
        u"<p><b>Tarife.</b> Eine Zeile je Preisstand, mit dem Tag, ab dem er gilt. Arbeitspreis "
        u"(ct/kWh) und Grundpreis (€/Jahr) ohne Umsatzsteuer, wie sie bei den Preisen bzw. in der "
        u"Preisberechnung stehen; einen Grundpreis je Monat nehmen Sie mal 12. Die Umsatzsteuer "
        u"(USt %) steht unter den Nettobeträgen. Z-Zahl und Brennwert (nur Gas) stehen bei der "
        u"Umrechnung von m³ in kWh. Eine leere Zelle heißt: wie die Zeile davor. Liegt eine "
        u"Änderung der Umsatzsteuer im Zeitraum, bietet „Prüfen“ eine Zeile dafür an.</p>"
        u"<p><b>Gutschriften und Abschläge.</b> Gutschriften und Entlastungen der Rechnung, etwa "
        u"die Dezember-Soforthilfe 2022, mit ihrem Betrag in Euro. „Bereits gezahlt“ ist die "
        u"Summe der Abschläge, die die Rechnung abzieht. Für 2023 die Preisbremse: die "
        u"Preisgrenze in ct/kWh brutto (Gas 12, Strom 40; beim Einschalten vorgeschlagen) und "
        u"die Verbrauchsprognose des Versorgers in kWh, beides bei der Entlastung auf der "
        u"Rechnung. Entlastet wird je Monat 2023, dessen erster Tag im Zeitraum liegt; die "
        u"Monate stehen unter der Preisbremse.</p>"
        u"<p><b>Prüfen.</b> Der Zeitraum wird an jeder Preisänderung, jedem Zwischenstand und am "
        u"1. Januar in Abschnitte geteilt; je Abschnitt stehen Verbrauch in kWh, Arbeitspreis, "
        u"Grundpreis, Umsatzsteuer und Brutto, darunter die Summen und das Guthaben oder die "
        u"Nachzahlung. Ungewöhnliche Werte, etwa ein Brennwert von 112 statt 11,2, fragt "
        u"„Prüfen“ vorher nach: „Nein“ lässt Sie den Wert berichtigen.</p>"
        u"<p><b>Vergleichen.</b> Tragen Sie in der Spalte „laut Rechnung“ die Beträge Ihrer "
        u"Rechnung ein. Weicht ein Betrag um mehr als 0,01 € oder 1 kWh ab, wird die Zeile "
        u"markiert; die Zeile unter der Tabelle fasst die Abweichungen zusammen. Kleine "
        u"Abweichungen kommen vom Runden des Versorgers.</p>"
        u"<p><b>Speichern.</b> „Speichern“ und „Öffnen…“ halten die Prüfung als Datei fest; das "
        u"Ergebnis geht als PDF, auf den Drucker oder als CSV-Datei für eine "
        u"Tabellenkalkulation.</p>"
        u"<p>Alle Berechnungen ohne Gewähr. Maßgeblich ist die Abrechnung Ihres "
        u"Energieversorgers.</p>");
}

QString readingLogHelpText()
{
    // The fixed help text for the reading log window, in the same form as the bill check's.
    return QStringLiteral(
        u"<p>Hier führen Sie Ihre Zählerstände je Zähler als Liste: Gas und Strom mit ihren "
        u"Zählernummern, weitere Zähler (etwa Wasser oder Wärme) mit „Zähler hinzufügen…“. Das "
        u"Protokoll wird nach jeder Änderung gespeichert.</p>"
        u"<p><b>Eintragen.</b> Das Datum der Ablesung und den Stand, wie ihn das Zählwerk zeigt "
        u"(Gas in m³, Strom in kWh), dann „Eintragen“ oder Enter. Ist ein Stand kleiner als der "
        u"vorige, fragt das Programm, ob der Zähler gewechselt wurde oder übergelaufen ist. Die "
        u"Spalte „Verbrauch“ zeigt den Verbrauch seit dem vorigen Stand.</p>"
        u"<p><b>Von der Rechnung.</b> Die Rechnung nennt in der Verbrauchsermittlung den "
        u"Anfangs- und den Endstand mit dem Ablesedatum. Tragen Sie beide ein, dann schließen "
        u"Ihre eigenen Ablesungen an die Abrechnung an.</p>"
        u"<p><b>Abrechnungsjahr und Prognose.</b> „Abrechnungsjahr ab“ ist der erste Tag Ihres "
        u"Abrechnungszeitraums, oben auf der Rechnung. Die Prognose rechnet den bisherigen "
        u"Verbrauch auf das ganze Abrechnungsjahr hoch, bei Gas auf Wunsch nach Gradtagzahlen "
        u"(im Winter mehr als im Sommer), und bewertet ihn mit den Preisen des Hauptfensters.</p>"
        u"<p><b>Übernehmen.</b> „in Rechnung übernehmen“ setzt den ersten und den letzten Stand "
        u"des Abrechnungsjahres ins Hauptfenster, „in Abrechnungsprüfung übernehmen“ alle Stände "
        u"des Jahres in die Abrechnungsprüfung.</p>"
        u"<p><b>Dateien und Diagramm.</b> „Exportieren…“ und „Importieren…“ schreiben und lesen "
        u"die Stände des gewählten Zählers als CSV-Datei. „Diagramm“ zeigt den Verbrauch je "
        u"Monat gegen das Vorjahr.</p>"
        u"<p><b>Zweimal geöffnet.</b> Ist Tarvo zweimal offen, übernimmt jedes Fenster beim "
        u"Speichern, was das andere inzwischen gespeichert hat. Stehen an einem Tag zwei Stände "
        u"(aus einer von Hand geänderten Datei oder in beiden Fenstern verschieden eingetragen), "
        u"fragt Tarvo vor dem Speichern, welcher gilt; bis dahin gibt es für diesen Zähler keine "
        u"Prognose, kein Diagramm und keine Übernahme.</p>");
}

} // namespace tarvo
