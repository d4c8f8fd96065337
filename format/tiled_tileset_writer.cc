/*
 * Spells a tileset layout as JSON text in memory, in a single pass from the outer object through
 * each tile to its properties. Members are written in alphabetical order at every level, and tiles
 * in the order the layout lists them, without sorting.
 */
#include "format/tiled_tileset_writer.h"

#include "format/byte_sink.h"
#include "format/cp437.h"
#include "format/tiled_json_writer.h"

namespace mapper {

std::string TiledTilesetText(const TiledTilesetLayout& tileset) {
  MemorySink sink;
  TiledJsonWriter json(sink);
  auto& writer = json.writer;
  writer.StartObject();
  json.Member("columns", 0);
  json.Key("grid");
  writer.StartObject();
  json.Member("height", 1);
  json.Member("orientation", "orthogonal");
  json.Member("width", 1);
  writer.EndObject();
  json.Member("margin", 0);
  json.Member("name", tileset.name);
  json.Member("spacing", 0);
  json.Member("tilecount", static_cast<std::int64_t>(tileset.tiles.size()));
  json.Member("tileheight", tileset.tile_height);
  json.Key("tiles");
  writer.StartArray();
  for (const TiledTileEntry& tile : tileset.tiles) {
    writer.StartObject();
    // The cast to 16 unsigned bits keeps ids from being negative: -1 becomes 65535, while 0x0128
    // stays 296. The signed number itself goes into the `value` property below.
    json.Member("id", std::int64_t{static_cast<std::uint16_t>(tile.value)});
    json.Member("image", tile.image);
    json.Member("imageheight", tileset.tile_height);
    json.Member("imagewidth", tileset.tile_width);
    json.Key("properties");
    writer.StartArray();
    // Code 0 marks a value-only tile, which gets no `character` at all rather than an empty one.
    if (tile.code != 0) {
      const Utf8Glyph& glyph = kCp437Utf8[tile.code];
      json.StringProperty("character", {glyph.bytes, glyph.size});
    }
    json.StringProperty("comment", tile.comment);
    json.IntProperty("value", tile.value);
    writer.EndArray();
    writer.EndObject();
  }
  writer.EndArray();
  json.Member("tilewidth", tileset.tile_width);
  json.Member("type", "tileset");
  json.Member("version", "1.8");
  writer.EndObject();
  json.End();
  return sink.bytes();
}

}  // namespace mapper
