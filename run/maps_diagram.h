#pragma once

#include <cstddef>
#include <string_view>

#include "run/file_names.h"
#include "screen/console.h"

namespace mapper {

// Where the maps' names begin on the diagram's rows.
inline constexpr std::size_t kMapsDiagramIndent = 18;

// The three maps flowing through the table into a target, as the import
// and the viewer show them:
//                   37.TER ┐   ┌──────────────┐
// Using filenames:  37.OBJ ┼───┤ TRANSLAT.TBL ├──> MISS037.DAT
//                   37.VEH ┘   └──────────────┘
// Where another input joins from below, the maps' line goes on down past the
// last map (┤) for the caller to draw it.
void DrawMapsDiagram(Console& console, const FileNames& names,
                     std::string_view target, bool joined_below);

}  // namespace mapper
