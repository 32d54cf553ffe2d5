// The bill check's error line readable on the programs' own palette and on a
// light one: a WCAG contrast of at least 4.5:1 against the window's colour.
#include "tarvo/ui/TFormPruefung.h"
#include "common/ui/chrome.h"
#include "support/children.h"
#include "support/fakes.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using testing_support::child;

namespace {

double luminance(const QColor& c)
{
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(BillCheckLook, ContrastFormula)
{
    // The red used before on the dark-blue window: the 1.8:1 users could hardly read.
    EXPECT_NEAR(contrast(QColor(0xb0, 0x00, 0x20), QColor(0x1f, 0x2f, 0x4f)), 1.8, 0.05);
    EXPECT_NEAR(contrast(Qt::black, Qt::white), 21.0, 1e-9);
}

TEST(BillCheckLook, ErrorLineReadableOnDarkAndLightWindows)
{
    const QPalette before = QApplication::palette();
    QTemporaryDir dir;
    testing_support::FakeDialogs dialogs;
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark-blue palette" : "light palette");
        if (dark)
            common::applyVisualStyle();
        else
            QApplication::setPalette(QPalette(QColor(0xef, 0xef, 0xef)));
        TFormPruefung w(dialogs, dir.path());
        const QLabel* error = child<QLabel>(w, "LabelFehler");
        // The label paints no background of its own: the window's shows through.
        ASSERT_FALSE(error->autoFillBackground());
        EXPECT_GE(contrast(error->palette().color(QPalette::WindowText),
                           w.palette().color(QPalette::Window)),
                  4.5);
    }
    QApplication::setPalette(before);
}

} // namespace
