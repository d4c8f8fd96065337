#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "maps/map_source.h"

namespace mapper {

// Whether the command line gives an option: "--tiled".
using OptionGiven = std::function<bool(std::string_view option)>;

// The source of the maps of a map base, of the kind whose option the
// command line gives, else the ASCII maps: the one place that knows the
// kinds of map.
std::unique_ptr<MapSource> ChosenMapSource(std::string_view base,
                                           const OptionGiven& given);

}  // namespace mapper
