#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "maps/map_kinds.h"
#include "maps/map_source.h"
#include "run/file_names.h"
#include "screen/console.h"

namespace mapper::viewer {

// The name `-o -` gives: the picture goes to standard output.
inline constexpr std::string_view kStandardOutputName = "-";

// Banner and the diagram of which file flows where; no file is tested here.
// Arguments are the names of the command line, in the exporter's order:
// mission file, table file, base name of the maps. The picture is named by
// -o, or else after the maps. The maps are those of the base name, of the
// kind the options given choose.
FileNames ProcessCommandLine(Console& console,
                             std::span<const std::string_view> arguments,
                             std::string_view output, const OptionGiven& given,
                             std::string& picture,
                             std::unique_ptr<MapSource>& maps);

}  // namespace mapper::viewer
