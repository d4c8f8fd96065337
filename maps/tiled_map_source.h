#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/run_lock.h"
#include "format/tiled_map.h"
#include "maps/map_source.h"

namespace mapper {

// The three maps as the layers TERRAIN, OBJECT and VEHICLE of a Tiled map
// (.tmj): a cell's tile, of its layer's tileset (TilesetOf), gives its
// character (the tile's `character`), an empty cell the character the table
// gives its layer's `empty` value (the lowest such code), so that the
// conversion is that of the ASCII maps; a value-only tile (a `value`, no
// `character`) gives its value straight away. The file is read a block at a
// time: one pass takes the segments whose layers follow one another in it in
// the segments' order (all three, as the export writes them); a layer that
// comes before the last one's waits for another pass.
class TiledMapSource final : public MapSource {
 public:
  explicit TiledMapSource(std::string name) : name_(std::move(name)) {}
  // The Tiled map of a map base: base.tmj.
  static std::unique_ptr<MapSource> Of(std::string_view base);

  std::vector<std::string> Files() const override { return {name_}; }
  bool Present() const override;
  // Tiled's XML map of its base, newer or in its place.
  void RefuseNewerForm() const override;
  // The designer's own layers, which the import leaves alone.
  void TellLeftAlone(Console& console) const override;
  // The map's stagger.
  std::optional<Layout> StatedLayout() const override { return map_.layout; }

 private:
  // Reads the map but for its cells, with its tileset files (relative to
  // the map's folder), each under a shared lock held while the source
  // lives. Refuses a map of another size than the mission's.
  void Opened() override;
  // Refuses a cell painted with another segment's tileset or with a tile
  // its tileset does not list, an empty cell where its layer has no `empty`
  // or the table no character of it, a tile whose `character` is not one
  // character with a value, a value-only tile whose `value` is beyond 16
  // bits, and one with neither.
  void Read(const PerSegment<MapConversion*>& conversions) const override;

  std::string name_;
  TiledMap map_;
  std::vector<std::unique_ptr<RunLock>> tileset_locks_;
};

}  // namespace mapper
