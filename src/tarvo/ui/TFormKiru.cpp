#include "TFormKiru.h"

#include "EnergyPanel.h"
#include "KiruTools.h"
#include "TFormAbout.h"
#include "TFormFreeware.h"
#include "TFormHilfe.h"
#include "TFormProz.h"
#include "accessibility.h"
#include "calculation.h"
#include "chrome.h"
#include "dialogs.h"
#include "errorreport.h"
#include "linefile.h"
#include "linkwidgets.h"
#include "meternumbers.h"
#include "numbers.h"
#include "platform.h"
#include "settings.h"
#include "updatechecker.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

namespace {

const QString kMeterLabel = QStringLiteral(u"Zählernummer:");

// The calculator key's glyph: a small pocket calculator.
QIcon calculatorIcon()
{
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xe8, 0xee, 0xf8), 1.2));
    p.setBrush(QColor(0x3a, 0x55, 0x8a));
    p.drawRoundedRect(QRectF(3.5, 1.5, 11, 15), 1.5, 1.5);
    p.setBrush(QColor(0xc8, 0xe6, 0xc9));
    p.drawRect(QRectF(5.5, 3.5, 7, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0xee, 0xf8));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(5.5 + col * 2.6, 8.5 + row * 2.4, 1.6, 1.5));
    return QIcon(pm);
}

QLabel* makeBanner(const char* name, const QString& text, const QColor& from, const QColor& to,
                   QWidget* parent)
{
    // A plain banner of our own until the real pictures are drawn.
    auto* banner = new QLabel(text, parent);
    banner->setObjectName(QString::fromLatin1(name));
    banner->setFixedHeight(60);
    banner->setMinimumWidth(0);
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(QStringLiteral("QLabel { color: white; font-size: 15px; font-weight: bold;"
                                         " background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                                         " stop:0 %1, stop:1 %2); }")
                              .arg(from.name(), to.name()));
    return banner;
}

// Runs a calculation on a panel's field texts and shows its figures; the
// messages are left to the caller.
template <class Fields, size_t N, class Calc>
QList<tarvo::CalcMessage> calculateOn(EnergyPanel* panel,
                                      const std::array<tarvo::PanelField<Fields>, N>& refs,
                                      Calc calc)
{
    Fields in;
    for (const auto& ref : refs)
        in.*ref.text = panel->edit(ref.name)->text();
    const auto r = calc(in, QLocale());
    // Only changed fields are set, so untouched ones keep their cursor and undo.
    for (const auto& ref : refs) {
        QLineEdit* e = panel->edit(ref.name);
        if (e->text() != r.fields.*ref.text)
            e->setText(r.fields.*ref.text);
    }
    if (!r.saldoCaption.isEmpty())
        panel->labelOf(tarvo::FieldRole::Balance)->setText(r.saldoCaption);
    return r.messages;
}

} // namespace

TFormKiru::TFormKiru(common::Dialogs& dialogs, common::Platform& platform, QWidget* parent)
    : QWidget(parent)
    , dialogs_(dialogs)
    , platform_(platform)
{
    setObjectName(QStringLiteral("FormKiru"));
    setWindowTitle(QStringLiteral("Tarvo"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);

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
    LabelNum = new QLabel(kMeterLabel, body_);
    LabelNum->setObjectName(QStringLiteral("LabelNum"));
    middle->addWidget(LabelNum);

    const QLocale locale;
    PanelGas = new EnergyPanel(QStringLiteral("PanelGas"), tarvo::kGasFields, locale, body_);
    PanelStrom = new EnergyPanel(QStringLiteral("PanelStrom"), tarvo::kStromFields, locale, body_);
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
    Label37->setCursor(Qt::PointingHandCursor);
    middle->addWidget(Label37);
    v->addLayout(middle, 1);

    StatusBar1 = new QStatusBar(body_);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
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
    tarvo::setBannerPicture(Image1, true);
    tarvo::setBannerPicture(Image2, false);
    Image2->hide();
    v->addWidget(Image1);
    v->addWidget(Image2);

    buildMenus();
    connectCommands();
    tools_ = new KiruTools(*this, this);

    // Tab passes the fields a user fills in, then the commands.
    QWidget* previous = nullptr;
    const auto chain = [&previous](QWidget* w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    };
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
    chain(PanelKopf->findChild<QToolButton*>(QStringLiteral("SpeedButtonInfo")));
    chain(PanelKopf->findChild<QToolButton*>(QStringLiteral("SpeedButton1")));

    common::setAccessibleNamesFromBuddies(this);

    // Key preview: the window sees every key before the focused control.
    qApp->installEventFilter(this);
#if QT_CONFIG(sessionmanager)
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
    pal.setColor(QPalette::Window, pal.color(QPalette::Window).darker(130));
    PanelKopf->setPalette(pal);
    auto* h = new QHBoxLayout(PanelKopf);
    h->setContentsMargins(14, 4, 14, 4);
    h->setSpacing(8);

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
    energyGroup_ = new QButtonGroup(this);
    const char* items[] = {"Gas", "Strom"};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(items[i]), RadioGroup1);
        r->setObjectName(QStringLiteral("RadioGroup1") + QLatin1String(items[i]));
        r->setPalette(radioPal);
        radios->addWidget(r);
        energyGroup_->addButton(r, i);
    }
    energyGroup_->button(0)->setChecked(true);
    h->addWidget(RadioGroup1);
    h->addStretch(1);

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
    ButtonCalc = button("ButtonCalc", {}, QStringLiteral("Rechner starten"));
    ButtonCalc->setIcon(calculatorIcon());
    ButtonCalc->setAccessibleName(QStringLiteral("Rechner starten"));
    h->addStretch(1);
    return row;
}

