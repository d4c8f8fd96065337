#pragma once

#include <functional>
#include <optional>
#include <string>

#include "format/json_block_stream.h"
#include "format/tiled_map.h"

namespace mapper {

// A tileset file's bytes, by its path as the map gives it (relative to the
// map's folder, with '/'); nothing where there is no such file. An empty
// function stands for no files at all.
using TilesetFiles =
    std::function<std::optional<std::string>(const std::string& source)>;

// Reads a Tiled JSON map (.tmj) as Tiled writes it, in any order of keys and
// with any other fields, but for the cells of its layers, which it skips:
// the map's size and stagger, its layers and its tilesets, embedded or in
// JSON tileset files. The three segment layers, TERRAIN, OBJECT and VEHICLE,
// are found by name among the layers, at any depth of groups. Refuses what
// is not JSON or is cut short, an infinite map, a missing segment layer (or
// one twice, or not a tile layer), a segment layer compressed other than
// with zlib or gzip, and an XML or missing tileset file. The map's name
// begins each message.
TiledMap ReadTiledMap(const std::string& map_name, BlockSource blocks,
                      const TilesetFiles& tileset_files);

// Reads the same text again and gives the cells of the three segment layers
// to the sink as they come, whatever the form of their data (a JSON array,
// base64, zlib or gzip), so that only a block of them is held; a layer the
// sink does not take is skipped unread. Refuses a
// layer with more or fewer cells than the map, a cell whose tile no tileset
// holds, and data that is not what its layer says.
void ReadTiledCells(const std::string& map_name, const TiledMap& map,
                    BlockSource blocks, TiledCellSink& cells);

}  // namespace mapper
