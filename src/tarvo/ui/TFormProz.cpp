/*
 * Builds and runs a modal cost distribution dialog: a total and a kWh figure taken from the main
 * window are split into two parts and seven charges, each with a percentage and an amount, and a
 * pie chart of the two parts is shown when its module loads. Two constant tables lay out the
 * widgets, and their order matches the Figure indices and the share arrays. Each action reads
 * every field into a DistributionFields value, lets a tarvo function change it, and writes it
 * back; shareTexts maps the share lines to that value's members in both directions. The main
 * window calls takeOver before exec, and each showing then clears the amounts, fills in the CO2
 * levy and recalculates when a total is present.
 */
#include "tarvo/ui/TFormProz.h"

#include "common/ui/accessibility.h"
#include "common/ui/chrome.h"
#include "common/core/dialogs.h"
#include "common/core/linefile.h"
#include "tarvo/ui/linkwidgets.h"
#include "tarvo/ui/kirutoolshost.h"
#include "common/ui/modules.h"
#include "common/core/numbers.h"
#include "modules/piechartmodule.h"
#include "tarvo/ui/toolwindow.h"
#include "common/core/userfiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <type_traits>
#include <utility>

namespace {

// A figure above the shares: caption, field and unit side by side in a line
// of the upper grid.
struct FigureLine {
    int row;
    // Example: "Übertrag:" at row 0, column 0 puts its field in column 1 and "€" in column 2.
    int column;          // of the caption; the field and unit follow it
    const char* caption; // empty: the field takes the caption's cell
    const char* name;
    const char* unit;                     // may be empty
    const char* rate = nullptr;           // a rate field with this text; otherwise an amount
    const char* accessibleName = nullptr; // for a field without caption
};

// In the order of TFormProz::Figure, which is also the tab order.
constexpr std::array<FigureLine, 5> kFigures{{
    {0, 0, "Übertrag:", "EditSumme", "€"},
    {0, 3, "Σ 1+2:", "EditSummeP", "€"},
    {1, 0, "KW/h", "EditKW", ""},
    {1, 3, "Staatliche CO2 Belast:", "EditBelast", "€"},
    {1, 6, "", "EditCO2", "ct/KW", "0,546", "CO2 ct/KW"},
}};

// A share of the total: its caption, percentage and amount in one line.
struct ShareLine {
    const char* caption;
    const char* pctName;
    const char* amtName;
    const char* above = nullptr; // a small caption over the amount, in a line of its own
    // When set, an empty row 8 pixels high is placed before this line.
    bool gapBefore = false;
};

// The two parts, then the itemised charges in the order of the distribution file.
constexpr std::array<ShareLine, 2 + tarvo::DistributionFields::kRows> kShares{{
    {"Beschaffung und Vertrieb", "EditZahl", "EditSTSum", "Betrag1"},
    {"Steuern, Abgaben, Netzbetreiber", "LabeledEdit1", "LabeledEdit2", "Betrag2"},
    {"SLP-Bilanzierungsumlage", "LabeledEdit3", "LabeledEdit4", nullptr, true},
    {"Konzessionsabgabe", "LabeledEdit5", "LabeledEdit6"},
    {"Netznutzungsentgelt", "LabeledEdit7", "LabeledEdit8"},
    {"Messstellenbetrieb", "LabeledEdit9", "LabeledEdit10"},
    {"Messungsdienstleistung", "LabeledEdit11", "LabeledEdit12"},
    {"Energiesteuer", "LabeledEdit15", "LabeledEdit16"},
    {"Umsatzsteuer", "LabeledEdit17", "LabeledEdit18"},
}};

// Where the shares' texts live, in the order of kShares: percentage and amount.
template <class Fields> auto shareTexts(Fields& f)
{
    using Text = std::conditional_t<std::is_const_v<Fields>, const QString*, QString*>;
    // Every entry is filled below: indices 0 and 1 hold the parts, and 2 to 2 + kRows - 1 hold the
    // charges.
    std::array<std::pair<Text, Text>, kShares.size()> texts{};
    texts[0] = {&f.part1Pct, &f.part1Amt};
    texts[1] = {&f.part2Pct, &f.part2Amt};
    for (int i = 0; i < tarvo::DistributionFields::kRows; ++i)
        texts[2 + i] = {&f.rowPct[i], &f.rowAmt[i]};
    return texts;
}

// Every field is a right-aligned line edit of fixed width, named so it can be found by its object
// name.
QLineEdit* field(QWidget* parent, const char* name, const QString& text, int width)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    e->setFixedWidth(width);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// A field for amounts: its design width, or what -9999999999,99 needs.
QLineEdit* amountField(QWidget* parent, const char* name, int width)
{
    QLineEdit* e = field(parent, name, QString(), width);
    // fitAmounts may raise the minimum width. The field takes the larger of that and its design
    // width, so a design width of 80 with a need of 95 gives 95.
    tarvo::fitAmounts(e);
    e->setFixedWidth(std::max(width, e->minimumWidth()));
    return e;
}

QLabel* caption(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

QLabel* caption(QWidget* parent, const char* text)
{
    // The tables' captions are UTF-8 source text, such as "Übertrag:", so they are converted with
    // fromUtf8.
    return caption(parent, QString::fromUtf8(text));
}

} // namespace

// The host supplies the dialogs and the data folder, and the window has no parent.
TFormProz::TFormProz(KiruToolsHost& host) : TFormProz(host.dialogs(), host.dataFolder()) { }

TFormProz::TFormProz(common::Dialogs& dialogs, const QString& dataFolder, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), dataFolder_(dataFolder)
{
    setObjectName(QStringLiteral("TFormProz"));
    setWindowTitle(QStringLiteral("Kostenverteilung"));
    setModal(true);
    // Every layout below is placed on the widget that the chrome returns, not on the dialog
    // itself.
    QWidget* content = common::installRoundedChrome(this);

    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(16, 8, 16, 18);
    outer->setSpacing(6);
    outer->addLayout(buildHeader(content));
    outer->addWidget(buildToolBar(content));
    // Total, consumption and the CO2 levy.
    outer->addLayout(buildFigures(content));
    // The two parts and the seven charges, with the chart beside them.
    auto* middle = new QHBoxLayout;
    middle->addLayout(buildShares(content));
    middle->addSpacing(12);
    middle->addLayout(buildChartColumn(content), 1);
    outer->addLayout(middle, 1);

    // The initial size; the placement then runs each time the window opens.
    resize(651, 447);
    tarvo::placeAtEachOpening(this, tarvo::Place::Desktop);
    // This comes after the builders because it needs the buddies that buildShares sets.
    common::setAccessibleNamesFromBuddies(this);
}

QLayout* TFormProz::buildHeader(QWidget* content)
{
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Kostenverteilung"), content);
    title->setObjectName(QStringLiteral("Label8"));
    QFont tf = tarvo::uiFont(QStringLiteral("Tahoma"), 16);
    tf.setUnderline(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    common::installHeaderDrag(title);
    auto* closeKey = new QToolButton(content);
    closeKey->setObjectName(QStringLiteral("SpeedButtonClose"));
    closeKey->setText(QStringLiteral("✕"));
    closeKey->setAutoRaise(true);
    closeKey->setToolTip(QStringLiteral("Schließen"));
    // The close key rejects the dialog, the same as Escape.
    connect(closeKey, &QToolButton::clicked, this, &QDialog::reject);
    header->addSpacing(24);
    header->addWidget(title, 1);
    header->addWidget(closeKey);
    return header;
}

QWidget* TFormProz::buildToolBar(QWidget* content)
{
    auto* toolBar = new QToolBar(content);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    // Each tool button is connected to a member slot of this window.
    const auto toolButton = [&](const char* name, const QString& text, void (TFormProz::*slot)()) {
        auto* b = new QToolButton(toolBar);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        toolBar->addWidget(b);
        connect(b, &QToolButton::clicked, this, slot);
    };
    toolButton("ToolButton1", QStringLiteral("  Speicherrn  "), &TFormProz::SaveDistribution);
    toolButton("ButtonOpen", QStringLiteral("  Laden   "), &TFormProz::LoadDistribution);
    toolButton("ToolButton3", QStringLiteral("  Neue Berechnung  "), &TFormProz::ClearAmounts);
    return toolBar;
}

QLayout* TFormProz::buildFigures(QWidget* content)
{
    // The table sizes are tied to the enum counts, so the loops can never index past figures_ or
    // the share arrays.
    static_assert(kFigures.size() == FigureCount && kShares.size() == kShareCount);
    auto* top = new QGridLayout;
    for (size_t i = 0; i < kFigures.size(); ++i) {
        const FigureLine& figure = kFigures[i];
        QLineEdit* e;
        // A rate field is 60 wide, starts with the table's text and is centred; every other figure
        // is an empty amount field of width 90.
        if (figure.rate) {
            e = field(content, figure.name, QLatin1String(figure.rate), 60);
            e->setAlignment(Qt::AlignCenter);
        } else {
            e = amountField(content, figure.name, 90);
        }
        if (figure.accessibleName)
            e->setAccessibleName(QLatin1String(figure.accessibleName));
        figures_[i] = e;
    }
    for (size_t i = 0; i < kFigures.size(); ++i) {
        const FigureLine& figure = kFigures[i];
        int column = figure.column;
        // An empty caption lets the field take the caption's column. EditCO2 at column 6 goes to
        // column 6 and its unit to column 7. A caption right of column 0 is right-aligned.
        if (*figure.caption)
            top->addWidget(caption(content, figure.caption), figure.row, column++,
                           figure.column > 0 ? Qt::AlignRight : Qt::Alignment());
        top->addWidget(figures_[i], figure.row, column++);
        if (*figure.unit)
            top->addWidget(caption(content, figure.unit), figure.row, column);
    }
    // Column 8 takes the spare width, so columns 0 to 7 keep their natural widths.
    top->setColumnStretch(8, 1);
    return top;
}

QLayout* TFormProz::buildShares(QWidget* content)
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    const auto defaults = tarvo::DistributionFields::defaults();
    // The percentage fields start with the defaults' texts and the amount fields start empty.
    const auto defaultPct = shareTexts(defaults);
    const auto makeShare = [&](size_t i) {
        sharePct_[i] = field(content, kShares[i].pctName, *defaultPct[i].first, 60);
        shareAmt_[i] = amountField(content, kShares[i].amtName, 80);
    };
    // The parts' fields come first in the tab order, then each charge's.
    makeShare(0);
    makeShare(1);
    int row = 0;
    for (size_t i = 0; i < kShares.size(); ++i) {
        const ShareLine& share = kShares[i];
        // The parts were made before the loop, so only the charges are made here.
        if (i >= 2)
            makeShare(i);
        // The gap takes a row of its own: with the gap before SLP-Bilanzierungsumlage, the rows
        // are Betrag1 0, part 1 1, Betrag2 2, part 2 3, gap 4, charges 5 to 11 and Summe 12.
        if (share.gapBefore)
            grid->setRowMinimumHeight(row++, 8);
        if (share.above) {
            auto* l = caption(content, share.above);
            QFont f = l->font();
            f.setPointSizeF(f.pointSizeF() * 0.85);
            l->setFont(f);
            // The small caption sits over the amount column, at 85% of the usual size and at the
            // bottom of its row.
            grid->addWidget(l, row++, 3, Qt::AlignBottom);
        }
        const QString text = QString::fromUtf8(share.caption);
        auto* label = caption(content, text);
        // The caption is the percentage field's buddy; the amount field gets its own name below.
        label->setBuddy(sharePct_[i]);
        // The "% =" beside it would name the amount for a screen reader.
        shareAmt_[i]->setAccessibleName(text + QStringLiteral(" Betrag"));
        grid->addWidget(label, row, 0);
        grid->addWidget(sharePct_[i], row, 1);
        grid->addWidget(caption(content, QStringLiteral("% =")), row, 2);
        grid->addWidget(shareAmt_[i], row, 3);
        grid->addWidget(caption(content, QStringLiteral("€")), row, 4);
        ++row;
    }
    // The sum is not part of kShares; readFields and writeFields pass it as rowSum.
    editSumme2_ = amountField(content, "EditSumme2", 80);
    auto* label11 = caption(content, QStringLiteral("Summe"));
    label11->setObjectName(QStringLiteral("Label11"));
    label11->setBuddy(editSumme2_);
    grid->addWidget(label11, row, 0);
    grid->addWidget(editSumme2_, row, 3);
    grid->addWidget(caption(content, QStringLiteral("€")), row, 4);
    return grid;
}

QLayout* TFormProz::buildChartColumn(QWidget* content)
{
    auto* right = new QVBoxLayout;
    // The chart holder stays empty until createChart adds the chart on the first showing.
    chartHolder_ = new QVBoxLayout;
    right->addLayout(chartHolder_);
    right->addStretch(1);
    auto* calc = new QPushButton(QStringLiteral("Berechnen"), content);
    calc->setObjectName(QStringLiteral("ButtonCalc"));
    calc->setMinimumWidth(120);
    connect(calc, &QPushButton::clicked, this, &TFormProz::CalcDistribution);
    right->addWidget(calc, 0, Qt::AlignRight);
    return right;
}

bool TFormProz::takeOver(const QString& total, const QString& kwh)
{
    // If either text is blank after trimming, an error is shown, no field changes and false is
    // returned; the main window then does not open the dialog.
    if (common::trimmed(total).isEmpty() || common::trimmed(kwh).isEmpty()) {
        dialogs_.message(common::MessageKind::Error,
                         QStringLiteral("Daten unvollständig oder fehlen!"));
        return false;
    }
    figures_[Total]->setText(total);
    figures_[Kwh]->setText(kwh);
    return true;
}

tarvo::DistributionFields TFormProz::readFields() const
{
    tarvo::DistributionFields f;
    // Of the figures, only the total and its check are read; kWh, the CO2 rate and the levy are
    // not part of the fields.
    f.total = figures_[Total]->text();
    f.totalCheck = figures_[TotalCheck]->text();
    // On a non-const value shareTexts gives writable pointers, so the loop fills f itself.
    const auto texts = shareTexts(f);
    for (size_t i = 0; i < texts.size(); ++i) {
        *texts[i].first = sharePct_[i]->text();
        *texts[i].second = shareAmt_[i]->text();
    }
    f.rowSum = editSumme2_->text();
    return f;
}

void TFormProz::writeFields(const tarvo::DistributionFields& f)
{
    // The total is the main window's; nothing here changes it.
    figures_[TotalCheck]->setText(f.totalCheck);
    // On a const value the pointers are const, and the texts are only read.
    const auto texts = shareTexts(f);
    for (size_t i = 0; i < texts.size(); ++i) {
        sharePct_[i]->setText(*texts[i].first);
        shareAmt_[i]->setText(*texts[i].second);
    }
    editSumme2_->setText(f.rowSum);
}

void TFormProz::ClearAmounts()
{
    auto f = readFields();
    // The fields go through the same read, change and write cycle as a calculation.
    tarvo::clearAmounts(f);
    writeFields(f);
}

void TFormProz::CalcDistribution()
{
    auto f = readFields();
    // calcDistribution changes f in place, and the fields are written back even when a message
    // comes with the outcome.
    const auto outcome = tarvo::calcDistribution(f, QLocale());
    writeFields(f);
    if (outcome.message)
        dialogs_.message(common::MessageKind::Plain, *outcome.message);
    // Slices are kept only when the outcome has them; otherwise the chart keeps the earlier ones.
    if (outcome.slices) {
        slices_ = outcome.slices;
        showSlices();
    }
}

void TFormProz::showEvent(QShowEvent* event)
{
    // While the module cannot be loaded, chart1_ stays null and every showing tries again.
    if (!chart1_)
        createChart();
    // The amounts are cleared first, then the levy is set when co2Levy gives a value, and then a
    // calculation runs if there is a total.
    ClearAmounts();
    if (const auto levy = tarvo::co2Levy(figures_[Kwh]->text(), figures_[Co2Rate]->text(),
                                         QLocale()))
        figures_[Levy]->setText(*levy);
    if (!common::trimmed(figures_[Total]->text()).isEmpty())
        CalcDistribution();
    // The base class's showEvent runs only after the fields are filled.
    QDialog::showEvent(event);
}

void TFormProz::createChart()
{
    // Built on first showing only, from its module: the chart library costs
    // more than the rest of the window. Without the module the window works
    // without its pie.
    chartModule_ = common::loadModule<modules::PieChartModule>(QStringLiteral("tarvo_charts"));
    // Without the module, showSlices later returns at once because chart1_ is null.
    if (!chartModule_)
        return;
    chart1_ = chartModule_->createPie(QStringLiteral("Chart1"), this);
    chart1_->setFixedSize(291, 202);
    // A picture of the figures in the fields beside it: no stop for Tab, and
    // a name for screen readers that meet it.
    chart1_->setAccessibleName(QStringLiteral("Kreisdiagramm der Kostenverteilung"));
    chart1_->setFocusPolicy(Qt::NoFocus);
    // The chart's child widgets are also kept out of the Tab order.
    for (QWidget* part : chart1_->findChildren<QWidget*>())
        part->setFocusPolicy(Qt::NoFocus);
    chartHolder_->addWidget(chart1_, 0, Qt::AlignRight);
    // Slices kept from an earlier calculation are drawn at once.
    showSlices();
}

void TFormProz::showSlices()
{
    // Nothing is drawn until both a chart and a calculation's slices exist.
    if (!chart1_ || !slices_)
        return;
    // Only the two parts become slices; the charges are not drawn.
    chartModule_->setSlices(chart1_,
                            {{QStringLiteral("Anteil1"), slices_->anteil1},
                             {QStringLiteral("Anteil2"), slices_->anteil2}});
}

// The program's folder is where both the save and the load dialogs start.
QString TFormProz::programFolder() const { return QCoreApplication::applicationDirPath(); }

void TFormProz::SaveDistribution()
{
    const QStringList lines = tarvo::distributionFileLines(readFields());
    const auto target = common::askSaveTarget(
        dialogs_, dataFolder_, {programFolder(), QStringLiteral("Verteilung.txt"), {}, {}, {}});
    // A file that can't be written reaches the general error report.
    if (target && !target->path.isEmpty())
        common::okOrReported(dialogs_, common::writeLines(target->path, lines));
}

void TFormProz::LoadDistribution()
{
    const auto path = dialogs_.openFile(programFolder(), QString());
    // A cancelled dialog or a path that does not exist ends the load without a message.
    if (!path || !QFileInfo::exists(*path))
        return;
    const auto lines = common::readLines(*path);
    if (!common::okOrReported(dialogs_, lines))
        return;
    auto f = readFields();
    // The file's lines are applied onto a copy of the current fields, which is then written back.
    tarvo::applyDistributionFileLines(f, *lines);
    writeFields(f);
}