void TFormKiru::buildMenus()
{
    Popup2 = new QMenu(this);
    Popup2->setObjectName(QStringLiteral("Popup2"));
    const auto entry = [this](QMenu* menu, const char* name, const QString& text) {
        auto* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    BerechnungSpeichern1 = entry(Popup2, "BerechnungSpeichern1", QStringLiteral("Berechnung speichern"));
    BerechnungLaden1 = entry(Popup2, "BerechnungLaden1", QStringLiteral("Berechnung laden"));
    Popup2->addSeparator();
    Zhlernummern1 = entry(Popup2, "Zhlernummern1", QStringLiteral(u"Zählernummer"));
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
    connect(energyGroup_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            RadioGroup1Click();
    });
    using tarvo::FieldRole;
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
    connect(Updates2, &QAction::triggered, this, &TFormKiru::Updates1Click);
    connect(Updates1, &QAction::triggered, this, &TFormKiru::Updates1Click);
    connect(Hilfe1, &QAction::triggered, this, &TFormKiru::SpeedButtonHelpClick);
    connect(Info2, &QAction::triggered, this, &TFormKiru::Info2Click);
    connect(Beenden1, &QAction::triggered, this, &TFormKiru::Beenden1Click);
}

// --- State and operations

void TFormKiru::useWindows(const Windows& windows)
{
    const auto take = [](auto*& used, auto* given) {
        if (given)
            used = given;
    };
    take(windows_.FormHilfe, windows.FormHilfe);
    take(windows_.FormAbout, windows.FormAbout);
    take(windows_.FormFreeware, windows.FormFreeware);
    take(windows_.FormProz, windows.FormProz);
    take(windows_.HttpClient1, windows.HttpClient1);
}

bool TFormKiru::gasVisible() const { return panels_->currentWidget() == PanelGas; }

EnergyPanel* TFormKiru::visiblePanel() const { return gasVisible() ? PanelGas : PanelStrom; }

int TFormKiru::energyItem() const { return energyGroup_->checkedId(); }

void TFormKiru::setEnergyItem(int item)
{
    if (QAbstractButton* b = energyGroup_->button(item))
        b->setChecked(true);
}

void TFormKiru::setMeterLabel()
{
    LabelNum->setText(kMeterLabel + (gasVisible() ? ZaehlerNrGas : ZaehlerNrStrom));
}

void TFormKiru::LoadSettings()
{
    if (IniDatei.isEmpty() || !QFileInfo::exists(IniDatei))
        return;
    MemoIni = common::readLines(IniDatei);
    const tarvo::Settings s = tarvo::parseSettings(MemoIni);
    ZaehlerNrGas = s.zaehlerNrGas;
    ZaehlerNrStrom = s.zaehlerNrStrom;
}

void TFormKiru::SaveSettings()
{
    tarvo::Settings s{RechnerDatei, ZaehlerNrGas, ZaehlerNrStrom};
    // Only a number the user typed into the file panel; never a loaded file's path.
    tarvo::takeMeterNumberFromPanel(s, gasVisible(), tools_->typedMeterNumber());
    ZaehlerNrGas = s.zaehlerNrGas;
    ZaehlerNrStrom = s.zaehlerNrStrom;
    MemoIni = tarvo::settingsLines(s);
    if (IniDatei.isEmpty())
        throw common::FileError("Kein Datenordner: die Einstellungen können nicht gespeichert werden");
    common::writeLines(IniDatei, MemoIni);
}

void TFormKiru::ClearFields()
{
    AltCent.clear();
    visiblePanel()->clearAllButTariffs();
}

void TFormKiru::showMessages(const QList<tarvo::CalcMessage>& messages)
{
    for (const auto& m : messages)
        dialogs_.message(m.kind, m.text);
}

