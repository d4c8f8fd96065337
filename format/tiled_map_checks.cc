/*
 * Settles what the cell reading relies on and turns down a map it could not use. The functions
 * take the map as the first pass left it and return, or refuse through RefuseTiled, which does not
 * return. Two of them also write to the map: the sorted tilesets with their tile counts, and the
 * index of each segment's layer. The size check comes before the layers are compared with that
 * size.
 */
#include "format/tiled_map_checks.h"

#include <algorithm>
#include <optional>

#include "format/map_block.h"
#include "format/tiled_json_walk.h"

namespace mapper {

void RefuseUnlessHexagonal(const std::string& place, const TiledMap& map) {
  // A map that does not say is taken as the hexagons it must be.
  if (map.orientation.empty() || map.orientation == "hexagonal") return;
  RefuseTiled(place, ": its orientation is " + map.orientation +
                         ", not hexagonal; make it a hexagonal map (Map "
                         "Properties, Orientation) and save it again.");
}

void OrderTilesets(const std::string& place, TiledMap& map) {
  // Of two of one first gid, Tiled takes the later's tiles: TilesetOf
  // finds it last.
  std::stable_sort(map.tilesets.begin(), map.tilesets.end(),
                   [](const TiledTileset& a, const TiledTileset& b) {
                     return a.first_gid < b.first_gid;
                   });
  // The sort makes the count simple: a missing one is the distance to the next first gid, so first
  // gids 1 and 5 give the first tileset 4 tiles, and the difference cannot be negative. The last
  // tileset has no next one and keeps its count unset.
  for (std::size_t k = 0; k < map.tilesets.size(); ++k) {
    TiledTileset& tileset = map.tilesets[k];
    if (!tileset.tile_count && k + 1 < map.tilesets.size()) {
      tileset.tile_count = map.tilesets[k + 1].first_gid - tileset.first_gid;
    }
    if (tileset.first_gid == 0) {
      RefuseTiled(place, ": tileset " + tileset.name + " has no firstgid.");
    }
    for (std::size_t j = 0; j < k; ++j) {
      if (map.tilesets[j].name == tileset.name) {
        RefuseTiled(place, ": two tilesets are named " + tileset.name + ".");
      }
    }
  }
}

void RefuseUnlessMapSized(const std::string& place, const TiledMap& map) {
  // Far beyond any mission, and a count of cells that cannot overflow.
  constexpr std::int64_t kMaxSide = std::int64_t{1} << 24;
  // Sides of at most 2^24 make at most 2^48 cells, which 64 bits hold.
  if (map.width <= 0 || map.height <= 0 || map.width > kMaxSide ||
      map.height > kMaxSide) {
    RefuseTiled(place, ": its width and height are not those of a map (" +
                           SizeText(map.width, map.height) + ").");
  }
}

void FindSegmentLayers(const std::string& place, TiledMap& map,
                       std::span<const std::size_t> empty_not_int) {
  for (const SegmentKind kind : kSegmentKinds) {
    const std::string name(Traits(kind).keyword);
    const std::string layer_place = place + ", layer " + name;
    std::optional<std::size_t> found;
    for (std::size_t k = 0; k < map.layers.size(); ++k) {
      if (map.layers[k].name != name) continue;
      if (found) RefuseTiled(place, ": two layers are named " + name + ".");
      found = k;
    }
    if (!found) RefuseTiled(place, " has no layer " + name + ".");
    const TiledLayer& layer = map.layers[*found];
    if (layer.type != "tilelayer") {
      RefuseTiled(layer_place, ": it is not a tile layer.");
    }
    // Compared as doubles, so that a layer's 3.5 or 1e30 can be told from the map's side and
    // printed; map sides up to 2^24 convert exactly. A side the layer leaves out counts as the
    // map's own.
    const double map_width = static_cast<double>(map.width);
    const double map_height = static_cast<double>(map.height);
    if (layer.width.value_or(map_width) != map_width ||
        layer.height.value_or(map_height) != map_height) {
      RefuseTiled(layer_place,
                  ": it is " + NumberText(layer.width.value_or(map_width)) +
                      " x " + NumberText(layer.height.value_or(map_height)) +
                      " hexagons; the map is " +
                      SizeText(map.width, map.height) + ".");
    }
    if (!layer.compression.empty() && layer.compression != "zlib" &&
        layer.compression != "gzip") {
      RefuseTiled(layer_place,
                  ": its data is compressed with " + layer.compression +
                      ", which is not read; choose zlib, gzip or no "
                      "compression for the layer format in Map Properties.");
    }
    if (std::find(empty_not_int.begin(), empty_not_int.end(), *found) !=
        empty_not_int.end()) {
      RefuseTiled(layer_place, ": its property \"empty\" is not an int.");
    }
    // An index into `map.layers`, so it holds only while that vector keeps its order.
    map.segment_layers[kind] = *found;
  }
}

}  // namespace mapper
