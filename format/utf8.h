#pragma once

#include <string_view>

namespace mapper {

// Whether the bytes are UTF-8 as a JSON reader takes it: no overlong form,
// no surrogate, nothing above U+10FFFF.
bool IsUtf8(std::string_view bytes);

}  // namespace mapper
