#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mapper::testing {

// Mission files hold their numbers as 16-bit little-endian words.

// Appends the low 16 bits of the value.
void AppendWord(std::string& bytes, int value);

// The word at the offset; bytes past the end read as 0.
std::int16_t WordAt(std::string_view bytes, std::size_t offset);

}  // namespace mapper::testing
