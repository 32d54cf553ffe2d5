#pragma once

#include "tarvo/core/billcheck.h"

#include <gtest/gtest.h>

namespace tarvo::billcheck::testing {

// The result of a check that must compute; a refusal fails the test with its message.
inline Result calc(const Check& c)
{
    auto r = calculate(c);
    if (auto* e = r.failureIf()) {
        ADD_FAILURE() << e->message.toStdString();
        return {};
    }
    return r.value();
}

} // namespace tarvo::billcheck::testing
