/*
 * Builds and wires the controls of the main window; the handlers they connect to are defined
 * elsewhere. All visible parts sit on the rounded body from installRoundedChrome, top to bottom: a
 * dark draggable header with the menu button, the Gas/Strom radios and minimise/close, then the
 * meter-number label, both energy panels stacked in one place, the command row, the disclaimer,
 * the status bar and two banners. The order of the construction steps matters: pruefung_ must
 * exist before buildMenus connects the bill-check entry, the menus and buttons before
 * connectCommands wires them, and every control before the tab chain and the accessible names are
 * set. Finally the window filters all application events and, where session management is built
 * in, answers commit-data requests.
 */
#include "tarvo/ui/TFormKiru.h"

#include "tarvo/ui/energypanel.h"
#include "tarvo/ui/kirutools.h"
#include "tarvo/ui/TFormAblesung.h"
#include "tarvo/ui/TFormAbout.h"
#include "tarvo/ui/TFormFreeware.h"
#include "tarvo/ui/TFormHilfe.h"
#include "tarvo/ui/TFormProz.h"
#include "tarvo/ui/TFormPruefung.h"
#include "common/ui/accessibility.h"
#include "common/ui/calculatoricon.h"
#include "common/ui/chrome.h"
#include "tarvo/ui/linkwidgets.h"
#include "tarvo/core/meternumbers.h"
#include "tarvo/ui/updatechecker.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

namespace {

// Draws a left-to-right gradient from `from` to `to`, written into the stylesheet as
// QColor::name() strings in #rrggbb form. The height is fixed at 60 and the minimum width is 0, so
// a banner's text never widens the window.
QLabel* makeBanner(const char* name, const QString& text, const QColor& from, const QColor& to,
                   QWidget* parent)
{
    // A plain banner of our own until the real pictures are drawn.
    auto* banner = new QLabel(text, parent);
    banner->setObjectName(QString::fromLatin1(name));
    banner->setFixedHeight(60);
    banner->setMinimumWidth(0);
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(
        QStringLiteral("QLabel { color: white; font-size: 15px; font-weight: bold;"
                       " background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                       " stop:0 %1, stop:1 %2); }")
            .arg(from.name(), to.name()));
    return banner;
}

} // namespace

