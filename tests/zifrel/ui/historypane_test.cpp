// The history pane of the calculator window, driven as a user would: keys
// clicked, the pane through F12 and the menu, entries clicked. German
// locale pinned; each test has its own data folder.

#include "support/testmain.h"
#include "zifrel/ui/TFormRech.h"
#include "zifrel/ui/TFormSumme.h"
#include "zifrel/ui/historypane.h"

#include "support/fakes.h"
#include "zifrel/ui/keynames.h"
#include "support/homefolder.h"
#include "common/core/linefile.h"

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
#include <memory>

using testing_support::FakeDialogs;
using testing_support::FakePlatform;

class HistoryTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void entriesForResultsAndSubtotalsOnly_data();
    void entriesForResultsAndSubtotalsOnly();
    void paneIsBuiltWhenFirstShown();
    void clickTakesUpAnEntry_data();
    void clickTakesUpAnEntry();
    void keyboardOnTheList();
    void tapeSurvivesARestart();
    void aFullTapeDropsTheOldest();
    void aFullTapeIsPaintedAsItIs();
    void aHugeEntryIsShownCutAndKeptWhole();
    void writtenAfterEachEntry();
    void aFailedWriteLosesNothing();
    void exportWritesTextOrCsv_data();
    void exportWritesTextOrCsv();
    void exportOfAnEmptyTape();
    void exportRefusesTheProgramsOwnFiles_data();
    void exportRefusesTheProgramsOwnFiles();
    void exportRemembersTheFolder();
    void clearingAsksFirst();
    void textsByLanguage();
    void screenshot();

private:
    void newWindow();
    QLineEdit* edit() const { return form->findChild<QLineEdit*>(QStringLiteral("Edit1")); }
    QListView* list() const { return form->findChild<QListView*>(QStringLiteral("ListVerlauf")); }
    QAction* action(const QString& name) const { return form->findChild<QAction*>(name); }
    QStringList rows() const;
    QString tapeFile() const
    {
        return temp->path() + QStringLiteral("/velmora/zifrel-verlauf.txt");
    }
    // The lines of a line file, none while it doesn't exist.
    static QStringList linesOf(const QString& path)
    {
        return QFile::exists(path) ? common::readLines(path) : QStringList();
    }
    QString settingsFile() const { return temp->path() + QStringLiteral("/velmora/zifrel.ini"); }
    // Clicks the keys named by their captions, separated by blanks; "'text"
    // types text into the input line.
    void clickKeys(const QString& sequence);
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    QString documents() const { return home->documents(); }
    std::unique_ptr<testing_support::HomeFolder> home;
    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<FakePlatform> platform;
    std::unique_ptr<QTemporaryDir> temp;
    std::unique_ptr<TFormRech> form;
};

void HistoryTest::init()
{
    dialogs = std::make_unique<FakeDialogs>();
    platform = std::make_unique<FakePlatform>();
    temp = std::make_unique<QTemporaryDir>();
    platform->dataFolder = temp->path();
    // The user's documents in the test's own home folder.
    home = std::make_unique<testing_support::HomeFolder>(temp->filePath(QStringLiteral("home")));
    newWindow();
}

void HistoryTest::cleanup()
{
    form.reset();
    home.reset();
    temp.reset();
}

// A calculator started afresh on the same data folder.
void HistoryTest::newWindow()
{
    form.reset();
    form = std::make_unique<TFormRech>(*dialogs, *platform, nullptr,
                                       QLocale(QLocale::German, QLocale::Germany));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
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
    for (const QString& step : sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step.startsWith(QLatin1Char('\''))) {
            QTest::keyClicks(edit(), step.mid(1));
            continue;
        }
        auto* key = form->findChild<QAbstractButton*>(keyName(step));
        QVERIFY2(key, qPrintable(step));
        if (step.startsWith(QLatin1String("Ust")))
            QTimer::singleShot(0, form->windows().FormSumme,
                               [this] { form->windows().FormSumme->reject(); });
        QTest::mouseClick(key, Qt::LeftButton);
    }
}

