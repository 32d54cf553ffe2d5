#pragma once

#include "common/core/outcome.h"

#include <QString>

namespace zifrel {

// A failed evaluation: the message text the user sees (before the full-stop
// rule) and, for errors of the formula language, its error number (0 else).
struct EvalFailure {
    QString message;
    int number = 0;
    bool operator==(const EvalFailure&) const = default;
};

// What an evaluation gives back: its value or the failure.
template <class T> using EvalOutcome = common::Outcome<T, EvalFailure>;

} // namespace zifrel
