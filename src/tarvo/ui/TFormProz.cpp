#include "TFormProz.h"

#include "accessibility.h"
#include "chrome.h"
#include "dialogs.h"
#include "linefile.h"
#include "linkwidgets.h"
#include "modules.h"
#include "numbers.h"
#include "piechartmodule.h"
#include "toolwindow.h"

#include <QCoreApplication>
#include <algorithm>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct RowSpec {
    const char* pctName;
    const char* amtName;
    const char* caption;
};

// The itemised charges in the order of the distribution file.
constexpr std::array<RowSpec, tarvo::DistributionFields::kRows> kRows{{
    {"LabeledEdit3", "LabeledEdit4", "SLP-Bilanzierungsumlage"},
    {"LabeledEdit5", "LabeledEdit6", "Konzessionsabgabe"},
    {"LabeledEdit7", "LabeledEdit8", "Netznutzungsentgelt"},
    {"LabeledEdit9", "LabeledEdit10", "Messstellenbetrieb"},
    {"LabeledEdit11", "LabeledEdit12", "Messungsdienstleistung"},
    {"LabeledEdit15", "LabeledEdit16", "Energiesteuer"},
    {"LabeledEdit17", "LabeledEdit18", "Umsatzsteuer"},
}};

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
    tarvo::fitAmounts(e);
    e->setFixedWidth(std::max(width, e->minimumWidth()));
    return e;
}

QLabel* caption(QWidget* parent, const QString& text)
{
    return new QLabel(text, parent);
}

} // namespace