void HistoryTest::clickRow(int row, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex index = list()->model()->index(row, 0);
    QVERIFY(index.isValid());
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers,
                      list()->visualRect(index).center());
}

// A key as the desktop delivers it: to the control with the keyboard.
void HistoryTest::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : edit();
    QTest::keyClick(target, key, modifiers);
}

void HistoryTest::entriesForResultsAndSubtotalsOnly_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("=") << "1 2 + 5 =" << QStringList{"12+5 = 17"};
    QTest::newRow("result continues") << "3 + 4 = * 2 =" << QStringList{"3+4 = 7", "7*2 = 14"};
    QTest::newRow("subtotal") << "1 2 + =" << QStringList{"12+ = 12,00"};
    QTest::newRow("power mode") << "2 x^n 1 0 =" << QStringList{"2^10 = 1024"};
    QTest::newRow("%") << "2 0 0 + 1 5 %" << QStringList{"200+15% = 230"};
    QTest::newRow("√, single precision as shown") << "2 √" << QStringList{"√2 = 1,41421353816986"};
    QTest::newRow("1/x") << "4 1/x" << QStringList{"1/4 = 0,25"};
    QTest::newRow("Ust+") << "1 0 0 Ust+" << QStringList{"100,00*1.19 = 119,00"};
    QTest::newRow("Ust-") << "1 1 9 Ust-" << QStringList{"119,00/1.19 = 100,00"};
    QTest::newRow("edit mode as typed") << "Edit '(1+2)*3 =" << QStringList{"(1+2)*3 = 9"};
    QTest::newRow("error") << "1 / 0 =" << QStringList{};
    QTest::newRow("sign change") << "5 +/-" << QStringList{};
    QTest::newRow("memory") << "7 M+ CE M- MC" << QStringList{};
    QTest::newRow("conversions") << "2 5 5 Int->Hex CE 2 . 7 Ganzzahl" << QStringList{};
    QTest::newRow("clearing") << "3 + 4 CE" << QStringList{};
    QTest::newRow("a bare number") << "1 7 =" << QStringList{};
    QTest::newRow("mixed") << "3 + 4 = 5 +/- 1 / 0 = CE 8 √"
                           << QStringList{"3+4 = 7", "√8 = 2,82842707633972"};
}

void HistoryTest::entriesForResultsAndSubtotalsOnly()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, entries);
    // Kept while the pane is hidden, shown once it opens.
    clickKeys(keys);
    QCOMPARE(form->calculator().history()->entries().size(), entries.size());
    action(QStringLiteral("Verlauf"))->trigger();
    QCOMPARE(rows(), entries);
    // And with the pane open, row by row.
    form.reset();
    QFile::remove(tapeFile());
    newWindow();
    QVERIFY(list());
    clickKeys(keys);
    QCOMPARE(rows(), entries);
}

