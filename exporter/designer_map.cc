/*
 * Reads the Tiled map that an export is about to replace, gathers the parts to keep and counts the
 * cells whose painting would be lost. KeepDesignerParts goes through the map file in three steps:
 * its structure, the kept parts, then the cells, which are streamed into a PaintingCount. That
 * sink compares each piece with the mission and builds a record of each layer beside it. Once all
 * cells are in, its counts decide between returning the kept parts and refusing the export.
 */
#include "exporter/designer_map.h"

#include <climits>
#include <optional>
#include <vector>

#include "base/stop.h"
#include "files/file_access.h"
#include "files/file_blocks.h"
#include "files/tileset_file.h"
#include "format/tiled_cells_reader.h"
#include "format/tiled_cells_record.h"
#include "format/tiled_json_walk.h"
#include "format/tiled_map_reader.h"

namespace mapper::exporter {
namespace {

// Lies outside the range of std::int16_t, so it equals no mission value: a cell without a value
// always counts as differing.
constexpr int kNoValue = INT_MIN;
int OrNoValue(std::optional<std::int16_t> value) {
  return value ? *value : kNoValue;
}
// The ids of a segment's tileset whose values are looked up once: every id
// of the palette.
constexpr std::uint32_t kCachedTiles = 65536;

// Counts, layer by layer, the cells that differ from the mission, and
// makes each layer's record of its cells as the export makes it.
class PaintingCount final : public TiledCellSink {
 public:
  // Each layer's record made as the one it holds was.
  PaintingCount(const TiledMap& map, const TiledKeptParts& kept,
                MissionReader& mission, MapSize size,
                const SegmentTables& tables)
      : map_(map),
        kept_(kept),
        mission_(mission),
        size_(size),
        tables_(tables),
        aligned_(map.width == size.width && map.height == size.height) {
    for (const SegmentKind kind : kSegmentKinds) {
      records_[kind] = CellsRecord::Like(kept.segments[kind].record);
    }
  }

  // The cursor only moves forward, so the pieces of a layer have to come in hexagon order, and one
  // layer has to end before the next begins; returning to an earlier layer would compare from its
  // first hexagon again.
  void Cells(SegmentKind kind, std::span<const std::uint32_t> gids) override {
    // Comes before the size check, because Painting compares the records of a map of another size
    // too.
    records_[kind].Add(gids);
    // With other dimensions cell k and hexagon k are different places, so every cell counts and
    // the mission is not read.
    if (!aligned_) {
      differing_[kind] += gids.size();
      return;
    }
    // kind_ starts out as terrain, so the empty cursor is what starts the first layer if that is
    // terrain.
    if (!cursor_ || kind != kind_) Start(kind);
    values_.resize(gids.size());
    cursor_->Next(values_);
    for (std::size_t k = 0; k < gids.size(); ++k) {
      if (ValueOf(gids[k]) != values_[k]) ++differing_[kind];
    }
  }

  // The painting not yet imported in a layer.
  std::size_t Painting(SegmentKind kind) const {
    // Equal records mean the cells are still as the last export wrote them, so differences come
    // from a changed mission and not from painting. If 5 cells differ that way and one more is
    // painted, the records no longer match and all 6 count. Valid only after the layer's last
    // piece.
    return kept_.segments[kind].record == records_[kind].Text()
               ? 0
               : differing_[kind];
  }

 private:
  void Start(SegmentKind kind) {
    // Set before the loop below, since ValueOfTile picks the translation table by it.
    kind_ = kind;
    cursor_.emplace(mission_.Segment(kind, size_));
    const TiledLayer& layer = map_.SegmentLayer(kind);
    own_ = map_.TilesetNamed(layer.name);
    own_gids_ = own_ != nullptr ? map_.GidsOf(*own_) : TiledGids();
    empty_ = OrNoValue(HexagonValue(layer.empty));
    // Overwrites the values of the layer before; ids without a tile stay at kNoValue.
    values_of_ids_.assign(kCachedTiles, kNoValue);
    if (own_ == nullptr) return;
    for (const TiledTile& tile : own_->tiles) {
      if (tile.id < kCachedTiles) values_of_ids_[tile.id] = ValueOfTile(&tile);
    }
  }
  // Taken as the import takes it (TakenByImport).
  int ValueOfTile(const TiledTile* tile) const {
    if (tile == nullptr) return kNoValue;
    const std::optional<TakenTile> taken =
        TakenByImport(*tile, tables_[kind_].values);
    return taken ? taken->value : kNoValue;
  }
  // The value the import would give the cell; kNoValue for none.
  int ValueOf(std::uint32_t gid) const {
    // Gid 0 is Tiled's empty cell, which stands for the layer's own empty value, if it has one.
    if (gid == 0) return empty_;
    // A tile from a tileset other than the layer's own has no value and so differs from any
    // mission value.
    if (!own_gids_.Hold(gid)) return kNoValue;
    // Gids count on from the tileset's first: with a first gid of 257, gid 300 is id 43. Ids past
    // the cache are looked up cell by cell.
    const std::uint32_t id = gid - own_gids_.first;
    if (id < kCachedTiles) return values_of_ids_[id];
    return ValueOfTile(own_->TileOf(gid));
  }

