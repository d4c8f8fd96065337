/*
 * Turns ints into the words of mission files and back, so that tests can build and check such
 * bytes.
 */
#include "testing/words.h"

namespace mapper::testing {

void AppendWord(std::string& bytes, int value) {
  const auto word = static_cast<std::uint16_t>(value);
  bytes += static_cast<char>(word & 0xFF);
  bytes += static_cast<char>(word >> 8);
}

std::int16_t WordAt(std::string_view bytes, std::size_t offset) {
  const auto byte = [&](std::size_t at) -> int {
    return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0;
  };
  // The cast restores the sign: bytes FF FF give -1.
  return static_cast<std::int16_t>(byte(offset) | byte(offset + 1) << 8);
}

}  // namespace mapper::testing
