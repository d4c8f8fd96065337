#pragma once

#include <string_view>
#include <vector>

namespace mapper {

// Every line the programs write ends so.
inline constexpr std::string_view kLineEnd = "\r\n";

// Splits text into lines. A line ends at CR, CR LF or a lone LF; a line end
// after the last line adds no line. Lines are whole and byte 26 is an
// ordinary character.
std::vector<std::string_view> SplitTextLines(std::string_view text);

}  // namespace mapper
