/*
 * Checks the two reading passes together, on JSON text built in memory and on saved fixture files.
 * Small builders put together layers, tiles, tilesets and a whole map; ReadAll then runs
 * ReadTiledMap and ReadTiledCells over the same text, handed out in blocks of a chosen size so
 * that tokens are cut at many places. The tests compare the map, tilesets and cells that come
 * back, or the full text of a refusal. The builders' fixed order of keys and line breaks matters:
 * some refusals name a line and column in that text, and some cases edit it by searching.
 */
#include "format/tiled_map_reader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/stop.h"
#include "format/json_block_stream.h"
#include "format/tiled_cells_reader.h"
#include "testing/caught.h"
#include "testing/fixtures.h"
#include "testing/tiled_json.h"

namespace mapper {
namespace {

using testing::ArrayOf;
using testing::Base64;
using testing::Deflated;
using testing::LittleEndian;

// The text in blocks of the given size, as a file is read.
BlockSource BlocksOf(std::string text, std::size_t block) {
  // Each call gives the next piece as a view into the function's own copy of the text, and an
  // empty piece once the text is used up. The min keeps substr within its range: five bytes in
  // blocks of 7 leave `next` at 7, where substr(7) would throw and substr(5) is empty.
  return [text = std::move(text), block, next = std::size_t{0}]() mutable {
    const std::string_view piece =
        std::string_view(text).substr(std::min(next, text.size()), block);
    next += block;
    return piece;
  };
}

// Looks a tileset file up by its `source` as the map writes it. Each call copies the text into a
// new source, so one set of files serves many readings; a path not in the list gives nothing,
// which the reader refuses as a missing file.
TilesetFiles FilesOf(std::map<std::string, std::string> files) {
  return [files = std::move(files)](
             const std::string& source) -> std::optional<BlockSource> {
    const auto found = files.find(source);
    if (found == files.end()) return std::nullopt;
    return BlocksOf(found->second, 5);
  };
}

class CellsSink final : public TiledCellSink {
 public:
  void Cells(SegmentKind layer, std::span<const std::uint32_t> gids) override {
    order.push_back(layer);
    cells[layer].insert(cells[layer].end(), gids.begin(), gids.end());
  }
  PerSegment<std::vector<std::uint32_t>> cells;
  std::vector<SegmentKind> order;
};

struct Read {
  TiledMap map;
  PerSegment<std::vector<std::uint32_t>> cells;
};

// Both passes over the text, in blocks of the given size.
Read ReadAll(const std::string& text, std::size_t block = 7,
             const TilesetFiles& files = FilesOf({})) {
  // The first pass uses up its block source, so the second gets a new one over the same text. The
  // second also needs the tilesets and segment layers that the first has put in `read.map`. A
  // refusal of either pass leaves as an exception.
  Read read{ReadTiledMap("M.tmj", BlocksOf(text, block), files), {}};
  CellsSink sink;
  ReadTiledCells("M.tmj", read.map, BlocksOf(text, block), sink);
  read.cells = sink.cells;
  return read;
}

std::string RefusalOf(const std::string& text,
                      const TilesetFiles& files = FilesOf({})) {
  const auto refusal =
      testing::Caught<Refusal>([&] { ReadAll(text, 5, files); });
  return refusal ? refusal->what() : "";
}

// Cells of a 3 x 2 map, row by row. With kTilesets below, gids 1 and 2 are TERRAIN's, 3 is
// OBJECT's and 4 is VEHICLE's, while 0 is a cell without a tile: the object lies in the first
// row's second hexagon, the vehicle in the last hexagon.
const std::vector<std::uint32_t> kTerrain = {1, 2, 1, 2, 2, 1};
const std::vector<std::uint32_t> kObjects = {0, 3, 0, 0, 0, 0};
const std::vector<std::uint32_t> kVehicles = {0, 0, 0, 0, 0, 4};

// A layer object, its data as given, the rest as Tiled writes it.
std::string Layer(const std::string& name, const std::string& data,
                  const std::string& more = "") {
  // `more` lands straight after the data, so a compression or encoding passed in it is met by the
  // readers only once the data has gone by.
  return R"({"data":)" + data + more + R"(, "height":2, "id":1, "name":")" +
         name +
         R"(", "opacity":1, "type":"tilelayer", "visible":true,
          "width":3, "x":0, "y":0})";
}

const std::string kEmptyProperty =
    R"(, "properties":[{"name":"empty", "type":"int", "value":-1}])";

// Tiles with properties as the writer gives them.
std::string Tile(int id, const std::string& glyph, int value,
                 const std::string& comment) {
  // Glyph and comment go into the JSON as they are, so a caller must escape quotes itself, as the
  // tank's comment in kTilesets does.
  return R"({"id":)" + std::to_string(id) +
         R"(, "image":"t.svg", "properties":[
           {"name":"character", "type":"string", "value":")" +
         glyph + R"("},
           {"name":"comment", "type":"string", "value":")" +
         comment + R"("},
           {"name":"value", "type":"int", "value":)" +
         std::to_string(value) + "}]}";
}

