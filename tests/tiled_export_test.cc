// Whole runs of mapexport --tiled: the Tiled map and its tile images beside
// the ASCII maps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "format/cp437.h"
#include "testing/fixtures.h"
#include "testing/program_runner.h"

namespace mapper::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr std::int16_t kTank = 0x0100 + 40;

// 4 x 3 hexagons; object 7 the most common, one unit.
MissionMap SmallMap() {
  MissionMap map;
  map.width = 4;
  map.height = 3;
  map.terrain = {1, 2, 3, 1, 2, 2, 1, 3, 1, 1, 1, 2};
  map.object = {7, 7, 9, 7, 11, 7, 7, 7, 9, 7, 7, 7};
  map.vehicle.assign(12, -1);
  map.vehicle[5] = kTank;
  return map;
}

// Every value of the map has a character, value 2 two of them, and value 5
// one but no hexagon.
std::string SmallTable() {
  return TableSection("TERRAIN", EntryLine('a', 1, "plain") +
                                     EntryLine('b', 2, "wood") +
                                     EntryLine('c', 2, "wood too") +
                                     EntryLine('z', 5, "unused") +
                                     EntryLine(0xB0, 3, "marsh \xB1")) +
         TableSection("OBJECT", EntryLine('.', 7, "nothing") +
                                    EntryLine('x', 9, "bridge") +
                                    EntryLine('y', 11, "town")) +
         TableSection("VEHICLE",
                      EntryLine('-', -1, "no unit") + EntryLine('T', kTank));
}

class TiledExport : public ::testing::Test {
 protected:
  TiledExport() {
    directory_.Write("MISS037.DAT", MissionFile(SmallMap()));
    directory_.Write("TRANSLAT.TBL", SmallTable());
  }
  ProgramRun Export(std::vector<std::string> arguments = {"--tiled"}) {
    return RunIn(directory_, ProgramPath("mapexport"), arguments);
  }
  rapidjson::Document Map() const {
    rapidjson::Document map;
    map.Parse(directory_.Read("37.tmj").c_str());
    EXPECT_FALSE(map.HasParseError());
    return map;
  }
  // Every file under the directory, the images' folder's too, and when it
  // was last written. Not the folders': under Windows a run may make and
  // remove files of its own in them, which leaves every file as it was.
  std::map<std::string, fs::file_time_type> AllWriteTimes() const {
    std::map<std::string, fs::file_time_type> times;
    for (const auto& entry :
         fs::recursive_directory_iterator(directory_.path())) {
      if (entry.is_regular_file()) {
        times[entry.path().string()] = entry.last_write_time();
      }
    }
    return times;
  }

  ScratchDirectory directory_;
};

// A custom property of a tile or a layer, by name.
const rapidjson::Value* Property(const rapidjson::Value& owner,
                                 std::string_view name) {
  if (!owner.HasMember("properties")) return nullptr;
  for (const auto& property : owner["properties"].GetArray()) {
    if (property["name"].GetString() == name) return &property["value"];
  }
  return nullptr;
}

struct LayoutCase {
  std::vector<std::string> arguments;
  std::string stagger_axis;
  std::string stagger_index;
  int tile_width;
  int tile_height;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  for (const std::string& argument : c.arguments) *os << argument << " ";
}

