#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "screen/console.h"

namespace mapper {

// Where the maps' names begin on the diagram's rows.
inline constexpr std::size_t kMapsDiagramIndent = 18;

// The three maps flowing through the table into a target, as the import
// and the viewer show them:
//                   37.TER ┐   ┌──────────────┐
// Using filenames:  37.OBJ ┼───┤ TRANSLAT.TBL ├──> MISS037.DAT
//                   37.VEH ┘   └──────────────┘
// One file that holds the three maps stands on the middle row:
//                            ┌──────────────┐
// Using filenames:  37.tmj ────┤ TRANSLAT.TBL ├──> MISS037.DAT
//                            └──────────────┘
// Where another input joins from below, the maps' line goes on down past the
// last map (┤, or ┬ and │ below one file) for the caller to draw it.
void DrawMapsDiagram(Console& console, std::span<const std::string> maps,
                     std::string_view table, std::string_view target,
                     bool joined_below);

}  // namespace mapper