void TFormKiru::CalcGas()
{
    showMessages(calculateOn(PanelGas, tarvo::kGasFields, tarvo::CalcGas));
}

void TFormKiru::CalcStrom()
{
    showMessages(calculateOn(PanelStrom, tarvo::kStromFields, tarvo::CalcStrom));
}

void TFormKiru::restoreConvertedPrice()
{
    // One restore per key press, the kWh price first.
    if (!AltCent.isEmpty()) {
        setFieldText(tarvo::FieldRole::Price, AltCent);
        AltCent.clear();
    } else if (!AltBasis.isEmpty()) {
        setFieldText(tarvo::FieldRole::BasePrice, AltBasis);
        AltBasis.clear();
    }
}

// --- Commands

void TFormKiru::Button1Click()
{
    if (gasVisible())
        CalcGas();
    else
        CalcStrom();
}

void TFormKiru::Button2Click() { ClearFields(); }

void TFormKiru::RadioGroup1Click()
{
    AltCent.clear();
    AltBasis.clear();
    StatusFilePanel->clear();
    const bool strom = energyItem() == 1;
    panels_->setCurrentWidget(strom ? static_cast<QWidget*>(PanelStrom) : PanelGas);
    setMeterLabel();
    Image1->setVisible(!strom);
    Image2->setVisible(strom);
}

void TFormKiru::ButtonMenuClick() { Popup2->popup(body_->mapToGlobal(QPoint(10, 40))); }

void TFormKiru::SpeedButtonInfoClick() { showMinimized(); }

void TFormKiru::SpeedButton1Click() { close(); }

void TFormKiru::Beenden1Click()
{
    ending_ = true;
    QCoreApplication::exit(0);
}

void TFormKiru::SaveCalculation() { tools_->SaveCalculation(); }
void TFormKiru::LoadCalculation() { tools_->LoadCalculation(); }
void TFormKiru::ConvertPriceToNet() { tools_->ConvertPriceToNet(); }
void TFormKiru::ConvertBaseToNet() { tools_->ConvertBaseToNet(); }
void TFormKiru::ButtonCalcClick() { tools_->ButtonCalcClick(); }
void TFormKiru::ButtonAbClick() { tools_->ButtonAbClick(); }
void TFormKiru::ButtonCalcHochClick() { tools_->ButtonCalcHochClick(); }
void TFormKiru::ButtonMemClick() { tools_->ButtonMemClick(); }
void TFormKiru::Zhlernummern1Click() { tools_->Zhlernummern1Click(); }
void TFormKiru::StatusBar1Click() { tools_->StatusBar1Click(); }

void TFormKiru::LoadMeterNumbers()
{
    MemoZaehler.clear();
    std::optional<tarvo::MeterNumbers> numbers;
    // An unreadable file is reported; the start-up goes on without it.
    try {
        numbers = tarvo::readMeterNumbers(ZNumDatei);
    } catch (const std::exception& e) {
        common::reportError(dialogs_, QString::fromUtf8(e.what()));
        return;
    }
    if (!numbers)
        return;
    MemoZaehler = {numbers->gas, numbers->electricity};
    ZaehlerNrGas = numbers->gas;
    ZaehlerNrStrom = numbers->electricity;
    LabelNum->setText(
        tarvo::meterNumberLabel(gasVisible() ? numbers->gas : numbers->electricity));
}

// --- What the tools see

QString TFormKiru::fieldText(tarvo::FieldRole role) const
{
    const QLineEdit* e = visiblePanel()->edit(role);
    return e ? e->text() : QString();
}

void TFormKiru::setFieldText(tarvo::FieldRole role, const QString& text)
{
    if (QLineEdit* e = visiblePanel()->edit(role))
        e->setText(text);
}

QString& TFormKiru::replacedPrice(tarvo::FieldRole role)
{
    return role == tarvo::FieldRole::BasePrice ? AltBasis : AltCent;
}

QString TFormKiru::filePanelText() const { return StatusFilePanel->text(); }

void TFormKiru::setFilePanelText(const QString& text) { StatusFilePanel->setText(text); }

void TFormKiru::setMeterNumber(bool gas, const QString& number)
{
    (gas ? ZaehlerNrGas : ZaehlerNrStrom) = number;
}

void TFormKiru::selectEnergyType(bool gas)
{
    RadioGroup1->setFocus();
    setEnergyItem(gas ? 0 : 1);
}

void TFormKiru::pressCalculate() { Button1->click(); }
bool TFormKiru::KillProcessByName(const QString& fileName)
{
    return tools_->KillProcessByName(fileName);
}

// --- Start-up and shutdown