class TiledLayouts : public TiledExport,
                     public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(TiledLayouts, GiveTheMapItsStaggerSizeLayersAndTilesets) {
  const LayoutCase& c = GetParam();
  const ProgramRun run = Export(c.arguments);
  ASSERT_EQ(run.status, 0) << run.screen;
  const rapidjson::Document map = Map();
  EXPECT_STREQ(map["orientation"].GetString(), "hexagonal");
  EXPECT_EQ(map["staggeraxis"].GetString(), c.stagger_axis);
  EXPECT_EQ(map["staggerindex"].GetString(), c.stagger_index);
  EXPECT_EQ(map["tilewidth"].GetInt(), c.tile_width);
  EXPECT_EQ(map["tileheight"].GetInt(), c.tile_height);
  // A regular hexagon's side, the drawing's 8 units of 4 pixels.
  EXPECT_EQ(map["hexsidelength"].GetInt(), 32);
  EXPECT_FALSE(map["infinite"].GetBool());
  EXPECT_EQ(map["width"].GetInt(), 4);
  EXPECT_EQ(map["height"].GetInt(), 3);

  // Each gid's tile, and what the tile says of itself.
  struct Tile {
    int value;
    std::string character;
    std::string comment;
    std::string image;
  };
  std::map<int, Tile> tiles;
  std::vector<std::string> tileset_names;
  for (const auto& tileset : map["tilesets"].GetArray()) {
    tileset_names.emplace_back(tileset["name"].GetString());
    for (const auto& tile : tileset["tiles"].GetArray()) {
      EXPECT_EQ(tile["imagewidth"].GetInt(), c.tile_width);
      tiles[tileset["firstgid"].GetInt() + tile["id"].GetInt()] = {
          Property(tile, "value")->GetInt(),
          Property(tile, "character")->GetString(),
          Property(tile, "comment")->GetString(), tile["image"].GetString()};
    }
  }
  EXPECT_EQ(tileset_names,
            (std::vector<std::string>{"TERRAIN", "OBJECT", "VEHICLE"}));
  // The table's characters, in ascending code; the glyph as the screen
  // shows it, the comment in UTF-8 without its padding.
  ASSERT_EQ(tiles.size(), 10u);
  EXPECT_EQ(tiles[3].character, "c");
  EXPECT_EQ(tiles[4].value, 5) << "a tile for a value no hexagon holds";
  EXPECT_EQ(tiles[5].character, "\u2591");
  EXPECT_EQ(tiles[5].comment, "marsh \u2592");
  EXPECT_EQ(tiles[5].image, "37.tiles/terrain-176.svg");
  EXPECT_EQ(tiles[10].image, "37.tiles/vehicle-084.svg");

  // The layers hold the mission's values, each through its first
  // character; the most common object and no unit as empty cells.
  const MissionMap mission = SmallMap();
  const std::vector<std::int16_t>* values[] = {
      &mission.terrain, &mission.object, &mission.vehicle};
  const std::string names[] = {"TERRAIN", "OBJECT", "VEHICLE"};
  const std::optional<int> empty[] = {std::nullopt, 7, -1};
  const auto& layers = map["layers"].GetArray();
  ASSERT_EQ(layers.Size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    const rapidjson::Value& layer = layers[static_cast<unsigned>(k)];
    SCOPED_TRACE(names[k]);
    EXPECT_EQ(layer["name"].GetString(), names[k]);
    const rapidjson::Value* stated = Property(layer, "empty");
    EXPECT_EQ(stated ? std::optional<int>(stated->GetInt()) : std::nullopt,
              empty[k]);
    const auto& data = layer["data"].GetArray();
    ASSERT_EQ(data.Size(), 12u);
    for (std::size_t at = 0; at < 12; ++at) {
      const int gid = data[static_cast<unsigned>(at)].GetInt();
      const int value = (*values[k])[at];
      EXPECT_EQ(gid == 0 ? empty[k] : tiles[gid].value, value) << at;
      EXPECT_NE(tiles[gid].character, "c") << "not the first character";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TiledLayouts,
    ::testing::Values(
        LayoutCase{{"--tiled"}, "y", "odd", 56, 64},
        LayoutCase{{"--tiled", "--layout=even-r"}, "y", "even", 56, 64},
        LayoutCase{{"--layout", "odd-q", "--tiled"}, "x", "odd", 64, 56},
        LayoutCase{{"--tiled", "--layout", "even-q"}, "x", "even", 64, 56}));

TEST_F(TiledExport, DrawsEachTileAsMapviewDrawsItsValue) {
  const ProgramRun run = Export();
  ASSERT_EQ(run.status, 0) << run.screen;
  std::vector<std::string> images;
  for (const auto& entry :
       fs::directory_iterator(directory_.path() / "37.tiles")) {
    images.push_back(entry.path().filename().string());
  }
  std::sort(images.begin(), images.end());
  EXPECT_EQ(images, (std::vector<std::string>{
                        "object-046.svg", "object-120.svg", "object-121.svg",
                        "terrain-097.svg", "terrain-098.svg", "terrain-099.svg",
                        "terrain-122.svg", "terrain-176.svg", "vehicle-045.svg",
                        "vehicle-084.svg"}));
  const std::string terrain = directory_.Read("37.tiles/terrain-097.svg");
  EXPECT_TRUE(terrain.starts_with("<?xml")) << terrain;
  EXPECT_THAT(terrain, HasSubstr("width=\"56\" height=\"64\""));
  EXPECT_THAT(terrain, HasSubstr("<path d="));
  EXPECT_THAT(directory_.Read("37.tiles/object-120.svg"),
              HasSubstr(">x</text>"));
  EXPECT_THAT(directory_.Read("37.tiles/vehicle-084.svg"), HasSubstr("<rect "));
}

TEST_F(TiledExport, NamesTheNewFilesUnderTheMaps) {
  const ProgramRun run = Export();
  ASSERT_EQ(run.status, 0) << run.screen;
  EXPECT_THAT(run.screen,
              HasSubstr("MISS037.DAT ────┤ TRANSLAT.TBL ├───>  37.OBJ\n"
                        "                └──────────────┘      37.VEH\n"
                        "                                      37.tmj\n"
                        "                                      37.tiles/\n\n"));
  const ProgramRun named = Export({"--tiled", "MISS037.DAT", "TRANSLAT.TBL"});
  EXPECT_THAT(named.screen,
              HasSubstr("Using defaults: 37.TER, 37.OBJ, 37.VEH, 37.tmj\n"));
}

TEST_F(TiledExport, WritesTheAsciiMapsAndTheTableAsWithoutIt) {
  ASSERT_EQ(Export({}).status, 0);
  const auto plain = directory_.Snapshot();
  ASSERT_EQ(Export().status, 0);
  auto tiled = directory_.Snapshot();
  std::erase_if(tiled, [](const auto& file) {
    return file.first == "37.tmj" || file.first == "37.tiles";
  });
  EXPECT_EQ(tiled, plain);
}

TEST_F(TiledExport, LeavesEveryFileUntouchedOnASecondRun) {
  ASSERT_EQ(Export().status, 0);
  const auto written = AllWriteTimes();
  const ProgramRun second = Export();
  ASSERT_EQ(second.status, 0) << second.screen;
  EXPECT_EQ(AllWriteTimes(), written);
}

// The files of a folder and their bytes, by name; "<dir>" for a folder.
std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] =
        entry.is_regular_file() ? FileBytes(entry.path().string()) : "<dir>";
  }
  return files;
}

