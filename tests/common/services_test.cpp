/*
 * Checks common UI services under a running application. It covers the full stop added to
 * messages, the report of an exception that escapes event delivery, ending processes by name and
 * opening addresses on Linux, the frameless window helpers, and two Qt dialog behaviours. The
 * error report test swaps a fake dialogs object into the Application and restores it before
 * asserting. Window tests show real widgets and wait until they are exposed before sending mouse
 * events.
 */
#include "common/ui/chrome.h"
#include "common/ui/errorreport.h"
#include "support/fakes.h"
#include "common/ui/linuxplatform.h"
#include "common/ui/qtdialogs.h"

#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QLabel>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace common;

namespace {

// Text ending in a letter or digit gets a full stop. Text ending in '.', '!' or a quote is left as
// it is, and empty stays empty.
TEST(FullStop, AppendedOnlyAfterHigherCodes)
{
    EXPECT_EQ(withFullStop(QStringLiteral("Division by zero")),
              QStringLiteral("Division by zero."));
    EXPECT_EQ(withFullStop(QStringLiteral("Fertig.")), QStringLiteral("Fertig."));
    EXPECT_EQ(withFullStop(QStringLiteral("Undeclared Identifier 'sqrt'")),
              QStringLiteral("Undeclared Identifier 'sqrt'"));
    EXPECT_EQ(withFullStop(QStringLiteral("Fehler!")), QStringLiteral("Fehler!"));
    EXPECT_EQ(withFullStop(QStringLiteral("Wert 7")), QStringLiteral("Wert 7."));
    EXPECT_EQ(withFullStop(QString()), QString());
}

// Throws from event delivery for User events, so the exception leaves through sendEvent.
class Thrower : public QObject {
protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("'3,5' is not a valid floating point value");
        return QObject::event(e);
    }
};

TEST(GeneralErrorReport, UncaughtFailureIsShownAndTheProgramGoesOn)
{
    // This assumes the test program's application object is an Application.
    auto* app = static_cast<Application*>(QCoreApplication::instance());
    testing_support::FakeDialogs dialogs;
    app->setDialogs(&dialogs);
    Thrower t;
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&t, &e);
    // The fake is unset before the assertions, so a failing ASSERT cannot leave the application
    // holding a pointer to this local.
    app->setDialogs(nullptr);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, MessageKind::Failure);
    // The shown text gains the full stop that withFullStop adds after a letter.
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("'3,5' is not a valid floating point value."));
}

TEST(LinuxPlatform, EndsOnlyProcessesWithTheExactProgramName)
{
    QTemporaryDir dir;
    // A name of our own, so no other running program is touched.
    const QString name = QStringLiteral("killprobe%1").arg(QCoreApplication::applicationPid());
    // The copy under the upper-cased name is the one expected to end, so the match ignores case.
    // The "-other" copy shares the prefix and must keep running.
    const QString target = dir.filePath(name.toUpper());
    const QString other = dir.filePath(name + QStringLiteral("-other"));
    // Copies of sleep run as processes with the chosen file names.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), target));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), other));
    QProcess a, b;
    a.start(target, {QStringLiteral("30")});
    b.start(other, {QStringLiteral("30")});
    ASSERT_TRUE(a.waitForStarted());
    ASSERT_TRUE(b.waitForStarted());
    LinuxPlatform platform;
    // The returned count is the number of processes ended.
    EXPECT_EQ(platform.killProcessesByName(name), 1);
    EXPECT_TRUE(a.waitForFinished(5000));
    EXPECT_EQ(b.state(), QProcess::Running);
    // The survivor is stopped here so the test leaves nothing running.
    b.kill();
    b.waitForFinished();
}

TEST(LinuxPlatform, OpensOnlyWebAddresses)
{
    LinuxPlatform platform;
    // file and javascript addresses are refused.
    EXPECT_FALSE(platform.openUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(platform.openUrl(QStringLiteral("javascript:alert(1)")));
}

TEST(Chrome, HeaderPressMovesTheWindowButNotFromItsControls)
{
    QWidget window;
    // The returned body widget takes the layout; the window itself is made frameless.
    QWidget* body = installRoundedChrome(&window);
    auto* layout = new QVBoxLayout(body);
    auto* header = new QWidget;
    header->setFixedHeight(45);
    auto* label = new QLabel(QStringLiteral("Titel"), header);
    label->move(100, 10);
    layout->addWidget(header);
    layout->addStretch();
    installHeaderDrag(header);
    window.resize(300, 200);
    window.move(50, 50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);

    const QPoint start = window.pos();
    // A press on a child control of the header must not start a drag.
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(window.pos(), start);

    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(5, 5));
    // The move is built by hand so that it carries the held left button and a global position.
    QMouseEvent move(QEvent::MouseMove, QPointF(25, 35), header->mapToGlobal(QPointF(25, 35)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header, &move);
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(25, 35));
    // The window moves by the pointer's travel: (25,35) minus (5,5) gives (20,30).
    EXPECT_EQ(window.pos(), start + QPoint(20, 30));
}