void HistoryTest::paneIsBuiltWhenFirstShown()
{
    QVERIFY(!form->historyPane());
    QVERIFY(!list());
    QVERIFY(!QFile::exists(settingsFile()));
    const QSize keypad = form->size();
    const QRect line = edit()->geometry();
    clickKeys(QStringLiteral("1 + 1 ="));

    // F12 shows it beside the keypad, the keyboard on the newest entry.
    pressKey(Qt::Key_F12);
    QVERIFY(form->historyPane() && form->historyPane()->isVisible());
    QVERIFY(action(QStringLiteral("Verlauf"))->isChecked());
    QCOMPARE(form->height(), keypad.height());
    QVERIFY(form->width() > keypad.width() + 150);
    QCOMPARE(edit()->geometry(), line);
    QCOMPARE(QApplication::focusWidget(), list());
    QCOMPARE(list()->currentIndex().row(), 0);
    QVERIFY(list()->selectionModel()->isRowSelected(0));
    QCOMPARE(common::readLines(settingsFile()), QStringList{"1"});
    // Tab reaches it after the keys.
    auto* equals = form->findChild<QWidget*>(QStringLiteral("BitBtn19"));
    QWidget* next = equals->nextInFocusChain();
    while (!(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    QCOMPARE(next, list());

    // F12 again: the window as before, the keyboard back in the input line.
    pressKey(Qt::Key_F12);
    QVERIFY(form->historyPane()->isHidden());
    QVERIFY(!action(QStringLiteral("Verlauf"))->isChecked());
    QCOMPARE(form->size(), keypad);
    QCOMPARE(edit()->geometry(), line);
    QCOMPARE(QApplication::focusWidget(), edit());
    QCOMPARE(common::readLines(settingsFile()), QStringList{"0"});

    // The menu entry does the same, and the keyboard stays in the input line.
    action(QStringLiteral("Verlauf"))->trigger();
    QVERIFY(form->historyPane()->isVisible());
    QCOMPARE(QApplication::focusWidget(), edit());
    action(QStringLiteral("Verlauf"))->trigger();
    QCOMPARE(form->size(), keypad);
}

void HistoryTest::clickTakesUpAnEntry_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("keypad: the result, the pending formula goes on")
        << "CE 3 +" << "17" << "=" << "20";
    QTest::newRow("keypad: after a result") << "CE 9 9" << "17" << "* 2 =" << "34";
    QTest::newRow("edit mode: the formula, typing goes on")
        << "Edit" << "12+5" << "'*2 =" << "22";
    QTest::newRow("power mode: the result as exponent") << "CE 2 x^n" << "17" << "=" << "131072";
    // clang-format on
}

void HistoryTest::clickTakesUpAnEntry()
{
    QFETCH(QString, before);
    QFETCH(QString, taken);
    QFETCH(QString, after);
    QFETCH(QString, shown);
    clickKeys(QStringLiteral("1 2 + 5 = CE 1 + 1 ="));
    action(QStringLiteral("Verlauf"))->trigger();
    clickKeys(before);
    clickRow(0);
    QCOMPARE(edit()->text(), taken);
    // After the click the keyboard is the input line's, the caret at the end.
    QCOMPARE(QApplication::focusWidget(), edit());
    QVERIFY(!edit()->hasSelectedText());
    QCOMPARE(edit()->cursorPosition(), taken.size());
    clickKeys(after);
    QCOMPARE(edit()->text(), shown);

    // With Ctrl or Shift a click only chooses.
    const QString now = edit()->text();
    clickRow(1, Qt::ControlModifier);
    clickRow(0, Qt::ShiftModifier);
    QCOMPARE(edit()->text(), now);
    QCOMPARE(list()->selectionModel()->selectedRows().size(), 2);
}

void HistoryTest::keyboardOnTheList()
{
    clickKeys(QStringLiteral("1 + 1 = CE 2 * 3 = CE 9 - 4 = CE 1 0 +"));
    pressKey(Qt::Key_F12);
    QCOMPARE(QApplication::focusWidget(), list());

    // Ctrl+C copies the chosen entries, oldest first.
    pressKey(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("9-4 = 5"));
    pressKey(Qt::Key_Up, Qt::ShiftModifier);
    pressKey(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("2*3 = 6\n9-4 = 5"));
    QVERIFY(dialogs->shown.isEmpty());

    // Enter takes up the current entry, and runs no "=" on the pending 10+;
    // then Ctrl+C is the input line's.
    pressKey(Qt::Key_Return);
    QCOMPARE(edit()->text(), QStringLiteral("6"));
    QCOMPARE(form->calculator().formulaText(), QStringLiteral("10+"));
    QCOMPARE(QApplication::focusWidget(), edit());
    pressKey(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("6"));

    // Typing on the list goes on in the input line.
    list()->setFocus();
    QTest::keyClicks(list(), QStringLiteral("7+1"));
    pressKey(Qt::Key_Return);
    QCOMPARE(edit()->text(), QStringLiteral("78"));
    QCOMPARE(QApplication::focusWidget(), edit());

    // Edit mode: keys typed on the list are entered once, in the line.
    clickKeys(QStringLiteral("Edit"));
    list()->setFocus();
    QTest::keyClicks(list(), QStringLiteral("2*4"));
    QCOMPARE(edit()->text(), QStringLiteral("2*4"));
    // F12 works in edit mode too.
    pressKey(Qt::Key_F12);
    QVERIFY(form->historyPane()->isHidden());
    QCOMPARE(edit()->text(), QStringLiteral("2*4"));
}

void HistoryTest::tapeSurvivesARestart()
{
    clickKeys(QStringLiteral("1 2 + 5 = CE 1 2 + = CE 2 √"));
    action(QStringLiteral("Verlauf"))->trigger();
    const QStringList before = rows();
    QCOMPARE(before.size(), 3);

    // The next start shows the pane with the same rows, and adds to them.
    newWindow();
    QVERIFY(form->historyPane() && form->historyPane()->isVisible());
    QCOMPARE(rows(), before);
    QCOMPARE(QApplication::focusWidget(), edit());
    clickRow(1);
    QCOMPARE(edit()->text(), QStringLiteral("12,00"));
    clickKeys(QStringLiteral("* 2 ="));
    QCOMPARE(rows(), before + QStringList{"12,00*2 = 24"});

    // Hidden when it was closed hidden; the tape is read when it opens.
    action(QStringLiteral("Verlauf"))->trigger();
    newWindow();
    QVERIFY(!form->historyPane());
    clickKeys(QStringLiteral("9 / 3 ="));
    pressKey(Qt::Key_F12);
    QCOMPARE(rows(), before + QStringList({"12,00*2 = 24", "9/3 = 3"}));
}

void HistoryTest::aFullTapeDropsTheOldest()
{
    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines << QStringLiteral("%1+0").arg(i) << QString::number(i);
    QVERIFY(QDir().mkpath(temp->path() + QStringLiteral("/velmora")));
    common::writeLines(tapeFile(), lines);
    pressKey(Qt::Key_F12);
    QCOMPARE(rows().size(), 1000);
    pressKey(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("999+0 = 999"));
    clickKeys(QStringLiteral("1 + 1 = CE 2 + 2 ="));
    QCOMPARE(rows().size(), 1000);
    QCOMPARE(rows().first(), QStringLiteral("2+0 = 2"));
    QCOMPARE(rows().mid(997), (QStringList{"999+0 = 999", "1+1 = 2", "2+2 = 4"}));
    // A chosen row would now hold another entry: nothing stays chosen.
    QVERIFY(!list()->selectionModel()->hasSelection());
    const QRect newest = list()->visualRect(list()->model()->index(999, 0));
    QVERIFY(newest.intersects(list()->viewport()->rect()));
    QTRY_COMPARE(linesOf(tapeFile()).mid(1996), (QStringList{"1+1", "2", "2+2", "4"}));
    QCOMPARE(linesOf(tapeFile()).size(), 2000);
}

// On a full tape the painted rows move up instead of being painted anew:
// what is on the screen must be what painting them all would show, also
// when the last row doesn't end where the list does.
void HistoryTest::aFullTapeIsPaintedAsItIs()
{
    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines << QStringLiteral("%1+0").arg(i) << QString::number(i);
    QVERIFY(QDir().mkpath(temp->path() + QStringLiteral("/velmora")));
    common::writeLines(tapeFile(), lines);
    pressKey(Qt::Key_F12);
    QWidget* area = list()->viewport();
    const int step = list()->visualRect(list()->model()->index(0, 0)).height();
    list()->setFixedHeight(list()->height() - area->height() % step - step / 2);
    QTRY_VERIFY(area->height() % step != 0);
    for (const char* keys : {"CE 1 + 1 =", "CE 2 + 2 =", "CE 3 * 3 ="}) {
        clickKeys(QString::fromLatin1(keys));
        QApplication::processEvents();
    }
    QCOMPARE(rows().last(), QStringLiteral("3*3 = 9"));
    const QPoint origin = area->mapTo(form.get(), QPoint(0, 0));
    const QImage onScreen = form->screen()
                                ->grabWindow(form->winId(), origin.x(), origin.y(), area->width(),
                                             area->height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
    const QImage painted = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(onScreen.size(), painted.size());
    QVERIFY(onScreen == painted);
}

// A line of megabytes in the tape (pasted, or a file put there): the row
// shows no more than the input line could take, start and result in sight;
// the file keeps the whole line.
void HistoryTest::aHugeEntryIsShownCutAndKeptWhole()
{
    const QString formula = QStringLiteral("1+") + QString(100000, QLatin1Char('0'));
    QVERIFY(QDir().mkpath(temp->path() + QStringLiteral("/velmora")));
    common::writeLines(tapeFile(), {formula, QStringLiteral("1")});
    pressKey(Qt::Key_F12);
    QCOMPARE(rows().size(), 1);
    const QString row = rows().first();
    QCOMPARE(row.size(), 32767);
    QVERIFY(row.startsWith(QStringLiteral("1+000")));
    QVERIFY(row.endsWith(QStringLiteral("000 = 1")));
    QCOMPARE(row.count(QChar(0x2026)), 1); // "…" for the middle
    QCOMPARE(list()->model()->index(0, 0).data(Qt::ToolTipRole).toString(), row);

    clickKeys(QStringLiteral("2 + 2 ="));
    QTRY_COMPARE(linesOf(tapeFile()), (QStringList{formula, "1", "2+2", "4"}));
}

void HistoryTest::writtenAfterEachEntry()
{
    QVERIFY(!QDir(temp->path() + QStringLiteral("/velmora")).exists());
    clickKeys(QStringLiteral("1 + 1 ="));
    // Not on the key's way: written once the event loop runs again.
    QVERIFY(!QFile::exists(tapeFile()));
    QTRY_COMPARE(linesOf(tapeFile()), (QStringList{"1+1", "2"}));
    clickKeys(QStringLiteral("* 3 ="));
    QTRY_COMPARE(linesOf(tapeFile()), (QStringList{"1+1", "2", "2*3", "6"}));
    // Nothing unsaved is left at the end, whatever ends the calculator.
    clickKeys(QStringLiteral("+ 1 ="));
    form.reset();
    QCOMPARE(common::readLines(tapeFile()).size(), 6);
}

void HistoryTest::aFailedWriteLosesNothing()
{
    // A file where the data folder belongs.
    QFile blocker(temp->path() + QStringLiteral("/velmora"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    clickKeys(QStringLiteral("1 + 1 ="));
    QTRY_COMPARE(dialogs->messages().size(), 1);
    QVERIFY2(dialogs->messages().first().startsWith(QStringLiteral("Der Verlauf konnte nicht in ")),
             qPrintable(dialogs->messages().first()));
    QCOMPARE(dialogs->shown.first().kind, common::MessageKind::Error);
    QCOMPARE(QApplication::focusWidget(), edit());
    // Said once, not at every key.
    clickKeys(QStringLiteral("* 3 ="));
    QTest::qWait(20);
    QCOMPARE(dialogs->messages().size(), 1);
    QVERIFY(blocker.remove());
    clickKeys(QStringLiteral("+ 1 ="));
    QTRY_COMPARE(linesOf(tapeFile()), (QStringList{"1+1", "2", "2*3", "6", "6+1", "7"}));
}

void HistoryTest::exportWritesTextOrCsv_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("text") << "v.txt"
                          << "v.txt"
                          << QByteArray("12+5 = 17\r\n1/3 = 0,333333333333333\r\n"
                                        "\xE2\x88\x9A"
                                        "2 = 1,41421353816986\r\n");
    QTest::newRow("no extension: text") << "v"
                                        << "v.txt"
                                        << QByteArray("12+5 = 17\r\n1/3 = 0,333333333333333\r\n"
                                                      "\xE2\x88\x9A"
                                                      "2 = 1,41421353816986\r\n");
    QTest::newRow("CSV") << "v.CSV"
                         << "v.CSV"
                         << QByteArray("Formel;Ergebnis\r\n12+5;17\r\n1/3;0,333333333333333\r\n"
                                       "\xE2\x88\x9A"
                                       "2;1,41421353816986\r\n");
}

void HistoryTest::exportWritesTextOrCsv()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QByteArray, content);
    clickKeys(QStringLiteral("1 2 + 5 = CE 1 / 3 = CE 2 √"));
    const QString folder = temp->path() + QStringLiteral("/export");
    QVERIFY(QDir().mkpath(folder));
    dialogs->textAnswers.enqueue(folder + QLatin1Char('/') + chosen);
    action(QStringLiteral("VerlaufExportieren"))->trigger();
    QCOMPARE(dialogs->shown.size(), 1);
    QCOMPARE(dialogs->shown.first().what, QStringLiteral("saveFile"));
    QCOMPARE(dialogs->shown.first().text, documents());
    QCOMPARE(dialogs->shown.first().caption, QStringLiteral("Verlauf.txt"));
    QFile file(folder + QLatin1Char('/') + written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
    QCOMPARE(QApplication::focusWidget(), edit());
}

void HistoryTest::exportOfAnEmptyTape()
{
    action(QStringLiteral("VerlaufExportieren"))->trigger();
    QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("Der Verlauf ist leer.")});
    QCOMPARE(dialogs->shown.size(), 1); // no file dialog
}

