/*
 * Builds the JSON text of Tiled maps and tilesets by joining strings, with no JSON library.
 * TiledMapText writes the map's own fields and calls Layer and TilesetFields for the parts;
 * TiledTilesetText wraps the same TilesetFields for a file of its own. A layer's gids go through
 * Data, which writes an array or runs them through LittleEndian, Deflated where compressed, and
 * Base64. Names and characters are pasted in as given, so one with a quote or backslash must come
 * already escaped.
 */
#include "testing/tiled_json.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace mapper::testing {
namespace {

std::string Data(const TiledLayerJson& layer) {
  if (layer.compression.empty()) return ArrayOf(layer.gids);
  std::string bytes = LittleEndian(layer.gids);
  if (layer.compression != "none") {
    // zlib adds 16 to the window bits to ask for a gzip wrapper, so 31 is gzip with a window of
    // 15; a compression other than gzip gets zlib's.
    bytes = Deflated(bytes, layer.compression == "gzip" ? 31 : 15);
  }
  return "\"" + Base64(bytes) + "\"";
}

std::string IntProperty(const std::string& name, int value) {
  return "{\"name\":\"" + name +
         "\", \"type\":\"int\", \"value\":" + std::to_string(value) + "}";
}

std::string Layer(const TiledLayerJson& layer, int id,
                  const TiledMapJson& map) {
  std::string text = "{\n";
  // No gids make an object layer, which has no data, height or width. The check is repeated below
  // to keep a tile layer's keys in alphabetical order.
  if (layer.gids.empty()) {
    text +=
        " \"draworder\":\"topdown\", \"objects\":[], \"type\":\"objectgroup\",";
  } else {
    // Base64 without compression ("none") names its encoding but no compression; a plain array
    // names neither.
    if (layer.compression != "" && layer.compression != "none") {
      text += " \"compression\":\"" + layer.compression + "\",";
    }
    text += " \"data\":" + Data(layer) + ",";
    if (!layer.compression.empty()) text += " \"encoding\":\"base64\",";
    text += " \"height\":" + std::to_string(map.height) + ",";
  }
  text += " \"id\":" + std::to_string(id) + ", \"name\":\"" + layer.name +
          "\", \"opacity\":1,";
  // Tests whether the value is there, so an `empty` of 0 is still written.
  if (layer.empty) {
    text += " \"properties\":[" + IntProperty("empty", *layer.empty) + "],";
  }
  if (!layer.gids.empty()) {
    text += " \"type\":\"tilelayer\",";
  }
  text += " \"visible\":true,";
  if (!layer.gids.empty()) {
    text += " \"width\":" + std::to_string(map.width) + ",";
  }
  return text + " \"x\":0, \"y\":0\n}";
}

// The fields of a tileset but its first gid and source.
std::string TilesetFields(const TiledTilesetJson& tileset) {
  std::string text = " \"columns\":0, \"margin\":0, \"name\":\"" +
                     tileset.name + "\", \"spacing\":0, \"tilecount\":" +
                     std::to_string(tileset.tiles.size()) +
                     ", \"tileheight\":32, \"tiles\":[";
  for (std::size_t k = 0; k < tileset.tiles.size(); ++k) {
    const TiledTileJson& tile = tileset.tiles[k];
    text += std::string(k > 0 ? ",\n" : "\n") +
            "  {\"id\":" + std::to_string(tile.id) + ", \"image\":\"img\\/" +
            std::to_string(tile.id) +
            ".svg\", \"imageheight\":32, \"imagewidth\":28, \"properties\":[";
    // Kept apart from the text so that a comma comes only between two properties; a tile with
    // neither gets an empty list.
    std::string properties;
    if (tile.character) {
      properties +=
          "{\"name\":\"character\", \"type\":\"string\", "
          "\"value\":\"" +
          *tile.character + "\"}";
    }
    if (tile.value) {
      properties +=
          (properties.empty() ? "" : ", ") + IntProperty("value", *tile.value);
    }
    text += properties + "]}";
  }
  return text + "], \"tilewidth\":28";
}

}  // namespace

