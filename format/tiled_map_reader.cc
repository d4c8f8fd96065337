/*
 * Fills a TiledMap from the JSON in a single walk, leaving the cells unread, and then hands it to
 * the checks. The walk reports objects' starts, values and ends to the pass, which appends an
 * entry for each layer and tileset as it opens and fills it by index. Keys may come in any order,
 * so whatever depends on several of them waits for the object's end or the end of the walk.
 * Tileset files are read as their tileset object closes, before the tilesets are sorted.
 */
#include "format/tiled_map_reader.h"

#include <algorithm>
#include <vector>

#include "format/tiled_map_checks.h"
#include "format/tiled_tileset_reader.h"

namespace mapper {
namespace {

// The first pass over a map: everything but its cells, which it skips.
class MapPass final : public TiledPass {
 public:
  MapPass(const std::string& place, TiledMap& map,
          const TilesetFiles& tileset_files)
      : place_(place), map_(map), tileset_files_(tileset_files) {}

  void Started(std::span<TiledLevel> open) override;
  void Ended(const TiledLevel& level,
             std::span<const TiledLevel> open) override;
  void Value(const TiledLevel& level, const JsonScalar& value) override;
  // Data given as a string is marked as base64 whatever `encoding` says; an array leaves the flag
  // alone.
  void DataEnded(std::size_t layer, bool string) override {
    if (string) map_.layers[layer].base64 = true;
  }

  // The layers whose `empty` is no int, refused where a segment's.
  const std::vector<std::size_t>& empty_not_int() const {
    return empty_not_int_;
  }
  // Right only after the walk, since either stagger key may be the map's last. Axis y with index
  // odd leaves both flags false, which calls LayoutShifting(false, true), the odd-row layout; a
  // map without the keys gets the same.
  Layout stagger() const { return LayoutShifting(columns_, !even_); }

 private:
  void MapValue(const std::string& key, const JsonScalar& value);
  void LayerValue(TiledLayer& layer, const std::string& key,
                  const JsonScalar& value);
  void ReadFile(TiledTileset& tileset);

