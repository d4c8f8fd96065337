#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "format/tiled_map.h"

namespace mapper {

// The checks of a Tiled map once its first pass has read it, in the order
// ReadTiledMap makes them; `place` ("Tiled map NAME") begins each message.

// Refuses a map of square or isometric tiles: a mission's map is hexagons.
void RefuseUnlessHexagonal(const std::string& place, const TiledMap& map);

// Puts the tilesets in ascending first gid, those of one first gid in the
// file's order, and gives each without a `tilecount` the room up to the
// next one's; refuses one without a first gid and two of one name.
void OrderTilesets(const std::string& place, TiledMap& map);

// Refuses a width or height that is no map's.
void RefuseUnlessMapSized(const std::string& place, const TiledMap& map);

// Finds the layers TERRAIN, OBJECT and VEHICLE; refuses a missing one, two
// of one name, one that is not a tile layer, not of the map's size (where it
// gives one: Tiled would draw its cells in other places) or whose data is
// compressed other than with zlib or gzip, and one whose `empty` is no int
// (the layers
// `empty_not_int` lists).
void FindSegmentLayers(const std::string& place, TiledMap& map,
                       std::span<const std::size_t> empty_not_int);

}  // namespace mapper
