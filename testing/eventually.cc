/*
 * Polls a condition, with pauses of 20 milliseconds, against a steady clock.
 */
#include "testing/eventually.h"

#include <thread>

namespace mapper::testing {

bool Eventually(const std::function<bool()>& done,
                std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Asked before the time is checked, so even a zero limit gives one try.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace mapper::testing
