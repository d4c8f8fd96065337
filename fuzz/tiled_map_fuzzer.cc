// The Tiled map reader on any text, read in small blocks: what the map says
// besides its cells, then the cells of its three segment layers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/stop.h"
#include "format/tiled_cells_reader.h"
#include "format/tiled_map_reader.h"
#include "fuzz/fuzz_support.h"

namespace {

// Small blocks, so that numbers, strings and base64 fall across them.
mapper::BlockSource SmallBlocks(std::string_view text) {
  return [text, next = std::size_t{0}]() mutable {
    const std::string_view block = text.substr(std::min(next, text.size()), 5);
    next += block.size();
    return block;
  };
}

// Checks what the reader promises of each cell it gives.
class CheckedCells final : public mapper::TiledCellSink {
 public:
  explicit CheckedCells(const mapper::TiledMap& map) : map_(map) {}
  void Cells(mapper::SegmentKind layer,
             std::span<const std::uint32_t> gids) override {
    for (const std::uint32_t gid : gids) {
      if ((gid & mapper::kTiledFlipBits) != 0) {
        mapper::fuzz::Fail("a cell keeps its flip bits");
      }
      if (gid != 0 && map_.TilesetOf(gid) == nullptr) {
        mapper::fuzz::Fail("a cell's tile is of no tileset");
      }
    }
    counts_[mapper::Index(layer)] += gids.size();
  }
  // Each layer gives as many cells as the map has.
  void CheckCounts() const {
    const auto cells = static_cast<std::uint64_t>(map_.width) *
                       static_cast<std::uint64_t>(map_.height);
    for (const std::uint64_t count : counts_) {
      if (count != cells) mapper::fuzz::Fail("a layer's cells are miscounted");
    }
  }

 private:
  const mapper::TiledMap& map_;
  std::uint64_t counts_[3] = {};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace mapper;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    // Every tileset file it names a tileset of that name and no tiles, so
    // that a map of the export's, whose tilesets are the palette's files,
    // reads on to its cells.
    const TiledMap map = ReadTiledMap(
        "37.tmj", SmallBlocks(text),
        [](const std::string& source) -> std::optional<BlockSource> {
          return [file = "{\"name\": \"" + source + "\"}",
                  given = false]() mutable -> std::string_view {
            if (given) return {};
            given = true;
            return file;
          };
        });
    CheckedCells cells(map);
    ReadTiledCells("37.tmj", map, SmallBlocks(text), cells);
    cells.CheckCounts();
  } catch (const Refusal&) {
    // Not a Tiled map the programs take: each refusal is one row.
  }
  return 0;
}