std::string LittleEndian(const std::vector<std::uint32_t>& gids) {
  std::string bytes;
  for (const std::uint32_t gid : gids) {
    for (int shift = 0; shift < 32; shift += 8) {
      // The cast keeps the low eight bits: 0x01020304 gives the bytes 04 03 02 01 on any host.
      bytes += static_cast<char>(gid >> shift);
    }
  }
  return bytes;
}

std::string Base64(const std::string& bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t k = 0; k < bytes.size(); k += 3) {
    std::uint32_t bits = 0;
    for (std::size_t j = 0; j < 3; ++j) {
      // The unsigned cast keeps a byte above 127 from spreading its sign over the others; missing
      // bytes count as zero.
      bits = bits << 8 |
             (k + j < bytes.size() ? static_cast<unsigned char>(bytes[k + j])
                                   : 0u);
    }
    // With n bytes left, n + 1 characters carry them and the rest is padding: the single byte "M"
    // (0x4D) gives "TQ==".
    const std::size_t chars = std::min<std::size_t>(4, bytes.size() - k + 1);
    for (std::size_t j = 0; j < 4; ++j) {
      text += j < chars ? kAlphabet[(bits >> (18 - 6 * j)) & 63] : '=';
    }
  }
  return text;
}

std::string Deflated(const std::string& bytes, int window_bits) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, window_bits, 8,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  // One deflate call must finish the stream, so the buffer is sized for the worst case beforehand.
  std::string out(deflateBound(&stream, bytes.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  // Checked after deflateEnd, so that a throw does not leak zlib's state.
  if (result != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

std::string ArrayOf(const std::vector<std::uint32_t>& gids) {
  std::string text = "[";
  for (const std::uint32_t gid : gids) {
    text += (text.size() > 1 ? ", " : "") + std::to_string(gid);
  }
  return text + "]";
}

std::string TiledMapText(const TiledMapJson& map) {
  std::string text =
      "{ \"compressionlevel\":-1,\n \"height\":" + std::to_string(map.height) +
      ",\n \"hexsidelength\":16,\n \"infinite\":false,\n"
      " \"layers\":[";
  for (std::size_t k = 0; k < map.layers.size(); ++k) {
    // Ids start at 1, so with two layers nextlayerid is 3.
    text += (k > 0 ? ", " : "") +
            Layer(map.layers[k], static_cast<int>(k + 1), map);
  }
  text += "],\n \"nextlayerid\":" + std::to_string(map.layers.size() + 1) +
          ",\n \"nextobjectid\":1,\n \"orientation\":\"" + map.orientation +
          "\",\n \"renderorder\":\"right-down\",\n \"staggeraxis\":\"" +
          map.stagger_axis + "\",\n \"staggerindex\":\"" + map.stagger_index +
          "\",\n \"tiledversion\":\"1.8.2\",\n \"tileheight\":32,\n"
          " \"tilesets\":[";
  for (std::size_t k = 0; k < map.tilesets.size(); ++k) {
    const TiledTilesetJson& tileset = map.tilesets[k];
    text += std::string(k > 0 ? ",\n" : "\n") +
            " {\"firstgid\":" + std::to_string(tileset.first_gid) + ",";
    // An external tileset leaves only its first gid and file name here.
    text += tileset.source.empty() ? TilesetFields(tileset)
                                   : " \"source\":\"" + tileset.source + "\"";
    text += "}";
  }
  return text +
         "],\n \"tilewidth\":28,\n \"type\":\"map\",\n"
         " \"version\":\"1.8\",\n \"width\":" +
         std::to_string(map.width) + "\n}";
}

// The first gid is left out, as it belongs to the map that uses the tileset.
std::string TiledTilesetText(const TiledTilesetJson& tileset) {
  return "{" + TilesetFields(tileset) +
         ", \"tiledversion\":\"1.8.2\", \"type\":\"tileset\", "
         "\"version\":\"1.8\"}";
}

}  // namespace mapper::testing
