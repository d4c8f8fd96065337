// mapimport --tiled, its dry run and mapview --tiled as a whole: a Tiled map
// in any form Tiled writes imports as the equivalent ASCII maps do, the
// designer's own layers are named and left alone, and each refusal leaves
// every file as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/program_runner.h"
#include "testing/program_texts.h"
#include "testing/programs.h"
#include "testing/screen_heads.h"
#include "testing/tiled_json.h"

namespace mapper::testing {
namespace {

using ::testing::HasSubstr;

using Files = std::vector<std::pair<std::string, std::string>>;

constexpr std::int16_t kOld = 7;

const std::string kTable =
    kTableTitle + "\r\n\r\n" +
    TableSection("TERRAIN",
                 EntryLine('.', 10) + EntryLine('F', 11) + EntryLine('H', 12)) +
    TableSection("OBJECT", EntryLine(' ', 0) + EntryLine('T', 500)) +
    TableSection("VEHICLE", EntryLine(' ', -1) + EntryLine('1', 257) +
                                EntryLine('2', 514));

// A 4 x 3 map as ASCII maps and as the Tiled map that paints the same:
// terrain gids 1 to 3 ('.', 'F', 'H'), object 4 ('T'), vehicle 5 and 6 ('1',
// '2'); the blanks of the objects and vehicles are empty cells.
const std::vector<std::string> kTerrainRows = {"..FH", "F..H", "HHHH"};
const std::vector<std::string> kObjectRows = {"T   ", "  T ", "    "};
const std::vector<std::string> kVehicleRows = {"1   ", "   2", "  1 "};

TiledMapJson ExampleMap() {
  return {4,
          3,
          "y",
          "odd",
          {{"TERRAIN", {1, 1, 2, 3, 2, 1, 1, 3, 3, 3, 3, 3}},
           {"OBJECT", {4, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0}, 0},
           {"VEHICLE", {5, 0, 0, 0, 0, 0, 0, 6, 0, 0, 5, 0}, -1}},
          {{"TERRAIN", 1, {{0, ".", 10}, {1, "F", 11}, {2, "H", 12}}},
           {"OBJECT", 4, {{0, "T", 500}}},
           {"VEHICLE", 5, {{0, "1", 257}, {1, "2", 514}}}}};
}

const MissionMap kImported = {
    4,
    3,
    {10, 10, 11, 12, 11, 10, 10, 12, 12, 12, 12, 12},
    {500, 0, 0, 0, 0, 0, 500, 0, 0, 0, 0, 0},
    {257, -1, -1, -1, -1, -1, -1, 514, -1, -1, 257, -1}};

const std::string kTiledImportHead =
    kBanner + "\n\n" +
    "                             ┌──────────────┐\n"
    "Using filenames:  37.tmj ────┤ TRANSLAT.TBL ├──> MISS037.DAT\n"
    "                             └──────────────┘\n\n";

const std::string kProgressAndSuccess =
    "Terrain segment done.\nObject segment done.\nVehicle segment done.\n\n"
    "Translation succeeded.\n";

// The screen with the diagram's map names in place of the Tiled map's.
std::string AsAsciiScreen(std::string screen) {
  for (const auto& [tiled, ascii] :
       std::vector<std::pair<std::string, std::string>>{
           {"\n                             ┌",
            "\n                  37.TER ┐   ┌"},
           {"\nUsing filenames:  37.tmj ────┤",
            "\nUsing filenames:  37.OBJ ┼───┤"},
           {"\n                             └",
            "\n                  37.VEH ┘   └"}}) {
    const std::size_t at = screen.find(tiled);
    if (at != std::string::npos) screen.replace(at, tiled.size(), ascii);
  }
  return screen;
}

class TiledImport : public ::testing::Test {
 protected:
  void WriteMission(MissionMap mission = UniformMap(4, 3, kOld)) {
    directory_.Write("MISS037.DAT", MissionFile(mission));
    directory_.Write("TRANSLAT.TBL", kTable);
  }
  // The map and its tileset files.
  void WriteTiled(const TiledMapJson& map) {
    directory_.Write("37.tmj", TiledMapText(map));
    for (const TiledTilesetJson& tileset : map.tilesets) {
      if (!tileset.source.empty()) {
        directory_.Write(tileset.source, TiledTilesetText(tileset));
      }
    }
  }
  void WriteAscii(const std::vector<std::string>& terrain) {
    directory_.Write("37.TER", AsciiMapFile(terrain));
    directory_.Write("37.OBJ", AsciiMapFile(kObjectRows));
    directory_.Write("37.VEH", AsciiMapFile(kVehicleRows));
  }
  ProgramRun Run(const std::string& program,
                 const std::vector<std::string>& arguments) {
    return RunIn(directory_, program, arguments);
  }

