/*
 * Streams the cells of the segment layers that a sink wants out of the map's JSON. CellsPass sets
 * up a CellCollector for each such layer, fed directly from an array or through Base64LayerData
 * from a string. The collector hands its blocks to the sink as they come, so a refusal can follow
 * cells that the sink already has. ReadTiledCells checks at the end that each wanted segment was
 * read.
 */
#include "format/tiled_cells_reader.h"

#include <array>
#include <memory>

#include "format/map_block.h"
#include "format/tiled_json_walk.h"
#include "format/tiled_layer_data.h"

namespace mapper {
namespace {

std::string SegmentName(SegmentKind kind) {
  return std::string(Traits(kind).keyword);
}

// Takes one segment layer's gids as its data gives them: clears the flip
// bits, checks each against the tilesets and the count against the map,
// and passes them on a block at a time.
class CellCollector final : public GidReceiver {
 public:
  CellCollector(const std::string& place, const TiledMap& map, SegmentKind kind,
                TiledCellSink& cells)
      : place_(place + ", layer " + SegmentName(kind)),
        map_(map),
        kind_(kind),
        cells_(cells),
        needed_(static_cast<std::size_t>(map.width * map.height)) {}

  const std::string& place() const { return place_; }
  SegmentKind kind() const { return kind_; }

  // A span of any length goes on in pieces that fit block_: 10000 gids make 4096, 4096 and 1808.
  void Gids(std::span<const std::uint32_t> gids) override {
    while (!gids.empty()) {
      const std::size_t size = std::min(gids.size(), block_.size());
      PassOn(gids.first(size));
      gids = gids.subspan(size);
    }
  }
  // Catches a layer with too few cells; one with too many has already been refused in PassOn.
  void Finish() const {
    if (given_ != needed_) WrongCount(given_);
  }

 private:
  void PassOn(std::span<const std::uint32_t> gids) {
    for (std::size_t k = 0; k < gids.size(); ++k) {
      const std::uint32_t gid = gids[k] & ~kTiledFlipBits;
      block_[k] = gid;
      // Gid 0, Tiled's empty cell, belongs to no tileset. The tilesets are searched only when a
      // gid lies outside the range of the last one found; given_ + k is the cell's index in the
      // whole layer.
      if (gid != 0 && !last_.Hold(gid)) Resolve(gid, given_ + k);
    }
    // Checked before the sink is called, so it never gets more cells of a layer than the map has.
    if (given_ + gids.size() > needed_) WrongCount(given_ + gids.size());
    cells_.Cells(kind_, std::span(block_).first(gids.size()));
    given_ += gids.size();
  }
  void Resolve(std::uint32_t gid, std::size_t index) {
    const TiledTileset* tileset = map_.TilesetOf(gid);
    if (tileset == nullptr) {
      RefuseTiled(
          place_,
          ", " + HexagonPlace(index, static_cast<std::size_t>(map_.width)) +
              ": tile " + std::to_string(gid) +
              " is in no tileset of the map.");
    }
    last_ = map_.GidsOf(*tileset);
  }
  // A layer that is too long is refused at the block that overruns, before its full length is
  // known, so the message says "more than"; for one that is too short the count is exact.
  [[noreturn]] void WrongCount(std::size_t given) const {
    RefuseTiled(place_,
                ": it has " +
                    (given > needed_ ? "more than " + std::to_string(needed_)
                                     : std::to_string(given)) +
                    " cells; the map has " + SizeText(map_.width, map_.height) +
                    ".");
  }

  const std::string place_;
  const TiledMap& map_;
  const SegmentKind kind_;
  TiledCellSink& cells_;
  const std::size_t needed_;
  // The gids of the last cell's tileset.
  TiledGids last_;
  // Overwritten from the start by each PassOn, so the span handed to the sink holds its cells only
  // during that call.
  std::array<std::uint32_t, 4096> block_;
  std::size_t given_ = 0;
};

// The second pass over a map: the segment layers' data, in whatever form
// the first pass found it, to the sink.
class CellsPass final : public TiledPass {
 public:
  CellsPass(const std::string& place, const TiledMap& map, TiledCellSink& cells)
      : place_(place), map_(map), cells_(cells) {}

  void Started(std::span<TiledLevel> open) override {
    if (open.back().frame == TiledFrame::kLayer) {
      open.back().item = layers_seen_++;
    }
  }
  void Value(const TiledLevel&, const JsonScalar&) override {}
  StringCharacters* StringData(std::size_t layer) override {
    if (!Collect(layer, false)) return nullptr;
    base64_ = std::make_unique<Base64LayerData>(
        collector_->place(), !map_.layers[layer].compression.empty(),
        *collector_);
    return base64_.get();
  }
  // Drops the collector without finishing it: its count is not checked and its segment is not
  // marked as read.
  void NoStringData() override {
    base64_.reset();
    collector_.reset();
  }
  GidReceiver* ArrayData(std::size_t layer) override {
    return Collect(layer, true) ? collector_.get() : nullptr;
  }
  void DataEnded(std::size_t, bool) override {
    if (!collector_) return;
    // The decoder finishes first, so that any gids it still hands on are in before the collector
    // checks its count.
    if (base64_) base64_->Finish();
    base64_.reset();
    collector_->Finish();
    read_[collector_->kind()] = true;
    collector_.reset();
  }

  bool read(SegmentKind kind) const { return read_[kind]; }

 private:
  // Whether the layer's data, in the form given, is a segment's that the
  // sink takes: then a collector takes it.
  bool Collect(std::size_t layer, bool array) {
    // A layer recorded as base64 is taken only from a string, any other only from an array.
    if (layer >= map_.layers.size() || map_.layers[layer].base64 == array) {
      return false;
    }
    for (const SegmentKind kind : kSegmentKinds) {
      if (map_.segment_layers[kind] == layer && cells_.Takes(kind)) {
        collector_ =
            std::make_unique<CellCollector>(place_, map_, kind, cells_);
        return true;
      }
    }
    return false;
  }

  const std::string& place_;
  const TiledMap& map_;
  TiledCellSink& cells_;
  std::size_t layers_seen_ = 0;
  std::unique_ptr<CellCollector> collector_;
  std::unique_ptr<Base64LayerData> base64_;
  PerSegment<bool> read_{};
};

}  // namespace

void ReadTiledCells(const std::string& map_name, const TiledMap& map,
                    BlockSource blocks, TiledCellSink& cells) {
  const std::string place = "Tiled map " + map_name;
  CellsPass pass(place, map, cells);
  WalkTiledJson(TiledFrame::kMap, place, std::move(blocks), pass);
  for (const SegmentKind kind : kSegmentKinds) {
    // Can be asked only once the walk is over: a segment is marked when its collector has finished
    // with the right count.
    if (cells.Takes(kind) && !pass.read(kind)) {
      RefuseTiled(place, ", layer " + SegmentName(kind) + ": it has no data.");
    }
  }
}

}  // namespace mapper