TFormKiru::TFormKiru(common::Dialogs& dialogs, common::Platform& platform, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), platform_(platform)
{
    setObjectName(QStringLiteral("FormKiru"));
    setWindowTitle(QStringLiteral("Tarvo"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);

    // All layouts and controls below are attached to body_, not to this.
    body_ = common::installRoundedChrome(this);
    body_->setMinimumSize(520, 520);
    auto* v = new QVBoxLayout(body_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    buildHeader(body_);
    v->addWidget(PanelKopf);

    auto* middle = new QVBoxLayout;
    middle->setContentsMargins(12, 6, 12, 2);
    middle->setSpacing(4);
    // The label starts with meterNumberLabel for an empty number, before any number is loaded.
    LabelNum = new QLabel(tarvo::meterNumberLabel({}), body_);
    LabelNum->setObjectName(QStringLiteral("LabelNum"));
    middle->addWidget(LabelNum);

    // A single locale serves both panels, so both parse and format numbers the same way.
    const QLocale locale;
    PanelGas = new EnergyPanel(QStringLiteral("PanelGas"), tarvo::kGasFields, locale, body_);
    PanelStrom = new EnergyPanel(QStringLiteral("PanelStrom"), tarvo::kStromFields, locale, body_);
    // The stack shows one panel at a time and is sized for the larger. Gas is page 0 and Strom
    // page 1, the same order as the radio ids set in buildHeader.
    panels_ = new QStackedWidget(body_);
    panels_->addWidget(PanelGas);
    panels_->addWidget(PanelStrom);
    middle->addWidget(panels_, 1);

    middle->addWidget(buildBottom(body_));
    Label37 = new QLabel(QStringLiteral(u"(Alle Berechnungen ohne Gewähr)"), body_);
    Label37->setObjectName(QStringLiteral("Label37"));
    Label37->setAlignment(Qt::AlignCenter);
    QFont underlined = Label37->font();
    underlined.setUnderline(true);
    Label37->setFont(underlined);
    // The underline and the hand cursor mark the label as clickable.
    Label37->setCursor(Qt::PointingHandCursor);
    middle->addWidget(Label37);
    v->addLayout(middle, 1);

    StatusBar1 = new QStatusBar(body_);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // The first label is an empty 10 px spacer and the second a 50 px "Datei:" caption. The file
    // panel gets stretch 1 and so takes the rest of the bar.
    auto* first = new QLabel(StatusBar1);
    first->setFixedWidth(10);
    auto* second = new QLabel(QStringLiteral("Datei:"), StatusBar1);
    second->setFixedWidth(50);
    StatusFilePanel = new QLabel(StatusBar1);
    StatusFilePanel->setObjectName(QStringLiteral("StatusFilePanel"));
    // A long path must not widen the window.
    StatusFilePanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    StatusFilePanel->setMinimumWidth(0);
    StatusBar1->addWidget(first);
    StatusBar1->addWidget(second);
    StatusBar1->addWidget(StatusFilePanel, 1);
    v->addWidget(StatusBar1);

    Image1 = makeBanner("Image1", QStringLiteral("Gastarife vergleichen"), QColor(0x1b, 0x5e, 0x20),
                        QColor(0x43, 0xa0, 0x47), body_);
    Image2 = makeBanner("Image2", QStringLiteral("Stromtarife vergleichen"),
                        QColor(0x0d, 0x47, 0xa1), QColor(0xf9, 0xa8, 0x25), body_);
    tarvo::setBannerPicture(Image1, tarvo::EnergyType::Gas);
    tarvo::setBannerPicture(Image2, tarvo::EnergyType::Strom);
    // Gas is checked at start, so only the gas banner is shown.
    Image2->hide();
    v->addWidget(Image1);
    v->addWidget(Image2);

    // Must come before buildMenus, which connects the "Abrechnung prüfen…" entry to this object.
    pruefung_ = new PruefungEntry(*this);
    buildMenus();
    connectCommands();
    tools_ = new KiruTools(*this, this);

    // Tab passes the fields a user fills in, then the commands.
    QWidget* previous = nullptr;
    // The first call only records its widget; each later call links the previous one to the new
    // one. For example, Button1 then ButtonCalcHoch gives setTabOrder(last Strom field, Button1)
    // and then setTabOrder(Button1, ButtonCalcHoch).
    const auto chain = [&previous](QWidget* w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    };
    // The fields of both panels are chained even though only one panel is visible at a time; Qt's
    // tab focus passes over hidden widgets.
    for (QLineEdit* e : PanelGas->tabStops())
        chain(e);
    for (QLineEdit* e : PanelStrom->tabStops())
        chain(e);
    for (QWidget* w : {Button1, ButtonCalcHoch, Button2, ButtonCalc})
        chain(w);
    // The small buttons and the header come last, so the fields keep their order.
    for (QToolButton* b : PanelGas->buttons())
        chain(b);
    for (QToolButton* b : PanelStrom->buttons())
        chain(b);
    chain(ButtonMenu);
    for (QAbstractButton* b : energyGroup_->buttons())
        chain(b);
    // These names must match the ones given in buildHeader, since findChild finds them by object
    // name.
    chain(PanelKopf->findChild<QToolButton*>(QStringLiteral("SpeedButtonInfo")));
    chain(PanelKopf->findChild<QToolButton*>(QStringLiteral("SpeedButton1")));

    common::setAccessibleNamesFromBuddies(this);

    // Key preview: the window sees every key before the focused control.
    qApp->installEventFilter(this);
#if QT_CONFIG(sessionmanager)
    // Only compiled when Qt has session management; without it there is no commit-data hook.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TFormKiru::commitDataRequest);
#endif
}

TFormKiru::~TFormKiru() = default;

void TFormKiru::buildHeader(QWidget* body)
{
    PanelKopf = new QFrame(body);
    PanelKopf->setObjectName(QStringLiteral("PanelKopf"));
    PanelKopf->setFixedHeight(45);
    PanelKopf->setAutoFillBackground(true);
    QPalette pal = PanelKopf->palette();
    // darker(130) divides the window colour's brightness by 1.3: a grey of 240 becomes about 184.
    pal.setColor(QPalette::Window, pal.color(QPalette::Window).darker(130));
    PanelKopf->setPalette(pal);
    auto* h = new QHBoxLayout(PanelKopf);
    h->setContentsMargins(14, 4, 14, 4);
    h->setSpacing(8);

    // Qt::TabFocus lets Tab reach the header buttons, but a click gives them no focus, so clicking
    // leaves focus in the field being edited.
    const auto headerButton = [this](const char* name, const QString& text) {
        auto* b = new QToolButton(PanelKopf);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::TabFocus);
        b->setFixedSize(28, 26);
        QFont bf = b->font();
        bf.setPixelSize(15);
        b->setFont(bf);
        return b;
    };
    ButtonMenu = headerButton("ButtonMenu", QStringLiteral(u"≡"));
    ButtonMenu->setAccessibleName(QStringLiteral(u"Menü"));
    h->addWidget(ButtonMenu);

    Label1 = new QLabel(QStringLiteral("Energiekosten:"), PanelKopf);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont title(QStringLiteral("Century Gothic"));
    title.setPixelSize(13);
    title.setBold(true);
    Label1->setFont(title);
    h->addWidget(Label1);
    h->addStretch(1);

    RadioGroup1 = new QGroupBox(PanelKopf);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setFixedSize(120, 35);
    // The group shows its two items only, without a frame.
    RadioGroup1->setFlat(true);
    RadioGroup1->setStyleSheet(QStringLiteral("QGroupBox#RadioGroup1 { border: none; }"));
    // Light indicators, so the unselected item is seen on the dark header.
    QPalette radioPal = RadioGroup1->palette();
    radioPal.setColor(QPalette::Base, QColor(0xe8, 0xee, 0xf8));
    radioPal.setColor(QPalette::Text, QColor(0x1f, 0x2f, 0x4f));
    auto* radios = new QHBoxLayout(RadioGroup1);
    radios->setContentsMargins(4, 0, 4, 0);
    // The group belongs to this window while the radios belong to RadioGroup1; Gas gets id 0 and
    // Strom id 1.
    energyGroup_ = new QButtonGroup(this);
    const char* items[] = {"Gas", "Strom"};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(items[i]), RadioGroup1);
        r->setObjectName(QStringLiteral("RadioGroup1") + QLatin1String(items[i]));
        r->setPalette(radioPal);
        radios->addWidget(r);
        energyGroup_->addButton(r, i);
    }
    // This check runs before connectCommands connects idToggled, so constructing the window runs
    // no switch.
    energyGroup_->button(0)->setChecked(true);
    h->addWidget(RadioGroup1);
    h->addStretch(1);

    // The object name stays SpeedButtonInfo although the button minimises; the tab chain in the
    // constructor looks it up by that name.
    auto* minimise = headerButton("SpeedButtonInfo", QStringLiteral(u"–"));
    minimise->setAccessibleName(QStringLiteral("Minimieren"));
    h->addWidget(minimise);
    auto* close = headerButton("SpeedButton1", QStringLiteral(u"×"));
    close->setAccessibleName(QStringLiteral(u"Schließen"));
    h->addWidget(close);
    connect(minimise, &QToolButton::clicked, this, &TFormKiru::SpeedButtonInfoClick);
    connect(close, &QToolButton::clicked, this, &TFormKiru::SpeedButton1Click);

    common::installHeaderDrag(PanelKopf);
}