void HistoryTest::exportRefusesTheProgramsOwnFiles_data()
{
    QTest::addColumn<QString>("typed"); // into the dialog, in the data folder
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("refusal");
    const QString german = QStringLiteral(u"Diese Datei verwendet %1 selbst (%2). Bitte einen "
                                          u"anderen Namen wählen.");
    // The suffix the export adds makes "zaehlerstaende" the reading log.
    QTest::newRow("reading log") << "zaehlerstaende"
                                 << "Deutsch" << german.arg("Tarvo", "zaehlerstaende.txt");
    QTest::newRow("tarvo's settings") << "velmora.ini"
                                      << "Deutsch" << german.arg("Tarvo", "velmora.ini");
    QTest::newRow("meter numbers") << "znum.dat"
                                   << "Deutsch" << german.arg("Tarvo", "znum.dat");
    QTest::newRow("the tape") << "zifrel-verlauf.txt"
                              << "Deutsch" << german.arg("Zifrel", "zifrel-verlauf.txt");
    QTest::newRow("settings, English")
        << "zifrel.ini"
        << "Englisch"
        << "Zifrel uses this file itself (zifrel.ini). Please choose another name.";
}

void HistoryTest::exportRefusesTheProgramsOwnFiles()
{
    QFETCH(QString, typed);
    QFETCH(QString, language);
    QFETCH(QString, refusal);
    action(language)->trigger();
    clickKeys(QStringLiteral("1 2 + 5 ="));
    QTRY_VERIFY(QFile::exists(tapeFile()));
    // Every own file present with what it holds.
    QMap<QString, QByteArray> before;
    for (const char* name :
         {"velmora.ini", "znum.dat", "zaehlerstaende.txt", "zifrel-verlauf.txt", "zifrel.ini"}) {
        const QString path = form->DatenPfad + QLatin1String(name);
        if (!QFile::exists(path)) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("kept\r\n");
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        before[path] = f.readAll();
    }
    dialogs->clear();
    dialogs->textAnswers.enqueue(form->DatenPfad + typed);
    // A "Ja" ready for a replace question: none may come.
    dialogs->questionAnswers.enqueue(true);
    action(QStringLiteral("VerlaufExportieren"))->trigger();
    QStringList whats;
    for (const auto& shown : dialogs->shown)
        whats << shown.what;
    // Refused, then the dialog again, where the user cancels.
    QCOMPARE(whats, (QStringList{"saveFile", "message", "saveFile"}));
    QCOMPARE(dialogs->messages(), QStringList{refusal});
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        QFile f(it.key());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), it.value());
    }
    QCOMPARE(QApplication::focusWidget(), edit());
}

