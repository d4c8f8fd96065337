#pragma once

#include <gtest/gtest.h>

#include <optional>

namespace mapper::testing {

// The exception of the given type that the call throws, for a test to look
// into; a test failure and nothing when the call returns.
template <typename Exception, typename Call>
std::optional<Exception> Caught(Call call) {
  try {
    call();
  } catch (const Exception& caught) {
    return caught;
  }
  ADD_FAILURE() << "the call returned without throwing";
  return std::nullopt;
}

}  // namespace mapper::testing