std::string Tileset(const std::string& name, int first_gid,
                    const std::string& tiles, int count) {
  return R"({"columns":0, "firstgid":)" + std::to_string(first_gid) +
         R"(, "name":")" + name + R"(", "tilecount":)" + std::to_string(count) +
         R"(, "tiles":[)" + tiles + "]}";
}

const std::string kTilesets =
    Tileset("TERRAIN", 1,
            Tile(0, ".", 0, "clear") + "," + Tile(1, "\u2592", 7, "wood"), 2) +
    "," + Tileset("OBJECT", 3, Tile(0, "#", 3, "town"), 1) + "," +
    Tileset("VEHICLE", 4, Tile(0, "A", 0x105, "tank \\\"B\\\""), 1);

// A 3 x 2 map in Tiled's order of keys: the layers before the tilesets
// and the width.
std::string Map(const std::string& layers,
                const std::string& tilesets = kTilesets,
                const std::string& head = R"("infinite":false,)") {
  return R"({"compressionlevel":-1, "height":2, "hexsidelength":8, )" + head +
         R"( "layers":[)" + layers +
         R"(], "nextlayerid":4, "nextobjectid":1, "orientation":"hexagonal",
         "renderorder":"right-down", "staggeraxis":"y", "staggerindex":"odd",
         "tiledversion":"1.8.2", "tileheight":16, "tilesets":[)" +
         tilesets + R"(], "tilewidth":14, "type":"map", "version":"1.8",
         "width":3})";
}

std::string ThreeLayers(const std::string& terrain_data,
                        const std::string& more = "") {
  return Layer("TERRAIN", terrain_data, more) + "," +
         Layer("OBJECT", ArrayOf(kObjects), kEmptyProperty) + "," +
         Layer("VEHICLE", ArrayOf(kVehicles), kEmptyProperty);
}

// The three layers, TERRAIN's size given as the text of a JSON number.
std::string TerrainSized(const std::string& width, const std::string& height) {
  // TERRAIN is the first layer, so the first match of each search is its own. The lengths replaced
  // are those of the texts searched for: the height with its 2 has 10 characters, the width with
  // its 3 has 9.
  std::string layers = ThreeLayers(ArrayOf(kTerrain));
  layers.replace(layers.find(R"("height":2)"), 10, R"("height":)" + height);
  layers.replace(layers.find(R"("width":3)"), 9, R"("width":)" + width);
  return layers;
}

TEST(TiledMapReaderTest, ReadsTheMapTheLayersAndTheTilesets) {
  const Read read = ReadAll(Map(ThreeLayers(ArrayOf(kTerrain))));
  EXPECT_EQ(read.map.width, 3);
  EXPECT_EQ(read.map.height, 2);
  EXPECT_EQ(read.map.orientation, "hexagonal");
  EXPECT_EQ(read.map.layout, Layout::kOddR);
  EXPECT_EQ(read.cells[SegmentKind::kTerrain], kTerrain);
  EXPECT_EQ(read.cells[SegmentKind::kObject], kObjects);
  EXPECT_EQ(read.cells[SegmentKind::kVehicle], kVehicles);
  // TERRAIN was given no `empty`, which must stay apart from an `empty` of 0 or -1.
  EXPECT_FALSE(read.map.SegmentLayer(SegmentKind::kTerrain).empty);
  EXPECT_EQ(read.map.SegmentLayer(SegmentKind::kVehicle).empty, -1);

  const TiledTileset* terrain = read.map.TilesetOf(2);
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(terrain->name, "TERRAIN");
  const TiledTile* wood = terrain->TileOf(2);
  ASSERT_NE(wood, nullptr);
  EXPECT_EQ(wood->code, 0xB1);  // the glyph's code page 437 character
  EXPECT_EQ(wood->glyph, "\u2592");
  EXPECT_EQ(wood->value, 7);
  EXPECT_FALSE(wood->ValueOnly());
  const TiledTile* tank = read.map.TilesetOf(4)->TileOf(4);
  EXPECT_EQ(tank->code, 'A');
  EXPECT_EQ(tank->glyph, "A");
  EXPECT_EQ(read.map.TilesetOf(3), read.map.TilesetNamed("OBJECT"));
  // The last tileset takes every gid after its first, listed or not.
  EXPECT_EQ(read.map.TilesetOf(5), read.map.TilesetNamed("VEHICLE"));
  EXPECT_EQ(read.map.TilesetOf(5)->TileOf(5), nullptr);
  EXPECT_TRUE(read.map.OtherLayers().empty());
}

