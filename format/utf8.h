#pragma once

#include <cstddef>
#include <string_view>

namespace mapper {

// The length of the UTF-8 character at the start of the text, or 0 where
// there is none: UTF-8 as a JSON or XML reader takes it, no overlong form,
// no surrogate, nothing above U+10FFFF.
std::size_t Utf8Length(std::string_view text);

// Whether the bytes are UTF-8, character after character.
bool IsUtf8(std::string_view bytes);

}  // namespace mapper
