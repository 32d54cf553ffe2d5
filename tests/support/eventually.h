#pragma once

// Checks on what the event loop brings about (a file written after the key,
// a window the platform moves a moment later): the loop runs until the check
// holds or 5 seconds have passed, then the check is asserted as usual.
#include <QTest>
#include <gtest/gtest.h>

#define ASSERT_EQ_SOON(actual, expected)                                                           \
    do {                                                                                           \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, 5000);                       \
        ASSERT_EQ(actual, expected);                                                               \
    } while (false)

#define ASSERT_TRUE_SOON(condition)                                                                \
    do {                                                                                           \
        (void)QTest::qWaitFor([&] { return bool(condition); }, 5000);                              \
        ASSERT_TRUE(condition);                                                                    \
    } while (false)
