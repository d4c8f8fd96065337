// Whole runs of mapexport --tiled: the Tiled map beside the ASCII maps, and
// the table's campaign palette, its tileset files and images, beside the
// table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "format/cp437.h"
#include "testing/fixtures.h"
#include "testing/program_runner.h"
#include "testing/tiled_json.h"

namespace mapper::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A unit the game describes: blue transports.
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
  rapidjson::Document Json(const std::string& name) const {
    rapidjson::Document json;
    json.Parse(directory_.Read(name).c_str());
    EXPECT_FALSE(json.HasParseError()) << name;
    return json;
  }
  rapidjson::Document Map() const { return Json("37.tmj"); }
  // Every file under the directory, the images' folder's too, its number
  // in the file system and when it was last written: a file replaced has a
  // new number, whatever the clock's grain. Not the folders': under Windows
  // a run may make and remove files of its own in them, which leaves every
  // file as it was.
  std::map<std::string, std::pair<ino_t, fs::file_time_type>> AllStamps()
      const {
    std::map<std::string, std::pair<ino_t, fs::file_time_type>> stamps;
    for (const auto& entry :
         fs::recursive_directory_iterator(directory_.path())) {
      if (!entry.is_regular_file()) continue;
      struct stat status {};
      EXPECT_EQ(stat(entry.path().c_str(), &status), 0);
      stamps[fs::relative(entry.path(), directory_.path()).string()] = {
          status.st_ino, entry.last_write_time()};
    }
    return stamps;
  }

  ScratchDirectory directory_;
};

// Every file under a folder, its subfolders' too, and its bytes, by path
// within the folder; "<dir>" for a folder.
std::map<std::string, std::string> AllFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    files[fs::relative(entry.path(), folder).string()] =
        entry.is_regular_file() ? FileBytes(entry.path().string()) : "<dir>";
  }
  return files;
}

// A custom property of a tile or a layer, by name.
const rapidjson::Value* Property(const rapidjson::Value& owner,
                                 std::string_view name) {
  if (!owner.HasMember("properties")) return nullptr;
  for (const auto& property : owner["properties"].GetArray()) {
    if (property["name"].GetString() == name) return &property["value"];
  }
  return nullptr;
}

// What a tile says of itself; no character for a value-only tile (a
// designer's tile may have no comment either).
struct Tile {
  int value = 0;
  std::optional<std::string> character;
  std::string comment;
  std::string image;
};

// The tiles of a tileset file by id.
std::map<unsigned, Tile> TilesetTiles(const rapidjson::Value& tileset) {
  std::map<unsigned, Tile> tiles;
  for (const auto& tile : tileset["tiles"].GetArray()) {
    const rapidjson::Value* character = Property(tile, "character");
    const rapidjson::Value* comment = Property(tile, "comment");
    tiles[tile["id"].GetUint()] = {
        Property(tile, "value")->GetInt(),
        character ? std::optional<std::string>(character->GetString())
                  : std::nullopt,
        comment ? comment->GetString() : "", tile["image"].GetString()};
  }
  return tiles;
}

// A map's gids as Tiled takes them: each the tile of the tileset of the
// greatest first gid up to it, whose id is the gid less that first gid, in
// the tileset files beside the map.
class MapTiles {
 public:
  MapTiles(const ScratchDirectory& directory, const std::string& map_name) {
    rapidjson::Document map;
    map.Parse(directory.Read(map_name).c_str());
    for (const auto& tileset : map["tilesets"].GetArray()) {
      const unsigned first_gid = tileset["firstgid"].GetUint();
      if (!tileset.HasMember("source")) {
        tilesets_[first_gid] = TilesetTiles(tileset);
        continue;
      }
      rapidjson::Document file;
      file.Parse(directory.Read(tileset["source"].GetString()).c_str());
      tilesets_[first_gid] = TilesetTiles(file);
    }
  }
  // Nothing for a gid whose tileset lacks its tile.
  std::optional<Tile> Of(unsigned gid) const {
    auto tileset = tilesets_.upper_bound(gid);
    if (gid == 0 || tileset == tilesets_.begin()) return std::nullopt;
    --tileset;
    const auto tile = tileset->second.find(gid - tileset->first);
    if (tile == tileset->second.end()) return std::nullopt;
    return tile->second;
  }