  // These are references, so the name, the map and the file function must outlive the pass.
  const std::string& place_;
  TiledMap& map_;
  const TilesetFiles& tileset_files_;
  TilesetFields tileset_fields_;
  // The one property being read; Started clears it, so nothing carries over from the one before.
  TiledProperty property_;
  std::vector<std::size_t> empty_not_int_;
  bool columns_ = false;  // staggeraxis x
  bool even_ = false;     // staggerindex even
};

void MapPass::Started(std::span<TiledLevel> open) {
  TiledLevel& level = open.back();
  switch (level.frame) {
    case TiledFrame::kLayer:
      // The level keeps an index and not a pointer, since a group's inner layers are added while
      // the group is open and may move the vector's storage.
      level.item = map_.layers.size();
      map_.layers.emplace_back();
      break;
    case TiledFrame::kTileset:
      level.item = map_.tilesets.size();
      map_.tilesets.emplace_back();
      break;
    case TiledFrame::kProperty:
      property_ = TiledProperty();
      break;
    default:
      break;
  }
  tileset_fields_.Started(level.frame);
}

void MapPass::Ended(const TiledLevel& level, std::span<const TiledLevel> open) {
  switch (level.frame) {
    case TiledFrame::kProperty: {
      // The entry before the last is the object that holds the property. Its name and value may
      // come in either order, so they are judged together here.
      const TiledLevel& owner = open[open.size() - 2];
      if (owner.frame == TiledFrame::kTile) {
        tileset_fields_.TilePropertyEnded();
      } else if (owner.frame == TiledFrame::kLayer &&
                 property_.name == "empty") {
        // Refused once the layer turns out to be a segment's.
        if (!property_.integer) empty_not_int_.push_back(owner.item);
        map_.layers[owner.item].empty = property_.integer;
      }
      break;
    }
    case TiledFrame::kTile:
      tileset_fields_.TileEnded(map_.tilesets[open[open.size() - 2].item]);
      break;
    case TiledFrame::kTileset:
      tileset_fields_.TilesetEnded(map_.tilesets[level.item]);
      // `source` may be the tileset's last key, so the file is opened only now.
      ReadFile(map_.tilesets[level.item]);
      break;
    default:
      break;
  }
}

void MapPass::Value(const TiledLevel& level, const JsonScalar& value) {
  switch (level.frame) {
    case TiledFrame::kMap:
      MapValue(level.key, value);
      break;
    case TiledFrame::kLayer:
      LayerValue(map_.layers[level.item], level.key, value);
      break;
    case TiledFrame::kTileset:
      tileset_fields_.TilesetValue(level.key, value, map_.tilesets[level.item]);
      break;
    case TiledFrame::kProperty:
      property_.Take(level.key, value);
      tileset_fields_.TileValue(level, value);
      break;
    default:
      tileset_fields_.TileValue(level, value);
      break;
  }
}

void MapPass::MapValue(const std::string& key, const JsonScalar& value) {
  if (value.kind == JsonScalar::kInteger) {
    if (key == "width") map_.width = value.integer;
    if (key == "height") map_.height = value.integer;
  } else if (value.kind == JsonScalar::kNumber &&
             (key == "width" || key == "height")) {
    RefuseTiled(place_, ": its " + key + " is " + NumberText(value.number) +
                            ", which no map has.");
  } else if (value.kind == JsonScalar::kString) {
    if (key == "orientation") map_.orientation = value.text;
    if (key == "staggeraxis") columns_ = value.text == "x";
    if (key == "staggerindex") even_ = value.text == "even";
  } else if (key == "infinite" && value.kind == JsonScalar::kBool &&
             value.boolean) {
    RefuseTiled(place_,
                " is an infinite map; make it a map of fixed size (Map "
                "Properties, Infinite) and save it again.");
  }
}

void MapPass::LayerValue(TiledLayer& layer, const std::string& key,
                         const JsonScalar& value) {
  // Stored as it is and not judged yet, unlike the map's own fractional side: the layer may turn
  // out to be one the reading leaves alone.
  if (key == "width" || key == "height") {
    std::optional<double>& side = key == "width" ? layer.width : layer.height;
    if (value.kind == JsonScalar::kInteger) {
      side = static_cast<double>(value.integer);
    } else if (value.kind == JsonScalar::kNumber) {
      side = value.number;
    }
  }
  if (value.kind != JsonScalar::kString) return;
  if (key == "name") layer.name = value.text;
  if (key == "type") layer.type = value.text;
  if (key == "compression") layer.compression = value.text;
}

// A tileset that names a file takes its tiles from it.
void MapPass::ReadFile(TiledTileset& tileset) {
  if (tileset.source.empty()) return;
  // An empty std::function throws when called, so it is treated as finding no file.
  std::optional<BlockSource> blocks =
      tileset_files_ ? tileset_files_(tileset.source) : std::nullopt;
  if (!blocks) {
    RefuseTiled(place_,
                ": its tileset file " + tileset.source + " is missing.");
  }
  ReadTilesetFile(place_, std::move(*blocks), tileset);
}

}  // namespace

TiledMap ReadTiledMap(const std::string& map_name, BlockSource blocks,
                      const TilesetFiles& tileset_files) {
  const std::string place = "Tiled map " + map_name;
  TiledMap map;
  MapPass pass(place, map, tileset_files);
  WalkTiledJson(TiledFrame::kMap, place, std::move(blocks), pass);
  map.layout = pass.stagger();
  RefuseUnlessHexagonal(place, map);
  OrderTilesets(place, map);
  RefuseUnlessMapSized(place, map);
  // The layers come last, as they are held against the width and height just checked.
  FindSegmentLayers(place, map, pass.empty_not_int());
  return map;
}

}  // namespace mapper