struct ChangeCase {
  std::string name;
  std::string table;  // as changed by hand
  std::vector<std::string> arguments;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class TiledChanges : public TiledExport,
                     public ::testing::WithParamInterface<ChangeCase> {};

// After a change of layout or table, the images' folder holds what a
// fresh export writes there: each image drawn anew, none of a character
// the table has lost; what is not an image of the export's naming stays.
TEST_P(TiledChanges, LeaveTheImagesAFreshExportWrites) {
  const ChangeCase& c = GetParam();
  ASSERT_EQ(Export().status, 0);
  const std::map<std::string, std::string> others = {
      {"notes.txt", "mine"},
      {"terrain-122.svg.bak", "mine"},
      {"terrain-000.svg", "mine"},
      {"terrain-1220.svg", "mine"},
      {"object-047.svg", "<dir>"}};
  for (const auto& [name, bytes] : others) {
    if (bytes == "<dir>") {
      fs::create_directory(directory_.path() / "37.tiles" / name);
    } else {
      directory_.Write("37.tiles/" + name, bytes);
    }
  }
  directory_.Write("TRANSLAT.TBL", c.table);
  const ProgramRun run = Export(c.arguments);
  ASSERT_EQ(run.status, 0) << run.screen;

  ScratchDirectory fresh;
  fresh.Write("MISS037.DAT", MissionFile(SmallMap()));
  fresh.Write("TRANSLAT.TBL", c.table);
  ASSERT_EQ(RunIn(fresh, ProgramPath("mapexport"), c.arguments).status, 0);
  std::map<std::string, std::string> expected =
      FolderFiles(fresh.path() / "37.tiles");
  expected.insert(others.begin(), others.end());
  EXPECT_EQ(FolderFiles(directory_.path() / "37.tiles"), expected);
  EXPECT_EQ(directory_.Read("37.tmj"), fresh.Read("37.tmj"));
}

// SmallTable with the unused 'z' given another value, or taken out.
std::string SmallTableWithZ(const std::string& entry) {
  std::string table = SmallTable();
  const std::string z = EntryLine('z', 5, "unused");
  return table.replace(table.find(z), z.size(), entry);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TiledChanges,
    ::testing::Values(
        ChangeCase{
            "another_layout", SmallTable(), {"--tiled", "--layout=odd-q"}},
        ChangeCase{"a_value_changed_by_hand",
                   SmallTableWithZ(EntryLine('z', 6, "unused")),
                   {"--tiled"}},
        ChangeCase{"a_character_taken_out", SmallTableWithZ(""), {"--tiled"}}),
    [](const auto& info) { return info.param.name; });

// A layer of the map, by name.
rapidjson::Value& Layer(rapidjson::Document& map, std::string_view name) {
  for (auto& layer : map["layers"].GetArray()) {
    if (layer["name"].GetString() == name) return layer;
  }
  ADD_FAILURE() << "no layer " << name;
  return map;
}

// The gid of the tile of a segment's tileset that stands for a value.
unsigned GidOf(const rapidjson::Document& map, std::string_view tileset,
               int value) {
  for (const auto& set : map["tilesets"].GetArray()) {
    if (set["name"].GetString() != tileset) continue;
    for (const auto& tile : set["tiles"].GetArray()) {
      const rapidjson::Value* tile_value = Property(tile, "value");
      if (tile_value != nullptr && tile_value->GetInt() == value) {
        return set["firstgid"].GetUint() + tile["id"].GetUint();
      }
    }
  }
  ADD_FAILURE() << "no tile of " << tileset << " for " << value;
  return 0;
}

// Tiled saves the map as the designer's editor would: the import of what it
// wrote gives the mission back byte for byte, and the edits a designer
// paints on Tiled's own file (a unit erased, a tile turned, an object
// painted) come into the mission as the same edits of the ASCII maps, as
// the dry run and mapview count them.
TEST_F(TiledExport, ComesBackThroughTiledAsPainted) {
  ASSERT_EQ(Export().status, 0);
  const auto save_with_tiled = [&](const std::string& from) {
    const ProgramRun save =
        RunCommandIn(directory_, {"env", "QT_QPA_PLATFORM=offscreen", "tiled",
                                  "--export-map", "json", from, "saved.tmj"});
    ASSERT_EQ(save.status, 0) << save.errors;
    fs::rename(directory_.path() / "saved.tmj", directory_.path() / "37.tmj");
  };
  save_with_tiled("37.tmj");
  ASSERT_FALSE(HasFatalFailure());
  const ProgramRun unchanged =
      RunIn(directory_, ProgramPath("mapimport"), {"--tiled"});
  EXPECT_EQ(unchanged.status, 0) << unchanged.screen;
  EXPECT_EQ(directory_.Read("MISS037.DAT"), MissionFile(SmallMap()));

  rapidjson::Document map = Map();
  Layer(map, "VEHICLE")["data"][5].SetUint(0);
  auto& turned = Layer(map, "TERRAIN")["data"][0];
  turned.SetUint(turned.GetUint() | 0x80000000u);
  Layer(map, "OBJECT")["data"][0].SetUint(GidOf(map, "OBJECT", 9));
  rapidjson::StringBuffer text;
  rapidjson::Writer<rapidjson::StringBuffer> writer(text);
  map.Accept(writer);
  directory_.Write("edited.tmj", text.GetString());
  save_with_tiled("edited.tmj");
  ASSERT_FALSE(HasFatalFailure());
  MissionMap painted = SmallMap();
  painted.vehicle[5] = -1;
  painted.object[0] = 9;

  const ProgramRun dry =
      RunIn(directory_, ProgramPath("mapimport"), {"--tiled", "--dry-run"});
  EXPECT_THAT(dry.screen, HasSubstr("TERRAIN: 0 of 12 hexagons change"));
  EXPECT_THAT(dry.screen, HasSubstr("OBJECT: 1 of 12 hexagons change"));
  EXPECT_THAT(dry.screen, HasSubstr("VEHICLE: 1 of 12 hexagons change"));
  const ProgramRun view =
      RunIn(directory_, ProgramPath("mapview"), {"--tiled", "-o", "view.svg"});
  EXPECT_THAT(view.screen, HasSubstr("An import changes 0 terrain, 1 object "
                                     "and 1 vehicle hexagons of 12."));
  const ProgramRun run =
      RunIn(directory_, ProgramPath("mapimport"), {"--tiled"});
  EXPECT_EQ(run.status, 0) << run.screen;
  EXPECT_EQ(directory_.Read("MISS037.DAT"), MissionFile(painted));
}

// The map, as a designer's editor writes it.
void SaveMap(const ScratchDirectory& directory,
             const rapidjson::Document& map) {
  rapidjson::StringBuffer text;
  rapidjson::Writer<rapidjson::StringBuffer> writer(text);
  map.Accept(writer);
  directory.Write("37.tmj", text.GetString());
}

// A designer's own work on the small map: a tile layer of notes over
// TERRAIN, an object layer of labels and a group of an image layer on top,
// a map property, TERRAIN hidden.
void AddDesignersWork(rapidjson::Document& map) {
  rapidjson::Document layers(&map.GetAllocator());
  layers.Parse(R"([
    {"data": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1], "height": 3, "id": 4,
     "name": "notes", "offsetx": 3.5, "offsety": 0, "opacity": 0.5,
     "properties": [{"name": "who", "type": "string", "value": "ann"}],
     "type": "tilelayer", "visible": false, "width": 4, "x": 0, "y": 0},
    {"draworder": "topdown", "id": 5, "name": "labels",
     "objects": [{"height": 0, "id": 1, "name": "ford", "point": true,
                  "rotation": 0, "type": "", "visible": true, "width": 0,
                  "x": 10, "y": 20}],
     "opacity": 1, "type": "objectgroup", "visible": true, "x": 0, "y": 0},
    {"id": 6, "layers": [{"id": 7, "image": "paper.png", "name": "paper",
                          "opacity": 1, "type": "imagelayer",
                          "visible": true, "x": 0, "y": 0}],
     "name": "sketches", "opacity": 1, "type": "group", "visible": true,
     "x": 0, "y": 0}])");
  ASSERT_FALSE(layers.HasParseError());
  auto& all = map["layers"];
  rapidjson::Value notes(layers[0], map.GetAllocator());
  rapidjson::Value old_layers(rapidjson::kArrayType);
  old_layers.Swap(all);
  all.SetArray();
  for (std::size_t k = 0; k < old_layers.Size(); ++k) {
    all.PushBack(old_layers[k], map.GetAllocator());
    if (k == 0) all.PushBack(notes, map.GetAllocator());
  }
  all.PushBack(layers[1], map.GetAllocator());
  all.PushBack(layers[2], map.GetAllocator());
  rapidjson::Document properties(&map.GetAllocator());
  properties.Parse(R"([{"name": "author", "type": "string", "value": "ann"}])");
  map.AddMember("properties", properties, map.GetAllocator());
  map["nextlayerid"].SetInt(8);
  map["nextobjectid"].SetInt(2);
  Layer(map, "TERRAIN")["visible"].SetBool(false);
}

