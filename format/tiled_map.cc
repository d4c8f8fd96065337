/*
 * Answers questions about a map already read: which tileset and tile a gid belongs to, which
 * layers are not segments, and what the import takes a tile for. The gid lookups are binary
 * searches that rely on the ascending order of `tilesets` and `tiles`. Returned pointers point
 * into those vectors.
 */
#include "format/tiled_map.h"

#include <algorithm>

namespace mapper {

const TiledTile* TiledTileset::TileOf(std::uint32_t gid) const {
  // With first gid 196609 and ids 0 and 9 listed, gid 196618 finds id 9, while 196612 stops at 9
  // looking for 3 and gives nullptr.
  const std::uint32_t id = gid - first_gid;
  const auto tile = std::lower_bound(
      tiles.begin(), tiles.end(), id,
      [](const TiledTile& a, std::uint32_t b) { return a.id < b; });
  return tile != tiles.end() && tile->id == id ? &*tile : nullptr;
}

const TiledTileset* TiledMap::TilesetOf(std::uint32_t gid) const {
  const auto after = std::upper_bound(
      tilesets.begin(), tilesets.end(), gid,
      [](std::uint32_t a, const TiledTileset& b) { return a < b.first_gid; });
  return after == tilesets.begin() ? nullptr : &*(after - 1);
}

TiledGids TiledMap::GidsOf(const TiledTileset& tileset) const {
  // Takes the index from the address, so the tileset must be an element of this map, not a copy.
  const auto next = static_cast<std::size_t>(&tileset - tilesets.data()) + 1;
  const std::uint64_t end = next < tilesets.size() ? tilesets[next].first_gid
                                                   : std::uint64_t{1} << 32;
  return {tileset.first_gid, end};
}

const TiledTileset* TiledMap::TilesetNamed(std::string_view name) const {
  const auto found =
      std::find_if(tilesets.begin(), tilesets.end(),
                   [&](const TiledTileset& t) { return t.name == name; });
  return found != tilesets.end() ? &*found : nullptr;
}

std::vector<std::string> TiledMap::OtherLayers() const {
  std::vector<std::string> names;
  for (std::size_t k = 0; k < layers.size(); ++k) {
    const bool segment = std::find(segment_layers.begin(), segment_layers.end(),
                                   k) != segment_layers.end();
    // Groups are passed over, but the layers in them have entries of their own.
    if (!segment && layers[k].type != "group") names.push_back(layers[k].name);
  }
  return names;
}

std::optional<TakenTile> TakenByImport(const TiledTile& tile,
                                       const TableValues& table) {
  if (tile.ValueOnly()) {
    // 40000 does not fit 16 bits, so such a tile is not taken.
    const std::optional<std::int16_t> value = HexagonValue(tile.value);
    if (!value) return std::nullopt;
    return TakenTile{*value, std::nullopt};
  }
  // Must come before the code is used as an index.
  if (tile.code < 0) return std::nullopt;
  const std::int16_t value = table[static_cast<std::size_t>(tile.code)];
  if (!StandsForValue(value)) return std::nullopt;
  return TakenTile{value, static_cast<unsigned char>(tile.code)};
}

}  // namespace mapper
