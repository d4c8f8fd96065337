#pragma once

#include <span>
#include <string_view>

#include "maps/map_kinds.h"
#include "screen/console.h"

namespace mapper::viewer {

// The viewer's steps: the names and the options of the command line, the
// picture's name as -o gives it ("" for the default), the layout's word (""
// for none: the one the maps state, else odd-r) and the options given,
// which choose the kind of the maps.
void RunView(Console& console, std::span<const std::string_view> arguments,
             std::string_view output, std::string_view layout,
             const OptionGiven& given);

}  // namespace mapper::viewer