std::vector<std::string> LayerNames(const rapidjson::Document& map) {
  std::vector<std::string> names;
  for (const auto& layer : map["layers"].GetArray()) {
    names.push_back(layer["name"].GetString());
  }
  return names;
}

// The export writes the segments anew and keeps the rest of the map as the
// designer left it, where Tiled finds it again; once more, it changes
// nothing.
TEST_F(TiledExport, KeepsTheDesignersWorkThroughASecondExport) {
  ASSERT_EQ(Export().status, 0);
  rapidjson::Document designed = Map();
  AddDesignersWork(designed);
  ASSERT_FALSE(HasFatalFailure());
  SaveMap(directory_, designed);
  const ProgramRun import =
      RunIn(directory_, ProgramPath("mapimport"), {"--tiled"});
  ASSERT_EQ(import.status, 0) << import.screen;

  const ProgramRun run = Export();
  ASSERT_EQ(run.status, 0) << run.screen;
  rapidjson::Document exported = Map();
  EXPECT_THAT(LayerNames(exported),
              ::testing::ElementsAre("TERRAIN", "notes", "OBJECT", "VEHICLE",
                                     "labels", "sketches"));
  for (const char* name : {"notes", "labels", "sketches"}) {
    EXPECT_TRUE(Layer(exported, name) == Layer(designed, name)) << name;
  }
  EXPECT_FALSE(Layer(exported, "TERRAIN")["visible"].GetBool());
  EXPECT_TRUE(exported["properties"] == designed["properties"]);
  EXPECT_EQ(exported["nextlayerid"].GetInt(), 8);
  EXPECT_EQ(exported["nextobjectid"].GetInt(), 2);

  const ProgramRun tiled =
      RunCommandIn(directory_, {"env", "QT_QPA_PLATFORM=offscreen", "tiled",
                                "--export-map", "json", "37.tmj", "saved.tmj"});
  ASSERT_EQ(tiled.status, 0) << tiled.errors;
  rapidjson::Document saved;
  saved.Parse(directory_.Read("saved.tmj").c_str());
  ASSERT_FALSE(saved.HasParseError());
  EXPECT_EQ(LayerNames(saved), LayerNames(exported));
  EXPECT_TRUE(saved["properties"] == designed["properties"]);
  fs::remove(directory_.path() / "saved.tmj");

  const auto written = AllWriteTimes();
  const ProgramRun again = Export();
  ASSERT_EQ(again.status, 0) << again.screen;
  EXPECT_EQ(AllWriteTimes(), written);
}

