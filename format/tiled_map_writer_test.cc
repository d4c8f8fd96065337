#include "format/tiled_map_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/tiled_cells_reader.h"
#include "format/tiled_kept_parts.h"
#include "format/tiled_map_reader.h"

namespace mapper {
namespace {

class CellsSink final : public TiledCellSink {
 public:
  void Cells(SegmentKind layer, std::span<const std::uint32_t> gids) override {
    cells[layer].insert(cells[layer].end(), gids.begin(), gids.end());
  }
  PerSegment<std::vector<std::uint32_t>> cells;
};

BlockSource WholeText(const std::string& text) {
  return [&text, given = false]() mutable -> std::string_view {
    if (given) return {};
    given = true;
    return text;
  };
}

// A 4 x 3 map whose segments' characters are given row by row.
TiledMapLayout Layout() {
  TiledMapLayout layout;
  layout.size = {4, 3};
  layout.layout = Layout::kEvenQ;
  layout.tile_width = 32;
  layout.tile_height = 28;
  layout.hex_side = 16;
  layout.tiles[SegmentKind::kTerrain] = {{'.', 0, "clear", "tiles/t0.svg"},
                                         {0xB1, 7, "wood", "tiles/t7.svg"}};
  layout.tiles[SegmentKind::kObject] = {{' ', 0, "nothing", "tiles/o0.svg"},
                                        {'"', 3, "town \"A\"\\", "o3.svg"}};
  layout.tiles[SegmentKind::kVehicle] = {{' ', -1, "", "tiles/v.svg"},
                                         {'A', 0x105, "tank", "tiles/v1.svg"}};
  layout.empty[SegmentKind::kObject] = 0;
  layout.empty[SegmentKind::kVehicle] = -1;
  return layout;
}

const std::string kTerrain = "..\xB1\xB1.\xB1..\xB1\xB1\xB1.";
const std::string kObjects = "  \"      \"  ";
const std::string kVehicles = "A          A";

std::string Written(const TiledMapLayout& layout, std::size_t block) {
  MemorySink sink;
  TiledMapWriter writer(layout, sink);
  const std::string codes = kTerrain + kObjects + kVehicles;
  for (std::size_t k = 0; k < codes.size(); k += block) {
    writer.Cells(std::string_view(codes).substr(k, block));
  }
  writer.Finish();
  return sink.bytes();
}

TEST(TiledMapWriterTest, WritesWhatTheReaderReadsBack) {
  const TiledMapLayout layout = Layout();
  const std::string text = Written(layout, 5);
  EXPECT_EQ(Written(layout, 1), text);
  const TiledMap map = ReadTiledMap("M.tmj", WholeText(text), nullptr);
  CellsSink sink;
  ReadTiledCells("M.tmj", map, WholeText(text), sink);

  EXPECT_EQ(map.width, 4);
  EXPECT_EQ(map.height, 3);
  EXPECT_EQ(map.orientation, "hexagonal");
  EXPECT_EQ(map.layout, Layout::kEvenQ);
  EXPECT_FALSE(map.SegmentLayer(SegmentKind::kTerrain).empty);
  EXPECT_EQ(map.SegmentLayer(SegmentKind::kObject).empty, 0);
  EXPECT_EQ(map.SegmentLayer(SegmentKind::kVehicle).empty, -1);
  EXPECT_EQ(map.layers.size(), 3u);
  for (const SegmentKind kind : kSegmentKinds) {
    SCOPED_TRACE(Traits(kind).keyword);
    const std::string& codes = kind == SegmentKind::kTerrain  ? kTerrain
                               : kind == SegmentKind::kObject ? kObjects
                                                              : kVehicles;
    // Each cell's tile gives back its character, an empty cell the value
    // its layer's `empty` names.
    std::string read;
    for (const std::uint32_t gid : sink.cells[kind]) {
      if (gid == 0) {
        for (const TiledTileEntry& tile : layout.tiles[kind]) {
          if (tile.value == map.SegmentLayer(kind).empty) read += tile.code;
        }
        continue;
      }
      const TiledTileset* tileset = map.TilesetOf(gid);
      ASSERT_NE(tileset, nullptr);
      EXPECT_EQ(tileset->name, Traits(kind).keyword);
      read += static_cast<char>(tileset->TileOf(gid)->code);
    }
    EXPECT_EQ(read, codes);
    // Every tile of the table, with its properties.
    const TiledTileset& tileset = *map.TilesetNamed(Traits(kind).keyword);
    ASSERT_EQ(tileset.tiles.size(), layout.tiles[kind].size());
    for (std::size_t id = 0; id < tileset.tiles.size(); ++id) {
      const TiledTileEntry& entry = layout.tiles[kind][id];
      EXPECT_EQ(tileset.tiles[id].code, entry.code);
    }
  }
  // Empty cells are written empty: none of the vehicles' blanks is a tile.
  EXPECT_EQ(std::count(sink.cells[SegmentKind::kVehicle].begin(),
                       sink.cells[SegmentKind::kVehicle].end(), 0u),
            10);
}

// The designer's parts come back where they were, the segments' tilesets
// after a tileset of the designer's that begins where they would; each
// segment layer records the cells written.
TEST(TiledMapWriterTest, WritesTheKeptPartsBackAndRecordsTheCells) {
  TiledMapLayout layout = Layout();
  TiledKeptParts& kept = layout.kept;
  kept.layers[0] = {
      R"({"id":5,"name":"below","opacity":0.25,"type":"imagelayer"})"};
  kept.layers[3] = {
      R"({"data":[2,0,0,0,0,0,0,0,0,0,0,3],"height":3,"id":8,"name":"top",)"
      R"("type":"tilelayer","width":4})"};
  kept.segments[SegmentKind::kTerrain] = {
      7,
      {{"offsetx", "1.5"}, {"visible", "false"}},
      {R"({"name":"note","type":"string","value":"x"})"},
      std::nullopt};
  kept.map_members = {
      {"backgroundcolor", R"("#112233")"},
      {"properties", R"([{"name":"author","type":"string","value":"ann"}])"}};
  kept.tilesets = {{2, 4, R"({"firstgid":2,"name":"marks","tilecount":2})"}};
  kept.next_layer_id = 9;
  kept.next_object_id = 3;
  const std::string text = Written(layout, 5);
  const TiledMap map = ReadTiledMap("M.tmj", WholeText(text), nullptr);
  EXPECT_EQ(map.TilesetNamed("TERRAIN")->first_gid, 4u);
  CellsSink sink;
  ReadTiledCells("M.tmj", map, WholeText(text), sink);
  TiledKeptParts read = ReadTiledKeptParts("M.tmj", map, WholeText(text));

  TiledKeptParts expected = kept;
  // What the export wrote of its own is the designer's to change now.
  expected.segments[SegmentKind::kTerrain].members = {
      {"offsetx", "1.5"}, {"opacity", "1"}, {"visible", "false"}};
  expected.segments[SegmentKind::kObject] = {
      2, {{"opacity", "1"}, {"visible", "true"}}, {}, {}};
  expected.segments[SegmentKind::kVehicle] = {
      3, {{"opacity", "1"}, {"visible", "true"}}, {}, {}};
  for (const SegmentKind kind : kSegmentKinds) {
    CellsRecord record;
    record.Add(sink.cells[kind]);
    expected.segments[kind].record = record.Text();
  }
  EXPECT_EQ(read, expected);
}

TEST(TiledMapWriterTest, WritesARowOfCellsALineAndTheTilesAsTiledDoes) {
  const std::string text = Written(Layout(), 7);
  // Terrain gids 1 and 2, a line per map row.
  EXPECT_NE(text.find("\n    1,1,2,2,\n    1,2,1,1,\n    2,2,2,1\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("staggeraxis": "x",)"), std::string::npos);
  EXPECT_NE(text.find(R"("image": "tiles/t7.svg",)"), std::string::npos);
  // The glyph as UTF-8.
  EXPECT_NE(text.find("\"value\": \"\u2592\""), std::string::npos);
}

}  // namespace
}  // namespace mapper
