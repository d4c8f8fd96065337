/*
 * Writes a small map and reads it back, through the map reader and as plain JSON, to check the
 * cells' gids, the designer's kept parts and the form of the text. Layout and three strings of
 * codes make up the shared map, and Written feeds them to a writer in blocks of a chosen size.
 * LayerGids and ExpectedGids give the two sides to compare. Layout returns a fresh object at each
 * call, so a test can change its own.
 */
#include "format/tiled_map_writer.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <map>
#include <string>
#include <vector>

#include "format/tiled_kept_parts.h"
#include "format/tiled_map_reader.h"
#include "format/tiled_tileset_writer.h"

namespace mapper {
namespace {

// Gives the text as one block, then empty views. The source refers to the text, which must outlive
// it.
BlockSource WholeText(const std::string& text) {
  return [&text, given = false]() mutable -> std::string_view {
    if (given) return {};
    given = true;
    return text;
  };
}

// Codes not listed hold kUnassignedCode rather than 0, since 0 is a value that a cell can have.
TableValues ValuesOf(
    std::initializer_list<std::pair<unsigned char, std::int16_t>> entries) {
  TableValues values;
  values.fill(kUnassignedCode);
  for (const auto& [code, value] : entries) values[code] = value;
  return values;
}

// A 4 x 3 map whose segments' characters are given row by row.
TiledMapLayout Layout() {
  TiledMapLayout layout;
  layout.size = {4, 3};
  layout.layout = Layout::kEvenQ;
  layout.tile_width = 32;
  layout.tile_height = 28;
  layout.hex_side = 16;
  layout.values[SegmentKind::kTerrain] = ValuesOf({{'.', 0}, {0xB1, 7}});
  layout.values[SegmentKind::kObject] = ValuesOf({{' ', 0}, {'"', 3}});
  layout.values[SegmentKind::kVehicle] =
      ValuesOf({{' ', -1}, {'A', 0x105}, {'B', -300}});
  for (const SegmentKind kind : kSegmentKinds) {
    layout.tilesets[kind] = "../T." + std::string(Traits(kind).word) + ".tsj";
  }
  // Terrain is given no empty value, so its '.' of value 0 is a tile, while an object's space of
  // value 0 is an empty cell.
  layout.empty[SegmentKind::kObject] = 0;
  layout.empty[SegmentKind::kVehicle] = -1;
  return layout;
}

// Each string has twelve characters, three rows of four. The dot after \xB1 ends the escape, which
// would take in a hex digit.
const std::string kTerrain = "..\xB1\xB1.\xB1..\xB1\xB1\xB1.";
const std::string kObjects = "  \"      \"  ";
const std::string kVehicles = "A   B      A";

const std::string& CodesOf(SegmentKind kind) {
  return kind == SegmentKind::kTerrain  ? kTerrain
         : kind == SegmentKind::kObject ? kObjects
                                        : kVehicles;
}

std::string Written(const TiledMapLayout& layout, std::size_t block) {
  MemorySink sink;
  TiledMapWriter writer(layout, sink);
  // One string for all segments lets a block run over the end of a row or a layer: in blocks of 5,
  // the third begins in the terrain and ends in the objects.
  const std::string codes = kTerrain + kObjects + kVehicles;
  for (std::size_t k = 0; k < codes.size(); k += block) {
    writer.Cells(std::string_view(codes).substr(k, block));
  }
  writer.Finish();
  return sink.bytes();
}

// The map's tileset files by their sources, without tiles: the reader
// takes their names.
std::map<std::string, std::string> TilesetTexts(const TiledMapLayout& layout) {
  std::map<std::string, std::string> texts;
  for (const SegmentKind kind : kSegmentKinds) {
    texts[layout.tilesets[kind]] =
        TiledTilesetText({Traits(kind).keyword, 32, 28, {}});
  }
  return texts;
}

TiledMap ReadBack(const std::string& text,
                  const std::map<std::string, std::string>& tilesets) {
  return ReadTiledMap(
      "M.tmj", WholeText(text),
      [&](const std::string& source) -> std::optional<BlockSource> {
        return WholeText(tilesets.at(source));
      });
}

// A segment layer's gids as the JSON holds them.
std::vector<std::uint32_t> LayerGids(const std::string& text,
                                     SegmentKind kind) {
  rapidjson::Document map;
  map.Parse(text.c_str());
  std::vector<std::uint32_t> gids;
  for (const auto& layer : map["layers"].GetArray()) {
    // The name is tested first, since a designer's image layer may have no data to ask for.
    if (layer["name"].GetString() != Traits(kind).keyword) continue;
    for (const auto& gid : layer["data"].GetArray()) {
      gids.push_back(gid.GetUint());
    }
  }
  return gids;
}

// The gids of a segment's cells: each its value's tile in the tileset whose
// first gid the segments' first gives, an empty cell's 0.
std::vector<std::uint32_t> ExpectedGids(const TiledMapLayout& layout,
                                        SegmentKind kind,
                                        std::uint32_t segments_first) {
  std::vector<std::uint32_t> gids;
  for (const char code : CodesOf(kind)) {
    const std::int16_t value =
        layout.values[kind][static_cast<unsigned char>(code)];
    // Worked out from the values again, apart from the writer's own tables, so that a mistake
    // there shows.
    gids.push_back(layout.empty[kind] == value
                       ? 0
                       : segments_first +
                             65536 * static_cast<std::uint32_t>(Index(kind)) +
                             static_cast<std::uint16_t>(value));
  }
  return gids;
}

TEST(TiledMapWriterTest, WritesEachCellAsItsValuesTileOfTheTilesetFiles) {
  const TiledMapLayout layout = Layout();
  const std::string text = Written(layout, 5);
  // Where the blocks break must not show in the text.
  EXPECT_EQ(Written(layout, 1), text);
  const std::map<std::string, std::string> tilesets = TilesetTexts(layout);
  const TiledMap map = ReadBack(text, tilesets);

  EXPECT_EQ(map.width, 4);
  EXPECT_EQ(map.height, 3);
  EXPECT_EQ(map.orientation, "hexagonal");
  EXPECT_EQ(map.layout, Layout::kEvenQ);
  EXPECT_FALSE(map.SegmentLayer(SegmentKind::kTerrain).empty);
  EXPECT_EQ(map.SegmentLayer(SegmentKind::kObject).empty, 0);
  EXPECT_EQ(map.SegmentLayer(SegmentKind::kVehicle).empty, -1);
  EXPECT_EQ(map.layers.size(), 3u);
  // Each segment's tileset file, 65536 gids apart.
  ASSERT_EQ(map.tilesets.size(), 3u);
  for (const SegmentKind kind : kSegmentKinds) {
    SCOPED_TRACE(Traits(kind).keyword);
    const TiledTileset& tileset = map.tilesets[Index(kind)];
    EXPECT_EQ(tileset.name, Traits(kind).keyword);
    EXPECT_EQ(tileset.source, layout.tilesets[kind]);
    EXPECT_EQ(tileset.first_gid, 1 + 65536 * Index(kind));
    EXPECT_EQ(LayerGids(text, kind), ExpectedGids(layout, kind, 1));
  }
  // A negative value's id is its 16 bits; no unit is an empty cell.
  const std::vector<std::uint32_t> vehicles =
      LayerGids(text, SegmentKind::kVehicle);
  // 131073 is 1 plus twice 65536. A's value is 261, which gives gid 131334; B's -300 is 65236 as
  // 16 bits, which gives 196309.
  EXPECT_EQ(vehicles[0], 131073u + 0x105u);
  EXPECT_EQ(vehicles[4], 131073u + 65236u);
  EXPECT_EQ(std::count(vehicles.begin(), vehicles.end(), 0u), 9);
}

// The designer's parts come back where they were, the segments' tilesets
// after a tileset of the designer's that begins where they would; each
// segment layer records the cells written.
TEST(TiledMapWriterTest, WritesTheKeptPartsBackAndRecordsTheCells) {
  TiledMapLayout layout = Layout();
  TiledKeptParts& kept = layout.kept;
  // Slot 0 lies below the terrain and slot 3 above the vehicles.
  kept.layers[0] = {
      R"({"id":5,"name":"below","opacity":0.25,"type":"imagelayer"})"};
  // Gids 2 and 3 are tiles of the kept tileset set below. It keeps its first gid, so this layer's
  // JSON still fits.
  kept.layers[3] = {
      R"({"data":[2,0,0,0,0,0,0,0,0,0,0,3],"height":3,"id":8,"name":"top",)"
      R"("type":"tilelayer","width":4})"};
  // Id 7 replaces the default 1, and the kept visible replaces the export's true.
  kept.segments[SegmentKind::kTerrain] = {
      7,
      {{"offsetx", "1.5"}, {"visible", "false"}},
      {R"({"name":"note","type":"string","value":"x"})"},
      std::nullopt};
  kept.map_members = {
      {"backgroundcolor", R"("#112233")"},
      {"properties", R"([{"name":"author","type":"string","value":"ann"}])"}};
  // It holds gids 2 and 3 and ends at 4. As it begins within the 1 to 196608 that the segments
  // would take, they move to 4.
  kept.tilesets = {{2, 4, R"({"firstgid":2,"name":"marks","tilecount":2})"}};
  // Both next ids are above the writer's least values, 4 and 1, so they come back unchanged.
  kept.next_layer_id = 9;
  kept.next_object_id = 3;
  const std::string text = Written(layout, 5);
  const TiledMap map = ReadBack(text, TilesetTexts(layout));
  EXPECT_EQ(map.TilesetNamed("TERRAIN")->first_gid, 4u);
  EXPECT_EQ(map.TilesetNamed("VEHICLE")->first_gid, 4u + 131072u);
  TiledKeptParts read =
      ReadTiledKeptParts("M.tmj", map, WholeText(text), layout.tilesets);

  TiledKeptParts expected = kept;
  // What the export wrote of its own is the designer's to change now.
  expected.segments[SegmentKind::kTerrain].members = {
      {"offsetx", "1.5"}, {"opacity", "1"}, {"visible", "false"}};
  // Nothing was kept for objects and vehicles, so they have the default ids 2 and 3. Their `empty`
  // and `exported` properties are the export's own and do not count as the designer's.
  expected.segments[SegmentKind::kObject] = {
      2, {{"opacity", "1"}, {"visible", "true"}}, {}, {}};
  expected.segments[SegmentKind::kVehicle] = {
      3, {{"opacity", "1"}, {"visible", "true"}}, {}, {}};
  for (const SegmentKind kind : kSegmentKinds) {
    const std::vector<std::uint32_t> gids = LayerGids(text, kind);
    EXPECT_EQ(gids, ExpectedGids(layout, kind, 4));
    // One Add of all twelve gids must give the same text as the writer's several shorter ones.
    CellsRecord record;
    record.Add(gids);
    expected.segments[kind].record = record.Text();
  }
  EXPECT_EQ(read, expected);
}

// Gids of any size: after a designer's tileset that ends far out, the
// segments' take seven digits.
TEST(TiledMapWriterTest, WritesGidsOfAnySize) {
  TiledMapLayout layout = Layout();
  // The segments begin at this tileset's end, 5000000, so the vehicles' B gets gid 5196308.
  layout.kept.tilesets = {
      {2, 5000000, R"({"firstgid":2,"name":"far","tilecount":4999998})"}};
  const std::string text = Written(layout, 3);
  for (const SegmentKind kind : kSegmentKinds) {
    EXPECT_EQ(LayerGids(text, kind), ExpectedGids(layout, kind, 5000000));
  }
}

TEST(TiledMapWriterTest, WritesARowOfCellsALineAndTheTilesetsAsTiledDoes) {
  const std::string text = Written(Layout(), 7);
  // Terrain gids 1 and 8, a line per map row.
  EXPECT_NE(text.find("\n    1,1,8,8,\n    1,8,1,1,\n    8,8,8,1\n"),
            std::string::npos)
      << text;
  // The layout is kEvenQ, which shifts columns, hence x.
  EXPECT_NE(text.find(R"("staggeraxis": "x",)"), std::string::npos);
  EXPECT_NE(text.find("  {\n   \"firstgid\": 65537,\n"
                      "   \"source\": \"../T.object.tsj\"\n  },"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace mapper
