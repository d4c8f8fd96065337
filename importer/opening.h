#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "maps/map_kinds.h"
#include "maps/map_source.h"
#include "run/file_names.h"
#include "screen/console.h"

namespace mapper::importer {

// Banner, note and the diagram of which file flows where; no file is tested
// here. Arguments are the command line without the program's name: base name
// of the maps, table file, mission file. The maps are those of the base
// name, of the kind the options given choose.
FileNames ProcessCommandLine(Console& console,
                             std::span<const std::string_view> arguments,
                             const OptionGiven& given,
                             std::unique_ptr<MapSource>& maps);

}  // namespace mapper::importer
