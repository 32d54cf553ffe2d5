// The bill check and the reading log on a small screen and at 200 %: run
// once per screen of tests/data/screens, chosen by the platform's config
// file; TARVO_SCREEN names the logical size the run expects ("800x600").
#include "tarvo/ui/TFormAblesung.h"
#include "tarvo/ui/TFormKiru.h"
#include "tarvo/ui/TFormPruefung.h"
#include "common/ui/chrome.h"
#include "support/fakes.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::FakeDialogs;
using testing_support::FakePlatform;

namespace {

class ScreenFit : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    FakeDialogs dialogs;
    FakePlatform platform;
    std::unique_ptr<TFormKiru> form;

    void SetUp() override
    {
        const QStringList expected = qEnvironmentVariable("TARVO_SCREEN").split(u'x');
        ASSERT_EQ(expected.size(), 2) << "TARVO_SCREEN not set";
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(),
                  QSize(expected[0].toInt(), expected[1].toInt()))
            << "the screen configuration was not taken";
        // A desktop's usual text size, larger than the offscreen platform's.
        QFont font = QApplication::font();
        font.setPointSize(11);
        QApplication::setFont(font);
        platform.dataFolder = tmp.path();
        form = std::make_unique<TFormKiru>(dialogs, platform);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        dialogs.clear();
    }

    QWidget* open(const char* action, const char* window)
    {
        form->findChild<QAction*>(QString::fromLatin1(action))->trigger();
        auto* w = form->findChild<QWidget*>(QString::fromLatin1(window));
        EXPECT_TRUE(w && QTest::qWaitForWindowExposed(w));
        return w;
    }

    // The frame inside the available area, and every button either inside
    // the window or in a scroll area that brings it into sight.
    static void expectInSight(QWidget* w)
    {
        const QRect area = w->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(w->frameGeometry()))
            << w->objectName().toStdString() << " frame " << w->frameGeometry().x() << ","
            << w->frameGeometry().y() << " " << w->frameGeometry().width() << "x"
            << w->frameGeometry().height() << " on " << area.width() << "x" << area.height();
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            if (!b->isVisibleTo(w))
                continue;
            bool scrolled = false;
            for (QWidget* p = b->parentWidget(); p && p != w; p = p->parentWidget())
                scrolled = scrolled || qobject_cast<QAbstractScrollArea*>(p);
            const QRect at(b->mapTo(w, QPoint(0, 0)), b->size());
            EXPECT_TRUE(scrolled || w->rect().contains(at))
                << w->objectName().toStdString() << ": " << b->text().toStdString()
                << " outside the window";
        }
    }
};

} // namespace

TEST_F(ScreenFit, WindowsOpenInsideTheScreen)
{
    // The pictures of the docs: TARVO_SCREENSHOTS=folder writes them there.
    const QString shots = qEnvironmentVariable("TARVO_SCREENSHOTS");
    if (!shots.isEmpty())
        common::applyVisualStyle();
    const struct {
        const char* action;
        const char* window;
        const char* picture;
    } windows[] = {{"AbrechnungPruefen1", "FormPruefung", "tarvo-billcheck"},
                   {"Zaehlerstaende1", "FormAblesung", "tarvo-readings"}};
    for (const auto& c : windows) {
        SCOPED_TRACE(c.window);
        QWidget* w = open(c.action, c.window);
        ASSERT_TRUE(w);
        expectInSight(w);
        if (!shots.isEmpty())
            w->grab().save(QStringLiteral("%1/%2-%3.png")
                               .arg(shots, QLatin1String(c.picture))
                               .arg(qRound(w->devicePixelRatioF() * 100)));
    }
}

// Moved partly below the screen's edge and closed, a window comes back inside.
TEST_F(ScreenFit, AWindowLeftHalfOutsideComesBackInside)
{
    for (const auto& [action, window] :
         {std::pair{"AbrechnungPruefen1", "FormPruefung"}, {"Zaehlerstaende1", "FormAblesung"}}) {
        SCOPED_TRACE(window);
        QWidget* w = open(action, window);
        ASSERT_TRUE(w);
        const QRect area = w->screen()->availableGeometry();
        w->move(area.right() - w->width() / 2, area.bottom() - w->height() / 3);
        w->close();
        ASSERT_FALSE(w->isVisible());
        open(action, window);
        expectInSight(w);
    }
}
