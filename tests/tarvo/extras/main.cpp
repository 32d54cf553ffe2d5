#include "errorreport.h"

#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The program's application object, so failures reach the general error report.
    common::Application app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