QWidget* TFormKiru::buildBottom(QWidget* body)
{
    auto* row = new QWidget(body);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 4, 0, 0);
    h->setSpacing(6);
    h->addStretch(1);
    // Each button is added in call order between the two stretches, so the row stays centred:
    // Nebenkosten (hidden), Berechnen, Verbrauch, Neu, then the calculator.
    const auto button = [row, h](const char* name, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text, row);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        h->addWidget(b);
        return b;
    };
    Button3 = button("Button3", QStringLiteral("Nebenkosten"), {});
    Button3->hide(); // the cost distribution is built but not offered
    Button1 = button("Button1", QStringLiteral("Berechnen"), QStringLiteral("Kosten berechnen"));
    ButtonCalcHoch = button("ButtonCalcHoch", QStringLiteral("Verbrauch"),
                            QStringLiteral(u"Jahresverbrauch schätzen"));
    Button2 = button("Button2", QStringLiteral("Neu"),
                     QStringLiteral(u"Neue Berechnung/Felder löschen"));
    // The button shows only an icon, so its accessible name is set here; it has no text to take a
    // name from.
    ButtonCalc = button("ButtonCalc", {}, QStringLiteral("Rechner starten"));
    ButtonCalc->setIcon(common::calculatorIcon());
    ButtonCalc->setAccessibleName(QStringLiteral("Rechner starten"));
    h->addStretch(1);
    return row;
}

