// The history pane of the calculator window, driven as a user would: keys
// clicked, the pane through F12 and the menu, entries clicked. German
// locale pinned; each test has its own data folder.

#include "zifrel/ui/TFormRech.h"
#include "zifrel/ui/TFormSumme.h"
#include "zifrel/ui/historypane.h"

#include "support/casename.h"
#include "support/eventually.h"
#include "support/fakes.h"
#include "zifrel/ui/keynames.h"
#include "support/homefolder.h"
#include "common/core/linefile.h"
#include "support/qtprint.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using testing_support::FakeDialogs;
using testing_support::FakePlatform;

// Fixture for every test here: each one gets its own temporary data folder, fake dialogs and
// platform, and a German-locale TFormRech that is shown and exposed before the test body runs. The
// helpers find widgets by object name, so a renamed widget makes them return null, and callers
// dereference that result without a check.
class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void newWindow();
    QLineEdit* edit() const { return form->findChild<QLineEdit*>(QStringLiteral("Edit1")); }
    // Null until the pane has been built the first time (PaneIsBuiltWhenFirstShown checks this).
    // rows() and clickRow() dereference it, so they need the pane to have been shown at least
    // once.
    QListView* list() const { return form->findChild<QListView*>(QStringLiteral("ListVerlauf")); }
    QAction* action(const QString& name) const { return form->findChild<QAction*>(name); }
    // Display texts of the pane's model, column 0, in model order; the tests expect the oldest
    // entry first.
    QStringList rows() const;
    // The tape sits in a velmora folder below the data folder. Tests that write the file directly
    // create that folder first, because nothing else has made it yet.
    QString tapeFile() const
    {
        return temp->path() + QStringLiteral("/velmora/zifrel-verlauf.txt");
    }
    // The lines of a line file, none while it doesn't exist.
    static QStringList linesOf(const QString& path)
    {
        // A missing file reads as an empty list rather than as a failure, so the ASSERT_EQ_SOON
        // checks can poll it before the first deferred write.
        return QFile::exists(path) ? common::readLines(path).value() : QStringList();
    }
    // The tests expect this file to hold the pane's visibility as a single line, "1" while shown
    // and "0" while hidden.
    QString settingsFile() const { return temp->path() + QStringLiteral("/velmora/zifrel.ini"); }
    // Clicks the keys named by their captions, separated by blanks; "'text"
    // types text into the input line.
    void clickKeys(const QString& sequence);
    // Clicks the centre of a row inside the list's viewport; the modifiers let a test make Ctrl or
    // Shift selections instead of a plain click.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    QString documents() const { return home->documents(); }
    // TearDown resets form before home and temp. That way the window is gone, and has saved what
    // it still held, before the folders it uses are deleted.
    std::unique_ptr<testing_support::HomeFolder> home;
    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<FakePlatform> platform;
    std::unique_ptr<QTemporaryDir> temp;
    // The form holds references to *dialogs and *platform, so it must be destroyed before them. It
    // is declared last, so default destruction also removes it first.
    std::unique_ptr<TFormRech> form;
};

void HistoryTest::SetUp()
{
    // Order matters here: temp must exist before platform->dataFolder can point at it, and
    // newWindow comes last because the form's constructor takes dialogs and platform.
    dialogs = std::make_unique<FakeDialogs>();
    platform = std::make_unique<FakePlatform>();
    temp = std::make_unique<QTemporaryDir>();
    platform->dataFolder = temp->path();
    // The user's documents in the test's own home folder.
    home = std::make_unique<testing_support::HomeFolder>(temp->filePath(QStringLiteral("home")));
    newWindow();
}

void HistoryTest::TearDown()
{
    // form first, so its closing write still finds the temporary folder in place.
    form.reset();
    home.reset();
    temp.reset();
}

// A calculator started afresh on the same data folder.
void HistoryTest::newWindow()
{
    // The old window is destroyed before the new one is built, so two windows never work on the
    // same data folder at once. Its destruction also saves any unsaved entries, as
    // WrittenAfterEachEntry shows.
    form.reset();
    form = std::make_unique<TFormRech>(*dialogs, *platform, nullptr,
                                       QLocale(QLocale::German, QLocale::Germany));
    form->show();
    // A fatal assertion inside a void helper only returns from newWindow. The test itself goes on
    // unless it checks for the failure.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Activation matters because many tests compare against QApplication::focusWidget(), which
    // stays null for a window that is not active.
    form->activateWindow();
}

QStringList HistoryTest::rows() const
{
    QStringList out;
    for (int i = 0; i < list()->model()->rowCount(); ++i)
        out << list()->model()->index(i, 0).data().toString();
    return out;
}