void TFormKiru::FormShow()
{
    AltCent.clear();
    AltBasis.clear();
    ZaehlerNrGas.clear();
    ZaehlerNrStrom.clear();
    IniDatei.clear();
    for (EnergyPanel* panel : {PanelGas, PanelStrom})
        panel->buttonBeside(tarvo::FieldRole::Paid)->setText(QStringLiteral(u"Σ"));

    RechnerDatei = QCoreApplication::applicationDirPath() + QLatin1Char('/')
        + tarvo::calculatorFileName();
    ProgName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();

    DatenPfad = platform_.appDataFolder() + QLatin1Char('/') + QLatin1String(tarvo::kDataFolderName)
        + QLatin1Char('/');
    // The parents are made too: a fresh account may have no data folder yet.
    if (!QFileInfo(DatenPfad).isDir() && !QDir().mkpath(DatenPfad)) {
        dialogs_.message(common::MessageKind::Error,
                         QStringLiteral("Systemfehler! Kann Verzeichnis ") + DatenPfad
                             + QStringLiteral(" nicht anlegen. Starten Sie die Anwendung als "
                                              "Administrator!"));
    } else {
        IniDatei = DatenPfad + QLatin1String(tarvo::kSettingsFileName);
        ZNumDatei = DatenPfad + QLatin1String(tarvo::kMeterNumberFileName);
    }

    // An unreadable settings file is reported, and the start-up still completes.
    try {
        LoadSettings();
    } catch (const std::exception& e) {
        common::reportError(dialogs_, QString::fromUtf8(e.what()));
    }
    LoadMeterNumbers();
    ShowStartScreen();
}

void TFormKiru::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_ || event->spontaneous())
        return;
    started_ = true;
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    PanelGas->edit(tarvo::FieldRole::OldReading)->setFocus();
    {
        // The start-up's messages and the start screen run event loops while
        // this window is being shown; the window system may then hand it its
        // default size. It keeps its own.
        const QSize size = this->size();
        FormShow();
        if (this->size() != size)
            resize(size);
    }
    // The update check keeps nobody waiting: it starts once the window is on screen.
    QTimer::singleShot(0, this, &TFormKiru::CheckForUpdate);
}

bool TFormKiru::event(QEvent* event)
{
    // A modal window has closed: a reply that waited for it may be shown now.
    if ((event->type() == QEvent::WindowUnblocked || event->type() == QEvent::WindowActivate)
        && updateReply_)
        QTimer::singleShot(0, this, &TFormKiru::showUpdateReplyWhenFree);
    return QWidget::event(event);
}

void TFormKiru::closeEvent(QCloseEvent* event)
{
    event->accept();
    // An update request still running ends here, and nothing is told.
    if (windows_.HttpClient1)
        windows_.HttpClient1->cancel();
    updateReply_.reset();
    if (ending_)
        return;
    KillProcessByName(QFileInfo(RechnerDatei).fileName());
    try {
        SaveSettings();
    } catch (const std::exception&) {
        dialogs_.message(common::MessageKind::Plain,
                         QStringLiteral("Access denied. Could not save INI"));
    }
}

void TFormKiru::EndSession()
{
    // Not caught by the window in its own way: the general error report shows it.
    try {
        SaveSettings();
    } catch (const std::exception& e) {
        common::reportError(dialogs_, QString::fromUtf8(e.what()));
    }
}

void TFormKiru::commitDataRequest(QSessionManager&)
{
    // The end of the session is never refused: cancel() is not called.
    EndSession();
}

// --- Keys and clicks

bool TFormKiru::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease
        && type != QEvent::MouseButtonRelease)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || (w != this && !isAncestorOf(w)))
        return false;
    // Each handled event is consumed, so it is not seen again as it travels
    // up to the parents.
    if (type == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton
            || !w->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            return false;
        if (w == Label37)
            SpeedButtonHelpClick();
        else if (w == Image1)
            Image1Click();
        else if (w == Image2)
            Image2Click();
        else if (w == StatusBar1 || StatusBar1->isAncestorOf(w))
            StatusBar1Click();
        else
            return false;
        return true;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+Z, with Ctrl as the only modifier, restores a converted price.
    const bool restoreKey = key->key() == Qt::Key_Z && key->modifiers() == Qt::ControlModifier
        && (!AltCent.isEmpty() || !AltBasis.isEmpty());
    if (type == QEvent::KeyPress) {
        // The restore runs on the release; the press must not also run the
        // focused field's own undo. With nothing to restore, the field's undo runs.
        if (restoreKey)
            return true;
        if (key->key() == Qt::Key_F1) {
            SpeedButtonHelpClick();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && qobject_cast<QLineEdit*>(w)
            && (PanelGas->isAncestorOf(w) || PanelStrom->isAncestorOf(w))) {
            Button1Click();
            return true;
        }
        return false;
    }
    if (restoreKey && !key->isAutoRepeat()) {
        restoreConvertedPrice();
        return true;
    }
    return false;
}