// What happens to the map between two exports.
// The last hexagon's terrain painted 3.
void Paint(const ScratchDirectory& directory) {
  rapidjson::Document map;
  map.Parse(directory.Read("37.tmj").c_str());
  Layer(map, "TERRAIN")["data"][11].SetUint(GidOf(map, "TERRAIN", 3));
  SaveMap(directory, map);
}
void ForgetTheRecords(const ScratchDirectory& directory) {
  rapidjson::Document map;
  map.Parse(directory.Read("37.tmj").c_str());
  for (const char* name : {"TERRAIN", "OBJECT", "VEHICLE"}) {
    auto& layer = Layer(map, name);
    auto& properties = layer["properties"];
    for (auto p = properties.Begin(); p != properties.End();) {
      p = (*p)["name"] == "exported" ? properties.Erase(p) : p + 1;
    }
  }
  SaveMap(directory, map);
}
void Import(const ScratchDirectory& directory,
            const std::vector<std::string>& arguments) {
  const ProgramRun run = RunIn(directory, ProgramPath("mapimport"), arguments);
  EXPECT_EQ(run.status, 0) << run.screen;
}
// The mission changed by other means than the Tiled map (as an import of
// the ASCII maps changes it): the first hexagon's terrain 2.
void ChangeTheMission(const ScratchDirectory& directory) {
  MissionMap changed = SmallMap();
  changed.terrain[0] = 2;
  directory.Write("MISS037.DAT", MissionFile(changed));
}