void HistoryTest::clickKeys(const QString& sequence)
{
    // Steps are split on blanks and empty parts are skipped. For example, "1 2 + 5 =" gives the
    // five clicks 1, 2, +, 5 and =. A doubled blank is harmless, but a typed text can hold no
    // blank.
    for (const QString& step : sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // "'(1+2)*3" types "(1+2)*3" into Edit1 key by key instead of clicking buttons.
        if (step.startsWith(QLatin1Char('\''))) {
            QTest::keyClicks(edit(), step.mid(1));
            continue;
        }
        // keyName turns a caption into the button's object name. If no button matches, the failure
        // message shows the step.
        auto* key = form->findChild<QAbstractButton*>(keyName(step));
        ASSERT_TRUE(key) << qPrintable(step);
        // Ust steps open FormSumme. The zero-delay timer is queued before the click and rejects
        // that form as soon as events are processed again, so the click returns without the test
        // having to answer it. Because FormSumme is the timer's context, the call is dropped if
        // that form no longer exists.
        if (step.startsWith(QLatin1String("Ust")))
            QTimer::singleShot(0, form->windows().FormSumme,
                               [this] { form->windows().FormSumme->reject(); });
        QTest::mouseClick(key, Qt::LeftButton);
    }
}

void HistoryTest::clickRow(int row, Qt::KeyboardModifiers modifiers)
{
    // A row beyond the model gives an invalid index. The assertion then returns only from this
    // helper, without clicking.
    const QModelIndex index = list()->model()->index(row, 0);
    ASSERT_TRUE(index.isValid());
    // Item views take mouse input on their viewport, and visualRect is given in viewport
    // coordinates, so the point needs no mapping.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers,
                      list()->visualRect(index).center());
}

// A key as the desktop delivers it: to the control with the keyboard.
void HistoryTest::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Falls back to the input line when no widget has focus.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : edit();
    QTest::keyClick(target, key, modifiers);
}

// One parameter row: tag names the case (through CaseName), keys follows the clickKeys syntax, and
// entries are the expected pane rows, oldest first.
struct EntriesForResultsAndSubtotalsOnlyRow {
    const char* tag;
    QString keys;
    QStringList entries;
};

// Only results and subtotals make entries. "1 2 + =" records "12+ = 12,00", and "3 + 4 = * 2 ="
// records two entries because the result 7 carries on. Errors, sign changes, memory keys,
// conversions, clearing and "1 7 =" add nothing. In "mixed" only "3+4 = 7" and the root of 8
// survive. Decimals use a comma because of the German locale.
std::vector<EntriesForResultsAndSubtotalsOnlyRow> entriesForResultsAndSubtotalsOnlyRows()
{
    return {
        {"=", "1 2 + 5 =", QStringList{"12+5 = 17"}},
        {"result continues", "3 + 4 = * 2 =", QStringList{"3+4 = 7", "7*2 = 14"}},
        {"subtotal", "1 2 + =", QStringList{"12+ = 12,00"}},
        {"power mode", "2 x^n 1 0 =", QStringList{"2^10 = 1024"}},
        {"%", "2 0 0 + 1 5 %", QStringList{"200+15% = 230"}},
        {"√, single precision as shown", "2 √", QStringList{"√2 = 1,41421353816986"}},
        {"1/x", "4 1/x", QStringList{"1/4 = 0,25"}},
        {"Ust+", "1 0 0 Ust+", QStringList{"100,00*1.19 = 119,00"}},
        {"Ust-", "1 1 9 Ust-", QStringList{"119,00/1.19 = 100,00"}},
        {"edit mode as typed", "Edit '(1+2)*3 =", QStringList{"(1+2)*3 = 9"}},
        {"error", "1 / 0 =", QStringList{}},
        {"sign change", "5 +/-", QStringList{}},
        {"memory", "7 M+ CE M- MC", QStringList{}},
        {"conversions", "2 5 5 Int->Hex CE 2 . 7 Ganzzahl", QStringList{}},
        {"clearing", "3 + 4 CE", QStringList{}},
        {"a bare number", "1 7 =", QStringList{}},
        {"mixed", "3 + 4 = 5 +/- 1 / 0 = CE 8 √", QStringList{"3+4 = 7", "√8 = 2,82842707633972"}},
    };
}

class EntriesForResultsAndSubtotalsOnlyTest
    : public HistoryTest,
      public ::testing::WithParamInterface<EntriesForResultsAndSubtotalsOnlyRow> { };

// Each sequence is checked twice: once collected while the pane is hidden and shown afterwards,
// and once in a fresh window where the pane is already open and rows appear as the keys are
// clicked.
TEST_P(EntriesForResultsAndSubtotalsOnlyTest, EntriesForResultsAndSubtotalsOnly)
{
    const QString& keys = GetParam().keys;
    const QStringList& entries = GetParam().entries;
    // Kept while the pane is hidden, shown once it opens.
    clickKeys(keys);
    // The count is checked on the calculator's own history before any pane exists, so entries are
    // recorded independently of the pane.
    ASSERT_EQ(form->calculator().history()->entries().size(), entries.size());
    action(QStringLiteral("Verlauf"))->trigger();
    ASSERT_EQ(rows(), entries);
    // And with the pane open, row by row.
    form.reset();
    QFile::remove(tapeFile());
    // The settings still say the pane was open, so the new window builds it at start, which the
    // next assertion relies on.
    newWindow();
    ASSERT_TRUE(list());
    clickKeys(keys);
    ASSERT_EQ(rows(), entries);
}