// A gid is a tile of the tileset of the greatest first gid up to it, its id
// the gid less that first gid, as Tiled takes it: whatever `tilecount` says
// and whether or not the tileset lists that id.
TEST(TiledMapReaderTest, TakesEachGidAsTiledDoes) {
  struct TilesetCase {
    std::string name;
    int first_gid;
    std::vector<int> ids;
  };
  // In the first group TERRAIN starts at 1, so gid 65536 is its id 65535 and gid 65537 begins
  // OBJECT. The second lists VEHICLE first though its first gid is the highest, so the lookup
  // depends on the sorting in OrderTilesets. In the third, ten tiles from gid 1 would reach gid
  // 10, but OBJECT starts at 5 and takes 6 as its id 1. Where OBJECT and VEHICLE both start at 2,
  // the later one gets the gids.
  const struct {
    const char* why;
    std::vector<TilesetCase> tilesets;  // in the file's order
    // Each gid's tileset and id, "listed" where the tileset lists it.
    std::vector<std::pair<std::uint32_t, std::string>> gids;
  } kCases[] = {
      {"sparse ids with room between",
       {{"TERRAIN", 1, {0, 7, 65535}},
        {"OBJECT", 65537, {0, 500}},
        {"VEHICLE", 131073, {65535, 261}}},
       {{1, "TERRAIN 0 listed"},
        {8, "TERRAIN 7 listed"},
        {9, "TERRAIN 8"},
        {65536, "TERRAIN 65535 listed"},
        {65537, "OBJECT 0 listed"},
        {66037, "OBJECT 500 listed"},
        {131072, "OBJECT 65535"},
        {131334, "VEHICLE 261 listed"},
        {196608, "VEHICLE 65535 listed"},
        {196609, "VEHICLE 65536"}}},
      {"packed as Tiled saves them again",
       {{"VEHICLE", 510, {65535, 261}},
        {"TERRAIN", 1, {0, 7}},
        {"OBJECT", 9, {0, 500}}},
       {{8, "TERRAIN 7 listed"},
        {9, "OBJECT 0 listed"},
        {509, "OBJECT 500 listed"},
        {510, "VEHICLE 0"},
        {771, "VEHICLE 261 listed"},
        {66045, "VEHICLE 65535 listed"}}},
      {"a tilecount that overlaps the next",
       {{"TERRAIN", 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {"OBJECT", 5, {0, 1}}},
       {{4, "TERRAIN 3 listed"}, {6, "OBJECT 1 listed"}, {9, "OBJECT 4"}}},
      {"a designer's tileset between",
       {{"TERRAIN", 1, {0}},
        {"roads", 100, {0, 49}},
        {"OBJECT", 65537, {0}},
        {"VEHICLE", 131073, {0}}},
       {{99, "TERRAIN 98"},
        {149, "roads 49 listed"},
        {65536, "roads 65436"},
        {65537, "OBJECT 0 listed"}}},
      {"one first gid twice",
       {{"TERRAIN", 1, {0}}, {"OBJECT", 2, {0}}, {"VEHICLE", 2, {1}}},
       {{2, "VEHICLE 0"}, {3, "VEHICLE 1 listed"}}},
      {"a gid below every first gid",
       {{"TERRAIN", 3, {0}}, {"OBJECT", 4, {0}}, {"VEHICLE", 5, {0}}},
       {{2, "none"}, {3, "TERRAIN 0 listed"}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    std::string tilesets;
    for (const TilesetCase& tileset : c.tilesets) {
      std::string tiles;
      for (const int id : tileset.ids) {
        tiles += (tiles.empty() ? "" : ",") + Tile(id, "A", 1, "");
      }
      // The tilecount is the number of ids, not the highest id plus one: TERRAIN with ids 0, 7 and
      // 65535 says 3, and gid 65536 must still be found in it.
      tilesets += (tilesets.empty() ? "" : ",") +
                  Tileset(tileset.name, tileset.first_gid, tiles,
                          static_cast<int>(tileset.ids.size()));
    }
    // Only the first pass runs here. The layers still hold gids 1 to 4, and a list of tilesets
    // that starts at 3 has no tile for gid 1, which the cell reading would refuse.
    const TiledMap map = ReadTiledMap(
        "M.tmj", BlocksOf(Map(ThreeLayers(ArrayOf(kTerrain)), tilesets), 7),
        FilesOf({}));
    for (const auto& [gid, expected] : c.gids) {
      SCOPED_TRACE(gid);
      const TiledTileset* tileset = map.TilesetOf(gid);
      std::string found = "none";
      if (tileset != nullptr) {
        found = tileset->name + " " + std::to_string(gid - tileset->first_gid);
        if (tileset->TileOf(gid) != nullptr) found += " listed";
      }
      EXPECT_EQ(found, expected);
      // GidsOf gives each gid to the one tileset TilesetOf finds.
      for (const TiledTileset& other : map.tilesets) {
        // The two are compared by address, as both lie in `map.tilesets`. Where TilesetOf finds
        // nothing, no tileset may hold the gid.
        EXPECT_EQ(map.GidsOf(other).Hold(gid), &other == tileset) << other.name;
      }
    }
  }
}

TEST(TiledMapReaderTest, ReadsEveryFormOfLayerDataInAnyBlocks) {
  // Every flip and turn bit set somewhere: a turned tile is the same tile.
  const std::vector<std::uint32_t> flipped = {
      1, 0x80000002, 0x40000001, 0x20000002, 0x10000002, 0xF0000001};
  // The reading clears the top four bits of a gid: 0x80000002 becomes 2 and 0xF0000001 becomes 1,
  // so the six cells come out as kTerrain.
  const std::string bytes = LittleEndian(flipped);
  // Deflated's second argument follows zlib's window bits: 15 wraps the data as zlib, and 31,
  // which is 15 + 16, as gzip.
  const struct {
    const char* form;
    std::string data;
    std::string more;
  } kForms[] = {
      {"array", ArrayOf(flipped), ""},
      {"base64", '"' + Base64(bytes) + '"', R"(, "encoding":"base64")"},
      {"zlib", '"' + Base64(Deflated(bytes, 15)) + '"',
       R"(, "compression":"zlib", "encoding":"base64")"},
      {"gzip", '"' + Base64(Deflated(bytes, 31)) + '"',
       R"(, "compression":"gzip", "encoding":"base64")"},
      // Tiled's order: "compression" before "data".
      {"zlib, compression first",
       R"("zlib", "data":")" + Base64(Deflated(bytes, 15)) + '"', ""},
  };
  for (const auto& form : kForms) {
    std::string layers = ThreeLayers(form.data, form.more);
    // Layer puts extra keys after the data, so this form starts from data of 0, a text of 8
    // characters with its key, and swaps in the compression followed by the real data. It gives no
    // encoding: the data counts as base64 because it is a string.
    if (form.form == std::string("zlib, compression first")) {
      layers = ThreeLayers("0");
      layers.replace(layers.find(R"("data":0)"), 8,
                     R"("compression":)" + form.data);
    }
    // Single bytes split each longer token, and blocks of 3 fall out of step with the 4 characters
    // of a base64 group and the 4 bytes of a cell.
    for (const std::size_t block : {1, 3, 4096}) {
      SCOPED_TRACE(std::string(form.form) + ", blocks of " +
                   std::to_string(block));
      const Read read = ReadAll(Map(layers), block);
      EXPECT_EQ(read.cells[SegmentKind::kTerrain], kTerrain);
      EXPECT_EQ(read.cells[SegmentKind::kVehicle], kVehicles);
    }
  }
}

// TERRAIN's cells as read in blocks of the given size, or the refusal.
std::string TerrainOrRefusal(const std::string& text, std::size_t block) {
  // Each gid is followed by a blank, the last one too, as in the expected texts of kArrays. A
  // refusal comes back as a string like the cells do, so two readings can be compared whether they
  // succeed or not.
  try {
    const Read read = ReadAll(text, block);
    std::string cells;
    for (const std::uint32_t gid : read.cells[SegmentKind::kTerrain]) {
      cells += std::to_string(gid) + " ";
    }
    return cells;
  } catch (const Refusal& refusal) {
    return refusal.what();
  }
}

// Where a block holds an array's numbers whole, they are taken on a quicker
// path than the JSON reader's; one byte at a time, all take the reader's.
// Both give the same cells or the same refusal, whatever the numbers' form.
TEST(TiledMapReaderTest, TakesArrayDataAsTheJsonReaderDoesInAnyBlocks) {
  // Several values sit at the edge of what a gid may be. 4294967295 is the largest 32-bit number
  // and reads as 268435455 once the top four bits are cleared; 4294967298 is 2^32 + 2 and would
  // pass for 2 if it wrapped; 40265318420 is a valid gid with one digit more. Large gids such as
  // 1234567 are accepted because VEHICLE, the last tileset, takes those from 4 on.
  const struct {
    std::string data;
    std::string cells;  // empty for a refusal
  } kArrays[] = {
      {"[1,2,1,2,2,1]", "1 2 1 2 2 1 "},
      {"[ 1 ,\n\t2,\r\n1 , 2,2 ,1 ]", "1 2 1 2 2 1 "},
      {"[1, 2, 1, 4026531842, 2, 1]", "1 2 1 2 2 1 "},  // flip bits
      {"[1234567,12345678,123456789,23,3456,45678]",
       "1234567 12345678 123456789 23 3456 45678 "},
      {"[765432 ,87654\t,9876\n,987\r\n,98 ,9]", "765432 87654 9876 987 98 9 "},
      {"[1, 2, 1, 4294967295, 2, 1]", "1 2 1 268435455 2 1 "},
      {"[1, 2, 1, 4294967298, 2, 1]", ""},
      {"[1, 2, 1, 40265318420, 2, 1]", ""},
      {"[1, 2, 1, 02, 2, 1]", ""},
      // Without blanks, the form most numbers have.
      {"[1,0,1,0,2,1]", "1 0 1 0 2 1 "},
      {"[1,2,1,02,2,1]", ""},
      {"[1,2,1,2.0,2,1]", ""},
      {"[1,2,1,-2,2,1]", ""},
      {"[1, 2, 1, 2.0, 2, 1]", ""},
      {"[1, 2, 1, 2e0, 2, 1]", ""},
      {"[1, 2, 1, -2, 2, 1]", ""},
      {"[1, 2, 1, \"2\", 2, 1]", ""},
      {"[1, 2, 1, [2], 2, 1]", ""},
      {"[1, 2, 1, 2 2, 1]", ""},
      {"[1, 2, 1,, 2, 2, 1]", ""},
      {"[1, 2, 1, 2, 2, 1,]", ""},
      {"[1, 2, 1, 2, 2, 1, ]", ""},
  };
  for (const auto& array : kArrays) {
    SCOPED_TRACE(array.data);
    const std::string text = Map(ThreeLayers(array.data));
    // This reading is the measure for those in larger blocks. It is first held to the listed cells
    // itself, so that two equal but wrong answers do not pass.
    const std::string by_the_reader = TerrainOrRefusal(text, 1);
    if (!array.cells.empty()) {
      EXPECT_EQ(by_the_reader, array.cells);
    } else {
      EXPECT_TRUE(by_the_reader.starts_with("Tiled map M.tmj"))
          << by_the_reader;
    }
    for (const std::size_t block : {2, 5, 16, 64, 4096}) {
      EXPECT_EQ(TerrainOrRefusal(text, block), by_the_reader)
          << "blocks of " << block;
    }
  }
}

// A layer the sink does not take is skipped unread, however its data looks.
TEST(TiledMapReaderTest, GivesOnlyTheLayersTheSinkTakes) {
  class VehiclesOnly final : public TiledCellSink {
   public:
    void Cells(SegmentKind layer,
               std::span<const std::uint32_t> gids) override {
      EXPECT_EQ(layer, SegmentKind::kVehicle);
      cells.insert(cells.end(), gids.begin(), gids.end());
    }
    bool Takes(SegmentKind layer) const override {
      return layer == SegmentKind::kVehicle;
    }
    std::vector<std::uint32_t> cells;
  };
  const std::string text = Map(ThreeLayers(ArrayOf(kTerrain)));
  const TiledMap map = ReadTiledMap("M.tmj", BlocksOf(text, 7), FilesOf({}));
  // Three cells where the map has six would be refused if the layer were read. One map serves both
  // texts, since only TERRAIN's cells differ.
  const std::string terrain_of_too_few_cells =
      Map(ThreeLayers(ArrayOf({1, 2, 1})));
  for (const std::string& read : {text, terrain_of_too_few_cells}) {
    VehiclesOnly sink;
    ReadTiledCells("M.tmj", map, BlocksOf(read, 7), sink);
    EXPECT_EQ(sink.cells, kVehicles);
  }
}

TEST(TiledMapReaderTest, TakesAnyOrderOfKeysAndOtherFields) {
  // Tilesets first, each layer's name after its data, escapes in names,
  // fields the reading does not know, and whitespace anywhere.
  const std::string text =
      R"(
  { "tilesets" : [ )" +
      kTilesets +
      R"( ],
    "editorsettings": {"export": {"format": "json", "format": "js"}},
    "properties": [{"name":"author", "type":"string", "value":")" +
      std::string(JsonBlockStream::kHeldString + 1, 'm') +
      R"("}],
    "width": 3.0e0, "height": 2, "infinite": false,
    "layers": [
      {"type":"tilelayer", "data":)" +
      ArrayOf(kTerrain) +
      R"(, "name":"\u0054ERRAIN", "opacity":0.5, "opacity":1},
      {"data":)" +
      ArrayOf(kObjects) +
      R"(, "type":"tilelayer", "name":"OBJECT",
       "properties":[{"value":-1, "type":"int", "name":"empty"}]},
      {"properties":[{"type":"int", "name":"empty", "value":0}],
       "data":)" +
      ArrayOf(kVehicles) +
      R"(, "name":"VEHICLE", "type":"tilelayer"}
    ]
  }
  )";
  const Read read = ReadAll(text);
  EXPECT_EQ(read.cells[SegmentKind::kTerrain], kTerrain);
  EXPECT_EQ(read.cells[SegmentKind::kObject], kObjects);
  // The value -1 is met before the name `empty` here, so the property can be judged only when its
  // object ends.
  EXPECT_EQ(read.map.SegmentLayer(SegmentKind::kObject).empty, -1);
  EXPECT_EQ(read.map.SegmentLayer(SegmentKind::kVehicle).empty, 0);
  EXPECT_EQ(read.map.TilesetNamed("VEHICLE")->first_gid, 4u);
}

// The text in the notes layer holds the word data in escaped quotes and brackets, which must not
// be taken for a layer's data.
TEST(TiledMapReaderTest, LeavesOtherLayersAloneAndNamesThem) {
  // A designer's own layers: a tile layer whose data is of a compression
  // the reading does not take, an object layer, and a group that holds the
  // OBJECT layer and an image layer; the layers in the file's order.
  const std::string objects =
      R"({"draworder":"topdown", "name":"notes", "objects":[{"id":1,
          "name":"", "polygon":[{"x":0, "y":0}, {"x":3, "y":1}], "text":
          {"text":"[\"data\"]"}}], "type":"objectgroup"})";
  const std::string group =
      R"({"id":7, "layers":[)" +
      Layer("OBJECT", ArrayOf(kObjects), kEmptyProperty) +
      R"(, {"image":"sky.png", "name":"sky", "type":"imagelayer"}],
          "name":"things", "type":"group"})";
  // The zstd data of roads is no ground for refusal, since the compression check looks only at the
  // three segment layers.
  const std::string layers =
      Layer("TERRAIN", ArrayOf(kTerrain)) + "," +
      Layer("roads", R"("KLUv/SAB")", R"(, "compression":"zstd")") + "," +
      objects + "," + group + "," + Layer("VEHICLE", ArrayOf(kVehicles));
  const Read read = ReadAll(Map(layers));
  EXPECT_EQ(read.cells[SegmentKind::kObject], kObjects);
  EXPECT_EQ(read.cells[SegmentKind::kVehicle], kVehicles);
  // The group's own name, things, is not in the list, but the image layer inside it is.
  EXPECT_EQ(read.map.OtherLayers(),
            (std::vector<std::string>{"roads", "notes", "sky"}));
}

