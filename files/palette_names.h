#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "format/segment.h"

namespace mapper {

// The campaign palette of a translation table DIR/T.EXT, which every
// mission's Tiled map exported with that table shares: a Tiled tileset
// file per segment beside the table, DIR/T.terrain.tsj, DIR/T.object.tsj,
// DIR/T.vehicle.tsj, and their images in the folder DIR/T.tiles. T is the
// table's own name without its last extension; a name without one (or
// with only a leading dot, ".TBL") is taken whole.
struct PaletteNames {
  PerSegment<std::string> tilesets;
  std::string images;
  // The images' folder as a tileset file names it: "T.tiles".
  std::string images_in_tilesets;
  // Each tileset file as the map names it: relative to the map's folder.
  PerSegment<std::string> in_map;
};

// The palette of the table, for the Tiled map map_name.
PaletteNames PaletteNamesOf(std::string_view table, const std::string& map);

// A tile's image in the palette's folder: "terrain-00065.svg", the tile's
// id in five digits.
std::string PaletteImageName(SegmentKind kind, std::uint16_t id);

// The path from a folder to a file, without looking at either (a link is a
// name like any other), with '/' between names: "../T.terrain.tsj". Where
// there is none, for a file on another drive or share, the file's absolute
// name.
std::string RelativeName(const std::string& folder, const std::string& name);

}  // namespace mapper