struct PaintingCase {
  std::string name;
  std::vector<void (*)(const ScratchDirectory&)> steps;
  std::vector<std::string> arguments;
  std::string error;  // a part of the error row; "" for none
  // The terrain of the first and the last hexagon in the map written.
  std::array<int, 2> terrain = {1, 2};
};

void PrintTo(const PaintingCase& c, std::ostream* os) { *os << c.name; }

class TiledPainting : public TiledExport,
                      public ::testing::WithParamInterface<PaintingCase> {};

// Painting not yet imported (a segment cell that differs from the mission
// and from what the last export wrote there) stops the export with every
// file as it was, unless it is discarded; a mission changed otherwise is
// written as it is. The designer's layer stays wherever the run goes on.
TEST_P(TiledPainting, IsKeptUnlessImportedOrDiscarded) {
  const PaintingCase& c = GetParam();
  ASSERT_EQ(Export().status, 0);
  rapidjson::Document designed = Map();
  AddDesignersWork(designed);
  ASSERT_FALSE(HasFatalFailure());
  SaveMap(directory_, designed);
  for (const auto step : c.steps) step(directory_);
  const auto before = directory_.Snapshot();

  const ProgramRun run = Export(c.arguments);
  if (!c.error.empty()) {
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> errors = ErrorRows(run.screen);
    ASSERT_EQ(errors.size(), 1u) << run.screen;
    EXPECT_THAT(errors[0], HasSubstr(c.error));
    EXPECT_THAT(errors[0], HasSubstr("--discard-painting"));
    EXPECT_EQ(directory_.Snapshot(), before);
    return;
  }
  ASSERT_EQ(run.status, 0) << run.screen;
  rapidjson::Document map = Map();
  const auto& terrain = Layer(map, "TERRAIN")["data"];
  EXPECT_EQ(terrain[0].GetUint(), GidOf(map, "TERRAIN", c.terrain[0]));
  EXPECT_EQ(terrain[11].GetUint(), GidOf(map, "TERRAIN", c.terrain[1]));
  EXPECT_TRUE(Layer(map, "notes") == Layer(designed, "notes"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TiledPainting,
    ::testing::Values(
        PaintingCase{"PaintedNotImported",
                     {Paint},
                     {"--tiled"},
                     "holds painting not yet imported: 1 hexagon of TERRAIN "
                     "differs from the mission and from what the last export "
                     "wrote. Import it first (mapimport --tiled)"},
        PaintingCase{"PaintedAndDiscarded",
                     {Paint},
                     {"--tiled", "--discard-painting"},
                     ""},
        PaintingCase{"PaintedAndImported",
                     {Paint,
                      [](const ScratchDirectory& directory) {
                        Import(directory, {"--tiled"});
                      }},
                     {"--tiled"},
                     "",
                     {1, 3}},
        PaintingCase{
            "MissionChanged", {ChangeTheMission}, {"--tiled"}, "", {2, 2}},
        // Which of the two the designer painted cannot be told.
        PaintingCase{"PaintedAndMissionChanged",
                     {Paint, ChangeTheMission},
                     {"--tiled"},
                     "2 hexagons of TERRAIN differ"},
        PaintingCase{"OlderMapUnpainted", {ForgetTheRecords}, {"--tiled"}, ""},
        PaintingCase{"OlderMapPainted",
                     {ForgetTheRecords, Paint},
                     {"--tiled"},
                     "1 hexagon of TERRAIN"},
        // What cannot be read cannot be told from painting either.
        PaintingCase{"Unreadable",
                     {[](const ScratchDirectory& directory) {
                       directory.Write("37.tmj", R"({"layers": [)");
                     }},
                     {"--tiled"},
                     "37.tmj is cut short"}),
    [](const auto& info) { return info.param.name; });

struct RefusalCase {
  std::string name;
  void (*arrange)(const ScratchDirectory& directory);
  std::vector<std::string> arguments;
  std::string error;  // a part of the error row
  int status = 1;     // 0: the system's error number
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class TiledExportRefusals : public TiledExport,
                            public ::testing::WithParamInterface<RefusalCase> {
};

TEST_P(TiledExportRefusals, LeaveEveryFile) {
  const RefusalCase& c = GetParam();
  c.arrange(directory_);
  const auto before = directory_.Snapshot();
  const ProgramRun run = Export(c.arguments);
  if (c.status == 0) {
    EXPECT_GT(run.status, 1);
    EXPECT_NE(run.status, 64);
  } else {
    EXPECT_EQ(run.status, c.status);
  }
  const std::vector<std::string> errors = ErrorRows(run.screen);
  ASSERT_EQ(errors.size(), 1u) << run.screen;
  EXPECT_THAT(errors[0], HasSubstr(c.error));
  EXPECT_EQ(directory_.Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TiledExportRefusals,
    ::testing::Values(
        RefusalCase{"the images' folder a file",
                    [](const ScratchDirectory& directory) {
                      directory.Write("37.tiles", "a file");
                    },
                    {"--tiled"},
                    "37.tiles is a file, not the folder"},
        // Refused when the set is replaced, after the folder was made,
        // which goes again.
        RefusalCase{"the map a directory",
                    [](const ScratchDirectory& directory) {
                      fs::create_directory(directory.path() / "37.tmj");
                    },
                    {"--tiled"},
                    "37.tmj",
                    0},
        RefusalCase{"the map the mission",
                    [](const ScratchDirectory& directory) {
                      directory.Write("37.tmj", MissionFile(SmallMap()));
                    },
                    {"--tiled", "37.tmj"},
                    "37.tmj would replace the mission file 37.tmj itself"},
        RefusalCase{"an image the mission",
                    [](const ScratchDirectory& directory) {
                      fs::create_directory(directory.path() / "37.tiles");
                      directory.Write("37.tiles/object-046.svg",
                                      MissionFile(SmallMap()));
                    },
                    {"--tiled", "37.tiles/object-046.svg"},
                    "would replace the mission file"},
        // Under Wine a name is UTF-16, which any byte the launcher takes
        // turns into.
        RefusalCase{"Native a base name not in UTF8",
                    [](const ScratchDirectory&) {},
                    {"--tiled", "MISS037.DAT", "TRANSLAT.TBL", "lat\xE9in"},
                    "The map base name lat\xE9in is not UTF-8"},
        RefusalCase{"an unknown layout",
                    [](const ScratchDirectory&) {},
                    {"--tiled", "--layout", "diagonal"},
                    "Unknown layout 'diagonal'"}),
    [](const auto& info) {
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      std::erase(name, '\'');
      return name;
    });

// Only the Tiled map needs UTF-8; the ASCII maps take the name as before.
TEST_F(TiledExport, NativeLeavesANameNotUtf8ToThePlainExport) {
  const ProgramRun run = Export({"MISS037.DAT", "TRANSLAT.TBL", "lat\xE9in"});
  EXPECT_EQ(run.status, 0) << run.screen;
  EXPECT_TRUE(fs::exists(directory_.path() / "lat\xE9in.TER"));
}

TEST_F(TiledExport, TakesALayoutOnlyWithTheTiledMap) {
  const auto before = directory_.Snapshot();
  const ProgramRun run =
      RunWith(directory_, ProgramPath("mapexport"), {"--layout", "odd-q"}, {});
  EXPECT_EQ(run.status, 64);
  EXPECT_THAT(run.errors, HasSubstr("option '--layout' needs --tiled"));
  EXPECT_EQ(run.screen, "");
  EXPECT_EQ(directory_.Snapshot(), before);
}

}  // namespace
}  // namespace mapper::testing
