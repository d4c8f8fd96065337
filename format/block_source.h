#pragma once

#include <functional>
#include <string_view>

namespace mapper {

// The blocks of a file's text, one after the other; an empty one at the end.
using BlockSource = std::function<std::string_view()>;

}  // namespace mapper