void TFormKiru::buildMenus()
{
    Popup2 = new QMenu(this);
    Popup2->setObjectName(QStringLiteral("Popup2"));
    // Each action gets its object name, so it can be found by name like the controls.
    const auto entry = [this](QMenu* menu, const char* name, const QString& text) {
        auto* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    BerechnungSpeichern1 = entry(Popup2, "BerechnungSpeichern1",
                                 QStringLiteral("Berechnung speichern"));
    BerechnungLaden1 = entry(Popup2, "BerechnungLaden1", QStringLiteral("Berechnung laden"));
    connect(entry(Popup2, "AbrechnungPruefen1", QStringLiteral(u"Abrechnung prüfen…")),
            &QAction::triggered, pruefung_, &PruefungEntry::open);
    Popup2->addSeparator();
    Zhlernummern1 = entry(Popup2, "Zhlernummern1", QStringLiteral(u"Zählernummer"));
    // With this as the context object, the lambdas are disconnected when the window is destroyed.
    connect(entry(Popup2, "Zaehlerstaende1", QStringLiteral(u"Zählerstände…")), &QAction::triggered,
            this, [this] { TFormAblesung::open(*this); });
    connect(entry(Popup2, "StandProtokoll1", QStringLiteral(u"Stand ins Protokoll…")),
            &QAction::triggered, this, [this] { TFormAblesung::proposeFromMainWindow(*this); });
    Popup2->addSeparator();
    Updates2 = entry(Popup2, "Updates2", QStringLiteral("Updates"));
    Hilfe1 = entry(Popup2, "Hilfe1", QStringLiteral("Hilfe"));
    Info2 = entry(Popup2, "Info2", QStringLiteral("Info"));
    Popup2->addSeparator();
    Beenden1 = entry(Popup2, "Beenden1", QStringLiteral("Beenden"));

    // Never shown: it carries the "Updates" entry that the update check triggers.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Updates1 = entry(PopupMenu1, "Updates1", QStringLiteral("Updates"));
}

void TFormKiru::connectCommands()
{
    connect(Button1, &QPushButton::clicked, this, &TFormKiru::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormKiru::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormKiru::Button3Click);
    connect(ButtonCalcHoch, &QPushButton::clicked, this, &TFormKiru::ButtonCalcHochClick);
    connect(ButtonCalc, &QPushButton::clicked, this, &TFormKiru::ButtonCalcClick);
    connect(ButtonMenu, &QToolButton::clicked, this, &TFormKiru::ButtonMenuClick);
    // Switching items fires idToggled twice, once for the item being unchecked and once for the
    // item being checked. Filtering on checked makes RadioGroup1Click run once per switch.
    connect(energyGroup_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            RadioGroup1Click();
    });
    using tarvo::FieldRole;
    // Each role is mapped to its handler, and the loop connects every pair on both panels: 4 roles
    // × 2 panels = 8 connections. buttonBeside must return a button for each of these roles.
    const std::pair<FieldRole, void (TFormKiru::*)()> besideFields[]{
        {FieldRole::Price, &TFormKiru::ConvertPriceToNet},
        {FieldRole::BasePrice, &TFormKiru::ConvertBaseToNet},
        {FieldRole::Total, &TFormKiru::ButtonMemClick},
        {FieldRole::Paid, &TFormKiru::ButtonAbClick},
    };
    for (EnergyPanel* panel : {PanelGas, PanelStrom})
        for (const auto& [role, command] : besideFields)
            connect(panel->buttonBeside(role), &QToolButton::clicked, this, command);

    connect(BerechnungSpeichern1, &QAction::triggered, this, &TFormKiru::SaveCalculation);
    connect(BerechnungLaden1, &QAction::triggered, this, &TFormKiru::LoadCalculation);
    connect(Zhlernummern1, &QAction::triggered, this, &TFormKiru::Zhlernummern1Click);
    // The shown menu's Updates2 and the hidden menu's Updates1 run the same handler.
    connect(Updates2, &QAction::triggered, this, &TFormKiru::Updates1Click);
    connect(Updates1, &QAction::triggered, this, &TFormKiru::Updates1Click);
    connect(Hilfe1, &QAction::triggered, this, &TFormKiru::SpeedButtonHelpClick);
    connect(Info2, &QAction::triggered, this, &TFormKiru::Info2Click);
    connect(Beenden1, &QAction::triggered, this, &TFormKiru::Beenden1Click);
}
