#pragma once

#include "zifrel/engine/evalerror.h"

#include <utility>

// Inside the parsers a failure unwinds the recursion at once; it is caught
// where the engine hands the result over. Internal to the engine.
namespace zifrel::detail {

struct EvalThrow {
    EvalFailure failure;
};

[[noreturn]] inline void throwFailure(QString message, int number = 0)
{
    throw EvalThrow{{std::move(message), number}};
}

// Runs `step` and gives back its value, or the failure it threw.
template <class Step> auto caught(Step&& step) -> EvalOutcome<decltype(step())>
{
    try {
        return step();
    } catch (EvalThrow& thrown) {
        return std::move(thrown.failure);
    }
}

} // namespace zifrel::detail
