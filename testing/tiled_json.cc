#include "testing/tiled_json.h"

#include <zlib.h>

#include <stdexcept>

namespace mapper::testing {
namespace {

std::string Base64(const std::string& bytes) {
  constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t k = 0; k < bytes.size(); k += 3) {
    std::uint32_t group = static_cast<unsigned char>(bytes[k]) << 16;
    if (k + 1 < bytes.size()) {
      group |= static_cast<unsigned char>(bytes[k + 1]) << 8;
    }
    if (k + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[k + 2]);
    text += kDigits[group >> 18];
    text += kDigits[(group >> 12) & 63];
    text += k + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
    text += k + 2 < bytes.size() ? kDigits[group & 63] : '=';
  }
  return text;
}

// zlib's stream, or with a gzip header and trailer.
std::string Compressed(const std::string& bytes, bool gzip) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  std::string out(deflateBound(&stream, bytes.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

std::string Data(const TiledLayerJson& layer) {
  if (layer.compression.empty()) {
    std::string text = "[";
    for (std::size_t k = 0; k < layer.gids.size(); ++k) {
      text += (k > 0 ? ", " : "") + std::to_string(layer.gids[k]);
    }
    return text + "]";
  }
  std::string bytes;
  for (const std::uint32_t gid : layer.gids) {
    for (int shift = 0; shift < 32; shift += 8) {
      bytes += static_cast<char>((gid >> shift) & 0xFF);
    }
  }
  if (layer.compression != "none") {
    bytes = Compressed(bytes, layer.compression == "gzip");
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
  if (layer.gids.empty()) {
    text +=
        " \"draworder\":\"topdown\", \"objects\":[], \"type\":\"objectgroup\",";
  } else {
    if (layer.compression != "" && layer.compression != "none") {
      text += " \"compression\":\"" + layer.compression + "\",";
    }
    text += " \"data\":" + Data(layer) + ",";
    if (!layer.compression.empty()) text += " \"encoding\":\"base64\",";
    text += " \"height\":" + std::to_string(map.height) + ",";
  }
  text += " \"id\":" + std::to_string(id) + ", \"name\":\"" + layer.name +
          "\", \"opacity\":1,";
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
    if (tile.character) {
      text += "{\"name\":\"character\", \"type\":\"string\", \"value\":\"" +
              *tile.character + "\"}, ";
    }
    text += IntProperty("value", tile.value) + "]}";
  }
  return text + "], \"tilewidth\":28";
}

}  // namespace

std::string TiledMapText(const TiledMapJson& map) {
  std::string text =
      "{ \"compressionlevel\":-1,\n \"height\":" + std::to_string(map.height) +
      ",\n \"hexsidelength\":16,\n \"infinite\":false,\n"
      " \"layers\":[";
  for (std::size_t k = 0; k < map.layers.size(); ++k) {
    text += (k > 0 ? ", " : "") +
            Layer(map.layers[k], static_cast<int>(k + 1), map);
  }
  text += "],\n \"nextlayerid\":" + std::to_string(map.layers.size() + 1) +
          ",\n \"nextobjectid\":1,\n \"orientation\":\"hexagonal\",\n"
          " \"renderorder\":\"right-down\",\n \"staggeraxis\":\"" +
          map.stagger_axis + "\",\n \"staggerindex\":\"" + map.stagger_index +
          "\",\n \"tiledversion\":\"1.8.2\",\n \"tileheight\":32,\n"
          " \"tilesets\":[";
  for (std::size_t k = 0; k < map.tilesets.size(); ++k) {
    const TiledTilesetJson& tileset = map.tilesets[k];
    text += std::string(k > 0 ? ",\n" : "\n") +
            " {\"firstgid\":" + std::to_string(tileset.first_gid) + ",";
    text += tileset.source.empty() ? TilesetFields(tileset)
                                   : " \"source\":\"" + tileset.source + "\"";
    text += "}";
  }
  return text +
         "],\n \"tilewidth\":28,\n \"type\":\"map\",\n"
         " \"version\":\"1.8\",\n \"width\":" +
         std::to_string(map.width) + "\n}";
}

std::string TiledTilesetText(const TiledTilesetJson& tileset) {
  return "{" + TilesetFields(tileset) +
         ", \"tiledversion\":\"1.8.2\", \"type\":\"tileset\", "
         "\"version\":\"1.8\"}";
}

}  // namespace mapper::testing
