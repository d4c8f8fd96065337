// The maps as the import reads them, from files in a scratch directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/stop.h"
#include "files/mission_file.h"
#include "maps/ascii_maps.h"
#include "maps/change_report.h"
#include "maps/map_kinds.h"
#include "maps/table_reading.h"
#include "testing/caught.h"
#include "testing/fixtures.h"
#include "testing/scratch_directory.h"
#include "testing/tiled_json.h"

namespace mapper {
namespace {

using testing::AsciiMapFile;
using testing::EntryLine;
using testing::TableSection;
using Giving = MapSource::Giving;

// Keeps each reported change as a row of text, so that a test can compare all of them at once.
class Recorder final : public ChangeListener {
 public:
  void Changed(std::size_t index, const CodedHexagon& hexagon,
               std::optional<std::int16_t> old) override {
    // A row is index, character, old value, new value: "1 C 2 3". A missing character shows as
    // "-", a missing old value as "none".
    rows.push_back(std::to_string(index) + " " +
                   (hexagon.code
                        ? std::string(1, static_cast<char>(*hexagon.code))
                        : "-") +
                   " " + (old ? std::to_string(*old) : "none") + " " +
                   std::to_string(hexagon.value));
  }
  std::vector<std::string> rows;
};

// Gives each test its own directory and a source of ASCII maps with the base name 37 in it.
class Maps : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const {
    return (directory_.path() / name).string();
  }
  // Only the names are built here, such as 37.TER; which of the files exist is up to the test.
  AsciiMaps Source() const {
    PerSegment<std::string> names;
    for (SegmentKind kind : kSegmentKinds) {
      names[kind] = Path("37" + std::string(Traits(kind).extension));
    }
    return AsciiMaps(names);
  }

