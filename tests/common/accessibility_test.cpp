/*
 * Tests common's spokenText and setAccessibleNamesFromBuddies on small widget trees, and checks
 * that QtDialogs boxes carry their message as accessible description. Each naming test builds a
 * root QWidget, adds named controls through add and unnamed labels through label, then places them
 * in layouts or at fixed geometry. It runs the naming pass and reads accessibleName back. Taken
 * together, the cases fix the order of sources: a hand-set name stays, a buddy label wins, then a
 * layout neighbour or a placed label, then a tooltip. Captioned buttons and the inner parts of
 * compound controls get no name.
 */
#include "common/ui/accessibility.h"
#include "common/ui/qtdialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using common::setAccessibleNamesFromBuddies;
using common::spokenText;

namespace {

// The new control is owned by parent and gets an object name so nameOf can find it. Geometry is
// set only when one is given, because a default QRect is null and leaves layout-managed controls
// alone.
template <typename T> T* add(QWidget* parent, const char* name, QRect geometry = {})
{
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    if (!geometry.isNull())
        w->setGeometry(geometry);
    return w;
}

// Labels get no object name; only their text matters to the naming pass.
QLabel* label(QWidget* parent, const QString& text, QRect geometry = {})
{
    auto* l = new QLabel(text, parent);
    if (!geometry.isNull())
        l->setGeometry(geometry);
    return l;
}

// findChild searches all descendants. A missing name yields a marker string, so a mistyped name
// fails even a check that expects an empty name.
QString nameOf(const QWidget& root, const char* objectName)
{
    auto* w = root.findChild<QWidget*>(QString::fromLatin1(objectName));
    return w ? w->accessibleName() : QStringLiteral("<no such control>");
}

TEST(SpokenText, DropsMarkupOfLabelsAndCaptions)
{
    struct Case {
        const char* text;
        bool mnemonic;
        const char* spoken;
    };
    // Each case holds the raw text, whether '&' marks a mnemonic, and the expected speech. With
    // mnemonics on, a single '&' vanishes and '&&' becomes '&'; with them off, '&' is kept. Line
    // breaks and runs of spaces collapse, and trailing colons and stars go, so 'Ust *:' becomes
    // 'Ust' and a lone '&' becomes empty.
    const Case cases[] = {
        {"&Zählerstand alt:", true, "Zählerstand alt"},
        {"Strom && Gas", true, "Strom & Gas"},
        {"Strom & Gas", false, "Strom & Gas"},
        {"  Preis\n pro kWh :: ", false, "Preis pro kWh"},
        {"Zählerstand alt*", false, "Zählerstand alt"},
        {"Ust *:", false, "Ust"},
        {"&", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spokenText(QString::fromUtf8(c.text), c.mnemonic), QString::fromUtf8(c.spoken))
            << c.text;
}

TEST(AccessibleNames, FromBuddyLabels)
{
    QWidget root;
    auto* grid = new QGridLayout(&root);
    auto* alt = add<QLineEdit>(&root, "Edit1");
    auto* rich = add<QDoubleSpinBox>(&root, "Edit2");
    // The buddy wins over a nearer label without one.
    QLabel* a = label(&root, QStringLiteral("&Zählerstand alt:"));
    a->setBuddy(alt);
    // Rich-text markup is stripped: '<b>Preis</b> (ct/kWh):' is spoken as 'Preis (ct/kWh)'.
    QLabel* b = label(&root, QStringLiteral("<b>Preis</b> (ct/kWh):"));
    b->setBuddy(rich);
    grid->addWidget(label(&root, QStringLiteral("Nahe")), 0, 0);
    grid->addWidget(alt, 0, 1);
    grid->addWidget(a, 1, 0);
    grid->addWidget(rich, 1, 1);
    grid->addWidget(b, 2, 0);

    // The return value counts the controls named in this call: alt and rich, so 2.
    EXPECT_EQ(setAccessibleNamesFromBuddies(&root), 2);
    EXPECT_EQ(alt->accessibleName(), QStringLiteral("Zählerstand alt"));
    EXPECT_EQ(rich->accessibleName(), QStringLiteral("Preis (ct/kWh)"));
}

TEST(AccessibleNames, FromLayoutNeighbours)
{
    QWidget root;
    auto* outer = new QVBoxLayout(&root);

    auto* form = new QFormLayout;
    auto* netto = add<QLineEdit>(&root, "EditNetto");
    // The label of a QFormLayout row names the field of that row.
    form->addRow(QStringLiteral("Netto:"), netto);
    outer->addLayout(form);

    auto* grid = new QGridLayout;
    grid->addWidget(label(&root, QStringLiteral("Gas")), 0, 0);
    grid->addWidget(add<QLineEdit>(&root, "EditGas"), 0, 1);
    // In the grid, EditGas takes the label to its left, and the combo in row 2 takes
    // 'Zählernummer' directly above it in the same column.
    grid->addWidget(label(&root, QStringLiteral("Zählernummer")), 1, 1);
    grid->addWidget(add<QComboBox>(&root, "ComboNummer"), 2, 1);
    outer->addLayout(grid);

    auto* row = new QHBoxLayout;
    row->addWidget(label(&root, QStringLiteral("Zwischensummen")));
    // The spacing between the label and the list does not stop the label from naming it.
    row->addSpacing(6);
    row->addWidget(add<QListWidget>(&root, "ListSummen"));
    outer->addLayout(row);

    setAccessibleNamesFromBuddies(&root);
    EXPECT_EQ(nameOf(root, "EditNetto"), QStringLiteral("Netto"));
    EXPECT_EQ(nameOf(root, "EditGas"), QStringLiteral("Gas"));
    EXPECT_EQ(nameOf(root, "ComboNummer"), QStringLiteral("Zählernummer"));
    EXPECT_EQ(nameOf(root, "ListSummen"), QStringLiteral("Zwischensummen"));
}

// Windows laid out by fixed positions: the label to the left or just above;
// a unit label to the right and a label far above name nothing.
TEST(AccessibleNames, FromPlacedLabels)
{
    QWidget root;
    root.resize(400, 300);
    label(&root, QStringLiteral("Zählerstand neu"), {10, 12, 100, 16});
    add<QLineEdit>(&root, "Edit1", {120, 10, 80, 22});
    // 'kWh' sits just right of Edit1, yet Edit1 still takes 'Zählerstand neu' on its left.
    label(&root, QStringLiteral("kWh"), {205, 12, 30, 16});
    label(&root, QStringLiteral("Z-Zahl"), {10, 50, 80, 16});
    // 'Z-Zahl' ends at y 66 and the field starts at 68, so the label counts as just above it.
    add<QLineEdit>(&root, "EditZZahl", {10, 68, 80, 22});
    // 'Überschrift' ends at y 116, 84 pixels above EditWeitUnten's top at 200, too far away to
    // name it.
    label(&root, QStringLiteral("Überschrift"), {250, 100, 100, 16});
    add<QLineEdit>(&root, "EditWeitUnten", {250, 200, 80, 22});
    // One heading above two controls names only the first.
    label(&root, QStringLiteral("Brennwert"), {10, 120, 200, 16});
    add<QLineEdit>(&root, "EditBrennwert", {10, 138, 80, 22});
    add<QLineEdit>(&root, "EditBrennwert2", {100, 138, 80, 22});

    setAccessibleNamesFromBuddies(&root);
    EXPECT_EQ(nameOf(root, "Edit1"), QStringLiteral("Zählerstand neu"));
    EXPECT_EQ(nameOf(root, "EditZZahl"), QStringLiteral("Z-Zahl"));
    EXPECT_EQ(nameOf(root, "EditWeitUnten"), QString());
    EXPECT_EQ(nameOf(root, "EditBrennwert"), QStringLiteral("Brennwert"));
    EXPECT_EQ(nameOf(root, "EditBrennwert2"), QString());
}

TEST(AccessibleNames, ToolTipsForControlsWithoutLabelAndSymbolKeys)
{
    QWidget root;
    auto* icon = add<QToolButton>(&root, "ButtonCalc");
    icon->setToolTip(QStringLiteral("Rechner starten"));
    auto* captioned = add<QPushButton>(&root, "ButtonBerechnen");
    captioned->setText(QStringLiteral("&Berechnen"));
    captioned->setToolTip(QStringLiteral("Kosten berechnen"));
    auto* edit = add<QLineEdit>(&root, "EditFormel");
    // Markup in a tooltip is stripped before it becomes the name.
    edit->setToolTip(QStringLiteral("<p>Formel, z. B. <i>2+3</i></p>"));
    auto* equals = add<QPushButton>(&root, "BitBtn19");
    equals->setText(QStringLiteral("="));
    equals->setToolTip(QStringLiteral("Ergebnis"));
    auto* plain = add<QPushButton>(&root, "BitBtnPlus");
    plain->setText(QStringLiteral("+"));
    auto* memory = add<QToolButton>(&root, "ButtonMem");
    memory->setText(QStringLiteral("M+"));
    memory->setToolTip(QStringLiteral("Summe zwischenspeichern"));
    // A label beside a button names no button.
    auto* row = new QHBoxLayout(&root);
    row->addWidget(label(&root, QStringLiteral("Saldo")));
    row->addWidget(icon);
    row->addWidget(plain);

    setAccessibleNamesFromBuddies(&root);
    EXPECT_EQ(icon->accessibleName(), QStringLiteral("Rechner starten"));
    EXPECT_EQ(equals->accessibleName(), QStringLiteral("Ergebnis"));
    // A symbol caption with no tooltip leaves '+' unnamed, while '=' and 'M+' take their tooltips.
    EXPECT_EQ(plain->accessibleName(), QString());
    EXPECT_EQ(memory->accessibleName(), QStringLiteral("Summe zwischenspeichern"));
    // The caption already names it for screen readers.
    EXPECT_EQ(captioned->accessibleName(), QString());
    EXPECT_EQ(edit->accessibleName(), QStringLiteral("Formel, z. B. 2+3"));
}

TEST(AccessibleNames, KeepsHandSetNamesAndSkipsInnerParts)
{
    QWidget root;
    auto* layout = new QHBoxLayout(&root);
    auto* manual = add<QLineEdit>(&root, "EditSaldo");
    // A name set by hand before the pass is kept, though 'Betrag' sits left of it.
    manual->setAccessibleName(QStringLiteral("Saldo"));
    auto* spin = add<QDoubleSpinBox>(&root, "SpinCent");
    auto* combo = add<QComboBox>(&root, "ComboSprache");
    combo->setEditable(true);
    layout->addWidget(label(&root, QStringLiteral("Betrag")));
    layout->addWidget(manual);
    layout->addWidget(label(&root, QStringLiteral("Cent")));
    layout->addWidget(spin);
    layout->addWidget(label(&root, QStringLiteral("Sprache")));
    layout->addWidget(combo);

    setAccessibleNamesFromBuddies(&root);
    EXPECT_EQ(manual->accessibleName(), QStringLiteral("Saldo"));
    EXPECT_EQ(spin->accessibleName(), QStringLiteral("Cent"));
    EXPECT_EQ(combo->accessibleName(), QStringLiteral("Sprache"));
    // Only the outer spin box and combo box take the label; their inner line edits stay unnamed.
    for (auto* inner : spin->findChildren<QLineEdit*>())
        EXPECT_EQ(inner->accessibleName(), QString());
    EXPECT_EQ(combo->lineEdit()->accessibleName(), QString());
}

// The calculator switches its texts between German and English.
TEST(AccessibleNames, FollowTheLabelsOnTheNextCall)
{
    QWidget root;
    auto* layout = new QHBoxLayout(&root);
    QLabel* caption = label(&root, QStringLiteral("Zwischensumme"));
    auto* sum = add<QLineEdit>(&root, "EditFormel");
    QLabel* other = label(&root, QStringLiteral("Speicher"));
    auto* memory = add<QLineEdit>(&root, "EditMemory");
    layout->addWidget(caption);
    layout->addWidget(sum);
    layout->addWidget(other);
    layout->addWidget(memory);

    // Both line edits take the label to their left.
    EXPECT_EQ(setAccessibleNamesFromBuddies(&root), 2);
    // A name set by hand between two passes must survive the next pass.
    memory->setAccessibleName(QStringLiteral("Memory value"));
    caption->setText(QStringLiteral("Subtotal"));
    other->setText(QStringLiteral("Memory"));

    // Only sum changes, to the new text 'Subtotal', so the count is 1.
    EXPECT_EQ(setAccessibleNamesFromBuddies(&root), 1);
    EXPECT_EQ(sum->accessibleName(), QStringLiteral("Subtotal"));
    EXPECT_EQ(memory->accessibleName(), QStringLiteral("Memory value"));
    // Nothing has changed since the last pass, so it names nothing and returns 0.
    EXPECT_EQ(setAccessibleNamesFromBuddies(&root), 0);
}

// Screen readers announce a message box by its description: the message.
TEST(MessageBoxes, CarryTheirTextAsDescription)
{
    common::QtDialogs dialogs;
    const QString text = QStringLiteral("Ungültige Zahlenangaben!\nBitte prüfen.");
    // open() runs a modal box in its own event loop, so the checks come from a 10 ms timer that
    // fires inside that loop. Once the active modal widget is a QMessageBox, the timer reads its
    // description and closes it with No, which lets open() return.
    auto descriptionOfBox = [](const std::function<void()>& open) {
        // The marker is returned if open() comes back before the timer saw any box.
        QString description = QStringLiteral("<no box>");
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                description = box->accessibleDescription();
                box->done(QMessageBox::No);
            }
        });
        poll.start(10);
        open();
        return description;
    };
    EXPECT_EQ(descriptionOfBox([&] { dialogs.message(common::MessageKind::Error, text); }), text);
    // The yes/no question is checked as well as the plain message.
    EXPECT_EQ(descriptionOfBox([&] { dialogs.question(text, QStringLiteral("Tarvo")); }), text);
}

} // namespace
