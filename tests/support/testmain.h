#pragma once

namespace testing_support {

class FakeDialogs;

// The general error report of a window test program: the application object
// of the shared main reports to it. Null in the core test programs.
extern FakeDialogs* reportDialogs;

// Defined by a Qt Test program (one without GoogleTest): runs its test
// classes and returns how many functions failed.
int runQtTests(int argc, char** argv);

} // namespace testing_support
