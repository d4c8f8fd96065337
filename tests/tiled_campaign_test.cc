// A campaign in Tiled itself: missions exported with one table into one
// folder keep sharing its palette once Tiled has saved their maps, a unit
// painted from the palette shows and imports by its value, and a region
// copied from one map to another imports as the first map's values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "format/unit_description.h"
#include "testing/fixtures.h"
#include "testing/program_runner.h"

namespace mapper::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Mission 12, 5 x 4: rows 1 and 2, columns 1 to 3, hold an object other
// than the common one and a unit in every hexagon, so that Tiled's copy of
// them (which pastes painted cells only) carries every cell.
MissionMap FirstMission() {
  MissionMap map = UniformMap(5, 4, 0);
  map.terrain = {1, 2, 3, 1, 2, 2, 1, 3, 1, 1, 1, 2, 3, 3, 2, 1, 1, 1, 1, 1};
  map.vehicle.assign(20, -1);
  for (const int at : {6, 7, 8, 11, 12, 13}) {
    map.object[at] = at % 2 == 0 ? 9 : 11;
    map.vehicle[at] = static_cast<std::int16_t>(at % 2 == 0 ? 0x0205 : 0x0401);
  }
  map.vehicle[0] = 0x0101;
  return map;
}

// Mission 13, 6 x 5: a terrain value far beyond mission 12's, so that Tiled
// packs its map's first gids apart from mission 12's; another common
// object; units of its own where the region lands.
MissionMap SecondMission() {
  MissionMap map = UniformMap(6, 5, 5);
  map.terrain.assign(30, 4);
  map.terrain[2] = 300;
  map.vehicle.assign(30, -1);
  map.vehicle[21] = map.vehicle[28] = 0x1003;
  map.object[22] = 9;
  return map;
}

const std::array<std::string, 3> kSegments = {"TERRAIN", "OBJECT", "VEHICLE"};
const std::array<std::string, 3> kPalette = {
    "TRANSLAT.terrain.tsj", "TRANSLAT.object.tsj", "TRANSLAT.vehicle.tsj"};

// Tiled's flags of a flipped or turned cell.
constexpr std::uint32_t kFlags = 0xF0000000u;

// A map as Tiled saved it, to read and paint its segment layers.
class SavedMap {
 public:
  SavedMap(const ScratchDirectory& directory, std::string name)
      : directory_(directory), name_(std::move(name)) {
    json_.Parse(directory.Read(name_).c_str());
    EXPECT_FALSE(json_.HasParseError()) << name_;
  }
  const rapidjson::Value& Tilesets() const { return json_["tilesets"]; }
  std::uint32_t FirstGid(const std::string& file) const {
    for (const auto& tileset : Tilesets().GetArray()) {
      if (tileset["source"].GetString() == file) {
        return tileset["firstgid"].GetUint();
      }
    }
    ADD_FAILURE() << name_ << " names no " << file;
    return 0;
  }
  // The tileset file and the id of a painted cell as Tiled takes it: the
  // file of the greatest first gid up to the gid, and the gid less it.
  std::pair<std::string, std::uint32_t> TileOf(std::uint32_t gid) const {
    gid &= ~kFlags;
    std::pair<std::uint32_t, std::string> found = {0, ""};
    for (const auto& tileset : Tilesets().GetArray()) {
      const std::uint32_t first = tileset["firstgid"].GetUint();
      if (first <= gid && first > found.first) {
        found = {first, tileset["source"].GetString()};
      }
    }
    return {found.second, gid - found.first};
  }
  rapidjson::Value& Cells(const std::string& layer) {
    for (auto& each : json_["layers"].GetArray()) {
      if (each["name"].GetString() == layer) return each["data"];
    }
    ADD_FAILURE() << name_ << " has no layer " << layer;
    return json_;
  }
  int Width() const { return json_["width"].GetInt(); }
  int Int(const char* field) const { return json_[field].GetInt(); }
  std::string Text(const char* field) const { return json_[field].GetString(); }
  void Save() const {
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    json_.Accept(writer);
    directory_.Write(name_, text.GetString());
  }

 private:
  const ScratchDirectory& directory_;
  std::string name_;
  rapidjson::Document json_;
};

