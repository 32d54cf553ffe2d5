#include "errorreport.h"
#include "fakes.h"

#include <QLocale>
#include <QTest>

int runWindowTests(int argc, char** argv);

// The general error report goes to a fake every test can read.
testing_support::FakeDialogs* reportDialogs = nullptr;

int main(int argc, char** argv)
{
    common::Application app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    testing_support::FakeDialogs report;
    reportDialogs = &report;
    app.setDialogs(&report);
    return runWindowTests(argc, argv);
}