// Both programs' dialog frames: what each look leaves for the content, where
// a press drags the window and what is drawn along the edge.
TEST(Chrome, DialogFrameLooks)
{
    struct Case {
        DialogFrame frame;
        QMargins margins;
        QPoint dragFrom; // a press here moves the window ...
        QPoint stayFrom; // ... and one here doesn't (none: (-1, -1))
        bool lineAtEdge; // the highlight colour along the left edge
    };
    // CaptionBand leaves a 20 px band at the top and 2 px elsewhere; dragging works from the band
    // (y 10) but not from the body (y 60). Line and None keep no margins and drag from anywhere.
    // Only Line paints the left two pixel columns in the highlight colour.
    const Case cases[]{
        {DialogFrame::CaptionBand, {2, 20, 2, 2}, {50, 10}, {50, 60}, false},
        {DialogFrame::Line, {}, {50, 60}, {-1, -1}, true},
        {DialogFrame::None, {}, {50, 60}, {-1, -1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.frame));
        QDialog window;
        window.setWindowTitle(QStringLiteral("Titel"));
        installDialogFrame(&window, c.frame);
        window.resize(200, 120);
        window.move(50, 50);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
        // installDialogFrame clears the window title.
        EXPECT_TRUE(window.windowTitle().isEmpty());
        EXPECT_EQ(window.contentsMargins(), c.margins);

        const QImage picture = window.grab().toImage();
        const QColor highlight = window.palette().color(QPalette::Highlight);
        EXPECT_EQ(picture.pixelColor(0, 60) == highlight, c.lineAtEdge);
        EXPECT_EQ(picture.pixelColor(1, 60) == highlight, c.lineAtEdge);
        // The middle pixel is never highlight, so a fully filled window cannot pass.
        EXPECT_EQ(picture.pixelColor(100, 60) == highlight, false);

        const auto drag = [&window](QPoint from) {
            const QPoint start = window.pos();
            QTest::mousePress(&window, Qt::LeftButton, {}, from);
            QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(20, 30)),
                             window.mapToGlobal(QPointF(from + QPoint(20, 30))), Qt::LeftButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&window, &move);
            QTest::mouseRelease(&window, Qt::LeftButton, {}, from + QPoint(20, 30));
            return window.pos() - start;
        };
        EXPECT_EQ(drag(c.dragFrom), QPoint(20, 30));
        // An x of -1 marks a frame with no spot that must stay still.
        if (c.stayFrom.x() >= 0) {
            EXPECT_EQ(drag(c.stayFrom), QPoint(0, 0));
        }
    }
}

// A dialog opens in the middle of its owner while the owner is on screen,
// otherwise in the middle of the given screen (the primary one by default).
TEST(Chrome, CentreOnOwnerOrScreen)
{
    QWidget owner;
    // The owner gets a geometry but is not shown yet.
    owner.setGeometry(100, 80, 400, 300);
    QWidget window;
    window.resize(120, 60);
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();

    centreOn(&window, &owner);
    // While hidden, the owner is ignored and the primary screen's available area is used.
    EXPECT_EQ(window.frameGeometry().center(), desk.center()) << "a hidden owner doesn't count";
    centreOn(&window, nullptr, QGuiApplication::primaryScreen());
    EXPECT_EQ(window.frameGeometry().center(), desk.center());

    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    centreOn(&window, &owner);
    // Once shown, the owner's frame centre is used.
    EXPECT_EQ(window.frameGeometry().center(), owner.frameGeometry().center());
}

} // namespace

namespace {

// A message that arrives while another program is active (a late update
// answer) opens by our main window, not as a window of its own.
TEST(QtDialogs, MessageBelongsToTheMainWindowWhileAnotherProgramIsActive)
{
    QWidget main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // No active window, as when another program has the focus.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);

    QWidget* parent = &main; // overwritten by what the box had
    bool seen = false;
    // The zero timer fires inside the message box's modal loop. Accepting the box ends that loop,
    // so message() returns.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = true;
            parent = box->parentWidget();
            box->accept();
        }
    });
    QtDialogs().message(MessageKind::Information, QStringLiteral("Neue Version"));
    EXPECT_TRUE(seen);
    // The box is parented to the shown main widget even though no window was active.
    EXPECT_EQ(parent, &main);
}

// A caption such as "Zähler hinzufügen" is read whole, not cut to "Zähler…".
TEST(QtDialogs, AskTextIsWideEnoughForItsCaption)
{
    QWidget main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const QString caption = QStringLiteral(u"Zähler hinzufügen");
    int width = 0, needed = 0;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            width = dialog->width();
            // The caption plus the title bar's icon and three buttons.
            needed = dialog->fontMetrics().horizontalAdvance(dialog->windowTitle()) + 4 * 24;
            // Return accepts the dialog with the preset text.
            QTest::keyClick(dialog, Qt::Key_Return);
        }
    });
    const auto answer = QtDialogs().askText(caption, QStringLiteral("Einheit:"),
                                            QStringLiteral("m³"));
    EXPECT_EQ(answer, std::optional<QString>(QStringLiteral("m³")));
    // needed stays 0 if the dialog was never found, so the width check below would be empty.
    ASSERT_GT(needed, 0);
    EXPECT_GE(width, needed);
}

} // namespace