TEST(TiledMapReaderTest, ReadsExternalTilesetsRelativeToTheMap) {
  const std::string tilesets =
      Tileset("TERRAIN", 1,
              Tile(0, ".", 0, "clear") + "," + Tile(1, "\u2592", 7, "wood"),
              2) +
      R"(, {"firstgid":3, "source":"sets/object.tsj"}, )" +
      Tileset("VEHICLE", 4, Tile(0, "A", 0x105, "tank"), 1);
  // A value-only tile, and one whose `value` is no int.
  const std::string object_file =
      R"({"columns":0, "name":"OBJECT", "tilecount":3, "tiledversion":"1.8.2",
          "tiles":[)" +
      Tile(0, "#", 3, "town") +
      R"(, {"id":300, "properties":[{"name":"value", "type":"int",
            "value":-300}]},
          {"id":9, "properties":[{"name":"value", "type":"string",
            "value":"9"}]}], "type":"tileset", "version":"1.8"})";
  const Read read = ReadAll(Map(ThreeLayers(ArrayOf(kTerrain)), tilesets), 7,
                            FilesOf({{"sets/object.tsj", object_file}}));
  const TiledTileset* object = read.map.TilesetOf(3);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->name, "OBJECT");
  EXPECT_EQ(object->source, "sets/object.tsj");
  EXPECT_EQ(object->first_gid, 3u);
  EXPECT_EQ(object->TileOf(3)->code, '#');
  // Asked of `object` itself: 3 + 300 is gid 303, and TilesetOf(303) would give VEHICLE, which
  // starts at 4.
  const TiledTile* value_only = object->TileOf(303);
  ASSERT_NE(value_only, nullptr);
  EXPECT_EQ(value_only->value, -300);
  EXPECT_EQ(value_only->code, -1);
  EXPECT_TRUE(value_only->ValueOnly());
  // Gid 12 is id 9, whose value is a string and not an int, which does not make a value-only tile.
  EXPECT_FALSE(object->TileOf(12)->ValueOnly());
}