  const TiledMap& map_;
  const TiledKeptParts& kept_;
  MissionReader& mission_;
  const MapSize size_;
  const SegmentTables& tables_;
  const bool aligned_;  // the map the mission's size
  PerSegment<CellsRecord> records_;
  PerSegment<std::size_t> differing_{};
  SegmentKind kind_ = SegmentKind::kTerrain;
  std::optional<SegmentCursor> cursor_;
  const TiledTileset* own_ = nullptr;
  TiledGids own_gids_;
  int empty_ = kNoValue;
  std::vector<int> values_of_ids_;
  std::vector<std::int16_t> values_;
};

// "3 hexagons of TERRAIN and 1 of VEHICLE"
std::string PaintingText(const PerSegment<std::size_t>& painting) {
  // Layers without painting are left out and only the first part names the hexagons. The text is
  // empty when no layer has any, which the caller takes as nothing to refuse.
  std::vector<std::string> parts;
  for (const SegmentKind kind : kSegmentKinds) {
    if (painting[kind] == 0) continue;
    parts.push_back(
        std::to_string(painting[kind]) +
        (parts.empty() ? painting[kind] == 1 ? " hexagon of " : " hexagons of "
                       : " of ") +
        std::string(Traits(kind).keyword));
  }
  std::string text;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k > 0) text += k + 1 == parts.size() ? " and " : ", ";
    text += parts[k];
  }
  return text;
}

}  // namespace

TiledKeptParts KeepDesignerParts(const std::string& map_name,
                                 MissionReader& mission, MapSize size,
                                 const SegmentTables& tables,
                                 bool discard_painting,
                                 const PerSegment<std::string>& palette_files) {
  // Anything but a regular file holds no designer's work, so nothing is kept.
  if (KindOf(map_name) != FileKind::kRegular) return {};
  const TilesetFiles tileset_files =
      [&](const std::string& source) -> std::optional<BlockSource> {
    const std::optional<std::string> name = TilesetFileName(map_name, source);
    if (!name) return std::nullopt;
    return FileBlockSource(*name);
  };
  TiledKeptParts kept;
  PerSegment<std::size_t> painting{};
  try {
    const TiledMap map =
        ReadTiledMap(map_name, FileBlockSource(map_name), tileset_files);
    kept = ReadTiledKeptParts(map_name, map, FileBlockSource(map_name),
                              palette_files);
    // Needs the kept parts first, as they hold the records that the cells are compared with.
    PaintingCount count(map, kept, mission, size, tables);
    ReadTiledCells(map_name, map, FileBlockSource(map_name), count);
    for (const SegmentKind kind : kSegmentKinds) {
      painting[kind] = count.Painting(kind);
    }
  } catch (const Refusal& refusal) {
    // Parts read before the failure are dropped as well, so an unreadable map is replaced whole.
    if (discard_painting) return {};
    RefuseTiled(refusal.what(),
                " The export would write over the map, and the designer's "
                "work in it: mend it, or export with --discard-painting to "
                "write the mission's map in its place; nothing is written.");
  }
  const std::string text = PaintingText(painting);
  // Discarding gives up the painting only; the other kept parts of a readable map are still
  // returned.
  if (discard_painting || text.empty()) return kept;
  // The verb follows the sum over the layers: one terrain and one object hexagon make 2, so
  // "differ".
  const bool one = painting[SegmentKind::kTerrain] +
                       painting[SegmentKind::kObject] +
                       painting[SegmentKind::kVehicle] ==
                   1;
  RefuseTiled("Tiled map " + map_name,
              " holds painting not yet imported: " + text +
                  (one ? " differs" : " differ") +
                  " from the mission and from what the last export "
                  "wrote. Import it first (mapimport --tiled), or export with "
                  "--discard-painting to write the mission's map over it; "
                  "nothing is written.");
}

}  // namespace mapper::exporter