void HistoryTest::exportRemembersTheFolder()
{
    clickKeys(QStringLiteral("1 + 1 ="));
    const QString folder = temp->path() + QStringLiteral("/export");
    QVERIFY(QDir().mkpath(folder));
    dialogs->textAnswers.enqueue(folder + QStringLiteral("/v.txt"));
    action(QStringLiteral("VerlaufExportieren"))->trigger();
    QCOMPARE(dialogs->shown.last().text, documents());
    QVERIFY(QFile::exists(folder + QStringLiteral("/v.txt")));
    action(QStringLiteral("VerlaufExportieren"))->trigger();
    QCOMPARE(dialogs->shown.last().what, QStringLiteral("saveFile"));
    QCOMPARE(dialogs->shown.last().text, folder);
    // Formula files keep to the data folder.
    action(QStringLiteral("Laden"))->trigger();
    QCOMPARE(dialogs->shown.last().what, QStringLiteral("openFile"));
    QCOMPARE(dialogs->shown.last().text, form->DatenPfad);
}

void HistoryTest::clearingAsksFirst()
{
    clickKeys(QStringLiteral("1 + 1 ="));
    action(QStringLiteral("Verlauf"))->trigger();
    QTRY_VERIFY(QFile::exists(tapeFile()));

    dialogs->questionAnswers.enqueue(false);
    action(QStringLiteral("VerlaufLoeschen"))->trigger();
    QCOMPARE(dialogs->shown.size(), 1);
    QCOMPARE(dialogs->shown.first().what, QStringLiteral("question"));
    QCOMPARE(dialogs->shown.first().text, QStringLiteral("Soll der Verlauf gelöscht werden?"));
    QCOMPARE(rows(), QStringList{"1+1 = 2"});

    dialogs->questionAnswers.enqueue(true);
    action(QStringLiteral("VerlaufLoeschen"))->trigger();
    QCOMPARE(rows(), QStringList());
    QCOMPARE(common::readLines(tapeFile()), QStringList());
    QCOMPARE(QApplication::focusWidget(), edit());
    clickKeys(QStringLiteral("CE 2 + 2 ="));
    newWindow();
    QCOMPARE(rows(), QStringList{"2+2 = 4"});
}

