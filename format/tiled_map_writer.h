#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/byte_sink.h"
#include "format/layout.h"
#include "format/map_block.h"
#include "format/segment.h"
#include "format/tiled_cells_record.h"
#include "format/tiled_kept_parts.h"
#include "format/translation_table.h"

namespace mapper {

// What a Tiled map says besides its cells.
struct TiledMapLayout {
  MapSize size;
  // Tiled's stagger: rows (staggeraxis y) or columns (x) shifted, the odd
  // or the even ones.
  Layout layout = Layout::kOddR;
  // A tile's size and its hexagon's side, in pixels.
  int tile_width = 0;
  int tile_height = 0;
  int hex_side = 0;
  // Each segment's tileset file, as the map names it.
  PerSegment<std::string> tilesets;
  // What each character of each section stands for: a cell's tile is its
  // value's, whose id in the tileset is the value as an unsigned 16-bit
  // number.
  PerSegment<TableValues> values;
  // The value that an empty cell of the layer stands for, if any.
  PerSegment<std::optional<std::int16_t>> empty;
  // The designer's parts of the map being replaced, written again around
  // the segments; none for a new map.
  TiledKeptParts kept;
};

// Writes a Tiled JSON map (.tmj) as it is made, streaming: the three
// segments as tile layers TERRAIN, OBJECT and VEHICLE, bottom to top, each
// with its tileset file (TiledTilesetText); a layer with an `empty` value
// says so in its int property `empty` and leaves the cells of that value
// empty; its string property `exported` records the cells written
// (CellsRecord). The cells are a JSON array of gids, one map row per line,
// which Tiled keeps as it is (its "CSV" layer format) when it saves the map
// again. The designer's layers, members and tilesets that the layout keeps
// are written where they were, their JSON as it was. The segment tilesets'
// first gids are 65536 apart, room for every id a value can have, so that
// they never overlap however the tilesets grow: from 1, or after the
// designer's tilesets where those begin before they would end.
class TiledMapWriter {
 public:
  // Writes everything before the first cell.
  TiledMapWriter(const TiledMapLayout& layout, ByteSink& out);
  ~TiledMapWriter();

  // The characters of the hexagons, row by row, a block at a time: first
  // the terrain's, then the objects', then the vehicles'. Every one must
  // stand for a value in its segment's section.
  void Cells(std::string_view codes);
  // After the last vehicle hexagon.
  void Finish();

 private:
  class Json;
  void StartLayer();
  void EndLayer();
  // The designer's layers in a slot (0: below TERRAIN, ...).
  void KeptLayers(std::size_t slot);

  void WriteRow();

  // A cell's gid as it follows another in a row: ",12". Sixteen bytes,
  // room for any gid, so that one is copied in one store.
  struct alignas(16) CellText {
    char bytes[15];
    std::uint8_t size;  // 0 for a code without a tile
  };

  const TiledMapLayout& layout_;
  std::unique_ptr<Json> json_;
  PerSegment<std::array<CellText, 256>> cell_texts_{};
  PerSegment<std::array<std::uint32_t, 256>> gids_{};
  std::uint32_t first_gid_ = 1;
  CellsRecord record_;
  std::size_t layer_ = 0;
  std::size_t column_ = 0;
  std::size_t row_ = 0;
  // The row in hand, with room for a whole CellText past its last cell.
  std::string row_text_;
  std::size_t row_size_ = 0;
  // Its cells' gids, for the record.
  std::vector<std::uint32_t> row_gids_;
};

}  // namespace mapper