// Maps Tiled 1.8 saved (tiled --export-map json) in each of its layer
// formats, from a 6 x 4 map with flipped and turned tiles.
TEST(TiledMapReaderTest, ReadsWhatTiledWrites) {
  // Six columns by four rows give 24 cells: two rows of gid 1, then two of gid 2. Index 5 is the
  // last hexagon of the first row, and indexes 0 and 23 are the map's first and last. The files'
  // flipped and turned tiles must come out as these plain gids.
  std::vector<std::uint32_t> terrain(24, 1);
  std::fill(terrain.begin() + 12, terrain.end(), 2);
  std::vector<std::uint32_t> objects(24, 0);
  objects[5] = 4;
  std::vector<std::uint32_t> vehicles(24, 0);
  vehicles[0] = vehicles[23] = 6;
  for (const char* form : {"array", "base64", "zlib", "gzip"}) {
    SCOPED_TRACE(form);
    const std::string text =
        testing::FileBytes(std::string(TILED_FIXTURES_DIR "/") + form + ".tmj");
    const Read read = ReadAll(text, 4096);
    EXPECT_EQ(read.cells[SegmentKind::kTerrain], terrain);
    EXPECT_EQ(read.cells[SegmentKind::kObject], objects);
    EXPECT_EQ(read.cells[SegmentKind::kVehicle], vehicles);
    EXPECT_EQ(read.map.SegmentLayer(SegmentKind::kObject).empty, 0);
    EXPECT_EQ(read.map.TilesetOf(6)->TileOf(6)->code, 'A');
  }
}