class TiledCampaign : public ::testing::Test {
 protected:
  // Mission 12 exported and its map saved by Tiled before mission 13's
  // export adds its values to the palette; then mission 13's.
  void SetUp() override {
    fs::permissions(runtime_.path(), fs::perms::owner_all,
                    fs::perm_options::replace);
    directory_.Write("MISS012.DAT", MissionFile(FirstMission()));
    directory_.Write("MISS013.DAT", MissionFile(SecondMission()));
    for (const std::string base : {"12", "13"}) {
      const ProgramRun run =
          RunIn(directory_, ProgramPath("mapexport"),
                {"--tiled", "MISS0" + base + ".DAT", "TRANSLAT.TBL", base});
      ASSERT_EQ(run.status, 0) << run.screen;
      const ProgramRun save =
          Tiled({"tiled", "--export-map", "json", base + ".tmj", "saved.tmj"});
      ASSERT_EQ(save.status, 0) << save.errors;
      fs::rename(directory_.path() / "saved.tmj",
                 directory_.path() / (base + ".tmj"));
    }
  }
  // Tiled's programs, headless, with a runtime folder of their own.
  ProgramRun Tiled(std::vector<std::string> command) const {
    command.insert(command.begin(),
                   {"env", "QT_QPA_PLATFORM=offscreen",
                    "XDG_RUNTIME_DIR=" + runtime_.path().string()});
    return RunCommandIn(directory_, command);
  }
  ProgramRun Import(const std::string& base) const {
    return RunIn(directory_, ProgramPath("mapimport"),
                 {"--tiled", base, "TRANSLAT.TBL", "MISS0" + base + ".DAT"});
  }

  ScratchDirectory directory_;
  ScratchDirectory runtime_;
};

// Each map saved by Tiled names the palette's three files, no copy of
// them, and imports its mission back byte for byte, though Tiled packed
// the two maps' first gids differently.
TEST_F(TiledCampaign, MapsSavedByTiledShareThePaletteAndImportExactly) {
  for (const std::string base : {"12", "13"}) {
    SCOPED_TRACE(base);
    const SavedMap map(directory_, base + ".tmj");
    std::vector<std::string> sources;
    for (const auto& tileset : map.Tilesets().GetArray()) {
      EXPECT_EQ(tileset.MemberCount(), 2u);  // firstgid and source
      sources.push_back(tileset["source"].GetString());
    }
    EXPECT_THAT(sources, ::testing::ElementsAreArray(kPalette));
    const std::string mission = directory_.Read("MISS0" + base + ".DAT");
    const ProgramRun run = Import(base);
    EXPECT_EQ(run.status, 0) << run.screen;
    EXPECT_EQ(directory_.Read("MISS0" + base + ".DAT"), mission);
  }
  EXPECT_LT(SavedMap(directory_, "12.tmj").FirstGid(kPalette[1]),
            SavedMap(directory_, "13.tmj").FirstGid(kPalette[1]));
}