  ScratchDirectory directory_;
};

struct FormCase {
  std::string name;
  std::function<void(TiledMapJson&)> edit;
  std::string left_alone;  // the screen's row, if any
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class TiledForms : public TiledImport,
                   public ::testing::WithParamInterface<FormCase> {};

// Every form imports the example's values; only the one file changes.
TEST_P(TiledForms, ImportAsTheAsciiMapsDo) {
  TiledMapJson map = ExampleMap();
  GetParam().edit(map);
  WriteMission();
  WriteTiled(map);
  const Files before = directory_.Snapshot();
  const ProgramRun run = Run(kImport, {"--tiled"});
  EXPECT_EQ(run.screen,
            kTiledImportHead + GetParam().left_alone + kProgressAndSuccess);
  EXPECT_EQ(run.status, 0);
  Files after = before;
  for (auto& [name, bytes] : after) {
    if (name == "MISS037.DAT") bytes = MissionFile(kImported);
  }
  EXPECT_EQ(directory_.Snapshot(), after);
}

void SetCompression(TiledMapJson& map, const std::string& compression) {
  for (TiledLayerJson& layer : map.layers) layer.compression = compression;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, TiledForms,
    ::testing::Values(
        FormCase{"Array", [](TiledMapJson&) {}, ""},
        FormCase{"Base64",
                 [](TiledMapJson& map) { SetCompression(map, "none"); }, ""},
        FormCase{"Zlib", [](TiledMapJson& map) { SetCompression(map, "zlib"); },
                 ""},
        FormCase{"Gzip", [](TiledMapJson& map) { SetCompression(map, "gzip"); },
                 ""},
        FormCase{"ExternalTilesets",
                 [](TiledMapJson& map) {
                   map.tilesets[0].source = "terrain.tsj";
                   map.tilesets[2].source = "units.tsj";
                 },
                 ""},
        // Flipped, mirrored and turned: the same tile.
        FormCase{"FlippedCells",
                 [](TiledMapJson& map) {
                   map.layers[0].gids[0] |= 0x80000000;
                   map.layers[0].gids[3] |= 0x40000000;
                   map.layers[1].gids[0] |= 0x20000000;
                   map.layers[2].gids[7] |= 0x10000000;
                 },
                 ""},
        FormCase{"ExtraLayers",
                 [](TiledMapJson& map) {
                   map.layers.insert(map.layers.begin(), {"notes", {}});
                   map.layers.push_back(
                       {"roads", std::vector<std::uint32_t>(12, 4)});
                 },
                 "Left alone in 37.tmj: the layers 'notes', 'roads'.\n"},
        FormCase{"OneExtraLayer",
                 [](TiledMapJson& map) {
                   map.layers.push_back({"notes", {}});
                 },
                 "Left alone in 37.tmj: the layer 'notes'.\n"},
        // A unit erased with the eraser is no unit, whatever was there.
        FormCase{"ErasedUnit",
                 [](TiledMapJson& map) {
                   map.layers[2].gids = {5, 0, 0, 0, 0, 0, 0, 6, 0, 0, 5, 0};
                 },
                 ""}),
    [](const auto& info) { return info.param.name; });

// The rows of a dry run that count and list the changes.
std::vector<std::string> ChangeRows(const std::string& screen) {
  std::vector<std::string> rows;
  for (const std::string& row : Rows(screen)) {
    if (row.starts_with("  hexagon") || row.ends_with("hexagons change")) {
      rows.push_back(row);
    }
  }
  return rows;
}

// The example as the export paints it with the table's palette: a tileset
// file per segment, each tile's id its value's 16 bits, value-only tiles
// for values the table has no character for, and the tilesets' first gids
// as given.
TiledMapJson PaletteMap(const std::array<int, 3>& first_gids) {
  TiledMapJson map = ExampleMap();
  map.tilesets = {
      {"TERRAIN",
       first_gids[0],
       {{10, ".", 10}, {11, "F", 11}, {12, "H", 12}, {99, std::nullopt, 99}},
       "TRANSLAT.terrain.tsj"},
      {"OBJECT",
       first_gids[1],
       {{0, " ", 0}, {500, "T", 500}},
       "TRANSLAT.object.tsj"},
      {"VEHICLE",
       first_gids[2],
       {{257, "1", 257},
        {514, "2", 514},
        {516, std::nullopt, 516},
        {65535, " ", -1}},
       "TRANSLAT.vehicle.tsj"}};
  // The example's gids 1 to 6 as ids of the palette.
  const std::uint32_t kIds[] = {0, 10, 11, 12, 500, 257, 514};
  for (std::size_t k = 0; k < map.layers.size(); ++k) {
    for (std::uint32_t& gid : map.layers[k].gids) {
      if (gid != 0) gid = kIds[gid] + static_cast<std::uint32_t>(first_gids[k]);
    }
  }
  return map;
}

// The palette's first gids as the export writes them, with room for every
// id, and as Tiled packs them when it saves the map again.
const std::array<int, 3> kRoomyGids = {1, 65537, 131073};
const std::array<int, 3> kPackedGids = {1, 101, 602};

TEST_F(TiledImport, ImportsThePalettesTilesetFilesExactly) {
  for (const auto& first_gids : {kRoomyGids, kPackedGids}) {
    SCOPED_TRACE(first_gids[1]);
    WriteMission();
    WriteTiled(PaletteMap(first_gids));
    const ProgramRun run = Run(kImport, {"--tiled"});
    EXPECT_EQ(run.screen, kTiledImportHead + kProgressAndSuccess);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(directory_.Read("MISS037.DAT"), MissionFile(kImported));
  }
}

// Tiled itself, saving the map again, keeps the tileset files and packs
// the first gids.
TEST_F(TiledImport, ImportsThePaletteTiledSavedAgain) {
  WriteMission();
  WriteTiled(PaletteMap(kRoomyGids));
  std::filesystem::rename(directory_.path() / "37.tmj",
                          directory_.path() / "painted.tmj");
  const ProgramRun save = RunCommandIn(
      directory_, {"env", "QT_QPA_PLATFORM=offscreen", "tiled", "--export-map",
                   "json", "painted.tmj", "37.tmj"});
  ASSERT_EQ(save.status, 0) << save.errors;
  const std::string saved = directory_.Read("37.tmj");
  EXPECT_THAT(saved, HasSubstr("\"firstgid\":101"));
  EXPECT_THAT(saved, HasSubstr("TRANSLAT.vehicle.tsj"));
  const ProgramRun run = Run(kImport, {"--tiled"});
  EXPECT_EQ(run.status, 0) << run.screen;
  EXPECT_EQ(directory_.Read("MISS037.DAT"), MissionFile(kImported));
}

// A value-only tile, a value the table has no character for, is imported,
// listed by the dry run and drawn by mapview as that value.
TEST_F(TiledImport, TakesAValueOnlyTileByItsValue) {
  TiledMapJson map = PaletteMap(kRoomyGids);
  map.layers[0].gids[0] = 1 + 99;
  map.layers[2].gids[5] = 131073 + 516;
  WriteMission(kImported);
  WriteTiled(map);
  const ProgramRun dry_run = Run(kImport, {"--tiled", "--dry-run"});
  EXPECT_EQ(dry_run.status, 0) << dry_run.screen;
  EXPECT_EQ(
      ChangeRows(dry_run.screen),
      (std::vector<std::string>{
          "TERRAIN: 1 of 12 hexagons change",
          "  hexagon 1 (row 0, column 0): 10 -> 99",
          "OBJECT: 0 of 12 hexagons change", "VEHICLE: 1 of 12 hexagons change",
          "  hexagon 6 (row 1, column 1): -1 -> 516 (Red Mortars)"}));

  const ProgramRun view = Run(kView, {"--tiled"});
  EXPECT_EQ(view.status, 0) << view.screen;
  EXPECT_THAT(view.screen, HasSubstr("An import changes 1 terrain, 0 object "
                                     "and 1 vehicle hexagons of 12."));
  EXPECT_THAT(directory_.Read("37.svg"),
              HasSubstr("<title>hexagon 6 (row 1, column 1)\nterrain 10 "
                        "'.'\nobject 0 ' '\nvehicle 516 (no character), "
                        "changed by an import</title>"));

  const ProgramRun run = Run(kImport, {"--tiled"});
  EXPECT_EQ(run.status, 0) << run.screen;
  MissionMap expected = kImported;
  expected.terrain[0] = 99;
  expected.vehicle[5] = 516;
  EXPECT_EQ(directory_.Read("MISS037.DAT"), MissionFile(expected));

  // The export takes the tiles as the import took them: nothing is left
  // to import, so it writes over the map.
  const ProgramRun export_run = Run(ProgramPath("mapexport"), {"--tiled"});
  EXPECT_EQ(ErrorRows(export_run.screen), std::vector<std::string>{});
  EXPECT_EQ(export_run.status, 0);
}

// The erased unit replaces a unit the mission had.
TEST_F(TiledImport, AnErasedUnitImportsAsNoUnit) {
  MissionMap mission = UniformMap(4, 3, kOld);
  mission.vehicle[1] = 257;
  WriteMission(mission);
  WriteTiled(ExampleMap());
  EXPECT_EQ(Run(kImport, {"--tiled"}).status, 0);
  EXPECT_EQ(directory_.Read("MISS037.DAT"), MissionFile(kImported));
}

// The same edit through either kind of map: the same mission, the same
// screen of the import and the dry run, a stop on a character without a
// value, and mapview counts what the dry run lists.
TEST_F(TiledImport, SaysAndWritesWhatTheAsciiMapsWould) {
  struct Case {
    std::vector<std::string> terrain_rows;
    std::vector<std::uint32_t> terrain_gids;
    TiledTileJson extra_tile;
  };
  // 'X' is in the tileset but not the table: the stop names hexagon 6.
  for (const Case& c :
       {Case{kTerrainRows, ExampleMap().layers[0].gids, {3, "X", 0}},
        Case{{"..FH", "FX.H", "HHHH"},
             {1, 1, 2, 3, 2, 4, 1, 3, 3, 3, 3, 3},
             {3, "X", 0}}}) {
    MissionMap mission = UniformMap(4, 3, kOld);
    mission.terrain = kImported.terrain;
    mission.terrain[0] = 12;
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"--dry-run"}}) {
      WriteMission(mission);
      WriteAscii(c.terrain_rows);
      const ProgramRun ascii = Run(kImport, options);
      const std::string ascii_mission = directory_.Read("MISS037.DAT");

      ScratchDirectory tiled_directory;
      TiledMapJson map = ExampleMap();
      map.layers[0].gids = c.terrain_gids;
      map.tilesets[0].tiles.push_back(c.extra_tile);
      map.tilesets[1].first_gid = 5;
      map.tilesets[2].first_gid = 6;
      for (std::uint32_t& gid : map.layers[1].gids) gid += gid != 0;
      for (std::uint32_t& gid : map.layers[2].gids) gid += gid != 0;
      tiled_directory.Write("MISS037.DAT", MissionFile(mission));
      tiled_directory.Write("TRANSLAT.TBL", kTable);
      tiled_directory.Write("37.tmj", TiledMapText(map));
      std::vector<std::string> tiled_options = options;
      tiled_options.push_back("--tiled");
      const ProgramRun tiled = RunIn(tiled_directory, kImport, tiled_options);
      if (ascii.status == 0) {
        EXPECT_EQ(AsAsciiScreen(tiled.screen), ascii.screen);
      } else {
        // Its own row, which names the layer, the tile and the character.
        EXPECT_EQ(ErrorRows(tiled.screen),
                  std::vector<std::string>{
                      "*** ERROR: Tiled map 37.tmj, layer TERRAIN, hexagon 6 "
                      "(row 1, column 1): tile 3 of tileset 'TERRAIN' has the "
                      "`character` \"X\", which has no value in the table's "
                      "TERRAIN section."});
      }
      EXPECT_EQ(tiled.status, ascii.status);
      EXPECT_EQ(tiled_directory.Read("MISS037.DAT"), ascii_mission);

      if (options.empty()) continue;
      const ProgramRun view = RunIn(tiled_directory, kView, {"--tiled"});
      EXPECT_EQ(view.status, ascii.status);
      if (ascii.status == 0) {
        EXPECT_THAT(ascii.screen, HasSubstr("TERRAIN: 1 of 12 hexagons"));
        EXPECT_THAT(view.screen,
                    HasSubstr("An import changes 1 terrain, 12 object and 12 "
                              "vehicle hexagons of 12."));
      }
    }
  }
}

