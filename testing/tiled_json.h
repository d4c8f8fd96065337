#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mapper::testing {

// A tile with its custom properties; a tile without `character` or `value`
// leaves it out.
struct TiledTileJson {
  int id = 0;
  std::optional<std::string> character;
  std::optional<int> value = 0;
};

struct TiledTilesetJson {
  std::string name;
  int first_gid = 1;
  std::vector<TiledTileJson> tiles;
  // The tileset file it is in ("" for in the map).
  std::string source = {};
};

struct TiledLayerJson {
  std::string name;
  std::vector<std::uint32_t> gids;  // empty for an object layer
  std::optional<int> empty = {};    // its `empty` property
  // "" for a JSON array, else base64: "none", "zlib" or "gzip".
  std::string compression = {};
};

// A Tiled map as Tiled 1.8 writes it, with its fields in Tiled's order.
struct TiledMapJson {
  int width = 0;
  int height = 0;
  std::string stagger_axis = "y";
  std::string stagger_index = "odd";
  std::vector<TiledLayerJson> layers;
  std::vector<TiledTilesetJson> tilesets;
  std::string orientation = "hexagonal";
};

// A layer's gids as Tiled's base64 data holds them before encoding: 32-bit
// little-endian.
std::string LittleEndian(const std::vector<std::uint32_t>& gids);
std::string Base64(const std::string& bytes);
// zlib's stream (window bits 15) or gzip's (31).
std::string Deflated(const std::string& bytes, int window_bits);
// A JSON array of the gids.
std::string ArrayOf(const std::vector<std::uint32_t>& gids);

// The .tmj text of the map; an external tileset is named, not written.
std::string TiledMapText(const TiledMapJson& map);
// The .tsj text of a tileset file.
std::string TiledTilesetText(const TiledTilesetJson& tileset);

}  // namespace mapper::testing