  testing::ScratchDirectory directory_;
};

TEST_F(Maps, LoadTablesReadsValuesAndCommentsAsTheImportDoes) {
  // The note in the middle mentions OBJECT but is no header, so the entry for 'B' after it still
  // belongs to the terrain section.
  directory_.Write("T.TBL", TableSection("TERRAIN", EntryLine('A', 7, "hill")) +
                                "! OBJECT in a note\r\n" +
                                EntryLine('B', 8, "wood"));
  const SegmentTables tables = LoadTablesWithComments(Path("T.TBL"));
  // Both readings give the same values.
  const PerSegment<TableValues> values = LoadTables(Path("T.TBL"));
  for (SegmentKind kind : kSegmentKinds) {
    // The reading with comments and the plain one must agree for all segments, including those
    // without a section in the file.
    EXPECT_EQ(values[kind], tables[kind].values);
  }
  const TranslationTable& terrain = tables[SegmentKind::kTerrain];
  EXPECT_EQ(terrain.values['A'], 7);
  EXPECT_EQ(terrain.comments['A'], "hill");
  // A line that begins with "!" starts no section here.
  EXPECT_EQ(terrain.values['B'], 8);
  EXPECT_EQ(terrain.comments['B'], "wood");
  EXPECT_EQ(terrain.values['C'], kUnassignedCode);
  // Reserved codes are unassigned too: the conversion stops at them.
  EXPECT_EQ(terrain.values[0], kUnassignedCode);
  // Shows that 'B' went into the terrain table only.
  EXPECT_EQ(tables[SegmentKind::kObject].values['B'], kUnassignedCode);
}

TEST_F(Maps, AsciiMapsConvertEachSegmentFromItsFile) {
  AsciiMaps maps = Source();
  EXPECT_FALSE(maps.Present());
  // Only the object map is written: Present needs just one file, while Files still names all
  // three.
  directory_.Write("37.OBJ", AsciiMapFile({"AB", "BA"}));
  EXPECT_TRUE(maps.Present());
  EXPECT_EQ(maps.Files(), (std::vector<std::string>{
                              Path("37.TER"), Path("37.OBJ"), Path("37.VEH")}));
  EXPECT_EQ(maps.StatedLayout(), std::nullopt);

  PerSegment<TableValues> tables;
  TableValues& table = tables[SegmentKind::kObject];
  table.fill(kUnassignedCode);
  table['A'] = 1;
  table['B'] = -2;
  maps.Open({2, 2}, tables);
  MemorySink values;
  EXPECT_EQ(maps.Convert(SegmentKind::kObject, Giving::kValues, values),
            std::nullopt);
  // Each value takes two bytes, the low one first: 1 is 01 00 and -2 is FE FF. The length is given
  // because the text contains zero bytes, at which a plain literal would end.
  EXPECT_EQ(values.bytes(), std::string("\x01\x00\xFE\xFF\xFE\xFF\x01\x00", 8));

  table['B'] = kUnassignedCode;
  // Open copies the tables, so the change to 'B' takes effect only when the source is opened
  // again.
  maps.Open({2, 2}, tables);
  // The import and its dry run stop at the character without a value; the
  // picture takes every character.
  for (const Giving giving : {Giving::kValues, Giving::kCodes}) {
    MemorySink stopped;
    const auto undefined = maps.Convert(SegmentKind::kObject, giving, stopped);
    ASSERT_TRUE(undefined);
    EXPECT_EQ(undefined->code, 'B');
    // This position counts from 1: the map reads A, B, B, A, and the first 'B' is its second
    // hexagon. The index a ChangeListener gets counts from 0.
    EXPECT_EQ(undefined->hexagon, 2u);
  }
  MemorySink codes;
  EXPECT_EQ(maps.Convert(SegmentKind::kObject, Giving::kEveryCode, codes),
            std::nullopt);
  // Each hexagon takes four bytes, its value and then its character's code; 'B' without a value
  // has the unassigned marker 00 80. The literal is split before each 'B' that follows \x80,
  // because B is a hexadecimal digit and would be read as part of the escape.
  EXPECT_EQ(codes.bytes(), std::string("\x01\0A\0\0\x80"
                                       "B\0\0\x80"
                                       "B\0\x01\0A\0",
                                       16));

  // A map of too few hexagons, and one that is not there.
  MemorySink refused;
  // Two by three needs six hexagons, and the file has four.
  maps.Open({2, 3}, tables);
  EXPECT_THROW(maps.Convert(SegmentKind::kObject, Giving::kEveryCode, refused),
               Refusal);
  // The terrain file was never written, so this fails on opening rather than on the number of
  // hexagons.
  EXPECT_THROW(maps.Convert(SegmentKind::kTerrain, Giving::kEveryCode, refused),
               Stop);
}

// The dry run's comparison: each hexagon whose value would change, with the
// character, the value held and the value written.
TEST_F(Maps, SegmentChangesTellsEachHexagonThatWouldChange) {
  // The terrain values held are 1, 2 and 3. The map "ACC" converts to 1, 3 and 3, so only the
  // hexagon with index 1 changes, from 2 to 3.
  directory_.Write("M.DAT", testing::MissionFile(
                                {3, 1, {1, 2, 3}, {0, 0, 0}, {-1, -1, -1}}));
  directory_.Write("37.TER", AsciiMapFile({"ACC"}));
  PerSegment<TableValues> tables;
  TableValues& table = tables[SegmentKind::kTerrain];
  table.fill(kUnassignedCode);
  table['A'] = 1;
  table['C'] = 3;
  MissionReader mission(Path("M.DAT"), MissionReader::Access::kRead);
  Recorder recorder;
  SegmentChanges changes(mission, SegmentKind::kTerrain, {3, 1}, &recorder);
  AsciiMaps maps = Source();
  maps.Open({3, 1}, tables);
  // SegmentChanges takes hexagons with their codes, so the conversion must give codes; bare values
  // are only half as long and would be split wrongly.
  maps.Convert(SegmentKind::kTerrain, Giving::kCodes, changes);
  EXPECT_EQ(changes.count(), 1u);
  EXPECT_EQ(recorder.rows, std::vector<std::string>{"1 C 2 3"});
}

// Files gives away the chosen kind by its names alone, so no map has to exist.
TEST_F(Maps, TheOptionGivenChoosesTheKindOfMap) {
  const auto given = [](std::string_view option) {
    // The inner function keeps its own copy of the view, since the parameter it comes from is gone
    // when the source asks.
    return [option](std::string_view asked) { return asked == option; };
  };
  EXPECT_EQ(ChosenMapSource(Path("12"), given(""))->Files(),
            (std::vector<std::string>{Path("12.TER"), Path("12.OBJ"),
                                      Path("12.VEH")}));
  EXPECT_EQ(ChosenMapSource(Path("12"), given("--tiled"))->Files(),
            std::vector<std::string>{Path("12.tmj")});
}

// A 3 x 1 Tiled map in the even-q layout: a tile of each segment's tileset
// gives its character, an empty cell the lowest character of its layer's
// `empty` value.
class TiledMaps : public Maps {
 protected:
  // The default orientation is the one the import accepts; another one lets a test provoke the
  // refusal.
  void WriteMap(const std::string& orientation = "hexagonal") {
    testing::TiledMapJson map{3, 1, "x", "even", {}, {}, orientation};
    // A cell holds a tileset's first gid plus the tile's id, so gid 2 is tile 1 of TERRAIN, 'B'. A
    // 0 is an empty cell, and the number after the cells is the value it stands for.
    map.layers = {{"TERRAIN", {1, 2, 1}},
                  {"OBJECT", {0, 3, 0}, 0},
                  {"VEHICLE", {0, 0, 4}, -1}};
    map.tilesets = {
        {"TERRAIN", 1, {{0, "A", 1}, {1, "B", 2}}},
        {"OBJECT", 3, {{0, "C", 7}}},
        {"VEHICLE", 4, {{0, "D", 0x105}}},
    };
    directory_.Write("37.tmj", testing::TiledMapText(map));
  }
  static PerSegment<TableValues> Tables() {
    PerSegment<TableValues> tables;
    // Each code starts unassigned, so only the characters set below can be converted.
    for (TableValues& table : tables) table.fill(kUnassignedCode);
    tables[SegmentKind::kTerrain]['A'] = 1;
    tables[SegmentKind::kTerrain]['B'] = 2;
    // Two characters of the empty value: the lower one stands for it.
    tables[SegmentKind::kObject]['o'] = 0;
    // '.' has a lower code than 'o', so the empty object cells must come out as '.'.
    tables[SegmentKind::kObject]['.'] = 0;
    tables[SegmentKind::kObject]['C'] = 7;
    tables[SegmentKind::kVehicle]['-'] = -1;
    tables[SegmentKind::kVehicle]['D'] = 0x105;
    return tables;
  }
  // Hides the ASCII source of the base fixture and picks the Tiled map by its option, as the
  // command line does.
  std::unique_ptr<MapSource> Source() const {
    return ChosenMapSource(Path("37"), [](std::string_view option) {
      return option == "--tiled";
    });
  }
};

TEST_F(TiledMaps, ConvertEachLayerAsItsAsciiMap) {
  const std::unique_ptr<MapSource> maps = Source();
  // The source can be made before its file exists; the file is needed from Open on.
  EXPECT_FALSE(maps->Present());
  WriteMap();
  EXPECT_TRUE(maps->Present());
  maps->Open({3, 1}, Tables());
  EXPECT_EQ(maps->StatedLayout(), Layout::kEvenQ);
  const struct {
    SegmentKind kind;
    std::string characters;
  } kCases[] = {{SegmentKind::kTerrain, "ABA"},
                {SegmentKind::kObject, ".C."},
                {SegmentKind::kVehicle, "--D"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(Traits(c.kind).keyword);
    MemorySink codes;
    EXPECT_EQ(maps->Convert(c.kind, Giving::kEveryCode, codes), std::nullopt);
    std::string read;
    // Steps over whole hexagons and keeps just the characters; each hexagon of this map has one,
    // so the code can be taken without a test.
    for (std::size_t k = 0; k < codes.bytes().size(); k += kCodedHexagonBytes) {
      read += static_cast<char>(*DecodeCodedHexagon(&codes.bytes()[k]).code);
    }
    EXPECT_EQ(read, c.characters);
  }
  MemorySink values;
  maps->Convert(SegmentKind::kVehicle, Giving::kValues, values);
  // The two empty cells give -1, FF FF, and 'D' gives 261, which is 05 01 with the low byte first.
  EXPECT_EQ(values.bytes(), std::string("\xFF\xFF\xFF\xFF\x05\x01", 6));
}

// The import converts the three segments into one sink, each after the
// other: whatever the order of their layers in the file, and with a
// designer's layer between them, the values come in the segments' order.
TEST_F(TiledMaps, ConvertEachSegmentInTurnWhateverTheOrderOfTheLayers) {
  const std::unique_ptr<MapSource> maps = Source();
  // Three segments of three values at two bytes each make 18 bytes: terrain 1, 2, 1, then object
  // 0, 7, 0, then vehicle -1, -1, 261.
  const std::string expected(
      "\x01\0\x02\0\x01\0"
      "\0\0\x07\0\0\0"
      "\xFF\xFF\xFF\xFF\x05\x01",
      18);
  testing::TiledMapJson map{3, 1, "x", "even", {}, {}};
  // The notes layer belongs to no segment but paints a valid vehicle tile, so taking it for a
  // segment would show in the bytes.
  map.layers = {{"TERRAIN", {1, 2, 1}},
                {"OBJECT", {0, 3, 0}, 0},
                {"VEHICLE", {0, 0, 4}, -1},
                {"notes", {4, 4, 4}}};
  map.tilesets = {{"TERRAIN", 1, {{0, "A", 1}, {1, "B", 2}}},
                  {"OBJECT", 3, {{0, "C", 7}}},
                  {"VEHICLE", 4, {{0, "D", 0x105}}}};
  // Starts in ascending order, because next_permutation goes on from there and ends after the last
  // order; the loop thus tries all 24.
  std::vector<std::size_t> order = {0, 1, 2, 3};
  do {
    testing::TiledMapJson ordered = map;
    for (std::size_t k = 0; k < order.size(); ++k) {
      ordered.layers[k] = map.layers[order[k]];
    }
    directory_.Write("37.tmj", testing::TiledMapText(ordered));
    // The same source is opened again after each rewrite of the file.
    maps->Open({3, 1}, Tables());
    MemorySink values;
    PerSegment<ByteSink*> into;
    // All segments share one sink, so values mixed between segments would spoil the expected
    // sequence.
    for (const SegmentKind kind : kSegmentKinds) into[kind] = &values;
    for (const auto& undefined : maps->ConvertEach(Giving::kValues, into)) {
      EXPECT_FALSE(undefined);
    }
    EXPECT_EQ(values.bytes(), expected)
        << "layers " << order[0] << order[1] << order[2] << order[3];
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(TiledMaps, RefuseAMapOfAnotherSizeOrShape) {
  WriteMap();
  // The map is 3 by 1 and the mission 2 by 1, so Open itself must refuse, before any segment is
  // converted.
  const auto size = testing::Caught<Refusal>([&] {
    Source()->Open({2, 1}, Tables());
  });
  ASSERT_TRUE(size);
  EXPECT_STREQ(size->what(), ("Tiled map " + Path("37.tmj") +
                              ": the map is 3 x 1 hexagons; the mission's "
                              "is 2 x 1.")
                                 .c_str());
  for (const std::string orientation :
       {"orthogonal", "isometric", "staggered"}) {
    WriteMap(orientation);
    const auto shape = testing::Caught<Refusal>([&] {
      // The size fits here, which leaves the orientation as the only reason to refuse.
      Source()->Open({3, 1}, Tables());
    });
    ASSERT_TRUE(shape);
    EXPECT_STREQ(
        shape->what(),
        ("Tiled map " + Path("37.tmj") + ": its orientation is " + orientation +
         ", not hexagonal; make it a hexagonal map (Map "
         "Properties, Orientation) and save it again.")
            .c_str());
  }
}

TEST_F(TiledMaps, RefuseAnEmptyCellWhoseValueHasNoCharacter) {
  WriteMap();
  PerSegment<TableValues> tables = Tables();
  // Both characters of the value 0 have to go; with either one left, the empty cells would still
  // have a character.
  tables[SegmentKind::kObject]['o'] = kUnassignedCode;
  tables[SegmentKind::kObject]['.'] = kUnassignedCode;
  const std::unique_ptr<MapSource> maps = Source();
  // Open accepts the map; the refusal comes only when the object segment with its empty cells is
  // converted.
  maps->Open({3, 1}, tables);
  MemorySink codes;
  EXPECT_THROW(maps->Convert(SegmentKind::kObject, Giving::kEveryCode, codes),
               Refusal);
}

// The palette as the export writes it: each tile's id its value's 16 bits,
// the tilesets' first gids far apart.
constexpr std::uint32_t kVehicles = 131073;

// A 4 x 1 map whose VEHICLE layer paints the gids given.
void WritePalette(const testing::ScratchDirectory& directory,
                  std::vector<std::uint32_t> vehicles) {
  // The first gids are 1, 65537 and 131073, each 65536 after the one before. A tileset thus has
  // room for the ids 0 to 65535, one for each 16-bit value.
  testing::TiledMapJson map{4, 1, "y", "odd", {}, {}};
  map.layers = {{"TERRAIN", {1, 1, 1, 1}},
                {"OBJECT", {65537, 65537, 65537, 65537}},
                {"VEHICLE", std::move(vehicles), -1}};
  map.tilesets = {
      {"TERRAIN", 1, {{1, "A", 1}}},
      {"OBJECT", 65537, {{0, "C", 7}}},
      // A unit the table has a character for, two the table has none for
      // (and one that it has), a character whose tile says another value,
      // and two tiles no cell uses.
      {"VEHICLE",
       static_cast<int>(kVehicles),
       {{7, "D", 12345},
        {261, "D", 261},
        {516, std::nullopt, 516},
        {65535, std::nullopt, -1},
        {9, std::nullopt, 70000},
        {10, std::nullopt, std::nullopt}}},
  };
  directory.Write("37.tmj", testing::TiledMapText(map));
}

// A value-only tile gives its value in every way of giving, with no
// character; a tile with a character is taken through it.
TEST_F(TiledMaps, TakeAValueOnlyTileByItsValue) {
  // The cells mix both sorts of tile: 516 and 65535 have a value only, while 261 and 7 have the
  // character 'D'.
  WritePalette(directory_, {kVehicles + 516, kVehicles + 261, kVehicles + 65535,
                            kVehicles + 7});
  const std::unique_ptr<MapSource> maps = Source();
  maps->Open({4, 1}, Tables());
  MemorySink values;
  EXPECT_EQ(maps->Convert(SegmentKind::kVehicle, Giving::kValues, values),
            std::nullopt);
  // The values are 516, 261, -1 and 261. The last tile states 12345, but its character 'D' goes
  // through the table and gives 261.
  EXPECT_EQ(values.bytes(), std::string("\x04\x02\x05\x01\xFF\xFF\x05\x01", 8));
  for (const Giving giving : {Giving::kCodes, Giving::kEveryCode}) {
    MemorySink codes;
    // A tile without a character is not an undefined character, so nothing is reported for it.
    EXPECT_EQ(maps->Convert(SegmentKind::kVehicle, giving, codes),
              std::nullopt);
    std::vector<std::string> read;
    for (std::size_t k = 0; k < codes.bytes().size(); k += kCodedHexagonBytes) {
      const CodedHexagon hexagon = DecodeCodedHexagon(&codes.bytes()[k]);
      read.push_back(std::to_string(hexagon.value) + " " +
                     (hexagon.code ? std::string(1, *hexagon.code) : "none"));
    }
    // The value-only tiles keep their value and show no character, unlike an unassigned character,
    // which keeps its code and has no value.
    EXPECT_EQ(read, (std::vector<std::string>{"516 none", "261 D", "-1 none",
                                              "261 D"}));
  }
}

TEST_F(TiledMaps, RefuseATileTheyCannotTake) {
  // Each gid is the tileset's first gid plus an id: 131073 plus 3 is 131076. The ids 3 and 70000
  // are not in the tileset; 9 and 10 are, but give no usable value.
  const struct {
    std::uint32_t gid;
    std::string message;
  } kCases[] = {
      {kVehicles + 3,
       "tileset 'VEHICLE' has no tile 3 (the cell's gid "
       "131076)."},
      {kVehicles + 70000,
       "tileset 'VEHICLE' has no tile 70000 (the cell's "
       "gid 201073)."},
      {kVehicles + 9,
       "tile 9 of tileset 'VEHICLE' has the `value` 70000 and "
       "no `character`; a hexagon's value is from -32768 to "
       "32767."},
      {kVehicles + 10,
       "tile 10 of tileset 'VEHICLE' has neither a "
       "`character` nor an int `value` property."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.gid);
    // The first cell holds a valid tile, so the message must point to the second one and not just
    // to the start of the layer.
    WritePalette(directory_, {kVehicles + 516, c.gid, 0, 0});
    const std::unique_ptr<MapSource> maps = Source();
    // Open does not object to the tile; it is refused when the cell that uses it is converted.
    maps->Open({4, 1}, Tables());
    MemorySink values;
    const auto refusal = testing::Caught<Refusal>(
        [&] { maps->Convert(SegmentKind::kVehicle, Giving::kValues, values); });
    ASSERT_TRUE(refusal);
    // The hexagon in the message counts from 1, its row and column from 0: the second cell is
    // hexagon 2 at row 0, column 1.
    EXPECT_EQ(std::string(refusal->what()),
              "Tiled map " + Path("37.tmj") +
                  ", layer VEHICLE, hexagon 2 (row 0, column 1): " + c.message);
  }
}

}  // namespace
}  // namespace mapper