TFormProz::TFormProz(common::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("TFormProz"));
    setWindowTitle(QStringLiteral("Kostenverteilung"));
    setModal(true);
    QWidget* content = common::installRoundedChrome(this);
    const auto defaults = tarvo::DistributionFields::defaults();

    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(16, 8, 16, 18);
    outer->setSpacing(6);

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
    connect(closeKey, &QToolButton::clicked, this, &QDialog::reject);
    header->addSpacing(24);
    header->addWidget(title, 1);
    header->addWidget(closeKey);
    outer->addLayout(header);

    auto* toolBar = new QToolBar(content);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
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
    outer->addWidget(toolBar);

    // Total, consumption and the CO2 levy.
    auto* top = new QGridLayout;
    editSumme_ = amountField(content, "EditSumme", 90);
    editSummeP_ = amountField(content, "EditSummeP", 90);
    editKW_ = amountField(content, "EditKW", 90);
    editBelast_ = amountField(content, "EditBelast", 90);
    editCO2_ = field(content, "EditCO2", QStringLiteral("0,546"), 60);
    editCO2_->setAlignment(Qt::AlignCenter);
    editCO2_->setAccessibleName(QStringLiteral("CO2 ct/KW"));
    top->addWidget(caption(content, QStringLiteral("Übertrag:")), 0, 0);
    top->addWidget(editSumme_, 0, 1);
    top->addWidget(caption(content, QStringLiteral("€")), 0, 2);
    top->addWidget(caption(content, QStringLiteral("Σ 1+2:")), 0, 3, Qt::AlignRight);
    top->addWidget(editSummeP_, 0, 4);
    top->addWidget(caption(content, QStringLiteral("€")), 0, 5);
    top->addWidget(caption(content, QStringLiteral("KW/h")), 1, 0);
    top->addWidget(editKW_, 1, 1);
    top->addWidget(caption(content, QStringLiteral("Staatliche CO2 Belast:")), 1, 3,
                   Qt::AlignRight);
    top->addWidget(editBelast_, 1, 4);
    top->addWidget(caption(content, QStringLiteral("€")), 1, 5);
    top->addWidget(editCO2_, 1, 6);
    top->addWidget(caption(content, QStringLiteral("ct/KW")), 1, 7);
    top->setColumnStretch(8, 1);
    outer->addLayout(top);

    // The two parts and the seven charges, with the chart beside them.
    auto* middle = new QHBoxLayout;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    int row = 0;
    const auto addRow = [&](const QString& text, QLineEdit* pct, QLineEdit* amt) {
        auto* label = caption(content, text);
        label->setBuddy(pct);
        // The "% =" beside it would name the amount for a screen reader.
        amt->setAccessibleName(text + QStringLiteral(" Betrag"));
        grid->addWidget(label, row, 0);
        grid->addWidget(pct, row, 1);
        grid->addWidget(caption(content, QStringLiteral("% =")), row, 2);
        grid->addWidget(amt, row, 3);
        grid->addWidget(caption(content, QStringLiteral("€")), row, 4);
        ++row;
    };
    editZahl_ = field(content, "EditZahl", defaults.part1Pct, 60);
    editSTSum_ = amountField(content, "EditSTSum", 80);
    labeledEdit1_ = field(content, "LabeledEdit1", defaults.part2Pct, 60);
    labeledEdit2_ = amountField(content, "LabeledEdit2", 80);
    const auto amountCaption = [&](const QString& text) {
        auto* l = caption(content, text);
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() * 0.85);
        l->setFont(f);
        grid->addWidget(l, row++, 3, Qt::AlignBottom);
    };
    amountCaption(QStringLiteral("Betrag1"));
    addRow(QStringLiteral("Beschaffung und Vertrieb"), editZahl_, editSTSum_);
    amountCaption(QStringLiteral("Betrag2"));
    addRow(QStringLiteral("Steuern, Abgaben, Netzbetreiber"), labeledEdit1_, labeledEdit2_);
    grid->setRowMinimumHeight(row++, 8);
    for (int i = 0; i < tarvo::DistributionFields::kRows; ++i) {
        rowPct_[i] = field(content, kRows[i].pctName, defaults.rowPct[i], 60);
        rowAmt_[i] = amountField(content, kRows[i].amtName, 80);
        addRow(QLatin1String(kRows[i].caption), rowPct_[i], rowAmt_[i]);
    }
    editSumme2_ = amountField(content, "EditSumme2", 80);
    auto* label11 = caption(content, QStringLiteral("Summe"));
    label11->setObjectName(QStringLiteral("Label11"));
    label11->setBuddy(editSumme2_);
    grid->addWidget(label11, row, 0);
    grid->addWidget(editSumme2_, row, 3);
    grid->addWidget(caption(content, QStringLiteral("€")), row, 4);
    middle->addLayout(grid);
    middle->addSpacing(12);

    auto* right = new QVBoxLayout;
    chartHolder_ = new QVBoxLayout;
    right->addLayout(chartHolder_);
    right->addStretch(1);
    auto* calc = new QPushButton(QStringLiteral("Berechnen"), content);
    calc->setObjectName(QStringLiteral("ButtonCalc"));
    calc->setMinimumWidth(120);
    connect(calc, &QPushButton::clicked, this, &TFormProz::CalcDistribution);
    right->addWidget(calc, 0, Qt::AlignRight);
    middle->addLayout(right, 1);
    outer->addLayout(middle, 1);

    resize(651, 447);
    tarvo::placeAtEachOpening(this, tarvo::Place::Desktop);
    common::setAccessibleNamesFromBuddies(this);
}

bool TFormProz::takeOver(const QString& total, const QString& kwh)
{
    if (common::trimmed(total).isEmpty() || common::trimmed(kwh).isEmpty()) {
        dialogs_.message(common::MessageKind::Error, QStringLiteral("Daten unvollständig oder fehlen!"));
        return false;
    }
    editSumme_->setText(total);
    editKW_->setText(kwh);
    return true;
}

