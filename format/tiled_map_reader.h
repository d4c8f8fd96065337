#pragma once

#include <functional>
#include <optional>
#include <string>

#include "format/block_source.h"
#include "format/tiled_map.h"

namespace mapper {

// A tileset file's bytes a block at a time, by its path as the map gives it
// (relative to the map's folder, with '/'); nothing where there is no such
// file. An empty function stands for no files at all.
using TilesetFiles =
    std::function<std::optional<BlockSource>(const std::string& source)>;

// Reads a Tiled JSON map (.tmj) as Tiled writes it, in any order of keys and
// with any other fields, but for the cells of its layers, which it skips:
// the map's size and stagger, its layers and its tilesets, embedded or in
// JSON tileset files. The three segment layers, TERRAIN, OBJECT and VEHICLE,
// are found by name among the layers, at any depth of groups. Refuses what
// is not JSON or is cut short, a file that begins with a byte-order mark, a
// key the reading takes given twice in one object, a map that is not
// hexagonal, an infinite map, a width or height that is not a whole number, a
// missing segment layer (or one twice, or not a tile layer, or not of the
// map's size), a segment layer compressed other than with zlib or gzip, and
// an XML or missing tileset file.
// The map's name begins each message.
TiledMap ReadTiledMap(const std::string& map_name, BlockSource blocks,
                      const TilesetFiles& tileset_files);

}  // namespace mapper
