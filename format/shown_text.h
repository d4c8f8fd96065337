#pragma once

#include <string>
#include <string_view>

namespace mapper {

// Text from a file as a message row shows it: a control character, which
// would end the row or cut it short, as JSON escapes it (\n, \u0000).
std::string ShownText(std::string_view text);

}  // namespace mapper
