#pragma once

#include <string>

#include "format/block_source.h"
#include "format/tiled_map.h"

namespace mapper {

// Reads a Tiled map's text again, after ReadTiledMap, and gives the cells of
// the three segment layers to the sink as they come, whatever the form of
// their data (a JSON array, base64, zlib or gzip), so that only a block of
// them is held; a layer the sink does not take is skipped unread. Refuses a
// layer with more or fewer cells than the map, a cell of no tileset (its gid
// below every first gid), and data that is not what its layer says.
void ReadTiledCells(const std::string& map_name, const TiledMap& map,
                    BlockSource blocks, TiledCellSink& cells);

}  // namespace mapper