struct Rgb {
  int red, green, blue;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
void PrintTo(const Rgb& c, std::ostream* os) {
  *os << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

// The counters of Blue units, as mapview and the palette draw them.
constexpr Rgb kBlue = {32, 80, 224};

// The colour of a pixel of a PNG, by the tests' own reader of PNG files.
Rgb PixelOf(const ScratchDirectory& directory, const std::string& png, int x,
            int y) {
  const ProgramRun run = RunCommandIn(
      directory,
      {"python3", "-c",
       "import sys; sys.path.insert(0, sys.argv[1]); "
       "from png_pixels import Png; "
       "print(*Png(sys.argv[2]).pixel(int(sys.argv[3]), int(sys.argv[4])))",
       TESTS_DIR, png, std::to_string(x), std::to_string(y)});
  EXPECT_EQ(run.status, 0) << run.errors;
  Rgb colour{};
  std::istringstream(run.screen) >> colour.red >> colour.green >> colour.blue;
  return colour;
}

// A unit the table lacks, painted with its value-only tile of the palette:
// Tiled draws its counter in its side's colour, the import writes its
// value, and the next export gives it a character in the table.
TEST_F(TiledCampaign, PaintsAnyUnitOfTheGame) {
  constexpr std::int16_t kUnit = 0x0100 + 4;  // Blue, of no mission here
  const std::string description = DescribeUnit(kUnit);
  ASSERT_THAT(directory_.Read("TRANSLAT.TBL"),
              ::testing::Not(HasSubstr(description)));
  constexpr int kRow = 3, kColumn = 2;
  SavedMap map(directory_, "12.tmj");
  map.Cells("VEHICLE")[kRow * map.Width() + kColumn].SetUint(
      map.FirstGid(kPalette[2]) + kUnit);
  map.Save();

  // Tiled's hexagon centre in the export's layout (rows pushed, odd ones
  // right), and a pixel of the counter below its letters wherever a
  // renderer puts their baseline: 14 pixels down and left, 3.5 of the
  // tile's 4-pixel units, in its 10-unit square.
  ASSERT_EQ(map.Text("staggeraxis"), "y");
  ASSERT_EQ(map.Text("staggerindex"), "odd");
  const int width = map.Int("tilewidth"), height = map.Int("tileheight");
  const int x = width / 2 + kColumn * width + (kRow % 2 == 1 ? width / 2 : 0);
  const int y = height / 2 + kRow * (height + map.Int("hexsidelength")) / 2;
  const ProgramRun render = Tiled({"tmxrasterizer", "12.tmj", "12.png"});
  ASSERT_EQ(render.status, 0) << render.errors;
  EXPECT_EQ(PixelOf(directory_, "12.png", x - 14, y + 14), kBlue);

  const ProgramRun run = Import("12");
  EXPECT_EQ(run.status, 0) << run.screen;
  MissionMap painted = FirstMission();
  painted.vehicle[kRow * 5 + kColumn] = kUnit;
  EXPECT_EQ(directory_.Read("MISS012.DAT"), MissionFile(painted));

  const ProgramRun again =
      RunIn(directory_, ProgramPath("mapexport"),
            {"--tiled", "MISS012.DAT", "TRANSLAT.TBL", "12"});
  EXPECT_EQ(again.status, 0) << again.screen;
  char value[16];
  std::snprintf(value, sizeof value, "  %7d ", kUnit);
  EXPECT_THAT(
      Rows(directory_.Read("TRANSLAT.TBL")),
      ::testing::Contains(::testing::MatchesRegex(
          " [0-9]{3}" + std::string(value) + ". " + description + "\r")));
}

// Tiled's copy of a region of every segment layer of one map into another
// that names the same tileset files under other first gids: each cell is
// the same tile of the same file, flips and all.
void CopyRegion(SavedMap& from, SavedMap& to, int first_row, int first_column,
                int rows, int columns, int row_offset, int column_offset) {
  for (const std::string& layer : kSegments) {
    for (int row = first_row; row < first_row + rows; ++row) {
      for (int column = first_column; column < first_column + columns;
           ++column) {
        const std::uint32_t gid =
            from.Cells(layer)[row * from.Width() + column].GetUint();
        ASSERT_NE(gid, 0u) << "Tiled pastes only painted cells";
        const auto [file, id] = from.TileOf(gid);
        to.Cells(
              layer)[(row + row_offset) * to.Width() + column + column_offset]
            .SetUint((gid & kFlags) | (to.FirstGid(file) + id));
      }
    }
  }
}

// A region copied from map 12 into map 13, both as Tiled saved them,
// imports as mission 12's values there and mission 13's elsewhere.
TEST_F(TiledCampaign, CopiesARegionBetweenMissions) {
  SavedMap first(directory_, "12.tmj");
  SavedMap second(directory_, "13.tmj");
  ASSERT_NE(first.FirstGid(kPalette[2]), second.FirstGid(kPalette[2]));
  // Rows 1 and 2, columns 1 to 3, two rows down and two columns right, so
  // that the hexagons keep their shape.
  CopyRegion(first, second, 1, 1, 2, 3, 2, 2);
  ASSERT_FALSE(HasFatalFailure());
  second.Save();

  const ProgramRun run = Import("13");
  EXPECT_EQ(run.status, 0) << run.screen;
  const MissionMap source = FirstMission();
  MissionMap expected = SecondMission();
  for (int row = 1; row <= 2; ++row) {
    for (int column = 1; column <= 3; ++column) {
      const int from = row * 5 + column, to = (row + 2) * 6 + column + 2;
      expected.terrain[to] = source.terrain[from];
      expected.object[to] = source.object[from];
      expected.vehicle[to] = source.vehicle[from];
    }
  }
  EXPECT_EQ(directory_.Read("MISS013.DAT"), MissionFile(expected));
}

}  // namespace
}  // namespace mapper::testing