void HistoryTest::textsByLanguage()
{
    pressKey(Qt::Key_F12);
    auto* heading = form->findChild<QLabel*>(QStringLiteral("LabelVerlauf"));
    QCOMPARE(heading->text(), QStringLiteral("Verlauf"));
    QCOMPARE(list()->accessibleName(), QStringLiteral("Verlauf"));
    action(QStringLiteral("Englisch"))->trigger();
    QCOMPARE(heading->text(), QStringLiteral("History"));
    QCOMPARE(list()->accessibleName(), QStringLiteral("History"));
    // The menu stays German, as all of it does.
    QCOMPARE(action(QStringLiteral("Verlauf"))->text(), QStringLiteral("Verlauf"));
    QCOMPARE(action(QStringLiteral("VerlaufLoeschen"))->text(), QStringLiteral("Verlauf löschen"));
    QCOMPARE(action(QStringLiteral("VerlaufExportieren"))->text(),
             QStringLiteral("Verlauf exportieren"));
    QCOMPARE(action(QStringLiteral("Verlauf"))->shortcut(), QKeySequence(Qt::Key_F12));
    // A showing of the window is German again.
    form->hide();
    form->show();
    QCOMPARE(heading->text(), QStringLiteral("Verlauf"));
}

void HistoryTest::screenshot()
{
    const QString dir = qEnvironmentVariable("ZIFREL_SCREENSHOTS");
    if (dir.isEmpty())
        QSKIP("ZIFREL_SCREENSHOTS not set");
    clickKeys(QStringLiteral("1 2 5 + 7 = CE 2 0 0 + 1 5 % CE 1 0 0 Ust+ CE 2 √ CE 1 2 + ="));
    pressKey(Qt::Key_F12);
    QVERIFY(form->grab().save(dir + QStringLiteral("/zifrel-history.png")));
}

int testing_support::runQtTests(int argc, char** argv)
{
    HistoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "historypane_test.moc"