struct RefusalCase {
  std::string name;
  std::function<void(TiledMapJson&)> edit;
  std::string error;  // the row after "*** ERROR: "
  // Then the map's text and the folder, where a case needs what the fields
  // cannot say.
  std::function<void(std::string&, const ScratchDirectory&)> edit_files = {};
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class TiledImportRefusals : public TiledImport,
                            public ::testing::WithParamInterface<RefusalCase> {
};

// The screen columns of a row of UTF-8.
std::size_t Columns(const std::string& row) {
  return static_cast<std::size_t>(std::count_if(
      row.begin(), row.end(),
      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Each program, the dry run too, stops with the one message, wrapped at
// words to the console's width, and writes nothing.
TEST_P(TiledImportRefusals, LeaveEveryFileAsItWas) {
  TiledMapJson map = ExampleMap();
  GetParam().edit(map);
  WriteMission();
  std::string text = TiledMapText(map);
  if (GetParam().edit_files) GetParam().edit_files(text, directory_);
  directory_.Write("37.tmj", text);
  const Files before = directory_.Snapshot();
  for (const auto& [program, options] :
       std::vector<std::pair<std::string, std::vector<std::string>>>{
           {kImport, {"--tiled"}},
           {kImport, {"--tiled", "--dry-run"}},
           {kView, {"--tiled"}}}) {
    const ProgramRun run = Run(program, options);
    EXPECT_EQ(ErrorRows(run.screen),
              std::vector<std::string>{"*** ERROR: " + GetParam().error})
        << run.screen;
    const std::vector<std::string> rows = Rows(run.screen);
    for (auto row = std::find_if(rows.begin(), rows.end(),
                                 [](const std::string& row) {
                                   return row.starts_with("*** ERROR: ");
                                 });
         row != rows.end(); ++row) {
      EXPECT_LE(Columns(*row), 79u) << *row;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(directory_.Snapshot(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, TiledImportRefusals,
    ::testing::Values(
        RefusalCase{
            "AnotherSize",
            [](TiledMapJson& map) {
              map.width = 6;
              map.height = 2;
            },
            "Tiled map 37.tmj: the map is 6 x 2 hexagons; the mission's is 4 x "
            "3."},
        RefusalCase{
            "AnotherLayersTileset",
            [](TiledMapJson& map) { map.layers[1].gids[5] = 6; },
            "Tiled map 37.tmj, layer OBJECT, hexagon 6 (row 1, column 1): a "
            "tile of tileset 'VEHICLE' is painted in layer 'OBJECT', "
            "which takes only tileset 'OBJECT'."},
        // The last tileset takes every gid after its first.
        RefusalCase{"TileNotInItsTileset",
                    [](TiledMapJson& map) { map.layers[2].gids[3] = 9; },
                    "Tiled map 37.tmj, layer VEHICLE, hexagon 4 (row 0, "
                    "column 3): tileset 'VEHICLE' has no tile 4 (the cell's "
                    "gid 9)."},
        RefusalCase{"EmptyWithoutEmpty",
                    [](TiledMapJson& map) { map.layers[0].gids[11] = 0; },
                    "Tiled map 37.tmj, layer TERRAIN, hexagon 12 (row 2, "
                    "column 3): the "
                    "cell is empty, and the layer has no `empty` property to "
                    "say what that stands for."},
        RefusalCase{
            "EmptyOfNoCharacter",
            [](TiledMapJson& map) { map.layers[1].empty = 99; },
            "Tiled map 37.tmj, layer OBJECT, hexagon 2 (row 0, column 1): the "
            "cell is empty, which stands for the value 99 (the "
            "layer's `empty`), and no character of the table has "
            "that value."},
        RefusalCase{"NeitherCharacterNorValue",
                    [](TiledMapJson& map) {
                      map.tilesets[0].tiles[1].character.reset();
                      map.tilesets[0].tiles[1].value.reset();
                    },
                    "Tiled map 37.tmj, layer TERRAIN, hexagon 3 (row 0, column "
                    "2): tile 1 of tileset 'TERRAIN' has neither a "
                    "`character` nor an int `value` property."},
        RefusalCase{"ValueBeyondSixteenBits",
                    [](TiledMapJson& map) {
                      map.tilesets[0].tiles[1].character.reset();
                      map.tilesets[0].tiles[1].value = 70000;
                    },
                    "Tiled map 37.tmj, layer TERRAIN, hexagon 3 (row 0, column "
                    "2): tile 1 of tileset 'TERRAIN' has the `value` 70000 "
                    "and no `character`; a hexagon's value is from -32768 to "
                    "32767."},
        RefusalCase{"TwoCharacters",
                    [](TiledMapJson& map) {
                      map.tilesets[0].tiles[2].character = "HH";
                    },
                    "Tiled map 37.tmj, layer TERRAIN, hexagon 4 (row 0, column "
                    "3): tile "
                    "2 of tileset 'TERRAIN' has the `character` \"HH\", which "
                    "is not one character."},
        RefusalCase{"ByteOrderMark", [](TiledMapJson&) {},
                    "Tiled map 37.tmj begins with a byte-order mark, which "
                    "Tiled does not read; save it without one.",
                    [](std::string& text, const ScratchDirectory&) {
                      text.insert(0, "\xEF\xBB\xBF");
                    }},
        RefusalCase{
            "NativeTilesetFileAPipe",
            [](TiledMapJson& map) { map.tilesets[0].source = "terrain.tsj"; },
            "Tiled map 37.tmj: its tileset file terrain.tsj is not a "
            "regular file.",
            [](std::string&, const ScratchDirectory& directory) {
              ASSERT_EQ(
                  mkfifo((directory.path() / "terrain.tsj").c_str(), 0600), 0);
            }},
        RefusalCase{
            "CharacterWithoutValue",
            [](TiledMapJson& map) { map.tilesets[1].tiles[0].character = "Z"; },
            "Tiled map 37.tmj, layer OBJECT, hexagon 1 (row 0, column "
            "0): tile 0 of tileset 'OBJECT' has the `character` "
            "\"Z\", which has no value in the table's OBJECT "
            "section."},
        RefusalCase{"NulCharacter",
                    [](TiledMapJson& map) {
                      map.tilesets[0].tiles[2].character = "\\u0000";
                    },
                    "Tiled map 37.tmj, layer TERRAIN, hexagon 4 (row 0, column "
                    "3): tile 2 of tileset 'TERRAIN' has the `character` "
                    "\"\\u0000\", which is not in code page 437."},
        RefusalCase{"CharacterNotInCodePage",
                    [](TiledMapJson& map) {
                      map.tilesets[0].tiles[2].character = "\u4e00";
                    },
                    "Tiled map 37.tmj, layer TERRAIN, hexagon 4 (row 0, column "
                    "3): tile 2 of tileset 'TERRAIN' has the `character` "
                    "\"\u4e00\", which is not in code page 437."},
        RefusalCase{"NotHexagonal",
                    [](TiledMapJson& map) { map.orientation = "orthogonal"; },
                    "Tiled map 37.tmj: its orientation is orthogonal, not "
                    "hexagonal; make it a hexagonal map (Map Properties, "
                    "Orientation) and save it again."}),
    [](const auto& info) { return info.param.name; });

// A map and its tileset files in another folder read as from inside it: a
// tileset file is looked up beside the map, never in the current folder,
// even where that holds one of the same name.
TEST_F(TiledImport, ReadsTheTilesetFilesBesideTheMap) {
  TiledMapJson map = ExampleMap();
  map.tilesets[0].source = "terrain.tsj";
  TiledTilesetJson decoy = map.tilesets[0];
  decoy.tiles = {{0, "F", 11}, {1, ".", 10}, {2, "H", 12}};
  directory_.Write("terrain.tsj", TiledTilesetText(decoy));
  ScratchDirectory inside;
  std::filesystem::create_directory(directory_.path() / "sub");
  for (const std::string folder : {"", "sub/"}) {
    const ScratchDirectory& directory = folder.empty() ? inside : directory_;
    directory.Write(folder + "MISS037.DAT",
                    MissionFile(UniformMap(4, 3, kOld)));
    directory.Write(folder + "TRANSLAT.TBL", kTable);
    directory.Write(folder + "37.tmj", TiledMapText(map));
    directory.Write(folder + "terrain.tsj", TiledTilesetText(map.tilesets[0]));
  }
  const std::vector<std::string> names = {"sub/37", "sub/TRANSLAT.TBL",
                                          "sub/MISS037.DAT"};
  std::vector<std::string> dry_run = {"--tiled", "-n"};
  const ProgramRun from_inside = RunIn(inside, kImport, dry_run);
  ASSERT_EQ(from_inside.status, 0) << from_inside.screen;
  dry_run.insert(dry_run.end(), names.begin(), names.end());
  EXPECT_EQ(ChangeRows(Run(kImport, dry_run).screen),
            ChangeRows(from_inside.screen));
  std::vector<std::string> import = {"--tiled"};
  import.insert(import.end(), names.begin(), names.end());
  const ProgramRun run = Run(kImport, import);
  EXPECT_EQ(run.status, 0) << run.screen;
  EXPECT_EQ(directory_.Read("sub/MISS037.DAT"), MissionFile(kImported));
}

// A tileset file that is the mission the import writes is refused as that,
// not as a file another run holds; the dry run, which only reads the
// mission, finds it is no tileset.
TEST_F(TiledImport, RefusesATilesetFileThatTheRunWrites) {
  TiledMapJson map = ExampleMap();
  map.tilesets[0].source = "MISS037.DAT";
  WriteMission();
  directory_.Write("37.tmj", TiledMapText(map));
  const Files before = directory_.Snapshot();
  for (const auto& [options, error] :
       std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--tiled"},
            "Tiled map 37.tmj: its tileset file MISS037.DAT is a file this "
            "run writes."},
           {{"--tiled", "-n"},
            "Tileset file MISS037.DAT of Tiled map 37.tmj is not JSON at line "
            "1, column 1: Invalid value."}}) {
    const ProgramRun run = Run(kImport, options);
    EXPECT_EQ(ErrorRows(run.screen),
              std::vector<std::string>{"*** ERROR: " + error});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(directory_.Snapshot(), before);
  }
}

struct NewerFormCase {
  std::string name;
  bool tiled;
  // The files beside the ASCII maps, each this many minutes older than
  // them (negative: newer).
  std::vector<std::pair<std::string, int>> ages;
  std::string error;  // the row after "*** ERROR: "; none where read
};

void PrintTo(const NewerFormCase& c, std::ostream* os) { *os << c.name; }

class NewerForms : public TiledImport,
                   public ::testing::WithParamInterface<NewerFormCase> {};

// A form of the map newer than the one a run reads, or in its place, stops
// the import, its dry run and mapview with what to do, and every file stays
// as it was; an older one is passed over.
TEST_P(NewerForms, StopTheRunsThatWouldPassThemOver) {
  const NewerFormCase& c = GetParam();
  WriteMission();
  WriteAscii(kTerrainRows);
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const std::string map : {"37.TER", "37.OBJ", "37.VEH"}) {
    std::filesystem::last_write_time(directory_.path() / map, now);
  }
  for (const auto& [name, minutes] : c.ages) {
    directory_.Write(name, name.ends_with(".tmx") ? "<?xml version=\"1.0\"?>"
                                                  : TiledMapText(ExampleMap()));
    std::filesystem::last_write_time(directory_.path() / name,
                                     now - std::chrono::minutes(minutes));
  }
  const Files before = directory_.Snapshot();
  for (const auto& [program, options] :
       std::vector<std::pair<std::string, std::vector<std::string>>>{
           {kImport, {"--dry-run"}}, {kView, {}}, {kImport, {}}}) {
    std::vector<std::string> arguments = options;
    if (c.tiled) arguments.push_back("--tiled");
    const ProgramRun run = Run(program, arguments);
    if (c.error.empty()) {
      EXPECT_EQ(ErrorRows(run.screen), std::vector<std::string>{})
          << run.screen;
      EXPECT_EQ(run.status, 0);
      continue;
    }
    EXPECT_EQ(ErrorRows(run.screen),
              std::vector<std::string>{"*** ERROR: " + c.error})
        << run.screen;
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(directory_.Snapshot(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, NewerForms,
    ::testing::Values(
        NewerFormCase{"XmlNewerThanTheTiledMap",
                      true,
                      {{"37.tmj", 10}, {"37.tmx", 5}},
                      "Tiled map 37.tmj: 37.tmx beside it is newer, in "
                      "Tiled's XML form, which is not read: save 37.tmx as "
                      "37.tmj in Tiled (File > Save As, JSON map files), or "
                      "remove 37.tmx to read 37.tmj as it is."},
        NewerFormCase{"XmlInPlaceOfTheTiledMap",
                      true,
                      {{"37.tmx", 5}},
                      "Tiled map 37.tmj was not found, but 37.tmx beside it "
                      "is, in Tiled's XML form, which is not read: save "
                      "37.tmx as 37.tmj in Tiled (File > Save As, JSON map "
                      "files)."},
        NewerFormCase{"XmlOlderThanTheTiledMap",
                      true,
                      {{"37.tmj", 5}, {"37.tmx", 10}},
                      ""},
        NewerFormCase{"TiledMapNewerThanTheAsciiMaps",
                      false,
                      {{"37.tmj", -5}},
                      "37.tmj is newer than the ASCII maps 37.TER, 37.OBJ, "
                      "37.VEH: what was painted in Tiled is read with "
                      "--tiled; to read the ASCII maps instead, save one of "
                      "them again."},
        NewerFormCase{"XmlNewerThanTheAsciiMaps",
                      false,
                      {{"37.tmj", 10}, {"37.tmx", -5}},
                      "37.tmx is newer than the ASCII maps 37.TER, 37.OBJ, "
                      "37.VEH: what was painted in Tiled is read with "
                      "--tiled after you save 37.tmx as 37.tmj in Tiled "
                      "(File > Save As, JSON map files); to read the ASCII "
                      "maps instead, save one of them again."},
        NewerFormCase{"TiledMapOlderThanTheAsciiMaps",
                      false,
                      {{"37.tmj", 5}, {"37.tmx", 10}},
                      ""}),
    [](const auto& info) { return info.param.name; });

// mapview draws the layout the map's stagger states, unless told another.
TEST_F(TiledImport, ViewDrawsTheMapsOwnLayout) {
  TiledMapJson map = ExampleMap();
  map.stagger_axis = "x";
  map.stagger_index = "even";
  WriteMission();
  WriteTiled(map);
  EXPECT_THAT(Run(kView, {"--tiled"}).screen, HasSubstr("layout even-q."));
  EXPECT_THAT(Run(kView, {"--tiled", "--layout", "odd-r"}).screen,
              HasSubstr("layout odd-r."));
  EXPECT_THAT(directory_.Read("37.svg"),
              HasSubstr("as mapimport would write it from 37.tmj through "
                        "TRANSLAT.TBL"));
}

// The Tiled map is one of the files the run reads.
TEST_F(TiledImport, ViewNeverDrawsOverTheTiledMap) {
  WriteMission();
  WriteTiled(ExampleMap());
  const Files before = directory_.Snapshot();
  const ProgramRun run = Run(kView, {"--tiled", "-o", "37.tmj"});
  EXPECT_EQ(ErrorRows(run.screen),
            std::vector<std::string>{"*** ERROR: The picture 37.tmj would "
                                     "replace 37.tmj, which this run reads."});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(directory_.Snapshot(), before);
}

// The maps Tiled 1.8 saved itself, in each of its forms of layer data.
TEST_F(TiledImport, ReadsWhatTiledWrote) {
  MissionMap expected = UniformMap(6, 4, -1);
  expected.terrain.assign(24, 7);
  std::fill(expected.terrain.begin(), expected.terrain.begin() + 12, 0);
  expected.object.assign(24, 0);
  expected.object[5] = 3;
  expected.vehicle[0] = expected.vehicle[23] = 261;
  const std::string table =
      kTableTitle + "\r\n\r\n" +
      TableSection("TERRAIN", EntryLine('.', 0) + EntryLine(0xB1, 7)) +
      TableSection("OBJECT", EntryLine(' ', 0) + EntryLine('#', 3)) +
      TableSection("VEHICLE", EntryLine(' ', -1) + EntryLine('A', 261));
  for (const std::string form : {"array", "base64", "zlib", "gzip"}) {
    directory_.Write("MISS037.DAT", MissionFile(UniformMap(6, 4, 5)));
    directory_.Write("TRANSLAT.TBL", table);
    directory_.Write("37.tmj", FileBytes(std::string(TILED_FIXTURES_DIR "/") +
                                         form + ".tmj"));
    const ProgramRun dry = Run(kImport, {"--tiled", "--dry-run"});
    EXPECT_THAT(dry.screen, HasSubstr("TERRAIN: 24 of 24 hexagons change"))
        << form;
    const ProgramRun run = Run(kImport, {"--tiled"});
    EXPECT_EQ(run.status, 0) << form << run.screen;
    EXPECT_EQ(directory_.Read("MISS037.DAT"), MissionFile(expected)) << form;
  }
}

// A designer's edits saved by Tiled itself, in each layer format: a unit
// erased, a tile flipped, an object painted.
TEST_F(TiledImport, ReadsTheMapTiledSavedAgain) {
  MissionMap expected = kImported;
  expected.vehicle[0] = -1;
  expected.object[11] = 500;
  for (const std::string compression : {"", "none", "zlib", "gzip"}) {
    SCOPED_TRACE("layer data: " + compression);
    TiledMapJson map = ExampleMap();
    SetCompression(map, compression);
    map.layers[2].gids[0] = 0;
    map.layers[0].gids[0] |= 0x80000000;
    map.layers[1].gids[11] = 4;
    WriteMission();
    directory_.Write("edited.tmj", TiledMapText(map));
    const ProgramRun save = RunCommandIn(
        directory_, {"env", "QT_QPA_PLATFORM=offscreen", "tiled",
                     "--export-map", "json", "edited.tmj", "37.tmj"});
    ASSERT_EQ(save.status, 0) << save.errors;
    const ProgramRun run = Run(kImport, {"--tiled"});
    EXPECT_EQ(run.status, 0) << run.screen;
    EXPECT_EQ(directory_.Read("MISS037.DAT"), MissionFile(expected));
  }
}

}  // namespace
}  // namespace mapper::testing
