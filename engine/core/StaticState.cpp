/*
 * Collects reset callbacks and runs them in the order they were registered; none is removed, so
 * each ResetAll repeats them all.
 */
#include "engine/core/StaticState.h"

#include <vector>

namespace {
std::vector<std::function<void()>>& Resets() {
    // Built on first use, so static initialisers in other source files can register whatever order
    // they run in.
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

bool StaticState::Register(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void StaticState::ResetAll() {
    for (const auto& reset : Resets()) reset();
}
