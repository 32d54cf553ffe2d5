#include "support/testmain.h"

#include "support/fakes.h"

#include <QLocale>

#ifdef TEST_MAIN_WIDGETS
#include "common/ui/errorreport.h"
#else
#include <QCoreApplication>
#endif

#ifdef TEST_MAIN_GTEST
#include <gtest/gtest.h>
#endif

namespace testing_support {
FakeDialogs* reportDialogs = nullptr;
}

// One main for every test program. The core programs get a QCoreApplication,
// the window programs the programs' own application object with its general
// error report going to a fake. German is pinned here rather than taken from
// the environment, so the texts and figures under test are the same on any
// machine whatever its locale.
int main(int argc, char** argv)
{
#ifdef TEST_MAIN_WIDGETS
    common::Application app(argc, argv);
    testing_support::FakeDialogs report;
    testing_support::reportDialogs = &report;
    app.setDialogs(&report);
#else
    QCoreApplication app(argc, argv);
#endif
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
#ifdef TEST_MAIN_GTEST
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
#else
    return testing_support::runQtTests(argc, argv);
#endif
}
