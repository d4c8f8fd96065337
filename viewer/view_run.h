#pragma once

#include <span>
#include <string_view>

#include "screen/console.h"

namespace mapper::viewer {

// The viewer's steps: the names and the options of the command line, the
// picture's name as -o gives it ("" for the default), the layout's word ("" for
// none: a Tiled map's own, else odd-r) and whether the maps are the Tiled
// map.
void RunView(Console& console, std::span<const std::string_view> arguments,
             std::string_view output, std::string_view layout, bool tiled);

}  // namespace mapper::viewer
