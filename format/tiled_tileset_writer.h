#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mapper {

// A tile of a segment's tileset file: a value, its id the value as an
// unsigned 16-bit number.
struct TiledTileEntry {
  std::int16_t value;
  // The value's lowest character; 0 for a value the table gives none, a
  // value-only tile.
  unsigned char code;
  std::string comment;  // UTF-8
  std::string image;    // its path relative to the tileset file, with '/'
};

// A segment's tileset file: an image collection of tiles of one size.
struct TiledTilesetLayout {
  std::string_view name;  // its segment layer's
  int tile_width = 0;
  int tile_height = 0;
  // In ascending id.
  std::vector<TiledTileEntry> tiles;
};

// The JSON tileset file (.tsj) as Tiled writes it, whose tiles carry the
// custom properties `value` (int), `comment` and, but for a value-only
// tile, `character` (strings); its `tilecount` the number of tiles.
std::string TiledTilesetText(const TiledTilesetLayout& tileset);

}  // namespace mapper