INSTANTIATE_TEST_SUITE_P(History, EntriesForResultsAndSubtotalsOnlyTest,
                         ::testing::ValuesIn(entriesForResultsAndSubtotalsOnlyRows()),
                         testing_support::CaseName());

TEST_F(HistoryTest, PaneIsBuiltWhenFirstShown)
{
    ASSERT_TRUE(!form->historyPane());
    ASSERT_TRUE(!list());
    // No settings file exists until the pane is first toggled; the toggle is what writes it.
    ASSERT_TRUE(!QFile::exists(settingsFile()));
    // Size and input-line geometry are kept so the test can show that opening the pane only widens
    // the window and never moves the line.
    const QSize keypad = form->size();
    const QRect line = edit()->geometry();
    clickKeys(QStringLiteral("1 + 1 ="));

    // F12 shows it beside the keypad, the keyboard on the newest entry.
    pressKey(Qt::Key_F12);
    ASSERT_TRUE(form->historyPane() && form->historyPane()->isVisible());
    ASSERT_TRUE(action(QStringLiteral("Verlauf"))->isChecked());
    ASSERT_EQ(form->height(), keypad.height());
    ASSERT_TRUE(form->width() > keypad.width() + 150);
    ASSERT_EQ(edit()->geometry(), line);
    ASSERT_EQ(QApplication::focusWidget(), list());
    ASSERT_EQ(list()->currentIndex().row(), 0);
    ASSERT_TRUE(list()->selectionModel()->isRowSelected(0));
    // While the pane is shown, the settings file holds the single line "1".
    ASSERT_EQ(common::readLines(settingsFile()).value(), QStringList{"1"});
    // Tab reaches it after the keys.
    auto* equals = form->findChild<QWidget*>(QStringLiteral("BitBtn19"));
    // Walks the focus chain from BitBtn19, skipping widgets without tab focus. The first one that
    // takes tab focus must be the list.
    QWidget* next = equals->nextInFocusChain();
    while (!(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    ASSERT_EQ(next, list());

    // F12 again: the window as before, the keyboard back in the input line.
    pressKey(Qt::Key_F12);
    ASSERT_TRUE(form->historyPane()->isHidden());
    ASSERT_TRUE(!action(QStringLiteral("Verlauf"))->isChecked());
    ASSERT_EQ(form->size(), keypad);
    ASSERT_EQ(edit()->geometry(), line);
    ASSERT_EQ(QApplication::focusWidget(), edit());
    ASSERT_EQ(common::readLines(settingsFile()).value(), QStringList{"0"});

    // The menu entry does the same, and the keyboard stays in the input line.
    action(QStringLiteral("Verlauf"))->trigger();
    ASSERT_TRUE(form->historyPane()->isVisible());
    // Unlike F12, triggering the menu action does not move focus into the list.
    ASSERT_EQ(QApplication::focusWidget(), edit());
    action(QStringLiteral("Verlauf"))->trigger();
    ASSERT_EQ(form->size(), keypad);
}

// before runs after the pane opens, taken is the text a click on row 0 puts into the input line,
// and after is clicked next to reach shown.
struct ClickTakesUpAnEntryRow {
    const char* tag;
    QString before;
    QString taken;
    QString after;
    QString shown;
};

std::vector<ClickTakesUpAnEntryRow> clickTakesUpAnEntryRows()
{
    // Row 0 is always "12+5 = 17". With a pending 3+, the click gives 17 and "=" gives 20. In
    // power mode 2^17 gives 131072. In edit mode the formula "12+5" is taken, and "*2" makes
    // 12+5*2 = 22, so precedence applies.
    return {
        // clang-format off
        {"keypad: the result, the pending formula goes on", "CE 3 +", "17", "=", "20"},
        {"keypad: after a result", "CE 9 9", "17", "* 2 =", "34"},
        {"edit mode: the formula, typing goes on", "Edit", "12+5", "'*2 =", "22"},
        {"power mode: the result as exponent", "CE 2 x^n", "17", "=", "131072"},
        // clang-format on
    };
}

class ClickTakesUpAnEntryTest : public HistoryTest,
                                public ::testing::WithParamInterface<ClickTakesUpAnEntryRow> { };

TEST_P(ClickTakesUpAnEntryTest, ClickTakesUpAnEntry)
{
    const QString& before = GetParam().before;
    const QString& taken = GetParam().taken;
    const QString& after = GetParam().after;
    const QString& shown = GetParam().shown;
    // This sets up the two entries "12+5 = 17" (row 0) and "1+1 = 2" (row 1).
    clickKeys(QStringLiteral("1 2 + 5 = CE 1 + 1 ="));
    action(QStringLiteral("Verlauf"))->trigger();
    clickKeys(before);
    clickRow(0);
    ASSERT_EQ(edit()->text(), taken);
    // After the click the keyboard is the input line's, the caret at the end.
    ASSERT_EQ(QApplication::focusWidget(), edit());
    ASSERT_TRUE(!edit()->hasSelectedText());
    // The caret stands after the last character, for example at 2 for "17", so further typing
    // appends.
    ASSERT_EQ(edit()->cursorPosition(), taken.size());
    clickKeys(after);
    ASSERT_EQ(edit()->text(), shown);

    // With Ctrl or Shift a click only chooses.
    const QString now = edit()->text();
    // A Ctrl-click on row 1 and then a Shift-click on row 0 select both rows but take nothing into
    // the line.
    clickRow(1, Qt::ControlModifier);
    clickRow(0, Qt::ShiftModifier);
    ASSERT_EQ(edit()->text(), now);
    ASSERT_EQ(list()->selectionModel()->selectedRows().size(), 2);
}

INSTANTIATE_TEST_SUITE_P(History, ClickTakesUpAnEntryTest,
                         ::testing::ValuesIn(clickTakesUpAnEntryRows()),
                         testing_support::CaseName());

TEST_F(HistoryTest, KeyboardOnTheList)
{
    // This leaves entries "1+1 = 2", "2*3 = 6" and "9-4 = 5", with "10+" still pending. F12 then
    // puts the list's current row on the newest entry.
    clickKeys(QStringLiteral("1 + 1 = CE 2 * 3 = CE 9 - 4 = CE 1 0 +"));
    pressKey(Qt::Key_F12);
    ASSERT_EQ(QApplication::focusWidget(), list());

    // Ctrl+C copies the chosen entries, oldest first.
    pressKey(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(QApplication::clipboard()->text(), QStringLiteral("9-4 = 5"));
    // Shift+Up makes "2*3 = 6" current and selects two rows. The copy joins them with a newline,
    // oldest first.
    pressKey(Qt::Key_Up, Qt::ShiftModifier);
    pressKey(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(QApplication::clipboard()->text(), QStringLiteral("2*3 = 6\n9-4 = 5"));
    // Copying shows no dialog.
    ASSERT_TRUE(dialogs->shown.isEmpty());

    // Enter takes up the current entry, and runs no "=" on the pending 10+;
    // then Ctrl+C is the input line's.
    pressKey(Qt::Key_Return);
    // Enter takes the current row's result, 6, because Shift+Up moved the current row to "2*3 =
    // 6".
    ASSERT_EQ(edit()->text(), QStringLiteral("6"));
    ASSERT_EQ(form->calculator().formulaText(), QStringLiteral("10+"));
    ASSERT_EQ(QApplication::focusWidget(), edit());
    pressKey(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(QApplication::clipboard()->text(), QStringLiteral("6"));

    // Typing on the list goes on in the input line.
    list()->setFocus();
    // Keys typed on the list go to the input line. The result 78 fits 10+67+1, where the typed 7
    // extends the taken 6.
    QTest::keyClicks(list(), QStringLiteral("7+1"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(edit()->text(), QStringLiteral("78"));
    ASSERT_EQ(QApplication::focusWidget(), edit());

    // Edit mode: keys typed on the list are entered once, in the line.
    clickKeys(QStringLiteral("Edit"));
    list()->setFocus();
    QTest::keyClicks(list(), QStringLiteral("2*4"));
    ASSERT_EQ(edit()->text(), QStringLiteral("2*4"));
    // F12 works in edit mode too.
    pressKey(Qt::Key_F12);
    ASSERT_TRUE(form->historyPane()->isHidden());
    ASSERT_EQ(edit()->text(), QStringLiteral("2*4"));
}

TEST_F(HistoryTest, TapeSurvivesARestart)
{
    // Three entries: "12+5 = 17", the subtotal "12+ = 12,00" and the root of 2.
    clickKeys(QStringLiteral("1 2 + 5 = CE 1 2 + = CE 2 √"));
    action(QStringLiteral("Verlauf"))->trigger();
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 3);

    // The next start shows the pane with the same rows, and adds to them.
    newWindow();
    ASSERT_TRUE(form->historyPane() && form->historyPane()->isVisible());
    ASSERT_EQ(rows(), before);
    ASSERT_EQ(QApplication::focusWidget(), edit());
    // Row 1 is the subtotal, and its result is taken exactly as shown, with the comma. The new
    // entry then reads "12,00*2 = 24".
    clickRow(1);
    ASSERT_EQ(edit()->text(), QStringLiteral("12,00"));
    clickKeys(QStringLiteral("* 2 ="));
    ASSERT_EQ(rows(), before + QStringList{"12,00*2 = 24"});

    // Hidden when it was closed hidden; the tape is read when it opens.
    action(QStringLiteral("Verlauf"))->trigger();
    newWindow();
    ASSERT_TRUE(!form->historyPane());
    clickKeys(QStringLiteral("9 / 3 ="));
    pressKey(Qt::Key_F12);
    ASSERT_EQ(rows(), before + QStringList({"12,00*2 = 24", "9/3 = 3"}));
}

TEST_F(HistoryTest, AFullTapeDropsTheOldest)
{
    // 1000 entries of two lines each (formula, then result) make 2000 lines. Each appears as "i+0
    // = i".
    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines << QStringLiteral("%1+0").arg(i) << QString::number(i);
    // Written directly, so the velmora folder has to be created here first.
    ASSERT_TRUE(QDir().mkpath(temp->path() + QStringLiteral("/velmora")));
    EXPECT_TRUE(common::writeLines(tapeFile(), lines).ok());
    // F12 puts the newest entry current, so Ctrl+C copies "999+0 = 999".
    pressKey(Qt::Key_F12);
    ASSERT_EQ(rows().size(), 1000);
    pressKey(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(QApplication::clipboard()->text(), QStringLiteral("999+0 = 999"));
    // Two new entries drop the two oldest. Rows stay at 1000, the first row becomes "2+0 = 2", and
    // the file stays at 2000 lines.
    clickKeys(QStringLiteral("1 + 1 = CE 2 + 2 ="));
    ASSERT_EQ(rows().size(), 1000);
    ASSERT_EQ(rows().first(), QStringLiteral("2+0 = 2"));
    ASSERT_EQ(rows().mid(997), (QStringList{"999+0 = 999", "1+1 = 2", "2+2 = 4"}));
    // A chosen row would now hold another entry: nothing stays chosen.
    ASSERT_TRUE(!list()->selectionModel()->hasSelection());
    const QRect newest = list()->visualRect(list()->model()->index(999, 0));
    // The newest row has been scrolled into view.
    ASSERT_TRUE(newest.intersects(list()->viewport()->rect()));
    // Polled, because the tape is written after the event loop runs again and not while the key is
    // handled.
    ASSERT_EQ_SOON(linesOf(tapeFile()).mid(1996), (QStringList{"1+1", "2", "2+2", "4"}));
    ASSERT_EQ(linesOf(tapeFile()).size(), 2000);
}

// On a full tape the painted rows move up instead of being painted anew:
// what is on the screen must be what painting them all would show, also
// when the last row doesn't end where the list does.
TEST_F(HistoryTest, AFullTapeIsPaintedAsItIs)
{
    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines << QStringLiteral("%1+0").arg(i) << QString::number(i);
    ASSERT_TRUE(QDir().mkpath(temp->path() + QStringLiteral("/velmora")));
    EXPECT_TRUE(common::writeLines(tapeFile(), lines).ok());
    pressKey(Qt::Key_F12);
    QWidget* area = list()->viewport();
    // Row height, taken from row 0.
    const int step = list()->visualRect(list()->model()->index(0, 0)).height();
    // Shrinks the list by the viewport's remainder plus half a row, so the last row is cut off.
    // For example, with a step of 20 and a viewport of 405, it shrinks by 5+10 = 15, to 390, and
    // 390 % 20 = 10.
    list()->setFixedHeight(list()->height() - area->height() % step - step / 2);
    // Polled, because the resize reaches the viewport through the layout, not at once.
    ASSERT_TRUE_SOON(area->height() % step != 0);
    for (const char* keys : {"CE 1 + 1 =", "CE 2 + 2 =", "CE 3 * 3 ="}) {
        clickKeys(QString::fromLatin1(keys));
        // Events are processed after each entry, so each shift of the rows is painted on its own
        // rather than merged with the next.
        QApplication::processEvents();
    }
    ASSERT_EQ(rows().last(), QStringLiteral("3*3 = 9"));
    // The viewport's position inside the form, used to cut the same area out of the form's native
    // window.
    const QPoint origin = area->mapTo(form.get(), QPoint(0, 0));
    const QImage onScreen = form->screen()
                                ->grabWindow(form->winId(), origin.x(), origin.y(), area->width(),
                                             area->height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
    // grab() paints the viewport afresh, which gives the reference. Both images are converted to
    // RGB32 so only pixels are compared, not formats.
    const QImage painted = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(onScreen.size(), painted.size());
    ASSERT_TRUE(onScreen == painted);
}

// A line of megabytes in the tape (pasted, or a file put there): the row
// shows no more than the input line could take, start and result in sight;
// the file keeps the whole line.
TEST_F(HistoryTest, AHugeEntryIsShownCutAndKeptWhole)
{
    // A formula of 100002 characters: "1+" followed by 100000 zeros.
    const QString formula = QStringLiteral("1+") + QString(100000, QLatin1Char('0'));
    ASSERT_TRUE(QDir().mkpath(temp->path() + QStringLiteral("/velmora")));
    EXPECT_TRUE(common::writeLines(tapeFile(), {formula, QStringLiteral("1")}).ok());
    pressKey(Qt::Key_F12);
    ASSERT_EQ(rows().size(), 1);
    const QString row = rows().first();
    // The cut keeps the start and the result and puts one ellipsis in the middle.
    ASSERT_EQ(row.size(), 32767);
    ASSERT_TRUE(row.startsWith(QStringLiteral("1+000")));
    ASSERT_TRUE(row.endsWith(QStringLiteral("000 = 1")));
    ASSERT_EQ(row.count(QChar(0x2026)), 1); // "…" for the middle
    // The tooltip carries the same cut text, not the full line.
    ASSERT_EQ(list()->model()->index(0, 0).data(Qt::ToolTipRole).toString(), row);

    clickKeys(QStringLiteral("2 + 2 ="));
    // The file still holds the whole formula, and the new entry is appended after it.
    ASSERT_EQ_SOON(linesOf(tapeFile()), (QStringList{formula, "1", "2+2", "4"}));
}

TEST_F(HistoryTest, WrittenAfterEachEntry)
{
    // The data folder does not exist yet, so the first write has to create it.
    ASSERT_TRUE(!QDir(temp->path() + QStringLiteral("/velmora")).exists());
    clickKeys(QStringLiteral("1 + 1 ="));
    // Not on the key's way: written once the event loop runs again.
    ASSERT_TRUE(!QFile::exists(tapeFile()));
    ASSERT_EQ_SOON(linesOf(tapeFile()), (QStringList{"1+1", "2"}));
    clickKeys(QStringLiteral("* 3 ="));
    ASSERT_EQ_SOON(linesOf(tapeFile()), (QStringList{"1+1", "2", "2*3", "6"}));
    // Nothing unsaved is left at the end, whatever ends the calculator.
    clickKeys(QStringLiteral("+ 1 ="));
    // Destroying the form writes the third entry at once, without waiting for the event loop: 3
    // entries make 6 lines.
    form.reset();
    ASSERT_EQ(common::readLines(tapeFile()).value().size(), 6);
}

TEST_F(HistoryTest, AFailedWriteLosesNothing)
{
    // A file where the data folder belongs.
    QFile blocker(temp->path() + QStringLiteral("/velmora"));
    // An empty file named velmora makes it impossible to create the folder there, so every write
    // fails.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    clickKeys(QStringLiteral("1 + 1 ="));
    // Polled, because the failure appears only when the deferred write runs.
    ASSERT_EQ_SOON(dialogs->messages().size(), 1);
    ASSERT_TRUE(
        dialogs->messages().first().startsWith(QStringLiteral("Der Verlauf konnte nicht in ")))
        << qPrintable(dialogs->messages().first());
    ASSERT_EQ(dialogs->shown.first().kind, common::MessageKind::Error);
    // After the message, focus is back in the input line.
    ASSERT_EQ(QApplication::focusWidget(), edit());
    // Said once, not at every key.
    clickKeys(QStringLiteral("* 3 ="));
    // The wait gives the deferred write a chance to fail and report again. The count must still be
    // 1.
    QTest::qWait(20);
    ASSERT_EQ(dialogs->messages().size(), 1);
    // Once the blocker is gone, the next write succeeds and saves all six lines, including the two
    // entries whose writes failed.
    ASSERT_TRUE(blocker.remove());
    clickKeys(QStringLiteral("+ 1 ="));
    ASSERT_EQ_SOON(linesOf(tapeFile()), (QStringList{"1+1", "2", "2*3", "6", "6+1", "7"}));
}

// chosen is typed into the save dialog, written is the name expected on disk, and content is the
// exact bytes expected in the file.
struct ExportWritesTextOrCsvRow {
    const char* tag;
    QString chosen;
    QString written;
    QByteArray content;
};

// Text output is "formula = result" per line with CRLF endings. A name without an extension gets
// ".txt". ".CSV" in capitals still yields CSV, with the header "Formel;Ergebnis" and semicolons
// between the two columns, so a decimal comma such as 0,333… stays within its field.
std::vector<ExportWritesTextOrCsvRow> exportWritesTextOrCsvRows()
{
    return {
        {"text", "v.txt", "v.txt",
         QByteArray("12+5 = 17\r\n1/3 = 0,333333333333333\r\n"
                    "\xE2\x88\x9A"
                    "2 = 1,41421353816986\r\n")},
        {"no extension: text", "v", "v.txt",
         QByteArray("12+5 = 17\r\n1/3 = 0,333333333333333\r\n"
                    "\xE2\x88\x9A"
                    "2 = 1,41421353816986\r\n")},
        {"CSV", "v.CSV", "v.CSV",
         QByteArray("Formel;Ergebnis\r\n12+5;17\r\n1/3;0,333333333333333\r\n"
                    "\xE2\x88\x9A"
                    "2;1,41421353816986\r\n")},
    };
}

class ExportWritesTextOrCsvTest : public HistoryTest,
                                  public ::testing::WithParamInterface<ExportWritesTextOrCsvRow> {
};

TEST_P(ExportWritesTextOrCsvTest, ExportWritesTextOrCsv)
{
    const QString& chosen = GetParam().chosen;
    const QString& written = GetParam().written;
    const QByteArray& content = GetParam().content;
    clickKeys(QStringLiteral("1 2 + 5 = CE 1 / 3 = CE 2 √"));
    const QString folder = temp->path() + QStringLiteral("/export");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The queued answer is the path the fake save dialog returns.
    dialogs->textAnswers.enqueue(folder + QLatin1Char('/') + chosen);
    action(QStringLiteral("VerlaufExportieren"))->trigger();
    ASSERT_EQ(dialogs->shown.size(), 1);
    ASSERT_EQ(dialogs->shown.first().what, QStringLiteral("saveFile"));
    // The first export opens in the documents folder and suggests Verlauf.txt as the name.
    ASSERT_EQ(dialogs->shown.first().text, documents());
    ASSERT_EQ(dialogs->shown.first().caption, QStringLiteral("Verlauf.txt"));
    QFile file(folder + QLatin1Char('/') + written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_EQ(file.readAll(), content);
    ASSERT_EQ(QApplication::focusWidget(), edit());
}

INSTANTIATE_TEST_SUITE_P(History, ExportWritesTextOrCsvTest,
                         ::testing::ValuesIn(exportWritesTextOrCsvRows()),
                         testing_support::CaseName());

TEST_F(HistoryTest, ExportOfAnEmptyTape)
{
    action(QStringLiteral("VerlaufExportieren"))->trigger();
    ASSERT_EQ(dialogs->messages(), QStringList{QStringLiteral("Der Verlauf ist leer.")});
    // The message is the only dialog shown.
    ASSERT_EQ(dialogs->shown.size(), 1); // no file dialog
}

struct ExportRefusesTheProgramsOwnFilesRow {
    const char* tag;
    // typed is appended directly to DatenPfad, so DatenPfad must end with a separator.
    QString typed; // into the dialog, in the data folder
    QString language;
    QString refusal;
};

std::vector<ExportRefusesTheProgramsOwnFilesRow> exportRefusesTheProgramsOwnFilesRows()
{
    // %1 is the owning program, %2 the file name.
    const QString german = QStringLiteral(u"Diese Datei verwendet %1 selbst (%2). Bitte einen "
                                          u"anderen Namen wählen.");
    return {
        // The suffix the export adds makes "zaehlerstaende" the reading log.
        {"reading log", "zaehlerstaende", "Deutsch", german.arg("Tarvo", "zaehlerstaende.txt")},
        {"tarvo's settings", "velmora.ini", "Deutsch", german.arg("Tarvo", "velmora.ini")},
        {"meter numbers", "znum.dat", "Deutsch", german.arg("Tarvo", "znum.dat")},
        {"the tape", "zifrel-verlauf.txt", "Deutsch", german.arg("Zifrel", "zifrel-verlauf.txt")},
        {"settings, English", "zifrel.ini", "Englisch",
         "Zifrel uses this file itself (zifrel.ini). Please choose another name."},
    };
}

class ExportRefusesTheProgramsOwnFilesTest
    : public HistoryTest,
      public ::testing::WithParamInterface<ExportRefusesTheProgramsOwnFilesRow> { };

TEST_P(ExportRefusesTheProgramsOwnFilesTest, ExportRefusesTheProgramsOwnFiles)
{
    const QString& typed = GetParam().typed;
    const QString& language = GetParam().language;
    const QString& refusal = GetParam().refusal;
    // The action named by the language switches the language of the refusal text.
    action(language)->trigger();
    clickKeys(QStringLiteral("1 2 + 5 ="));
    // Waits until the tape exists, so its contents are settled before the snapshot.
    ASSERT_TRUE_SOON(QFile::exists(tapeFile()));
    // Every own file present with what it holds.
    QMap<QString, QByteArray> before;
    for (const char* name :
         {"velmora.ini", "znum.dat", "zaehlerstaende.txt", "zifrel-verlauf.txt", "zifrel.ini"}) {
        // Each missing own file is created with "kept\r\n", so every one exists and the byte
        // comparison afterwards means something.
        const QString path = form->DatenPfad + QLatin1String(name);
        if (!QFile::exists(path)) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("kept\r\n");
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        before[path] = f.readAll();
    }
    // Clears the dialog log, so the checks below see only the export's dialogs.
    dialogs->clear();
    // Only one answer is queued, so the second save dialog finds the queue empty, which the test
    // treats as a cancel.
    dialogs->textAnswers.enqueue(form->DatenPfad + typed);
    // A "Ja" ready for a replace question: none may come.
    dialogs->questionAnswers.enqueue(true);
    action(QStringLiteral("VerlaufExportieren"))->trigger();
    QStringList whats;
    for (const auto& shown : dialogs->shown)
        whats << shown.what;
    // Refused, then the dialog again, where the user cancels.
    ASSERT_EQ(whats, (QStringList{"saveFile", "message", "saveFile"}));
    ASSERT_EQ(dialogs->messages(), QStringList{refusal});
    // Every own file must be byte for byte what it was before the export.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        QFile f(it.key());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_EQ(f.readAll(), it.value());
    }
    ASSERT_EQ(QApplication::focusWidget(), edit());
}

INSTANTIATE_TEST_SUITE_P(History, ExportRefusesTheProgramsOwnFilesTest,
                         ::testing::ValuesIn(exportRefusesTheProgramsOwnFilesRows()),
                         testing_support::CaseName());

TEST_F(HistoryTest, ExportRemembersTheFolder)
{
    clickKeys(QStringLiteral("1 + 1 ="));
    const QString folder = temp->path() + QStringLiteral("/export");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The first export opens in the documents folder.
    dialogs->textAnswers.enqueue(folder + QStringLiteral("/v.txt"));
    action(QStringLiteral("VerlaufExportieren"))->trigger();
    ASSERT_EQ(dialogs->shown.last().text, documents());
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/v.txt")));
    // The second one opens in the folder used last time.
    action(QStringLiteral("VerlaufExportieren"))->trigger();
    ASSERT_EQ(dialogs->shown.last().what, QStringLiteral("saveFile"));
    ASSERT_EQ(dialogs->shown.last().text, folder);
    // Formula files keep to the data folder.
    action(QStringLiteral("Laden"))->trigger();
    // Loading a formula still opens in DatenPfad; the remembered folder applies only to exports.
    ASSERT_EQ(dialogs->shown.last().what, QStringLiteral("openFile"));
    ASSERT_EQ(dialogs->shown.last().text, form->DatenPfad);
}

TEST_F(HistoryTest, ClearingAsksFirst)
{
    clickKeys(QStringLiteral("1 + 1 ="));
    action(QStringLiteral("Verlauf"))->trigger();
    // Waits for the tape to be written, so clearing acts on an existing file.
    ASSERT_TRUE_SOON(QFile::exists(tapeFile()));

    // Declining keeps both the rows and the file.
    dialogs->questionAnswers.enqueue(false);
    action(QStringLiteral("VerlaufLoeschen"))->trigger();
    ASSERT_EQ(dialogs->shown.size(), 1);
    ASSERT_EQ(dialogs->shown.first().what, QStringLiteral("question"));
    ASSERT_EQ(dialogs->shown.first().text, QStringLiteral("Soll der Verlauf gelöscht werden?"));
    ASSERT_EQ(rows(), QStringList{"1+1 = 2"});

    dialogs->questionAnswers.enqueue(true);
    action(QStringLiteral("VerlaufLoeschen"))->trigger();
    ASSERT_EQ(rows(), QStringList());
    // After the user agrees, the tape file still exists but is empty.
    ASSERT_EQ(common::readLines(tapeFile()).value(), QStringList());
    ASSERT_EQ(QApplication::focusWidget(), edit());
    // A new entry after clearing is the only one a restart shows.
    clickKeys(QStringLiteral("CE 2 + 2 ="));
    newWindow();
    ASSERT_EQ(rows(), QStringList{"2+2 = 4"});
}

TEST_F(HistoryTest, TextsByLanguage)
{
    // The heading and the list's accessible name follow the chosen language.
    pressKey(Qt::Key_F12);
    auto* heading = form->findChild<QLabel*>(QStringLiteral("LabelVerlauf"));
    ASSERT_EQ(heading->text(), QStringLiteral("Verlauf"));
    ASSERT_EQ(list()->accessibleName(), QStringLiteral("Verlauf"));
    action(QStringLiteral("Englisch"))->trigger();
    ASSERT_EQ(heading->text(), QStringLiteral("History"));
    ASSERT_EQ(list()->accessibleName(), QStringLiteral("History"));
    // The menu stays German, as all of it does.
    ASSERT_EQ(action(QStringLiteral("Verlauf"))->text(), QStringLiteral("Verlauf"));
    ASSERT_EQ(action(QStringLiteral("VerlaufLoeschen"))->text(), QStringLiteral("Verlauf löschen"));
    ASSERT_EQ(action(QStringLiteral("VerlaufExportieren"))->text(),
              QStringLiteral("Verlauf exportieren"));
    // F12 is the Verlauf action's shortcut, and it stays F12 whatever the language.
    ASSERT_EQ(action(QStringLiteral("Verlauf"))->shortcut(), QKeySequence(Qt::Key_F12));
    // A showing of the window is German again.
    form->hide();
    // Showing the window again resets the pane's texts to German.
    form->show();
    ASSERT_EQ(heading->text(), QStringLiteral("Verlauf"));
}

TEST_F(HistoryTest, Screenshot)
{
    // Runs only when ZIFREL_SCREENSHOTS names a folder; otherwise the test is skipped.
    const QString dir = qEnvironmentVariable("ZIFREL_SCREENSHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "ZIFREL_SCREENSHOTS not set";
    clickKeys(QStringLiteral("1 2 5 + 7 = CE 2 0 0 + 1 5 % CE 1 0 0 Ust+ CE 2 √ CE 1 2 + ="));
    pressKey(Qt::Key_F12);
    // Saves a picture of the whole window with the pane open.
    ASSERT_TRUE(form->grab().save(dir + QStringLiteral("/zifrel-history.png")));
}
