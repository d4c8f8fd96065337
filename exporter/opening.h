#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "files/palette_names.h"
#include "run/file_names.h"
#include "screen/console.h"

namespace mapper::exporter {

// The files of an export: the Tiled map's and its palette's where it
// writes one.
struct ExportNames {
  FileNames files;
  std::optional<TiledFileNames> tiled;
  std::optional<PaletteNames> palette;
};

// Banner, note, the presence check of the mission file and the diagram of
// which file flows where. Arguments are the command line without the
// program's name: mission file, table file, base name of the maps.
ExportNames ProcessCommandLine(Console& console,
                               std::span<const std::string_view> arguments,
                               bool tiled);

}  // namespace mapper::exporter
