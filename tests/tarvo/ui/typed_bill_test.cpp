// A household types its whole 2023 gas bill from paper, by keyboard alone:
// dates and amounts as the bill prints them, an interim reading and two
// price changes. The window must reach what tarvo-check computes from the
// same bill written by hand.
#include "tarvo/ui/TFormPruefung.h"
#include "support/children.h"
#include "support/fakes.h"
#include "support/keyboard.h"
#include "support/qtprint.h"
#include "common/core/numbers.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>

using testing_support::child;
using testing_support::press;
using testing_support::tabTo;
using testing_support::type;

namespace {

QJsonObject tarvoCheck(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral(TARVO_CHECK_PROGRAM), {path});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

TEST(TypedBill, KeyboardAloneReachesTheHandWrittenFile)
{
    QTemporaryDir dir;
    testing_support::FakeDialogs dialogs;
    TFormPruefung w(dialogs, dir.path());
    w.setStartValues({}); // opened from a main window with empty panels
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    child<QWidget>(w, "ComboEnergie")->setFocus(Qt::TabFocusReason);

    ASSERT_TRUE(tabTo("DateVon"));
    type("01.01.2023");
    press(Qt::Key_Tab);
    type("31.12.23");
    // Readings: the first and last rows took the period's dates.
    ASSERT_TRUE(tabTo("TableZaehler"));
    auto* readings = child<QTableWidget>(w, "TableZaehler");
    readings->setCurrentCell(0, 0);
    press(Qt::Key_Tab);
    type("12.345");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    type("14.067 m³");
    press(Qt::Key_Return);
    ASSERT_TRUE(tabTo("ButtonZaehlerPlus"));
    press(Qt::Key_Space);
    type("30.6.2023");
    press(Qt::Key_Tab);
    type("13.210");
    press(Qt::Key_Return);

    // The first tariff row, then two price changes.
    ASSERT_TRUE(tabTo("TableTarife"));
    child<QTableWidget>(w, "TableTarife")->setCurrentCell(0, 0);
    for (const char* cell : {"", "12,5", "150", "7", "", "0,9512", "11,235"}) {
        if (*cell)
            type(QString::fromUtf8(cell));
        press(Qt::Key_Tab);
    }
    ASSERT_TRUE(tabTo("ButtonTarifPlus"));
    press(Qt::Key_Space);
    type("01.04.2023");
    press(Qt::Key_Tab);
    type("13,9");
    press(Qt::Key_Return);
    ASSERT_TRUE(tabTo("ButtonTarifPlus"));
    press(Qt::Key_Space);
    type("01102023");
    press(Qt::Key_Tab);
    type("11,4");
    press(Qt::Key_Tab);
    type("162");
    press(Qt::Key_Return);

    ASSERT_TRUE(tabTo("EditGezahlt"));
    type("1.740,00 €");
    ASSERT_TRUE(tabTo("ButtonPruefen"));
    press(Qt::Key_Space);
    EXPECT_EQ(dialogs.messages(), QStringList());
    ASSERT_EQ(child<QLabel>(w, "LabelFehler")->text(), QString());

    // The window's check, saved, computes as the hand-written file does.
    const QString typed = dir.filePath("getippt.tvp");
    ASSERT_TRUE(w.saveTo(typed));
    const QJsonObject fromWindow = tarvoCheck(typed);
    const QJsonObject byHand = tarvoCheck(qEnvironmentVariable("TARVO_TEST_DATA")
                                          + "/gas-2023-typed.tvp");
    ASSERT_FALSE(byHand.contains("error")) << byHand.value("error").toString().toStdString();
    EXPECT_EQ(fromWindow, byHand);

    // The balance line shows the file's signed balance as the bill prints it.
    const double balance = byHand.value("balance").toString().toDouble();
    const QString amount = common::formatFixed(std::abs(balance), 2, QLocale());
    EXPECT_EQ(child<QLabel>(w, "LabelSaldo")->text(),
              byHand.value("label").toString() + ": " + amount + " €");
}

} // namespace