 private:
  std::map<unsigned, std::map<unsigned, Tile>> tilesets_;
};

// The values of a map's cells as its tiles give them; an empty cell's is
// its layer's `empty`.
std::vector<int> CellValues(const ScratchDirectory& directory,
                            const std::string& map_name,
                            std::string_view layer_name) {
  const MapTiles tiles(directory, map_name);
  rapidjson::Document map;
  map.Parse(directory.Read(map_name).c_str());
  std::vector<int> values;
  for (const auto& layer : map["layers"].GetArray()) {
    if (layer["name"].GetString() != layer_name) continue;
    const rapidjson::Value* empty = Property(layer, "empty");
    for (const auto& gid : layer["data"].GetArray()) {
      const std::optional<Tile> tile = tiles.Of(gid.GetUint());
      values.push_back(gid.GetUint() == 0 && empty ? empty->GetInt()
                       : tile                      ? tile->value
                                                   : INT_MIN);
    }
  }
  return values;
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

  // The table's palette beside it, a tileset file per segment, 65536 gids
  // apart; its tiles of the map's size.
  const char* const words[] = {"terrain", "object", "vehicle"};
  const std::string names[] = {"TERRAIN", "OBJECT", "VEHICLE"};
  const auto& tilesets = map["tilesets"].GetArray();
  ASSERT_EQ(tilesets.Size(), 3u);
  for (unsigned k = 0; k < 3; ++k) {
    const std::string source = "TRANSLAT." + std::string(words[k]) + ".tsj";
    EXPECT_EQ(tilesets[k]["firstgid"].GetUint(), 1 + 65536 * k);
    EXPECT_EQ(tilesets[k]["source"].GetString(), source);
    const rapidjson::Document tileset = Json(source);
    EXPECT_EQ(tileset["name"].GetString(), names[k]);
    EXPECT_EQ(tileset["tilewidth"].GetInt(), c.tile_width);
    EXPECT_EQ(tileset["tileheight"].GetInt(), c.tile_height);
    for (const auto& tile : tileset["tiles"].GetArray()) {
      EXPECT_EQ(tile["imagewidth"].GetInt(), c.tile_width);
      EXPECT_EQ(tile["imageheight"].GetInt(), c.tile_height);
    }
  }

  // The layers hold the mission's values, each through its value's tile,
  // the first character's; the most common object and no unit as empty
  // cells.
  const MapTiles tiles(directory_, "37.tmj");
  const MissionMap mission = SmallMap();
  const std::vector<std::int16_t>* values[] = {
      &mission.terrain, &mission.object, &mission.vehicle};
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
      const unsigned gid = data[static_cast<unsigned>(at)].GetUint();
      const int value = (*values[k])[at];
      if (gid == 0) {
        EXPECT_EQ(empty[k], value) << at;
        continue;
      }
      const std::optional<Tile> tile = tiles.Of(gid);
      ASSERT_TRUE(tile) << at;
      EXPECT_EQ(tile->value, value) << at;
      EXPECT_NE(tile->character, "c") << "not the first character";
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

// The palette holds a tile for every value of each section, its lowest
// character's, and for every unit the game describes; it lists its tiles,
// whatever their ids.
TEST_F(TiledExport, WritesThePaletteOfTheTable) {
  const ProgramRun run = Export();
  ASSERT_EQ(run.status, 0) << run.screen;
  const rapidjson::Document terrain_file = Json("TRANSLAT.terrain.tsj");
  EXPECT_EQ(terrain_file["tilecount"].GetInt(), 4);
  std::map<unsigned, Tile> terrain = TilesetTiles(terrain_file);
  ASSERT_EQ(terrain.size(), 4u);
  EXPECT_EQ(terrain[2].character, "b");
  EXPECT_EQ(terrain[2].comment, "wood");
  EXPECT_EQ(terrain[3].character, "\u2591");
  EXPECT_EQ(terrain[3].comment, "marsh \u2592");
  EXPECT_EQ(terrain[3].image, "TRANSLAT.tiles/terrain-00003.svg");
  EXPECT_EQ(terrain[5].value, 5) << "a tile for a value no hexagon holds";
  std::map<unsigned, Tile> objects = TilesetTiles(Json("TRANSLAT.object.tsj"));
  EXPECT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[11].character, "y");

  const rapidjson::Document vehicle_file = Json("TRANSLAT.vehicle.tsj");
  std::map<unsigned, Tile> vehicles = TilesetTiles(vehicle_file);
  // The 432 units, one of them the table's, and no unit.
  EXPECT_EQ(vehicles.size(), 433u);
  EXPECT_EQ(vehicle_file["tilecount"].GetInt(), 433);
  EXPECT_EQ(vehicles[65535].value, -1);
  EXPECT_EQ(vehicles[65535].character, "-");
  EXPECT_EQ(vehicles[kTank].character, "T");
  EXPECT_EQ(vehicles[0x0101].value, 0x0101);
  EXPECT_EQ(vehicles[0x0101].character, std::nullopt);
  EXPECT_EQ(vehicles[0x0101].comment, "Blue Grenadiers");
  EXPECT_EQ(vehicles[0x4035].comment, "Neutral Airfields");
}

