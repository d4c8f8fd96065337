#pragma once

#include <span>
#include <string_view>

#include "run/file_names.h"
#include "screen/console.h"

namespace mapper::importer {

// Banner, note and the diagram of which file flows where; no file is tested
// here. Arguments are the command line without the program's name: base name
// of the maps, table file, mission file.
FileNames ProcessCommandLine(Console& console,
                             std::span<const std::string_view> arguments);

}  // namespace mapper::importer
