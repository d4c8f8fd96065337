#pragma once

#include <chrono>
#include <functional>

namespace mapper::testing {

// How long a test waits for a program to reach a point: generous, for
// sanitizer builds on a busy machine, and still far below the time limit of
// a test, so that a wait that never ends fails the test with its own words.
inline constexpr std::chrono::milliseconds kWaitLimit =
    std::chrono::seconds(30);

// Polls until done() holds or the time is up; gives whether it held.
bool Eventually(const std::function<bool()>& done,
                std::chrono::milliseconds limit = kWaitLimit);

}  // namespace mapper::testing