tarvo::DistributionFields TFormProz::readFields() const
{
    tarvo::DistributionFields f;
    f.total = editSumme_->text();
    f.totalCheck = editSummeP_->text();
    f.part1Pct = editZahl_->text();
    f.part1Amt = editSTSum_->text();
    f.part2Pct = labeledEdit1_->text();
    f.part2Amt = labeledEdit2_->text();
    for (int i = 0; i < tarvo::DistributionFields::kRows; ++i) {
        f.rowPct[i] = rowPct_[i]->text();
        f.rowAmt[i] = rowAmt_[i]->text();
    }
    f.rowSum = editSumme2_->text();
    return f;
}

void TFormProz::writeFields(const tarvo::DistributionFields& f)
{
    editSummeP_->setText(f.totalCheck);
    editZahl_->setText(f.part1Pct);
    editSTSum_->setText(f.part1Amt);
    labeledEdit1_->setText(f.part2Pct);
    labeledEdit2_->setText(f.part2Amt);
    for (int i = 0; i < tarvo::DistributionFields::kRows; ++i) {
        rowPct_[i]->setText(f.rowPct[i]);
        rowAmt_[i]->setText(f.rowAmt[i]);
    }
    editSumme2_->setText(f.rowSum);
}

void TFormProz::ClearAmounts()
{
    auto f = readFields();
    tarvo::clearAmounts(f);
    writeFields(f);
}

void TFormProz::CalcDistribution()
{
    auto f = readFields();
    const auto outcome = tarvo::calcDistribution(f, QLocale());
    writeFields(f);
    if (outcome.message)
        dialogs_.message(common::MessageKind::Plain, *outcome.message);
    if (outcome.slices) {
        slices_ = outcome.slices;
        showSlices();
    }
}

void TFormProz::showEvent(QShowEvent* event)
{
    if (!chart1_)
        createChart();
    ClearAmounts();
    if (const auto levy = tarvo::co2Levy(editKW_->text(), editCO2_->text(), QLocale()))
        editBelast_->setText(*levy);
    if (!common::trimmed(editSumme_->text()).isEmpty())
        CalcDistribution();
    QDialog::showEvent(event);
}

void TFormProz::createChart()
{
    // Built on first showing only, from its module: the chart library costs
    // more than the rest of the window. Without the module the window works
    // without its pie.
    chartModule_ = common::loadModule<modules::PieChartModule>(QStringLiteral("tarvo_piechart"));
    if (!chartModule_)
        return;
    chart1_ = chartModule_->createPie(QStringLiteral("Chart1"), this);
    chart1_->setFixedSize(291, 202);
    // A picture of the figures in the fields beside it: no stop for Tab, and
    // a name for screen readers that meet it.
    chart1_->setAccessibleName(QStringLiteral("Kreisdiagramm der Kostenverteilung"));
    chart1_->setFocusPolicy(Qt::NoFocus);
    for (QWidget* part : chart1_->findChildren<QWidget*>())
        part->setFocusPolicy(Qt::NoFocus);
    chartHolder_->addWidget(chart1_, 0, Qt::AlignRight);
    showSlices();
}

void TFormProz::showSlices()
{
    if (!chart1_ || !slices_)
        return;
    chartModule_->setSlices(chart1_, {{QStringLiteral("Anteil1"), slices_->anteil1},
                                      {QStringLiteral("Anteil2"), slices_->anteil2}});
}

QString TFormProz::programFolder() const
{
    return QCoreApplication::applicationDirPath();
}

void TFormProz::SaveDistribution()
{
    const QStringList lines = tarvo::distributionFileLines(readFields());
    const auto path = dialogs_.saveFile(programFolder(), QStringLiteral("Verteilung.txt"), QString());
    // A file that can't be written reaches the general error report.
    if (path && !path->isEmpty())
        common::writeLines(*path, lines);
}

void TFormProz::LoadDistribution()
{
    const auto path = dialogs_.openFile(programFolder(), QString());
    if (!path || !QFileInfo::exists(*path))
        return;
    auto f = readFields();
    tarvo::applyDistributionFileLines(f, common::readLines(*path));
    writeFields(f);
}
