#include "chrome.h"
#include "errorreport.h"
#include "fakes.h"
#include "linuxplatform.h"
#include "qtdialogs.h"

#include <QFile>
#include <QLabel>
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

TEST(FullStop, AppendedOnlyAfterHigherCodes)
{
    EXPECT_EQ(withFullStop(QStringLiteral("Division by zero")), QStringLiteral("Division by zero."));
    EXPECT_EQ(withFullStop(QStringLiteral("Fertig.")), QStringLiteral("Fertig."));
    EXPECT_EQ(withFullStop(QStringLiteral("Undeclared Identifier 'sqrt'")),
              QStringLiteral("Undeclared Identifier 'sqrt'"));
    EXPECT_EQ(withFullStop(QStringLiteral("Fehler!")), QStringLiteral("Fehler!"));
    EXPECT_EQ(withFullStop(QStringLiteral("Wert 7")), QStringLiteral("Wert 7."));
    EXPECT_EQ(withFullStop(QString()), QString());
}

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
    auto* app = static_cast<Application*>(QCoreApplication::instance());
    testing_support::FakeDialogs dialogs;
    app->setDialogs(&dialogs);
    Thrower t;
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&t, &e);
    app->setDialogs(nullptr);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, MessageKind::Failure);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("'3,5' is not a valid floating point value."));
}

TEST(LinuxPlatform, EndsOnlyProcessesWithTheExactProgramName)
{
    QTemporaryDir dir;
    // A name of our own, so no other running program is touched.
    const QString name = QStringLiteral("killprobe%1").arg(QCoreApplication::applicationPid());
    const QString target = dir.filePath(name.toUpper());
    const QString other = dir.filePath(name + QStringLiteral("-other"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), target));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), other));
    QProcess a, b;
    a.start(target, {QStringLiteral("30")});
    b.start(other, {QStringLiteral("30")});
    ASSERT_TRUE(a.waitForStarted());
    ASSERT_TRUE(b.waitForStarted());
    LinuxPlatform platform;
    EXPECT_EQ(platform.killProcessesByName(name), 1);
    EXPECT_TRUE(a.waitForFinished(5000));
    EXPECT_EQ(b.state(), QProcess::Running);
    b.kill();
    b.waitForFinished();
}

TEST(LinuxPlatform, OpensOnlyWebAddresses)
{
    LinuxPlatform platform;
    EXPECT_FALSE(platform.openUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(platform.openUrl(QStringLiteral("javascript:alert(1)")));
}

TEST(Chrome, HeaderPressMovesTheWindowButNotFromItsControls)
{
    QWidget window;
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
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(window.pos(), start);

    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(25, 35), header->mapToGlobal(QPointF(25, 35)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header, &move);
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(25, 35));
    EXPECT_EQ(window.pos(), start + QPoint(20, 30));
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
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);

    QWidget* parent = &main; // overwritten by what the box had
    bool seen = false;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = true;
            parent = box->parentWidget();
            box->accept();
        }
    });
    QtDialogs().message(MessageKind::Information, QStringLiteral("Neue Version"));
    EXPECT_TRUE(seen);
    EXPECT_EQ(parent, &main);
}

} // namespace