// A first export stages the whole palette, an open file per image, before
// any replaces its target: more than a low limit on open files allows.
TEST_F(TiledExport, NativeWritesAFirstPaletteBeyondALowLimitOnOpenFiles) {
  const ProgramRun run =
      RunIn(directory_, ProgramPath("mapexport"), {"--tiled"},
            {.wrapper = {"prlimit", "--nofile=256:4096", "--"}});
  ASSERT_EQ(run.status, 0) << run.screen;
  EXPECT_EQ(TilesetTiles(Json("TRANSLAT.vehicle.tsj")).size(), 433u);
}

TEST_F(TiledExport, DrawsEachTileAsMapviewDrawsItsValue) {
  const ProgramRun run = Export();
  ASSERT_EQ(run.status, 0) << run.screen;
  std::vector<std::string> images;
  std::size_t vehicle_images = 0;
  for (const auto& entry :
       fs::directory_iterator(directory_.path() / "TRANSLAT.tiles")) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("vehicle-")) {
      ++vehicle_images;
    } else {
      images.push_back(name);
    }
  }
  std::sort(images.begin(), images.end());
  EXPECT_EQ(images,
            (std::vector<std::string>{"object-00007.svg", "object-00009.svg",
                                      "object-00011.svg", "terrain-00001.svg",
                                      "terrain-00002.svg", "terrain-00003.svg",
                                      "terrain-00005.svg"}));
  EXPECT_EQ(vehicle_images, 433u);
  const std::string terrain =
      directory_.Read("TRANSLAT.tiles/terrain-00001.svg");
  EXPECT_TRUE(terrain.starts_with("<?xml")) << terrain;
  EXPECT_THAT(terrain, HasSubstr("width=\"56\" height=\"64\""));
  EXPECT_THAT(terrain, HasSubstr("<path d="));
  EXPECT_THAT(directory_.Read("TRANSLAT.tiles/object-00009.svg"),
              HasSubstr(">x</text>"));
  EXPECT_THAT(directory_.Read("TRANSLAT.tiles/vehicle-00296.svg"),
              HasSubstr("<rect "));
  // A unit without a character as the picture draws it: its type's
  // letters.
  EXPECT_THAT(directory_.Read("TRANSLAT.tiles/vehicle-00257.svg"),
              HasSubstr(">Gr</text>"));
}

TEST_F(TiledExport, NamesTheNewFilesUnderTheMaps) {
  const ProgramRun run = Export();
  ASSERT_EQ(run.status, 0) << run.screen;
  EXPECT_THAT(
      run.screen,
      HasSubstr("MISS037.DAT ────┤ TRANSLAT.TBL ├───>  37.OBJ\n"
                "                └──────────────┘      37.VEH\n"
                "                                      37.tmj\n"
                "                                      TRANSLAT.terrain.tsj\n"
                "                                      TRANSLAT.object.tsj\n"
                "                                      TRANSLAT.vehicle.tsj\n"
                "                                      TRANSLAT.tiles/\n\n"));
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
    return file.first == "37.tmj" || file.first.ends_with(".tsj") ||
           file.first == "TRANSLAT.tiles";
  });
  EXPECT_EQ(tiled, plain);
}