// The refusals come from both passes: a missing layer stops the first, while a wrong count of
// cells is found only when the second reads the data. Columns count from 1 and, for a bad number,
// give the place after it: the data starts at column 92, so in [1, 2, 1, -2, 2, 1] the -2 takes
// columns 102 and 103 and the message says 104.
TEST(TiledMapReaderTest, RefusesWhatItCannotRead) {
  const std::string terrain = ArrayOf(kTerrain);
  const std::string base64 = '"' + Base64(LittleEndian(kTerrain)) + '"';
  // Kept without its outer quotes, so that the cut-short case can drop the last 8 characters, two
  // whole base64 groups, and leave text that still decodes.
  const std::string zlib = Base64(Deflated(LittleEndian(kTerrain), 15));
  // Hexagon 5 is index 4, row 1 and column 1 counted from zero in rows of 3; its gid 4 is below
  // the only first gid, 5. The text AQAAAAIA decodes to 6 bytes, one cell of 4 and 2 left over.
  // Plain cells labelled zlib begin with the bytes 1 and 0, which are no zlib header. For the
  // layer that is no tile layer, the search from position 1 finds the second layer's start, so the
  // good TERRAIN is dropped in favour of the objectgroup.
  const struct {
    const char* why;
    std::string text;
    std::string message;
  } kCases[] = {
      {"not JSON", "{\n \"width\": 3,\n \"height\" 2}",
       "Tiled map M.tmj is not JSON at line 3, column 11: "
       "Missing a colon after a name of object member."},
      {"cut short", Map(ThreeLayers(terrain)).substr(0, 100),
       "Tiled map M.tmj is cut short at line 1, column 101."},
      {"empty", "", "Tiled map M.tmj is cut short at line 1, column 1."},
      {"not an object", "[1, 2]",
       "Tiled map M.tmj is not a Tiled map: its JSON is not an object."},
      {"a byte-order mark", "\xEF\xBB\xBF" + Map(ThreeLayers(terrain)),
       "Tiled map M.tmj begins with a byte-order mark, which Tiled does not "
       "read; save it without one."},
      {"a byte-order mark in a tileset file",
       Map(ThreeLayers(terrain), R"({"firstgid":1, "source":"bom.tsj"})"),
       "Tileset file bom.tsj of Tiled map M.tmj begins with a byte-order "
       "mark, which Tiled does not read; save it without one."},
      {"infinite", Map(ThreeLayers(terrain), kTilesets, R"("infinite":true,)"),
       "Tiled map M.tmj is an infinite map; make it a map of fixed size "
       "(Map Properties, Infinite) and save it again."},
      {"missing layer",
       Map(Layer("TERRAIN", terrain) + "," +
           Layer("VEHICLE", ArrayOf(kVehicles))),
       "Tiled map M.tmj has no layer OBJECT."},
      {"layer twice",
       Map(ThreeLayers(terrain) + "," + Layer("OBJECT", terrain)),
       "Tiled map M.tmj: two layers are named OBJECT."},
      {"not a tile layer",
       Map(R"({"name":"TERRAIN", "type":"objectgroup", "objects":[]},)" +
           ThreeLayers(terrain).substr(
               ThreeLayers(terrain).find("{\"data\"", 1))),
       "Tiled map M.tmj, layer TERRAIN: it is not a tile layer."},
      {"zstd", Map(ThreeLayers(base64, R"(, "compression":"zstd")")),
       "Tiled map M.tmj, layer TERRAIN: its data is compressed with zstd, "
       "which is not read; choose zlib, gzip or no compression for the "
       "layer format in Map Properties."},
      {"tile of no tileset",
       Map(ThreeLayers(ArrayOf({5, 5, 5, 5, 4, 5})),
           Tileset("TERRAIN", 5, Tile(0, ".", 0, "clear"), 1)),
       "Tiled map M.tmj, layer TERRAIN, hexagon 5 (row 1, column 1): tile 4 "
       "is in no tileset of the map."},
      {"too few cells", Map(ThreeLayers(ArrayOf({1, 2, 1, 2, 2}))),
       "Tiled map M.tmj, layer TERRAIN: it has 5 cells; the map has 3 x 2."},
      {"too many cells", Map(ThreeLayers(ArrayOf({1, 2, 1, 2, 2, 1, 1}))),
       "Tiled map M.tmj, layer TERRAIN: it has more than 6 cells; the map "
       "has 3 x 2."},
      {"not a gid", Map(ThreeLayers("[1, 2, 1, -2, 2, 1]")),
       "Tiled map M.tmj, line 1, column 104: the layer data holds something "
       "other than a tile."},
      {"a gid beyond 32 bits",
       Map(ThreeLayers("[1, 2, 1, 1099511627776, 2, 1]")),
       "Tiled map M.tmj, line 1, column 115: the layer data holds something "
       "other than a tile."},
      {"a tile id beyond 32 bits",
       Map(ThreeLayers(terrain),
           Tileset("TERRAIN", 1,
                   Tile(0, ".", 0, "clear") + "," +
                       R"({"id":1099511627776, "image":"t.svg"})",
                   2)),
       "Tiled map M.tmj, line 9, column 75: the tile id 1099511627776 is out "
       "of range."},
      // Tiled reads the last of a key given twice, the passes the first.
      {"data twice", Map(ThreeLayers(terrain, R"(, "data":[2,2,2,2,2,2])")),
       "Tiled map M.tmj, line 1, column 118: the key \"data\" is given a "
       "second time in one object, where Tiled reads only the last; keep one."},
      {"a tile's character property named twice",
       Map(ThreeLayers(terrain),
           Tileset("TERRAIN", 1,
                   R"({"id":0, "properties":[{"name":"character",
                       "name":"comment", "type":"string", "value":"."}]})",
                   2)),
       "Tiled map M.tmj, line 7, column 30: the key \"name\" is given a "
       "second time in one object, where Tiled reads only the last; keep one."},
      {"a layer of another size", Map(TerrainSized("2", "3")),
       "Tiled map M.tmj, layer TERRAIN: it is 2 x 3 hexagons; the map is 3 x "
       "2."},
      {"a layer of a negative width", Map(TerrainSized("-3", "2")),
       "Tiled map M.tmj, layer TERRAIN: it is -3 x 2 hexagons; the map is 3 x "
       "2."},
      {"a layer of a huge height", Map(TerrainSized("3", "1e30")),
       "Tiled map M.tmj, layer TERRAIN: it is 3 x 1e+30 hexagons; the map is "
       "3 x 2."},
      {"a layer of a fractional width", Map(TerrainSized("3.5", "2")),
       "Tiled map M.tmj, layer TERRAIN: it is 3.5 x 2 hexagons; the map is "
       "3 x 2."},
      {"a fractional map width",
       Map(ThreeLayers(terrain))
           .replace(Map(ThreeLayers(terrain)).rfind("3"), 1, "3.25"),
       "Tiled map M.tmj: its width is 3.25, which no map has."},
      {"a tileset file of NUL bytes",
       Map(ThreeLayers(terrain), R"({"firstgid":1, "source":"nul.tsj"})"),
       "Tileset file nul.tsj of Tiled map M.tmj holds a NUL byte at line 1, "
       "column 1, which is not JSON."},
      {"a name beyond what is read",
       Map(ThreeLayers(terrain),
           Tileset(std::string(JsonBlockStream::kHeldString + 1, 'T'), 1,
                   Tile(0, ".", 0, "clear"), 2)),
       "Tiled map M.tmj, line 6, column 65637: the string there is longer than "
       "65536 bytes, the most read of a field."},
      {"no data", Map(ThreeLayers("null")),
       "Tiled map M.tmj, layer TERRAIN: it has no data."},
      {"empty not an int",
       Map(ThreeLayers(terrain, R"(, "properties":[{"name":"empty",
           "type":"string", "value":"-1"}])")),
       "Tiled map M.tmj, layer TERRAIN: its property \"empty\" is not an int."},
      {"not base64", Map(ThreeLayers(R"("AQAAAA*A")")),
       "Tiled map M.tmj, layer TERRAIN: the layer data holds \"*\", which is "
       "not base64."},
      {"a line break in base64", Map(ThreeLayers(R"("AQAA\nAAIA")")),
       "Tiled map M.tmj, layer TERRAIN: the layer data holds \"\\n\", which "
       "is not base64."},
      {"a part of a cell", Map(ThreeLayers(R"("AQAAAAIA")")),
       "Tiled map M.tmj, layer TERRAIN: the layer data ends 2 bytes into a "
       "cell."},
      {"not zlib", Map(ThreeLayers(base64, R"(, "compression":"zlib")")),
       "Tiled map M.tmj, layer TERRAIN: the layer data is not zlib or gzip "
       "data (incorrect header check)."},
      {"zlib cut short",
       Map(ThreeLayers('"' + zlib.substr(0, zlib.size() - 8) + '"',
                       R"(, "compression":"zlib")")),
       "Tiled map M.tmj, layer TERRAIN: the compressed layer data is cut "
       "short."},
      {"XML tileset",
       Map(ThreeLayers(terrain), R"({"firstgid":1, "source":"t.tsx"})"),
       "Tiled map M.tmj: its tileset file t.tsx is XML; open it in Tiled and "
       "save it as a JSON tileset (.tsj)."},
      {"XML in a .json tileset",
       Map(ThreeLayers(terrain), R"({"firstgid":1, "source":"xml.json"})"),
       "Tiled map M.tmj: its tileset file xml.json is XML; open it in Tiled "
       "and save it as a JSON tileset (.tsj)."},
      {"missing tileset file",
       Map(ThreeLayers(terrain), R"({"firstgid":1, "source":"gone.tsj"})"),
       "Tiled map M.tmj: its tileset file gone.tsj is missing."},
      {"tileset file not JSON",
       Map(ThreeLayers(terrain), R"({"firstgid":1, "source":"bad.tsj"})"),
       "Tileset file bad.tsj of Tiled map M.tmj is cut short at line 2, "
       "column 1."},
  };
  const TilesetFiles files = FilesOf({{"t.tsx", "<?xml version=\"1.0\"?>"},
                                      {"xml.json", "<?xml?>"},
                                      {"bad.tsj", "{\"name\":\"x\",\n"},
                                      {"bom.tsj", "\xEF\xBB\xBF{}"},
                                      {"nul.tsj", std::string(9, '\0')}});
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // The whole message is compared, so a change to its wording, or to a line break in the
    // builders above, has to be followed in the cases.
    EXPECT_EQ(RefusalOf(c.text, files), c.message);
  }
}

}  // namespace
}  // namespace mapper
