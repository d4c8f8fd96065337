#pragma once

#include <string>

#include "format/block_source.h"
#include "format/tiled_json_walk.h"
#include "format/tiled_map.h"

namespace mapper {

// A tileset's members and its tiles' `character`s and `value`s, in the
// frames of a tileset embedded in a map or of a tileset file.
class TilesetFields {
 public:
  // A tile or a property of one begins.
  void Started(TiledFrame frame);
  // A member of the tileset's object.
  void TilesetValue(const std::string& key, const JsonScalar& value,
                    TiledTileset& tileset);
  // A member of a tile's object or of its property's.
  void TileValue(const TiledLevel& level, const JsonScalar& value);
  // A tile's property, a tile, or the tileset itself has ended.
  void TilePropertyEnded();
  void TileEnded(TiledTileset& tileset);
  void TilesetEnded(TiledTileset& tileset);

 private:
  TiledProperty property_;
  TiledTile tile_;
};

// Reads the JSON tileset file (.tsj) of a map's tileset into it, a block at
// a time, its first gid and source left as the map gives them. Refuses an
// XML one (.tsx) and what is not a JSON tileset; `map_place` ("Tiled map
// NAME") begins each message.
void ReadTilesetFile(const std::string& map_place, BlockSource blocks,
                     TiledTileset& tileset);

}  // namespace mapper