TEST_F(TiledExport, LeavesEveryFileUntouchedOnASecondRun) {
  ASSERT_EQ(Export().status, 0);
  const auto written = AllStamps();
  const ProgramRun second = Export();
  ASSERT_EQ(second.status, 0) << second.screen;
  EXPECT_EQ(AllStamps(), written);
}

struct ChangeCase {
  std::string name;
  std::string table;  // as changed by hand
  std::vector<std::string> arguments;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class TiledChanges : public TiledExport,
                     public ::testing::WithParamInterface<ChangeCase> {};

// After a change of layout or table, the palette holds what a fresh export
// writes, each image drawn anew; nothing of it goes (the image of a value
// the table has lost stays, as does what is not the export's in the
// images' folder), and the map is a fresh export's.
TEST_P(TiledChanges, LeaveThePaletteAFreshExportWrites) {
  const ChangeCase& c = GetParam();
  ASSERT_EQ(Export().status, 0);
  const fs::path folder = directory_.path() / "TRANSLAT.tiles";
  std::map<std::string, std::string> expected = AllFiles(folder);
  const std::map<std::string, std::string> others = {
      {"notes.txt", "mine"}, {"terrain-00002.svg.bak", "mine"}};
  for (const auto& [name, bytes] : others) {
    directory_.Write("TRANSLAT.tiles/" + name, bytes);
  }
  directory_.Write("TRANSLAT.TBL", c.table);
  const ProgramRun run = Export(c.arguments);
  ASSERT_EQ(run.status, 0) << run.screen;

  ScratchDirectory fresh;
  fresh.Write("MISS037.DAT", MissionFile(SmallMap()));
  fresh.Write("TRANSLAT.TBL", c.table);
  ASSERT_EQ(RunIn(fresh, ProgramPath("mapexport"), c.arguments).status, 0);
  for (const auto& [name, bytes] : AllFiles(fresh.path() / "TRANSLAT.tiles")) {
    expected[name] = bytes;
  }
  expected.insert(others.begin(), others.end());
  EXPECT_EQ(AllFiles(folder), expected);
  for (const char* file : {"37.tmj", "TRANSLAT.terrain.tsj",
                           "TRANSLAT.object.tsj", "TRANSLAT.vehicle.tsj"}) {
    EXPECT_EQ(directory_.Read(file), fresh.Read(file)) << file;
  }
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

// The gid of the tile of a segment's palette that stands for a value: its
// id is the value's 16 bits.
unsigned GidOf(const rapidjson::Document& map, std::string_view layer,
               int value) {
  std::string file = "." + std::string(layer) + ".tsj";
  std::transform(file.begin(), file.end(), file.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  for (const auto& set : map["tilesets"].GetArray()) {
    if (set.HasMember("source") &&
        std::string_view(set["source"].GetString()).ends_with(file)) {
      return set["firstgid"].GetUint() + static_cast<std::uint16_t>(value);
    }
  }
  ADD_FAILURE() << "no tileset of " << layer;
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

  // Tiled packs the first gids as it saves: the tiles are found by their
  // tilesets' first gids as it wrote them.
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

// A unit the table gives no character, painted with its tile of the
// palette, comes into the mission by its value, and the table gains it.
TEST_F(TiledExport, BringsAUnitWithoutACharacterInByItsValue) {
  ASSERT_EQ(Export().status, 0);
  rapidjson::Document map = Map();
  Layer(map, "VEHICLE")["data"][6].SetUint(GidOf(map, "VEHICLE", 0x0101));
  SaveMap(directory_, map);
  const ProgramRun run =
      RunIn(directory_, ProgramPath("mapimport"), {"--tiled"});
  EXPECT_EQ(run.status, 0) << run.screen;
  MissionMap painted = SmallMap();
  painted.vehicle[6] = 0x0101;
  EXPECT_EQ(directory_.Read("MISS037.DAT"), MissionFile(painted));
  const ProgramRun again = Export();
  EXPECT_EQ(again.status, 0) << again.screen;
  EXPECT_TRUE(TilesetTiles(Json("TRANSLAT.vehicle.tsj"))[0x0101].character);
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

  const auto written = AllStamps();
  const ProgramRun again = Export();
  ASSERT_EQ(again.status, 0) << again.screen;
  EXPECT_EQ(AllStamps(), written);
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
// Each layer's record as exports before the present one made it: 64-bit
// FNV-1a over each gid's four bytes, low byte first.
void RecordTheCellsTheEarlierWay(const ScratchDirectory& directory) {
  rapidjson::Document map;
  map.Parse(directory.Read("37.tmj").c_str());
  for (const char* name : {"TERRAIN", "OBJECT", "VEHICLE"}) {
    auto& layer = Layer(map, name);
    std::uint64_t hash = 0xCBF29CE484222325;
    for (const auto& gid : layer["data"].GetArray()) {
      for (int shift = 0; shift < 32; shift += 8) {
        hash = (hash ^ ((gid.GetUint() >> shift) & 0xFF)) * 0x100000001B3;
      }
    }
    char record[32];
    std::snprintf(record, sizeof record, "fnv1a64:%016llx",
                  static_cast<unsigned long long>(hash));
    for (auto& property : layer["properties"].GetArray()) {
      if (property["name"] == "exported") {
        property["value"].SetString(record, map.GetAllocator());
      }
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
        PaintingCase{"MissionChangedUnderTheEarlierRecords",
                     {RecordTheCellsTheEarlierWay, ChangeTheMission},
                     {"--tiled"},
                     "",
                     {2, 2}},
        PaintingCase{"PaintedUnderTheEarlierRecords",
                     {RecordTheCellsTheEarlierWay, Paint},
                     {"--tiled"},
                     "1 hexagon of TERRAIN"},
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

// The small map with a value of each segment that the table lacks: a unit
// the game describes, for which the palette has a tile already, and one it
// does not.
MissionMap SecondMap() {
  MissionMap map = SmallMap();
  map.terrain[0] = 4;
  map.object[1] = 13;
  map.vehicle[2] = 0x0205;
  map.vehicle[3] = 0x0300;
  return map;
}

const std::array<std::string_view, 3> kLayerNames = {"TERRAIN", "OBJECT",
                                                     "VEHICLE"};

// A second mission exported with the same table into the same folder adds
// its values' tiles to the palette the first map's tilesets are: the maps
// share its three files, and the first map's cells still show the tiles
// they showed.
TEST_F(TiledExport, SharesThePaletteAcrossMissionsWithStableIds) {
  ASSERT_EQ(Export({"--tiled", "MISS037.DAT", "TRANSLAT.TBL", "first"}).status,
            0);
  const std::string first_map = directory_.Read("first.tmj");
  std::vector<std::vector<int>> shown;
  for (const std::string_view layer : kLayerNames) {
    shown.push_back(CellValues(directory_, "first.tmj", layer));
  }
  const std::string vehicles_before = directory_.Read("TRANSLAT.vehicle.tsj");
  directory_.Write("SECOND.DAT", MissionFile(SecondMap()));
  const ProgramRun run =
      Export({"--tiled", "SECOND.DAT", "TRANSLAT.TBL", "second"});
  ASSERT_EQ(run.status, 0) << run.screen;

  EXPECT_EQ(directory_.Read("first.tmj"), first_map);
  const MissionMap second = SecondMap();
  const std::vector<std::int16_t>* second_values[] = {
      &second.terrain, &second.object, &second.vehicle};
  for (std::size_t k = 0; k < kLayerNames.size(); ++k) {
    SCOPED_TRACE(kLayerNames[k]);
    EXPECT_EQ(CellValues(directory_, "first.tmj", kLayerNames[k]), shown[k]);
    EXPECT_EQ(
        CellValues(directory_, "second.tmj", kLayerNames[k]),
        std::vector<int>(second_values[k]->begin(), second_values[k]->end()));
  }
  EXPECT_TRUE(Json("first.tmj")["tilesets"] == Json("second.tmj")["tilesets"]);
  EXPECT_NE(directory_.Read("TRANSLAT.vehicle.tsj"), vehicles_before);
  // The unit the table gave a character now shows it.
  EXPECT_TRUE(TilesetTiles(Json("TRANSLAT.vehicle.tsj"))[0x0205].character);
  EXPECT_EQ(TilesetTiles(Json("TRANSLAT.terrain.tsj")).size(), 5u);
}

// A palette file whose bytes would not change is left as it is: another
// mission's export with the same values writes none of them (the table
// names the maps, and changes).
TEST_F(TiledExport, LeavesAnUnchangedPaletteUntouched) {
  const auto palette = [&] {
    auto stamps = AllStamps();
    std::erase_if(stamps, [](const auto& file) {
      return !file.first.ends_with(".tsj") &&
             !file.first.starts_with("TRANSLAT.tiles");
    });
    return stamps;
  };
  ASSERT_EQ(Export({"--tiled", "MISS037.DAT", "TRANSLAT.TBL", "first"}).status,
            0);
  const auto written = palette();
  EXPECT_EQ(written.size(), 3u + 4u + 3u + 433u);
  ASSERT_EQ(Export({"--tiled", "MISS037.DAT", "TRANSLAT.TBL", "second"}).status,
            0);
  EXPECT_EQ(palette(), written);
}

// Under an unchanged tileset file its images are as the export drew them,
// or as the designer redrew them: only a missing one is drawn again.
TEST_F(TiledExport, DrawsOnlyTheMissingImagesOfAnUnchangedTileset) {
  ASSERT_EQ(Export().status, 0);
  const std::string redrawn = "TRANSLAT.tiles/vehicle-00256.svg";
  const std::string removed = "TRANSLAT.tiles/vehicle-00257.svg";
  const std::string drawn = directory_.Read(removed);
  directory_.Write(redrawn, "<svg/>");
  fs::remove(directory_.path() / removed);
  ASSERT_EQ(Export().status, 0);
  EXPECT_EQ(directory_.Read(redrawn), "<svg/>");
  EXPECT_EQ(directory_.Read(removed), drawn);
}

// A map an export wrote before the palette: the segments' tilesets in it
// (the terrain's in a tileset file of its own) with ids 0, 1, 2..., a
// tileset and layers of the designer's, and the images in 37.tiles.
void WriteAnOlderExport(const ScratchDirectory& directory) {
  TiledMapJson map;
  map.width = 4;
  map.height = 3;
  map.tilesets = {{"TERRAIN",
                   1,
                   {{0, "a", 1}, {1, "b", 2}, {2, "\u2591", 3}},
                   "old-terrain.tsj"},
                  {"OBJECT", 4, {{0, ".", 7}, {1, "x", 9}, {2, "y", 11}}},
                  {"VEHICLE", 7, {{0, "-", -1}, {1, "T", kTank}}},
                  {"marks", 9, {{0, std::nullopt, 0}}}};
  const std::map<int, std::uint32_t> terrain = {{1, 1}, {2, 2}, {3, 3}};
  const std::map<int, std::uint32_t> objects = {{7, 4}, {9, 5}, {11, 6}};
  const std::map<int, std::uint32_t> vehicles = {{-1, 7}, {kTank, 8}};
  const MissionMap mission = SmallMap();
  const auto gids = [](const std::vector<std::int16_t>& values,
                       const std::map<int, std::uint32_t>& gid_of) {
    std::vector<std::uint32_t> gids;
    for (const std::int16_t value : values) gids.push_back(gid_of.at(value));
    return gids;
  };
  std::vector<std::uint32_t> notes(12, 0);
  notes[5] = 9;
  map.layers = {{"TERRAIN", gids(mission.terrain, terrain)},
                {"notes", notes},
                {"OBJECT", gids(mission.object, objects)},
                {"VEHICLE", gids(mission.vehicle, vehicles)},
                {"labels", {}}};
  directory.Write("37.tmj", TiledMapText(map));
  directory.Write("old-terrain.tsj", TiledTilesetText(map.tilesets[0]));
  fs::create_directory(directory.path() / "37.tiles");
  for (const char* image :
       {"terrain-097.svg", "terrain-176.svg", "object-046.svg",
        "vehicle-045.svg", "vehicle-084.svg"}) {
    directory.Write("37.tiles/" + std::string(image), "<svg/>");
  }
}

struct OlderExportCase {
  std::string name;
  // The designer's files in 37.tiles besides the images.
  std::vector<std::string> others;
};

void PrintTo(const OlderExportCase& c, std::ostream* os) { *os << c.name; }

class TiledOlderExports
    : public TiledExport,
      public ::testing::WithParamInterface<OlderExportCase> {};

// The export replaces a map of an export before the palette as it replaces
// its own: the segments' tilesets, embedded or not, give way to the
// palette's, the designer's layers and tileset stay as they were; the
// images of the map's own go, and their folder too unless it holds more.
TEST_P(TiledOlderExports, GiveWayToThePalette) {
  const OlderExportCase& c = GetParam();
  WriteAnOlderExport(directory_);
  for (const std::string& other : c.others) {
    directory_.Write("37.tiles/" + other, "mine");
  }
  const rapidjson::Document older = Map();
  const ProgramRun run = Export();
  ASSERT_EQ(run.status, 0) << run.screen;

  rapidjson::Document map = Map();
  EXPECT_THAT(LayerNames(map),
              ::testing::ElementsAre("TERRAIN", "notes", "OBJECT", "VEHICLE",
                                     "labels"));
  for (const char* name : {"notes", "labels"}) {
    rapidjson::Document designed;
    designed.CopyFrom(older, designed.GetAllocator());
    EXPECT_TRUE(Layer(map, name) == Layer(designed, name)) << name;
  }
  // The designer's tileset where it was, the palette's after it.
  const auto& tilesets = map["tilesets"].GetArray();
  ASSERT_EQ(tilesets.Size(), 4u);
  EXPECT_TRUE(tilesets[0] == older["tilesets"][3]);
  EXPECT_EQ(tilesets[1]["firstgid"].GetUint(), 10u);
  EXPECT_STREQ(tilesets[1]["source"].GetString(), "TRANSLAT.terrain.tsj");
  const MissionMap mission = SmallMap();
  EXPECT_EQ(CellValues(directory_, "37.tmj", "TERRAIN"),
            std::vector<int>(mission.terrain.begin(), mission.terrain.end()));
  EXPECT_EQ(CellValues(directory_, "37.tmj", "VEHICLE"),
            std::vector<int>(mission.vehicle.begin(), mission.vehicle.end()));

  std::map<std::string, std::string> left;
  for (const std::string& other : c.others) left[other] = "mine";
  if (left.empty()) {
    EXPECT_FALSE(fs::exists(directory_.path() / "37.tiles"));
  } else {
    EXPECT_EQ(AllFiles(directory_.path() / "37.tiles"), left);
  }
  EXPECT_TRUE(fs::exists(directory_.path() / "old-terrain.tsj"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TiledOlderExports,
    ::testing::Values(OlderExportCase{"only_images", {}},
                      // Not of the export's naming: not a segment's word and a
                      // code of three digits from 001 to 255.
                      OlderExportCase{
                          "the_designers_files_too",
                          {"notes.txt", "terrain-000.svg", "terrain-256.svg",
                           "terrain-1220.svg", "terrain-097.svg.bak",
                           "unit-045.svg", "terrain-00097.svg"}}),
    [](const auto& info) { return info.param.name; });

struct FailureCase {
  std::string name;
  void (*arrange)(const ScratchDirectory& directory);
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class TiledFailures : public TiledExport,
                      public ::testing::WithParamInterface<FailureCase> {};

// Replacing the table, the last file of the run's set, fails (keeping its
// old version aside, a link): every file before it, the palette's among
// them, goes back as it was, a palette's folder the run made goes again,
// and nothing is left of the run.
TEST_P(TiledFailures, NativeLeaveEveryFileAsItWas) {
  const FailureCase& c = GetParam();
  c.arrange(directory_);
  // Values the table lacks, so that the table and the palette change.
  directory_.Write("MISS037.DAT", MissionFile(SecondMap()));
  const std::map<std::string, std::string> before = AllFiles(directory_.path());
  const auto path = [&](const char* name) {
    return (directory_.path() / name).string();
  };
  const ProgramRun run = RunWith(
      directory_, ProgramPath("mapexport"),
      {"--tiled", path("MISS037.DAT"), path("TRANSLAT.TBL"), path("second")},
      UnderStrace({"-P", path("TRANSLAT.TBL"), "-e", "trace=link,linkat", "-e",
                   "inject=link,linkat:error=EIO"}));
  EXPECT_EQ(run.status, EIO) << run.screen;
  const std::vector<std::string> errors = ErrorRows(run.screen);
  ASSERT_EQ(errors.size(), 1u) << run.screen;
  EXPECT_THAT(errors[0], HasSubstr("Cannot replace " + path("TRANSLAT.TBL")));
  EXPECT_EQ(AllFiles(directory_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TiledFailures,
    ::testing::Values(FailureCase{"the_first_export",
                                  [](const ScratchDirectory&) {}},
                      FailureCase{"over_another_missions_palette",
                                  [](const ScratchDirectory& directory) {
                                    ASSERT_EQ(RunIn(directory,
                                                    ProgramPath("mapexport"),
                                                    {"--tiled", "MISS037.DAT",
                                                     "TRANSLAT.TBL", "first"})
                                                  .status,
                                              0);
                                  }}),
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
                      directory.Write("TRANSLAT.tiles", "a file");
                    },
                    {"--tiled"},
                    "TRANSLAT.tiles is a file, not the folder"},
        // Refused when the set is replaced, after the palette's folder was
        // made, which goes again.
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
        RefusalCase{"a tileset file the mission",
                    [](const ScratchDirectory& directory) {
                      directory.Write("TRANSLAT.vehicle.tsj",
                                      MissionFile(SmallMap()));
                    },
                    {"--tiled", "TRANSLAT.vehicle.tsj"},
                    "TRANSLAT.vehicle.tsj would replace the mission file "
                    "TRANSLAT.vehicle.tsj itself"},
        RefusalCase{"an image the mission",
                    [](const ScratchDirectory& directory) {
                      fs::create_directory(directory.path() / "TRANSLAT.tiles");
                      directory.Write("TRANSLAT.tiles/object-00007.svg",
                                      MissionFile(SmallMap()));
                    },
                    {"--tiled", "TRANSLAT.tiles/object-00007.svg"},
                    "TRANSLAT.tiles/object-00007.svg would replace the "
                    "mission file"},
        RefusalCase{"Native a tileset file the table",
                    [](const ScratchDirectory& directory) {
                      fs::create_hard_link(
                          directory.path() / "TRANSLAT.TBL",
                          directory.path() / "TRANSLAT.object.tsj");
                    },
                    {"--tiled"},
                    "The translation table TRANSLAT.TBL and the object "
                    "tileset file TRANSLAT.object.tsj are one file"},
        RefusalCase{"Native a tileset file the map",
                    [](const ScratchDirectory& directory) {
                      directory.Write("37.tmj", "{}");
                      fs::create_hard_link(
                          directory.path() / "37.tmj",
                          directory.path() / "TRANSLAT.terrain.tsj");
                    },
                    {"--tiled"},
                    "The Tiled map 37.tmj and the terrain tileset file "
                    "TRANSLAT.terrain.tsj are one file"},
        RefusalCase{"Native an image an ASCII map",
                    [](const ScratchDirectory& directory) {
                      directory.Write("37.OBJ", "old map");
                      fs::create_directory(directory.path() / "TRANSLAT.tiles");
                      fs::create_hard_link(
                          directory.path() / "37.OBJ",
                          directory.path() / "TRANSLAT.tiles/object-00009.svg");
                    },
                    {"--tiled"},
                    "TRANSLAT.tiles/object-00009.svg is another of the "
                    "files this run writes"},
        // Under Wine a name is UTF-16, which any byte the launcher takes
        // turns into.
        RefusalCase{"Native a table name not in UTF8",
                    [](const ScratchDirectory&) {},
                    {"--tiled", "MISS037.DAT", "lat\xE9in.TBL"},
                    "would name its tileset file lat\xE9in.terrain.tsj, "
                    "which is not UTF-8"},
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

// Only what the Tiled map names, its palette's tileset files, needs UTF-8:
// the maps take any base name.
TEST_F(TiledExport, NativeTakesABaseNameNotUtf8) {
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, {"--tiled"}}) {
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(),
                     {"MISS037.DAT", "TRANSLAT.TBL", "lat\xE9in"});
    const ProgramRun run = Export(arguments);
    EXPECT_EQ(run.status, 0) << run.screen;
    EXPECT_TRUE(fs::exists(directory_.path() / "lat\xE9in.TER"));
  }
  EXPECT_TRUE(fs::exists(directory_.path() / "lat\xE9in.tmj"));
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
