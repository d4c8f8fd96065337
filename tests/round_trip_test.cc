// Export, edit, import: the mission file must hold exactly the edited map.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/program_runner.h"
#include "testing/words.h"

namespace mapper::testing {
namespace {

constexpr std::size_t kBlock = 614;

// Character to value, per section, as the exported table file says.
std::map<std::string, std::map<char, int>> ReadTable(const std::string& file) {
  std::map<std::string, std::map<char, int>> sections;
  std::string section;
  std::istringstream lines(file);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("! START OF ", 0) == 0) {
      section = line.substr(11, line.find(' ', 11) - 11);
    } else if (line.size() >= 15 && line[0] == ' ') {
      sections[section][line[14]] = std::stoi(line.substr(6, 7));
    }
  }
  return sections;
}

class RoundTrip : public ::testing::Test {
 protected:
  ProgramRun Export() {
    return RunIn(directory_, ProgramPath("mapexport"), {});
  }
  ProgramRun Import() {
    return RunIn(directory_, ProgramPath("mapimport"), {});
  }

  // Which hexagons EditMaps edits: three of each segment, or only the
  // block's last word, the last vehicle hexagon.
  enum class Edited { kThreeOfEach, kLastWord };

  // Per segment, a few hexagons get another character that the segment's
  // section of the exported table defines, in the maps as exported (CR LF
  // after every row but the last); the mission file becomes what the import
  // must then write.
  void EditMaps(const std::string& table_name, const std::string& base,
                std::string& mission,
                Edited which = Edited::kThreeOfEach) const {
    const auto table = ReadTable(directory_.Read(table_name));
    const std::size_t width = static_cast<std::size_t>(WordAt(mission, kBlock));
    const std::size_t hexagons =
        width * static_cast<std::size_t>(WordAt(mission, kBlock + 2));
    const std::pair<const char*, const char*> segments[] = {
        {"TERRAIN", ".TER"}, {"OBJECT", ".OBJ"}, {"VEHICLE", ".VEH"}};
    // 0-based
    const std::vector<std::size_t> edited =
        which == Edited::kLastWord
            ? std::vector<std::size_t>{hexagons - 1}
            : std::vector<std::size_t>{0, width + 5, hexagons - 1};
    const std::size_t first = which == Edited::kLastWord ? 2 : 0;
    for (std::size_t segment = first; segment < 3; ++segment) {
      const auto& [keyword, extension] = segments[segment];
      const auto& characters = table.at(keyword);
      ASSERT_GE(characters.size(), 2u) << keyword;
      std::string map = directory_.Read(base + extension);
      for (std::size_t hexagon : edited) {
        const std::size_t at = hexagon + 2 * (hexagon / width);
        const auto other = characters.begin()->first == map[at]
                               ? std::next(characters.begin())
                               : characters.begin();
        map[at] = other->first;
        const std::size_t offset =
            kBlock + 4 + 2 * (segment * hexagons + hexagon);
        std::string word;
        AppendWord(word, other->second);
        mission.replace(offset, word.size(), word);
      }
      directory_.Write(base + extension, map);
    }
  }

  ScratchDirectory directory_;
};

TEST_F(RoundTrip, SampleExportedTwiceGivesTheSameTableAndMaps) {
  directory_.Write("MISS037.DAT", FileBytes(SAMPLE_MISSION_PATH));
  ASSERT_EQ(Export().status, 0);
  const auto first = directory_.Snapshot();
  const ProgramRun second = Export();
  EXPECT_EQ(second.status, 0);
  EXPECT_NE(second.screen.find("(none found)"), std::string::npos);
  EXPECT_EQ(directory_.Snapshot(), first);
}

TEST_F(RoundTrip, UnchangedMapsLeaveTheMissionFileByteForByte) {
  MissionMap wide;  // wider than a 255-character line
  wide.width = 300;
  wide.height = 3;
  for (int i = 0; i < 900; ++i) {
    wide.terrain.push_back(static_cast<std::int16_t>(i % 240 - 100));
    wide.object.push_back(static_cast<std::int16_t>(i % 7));
    wide.vehicle.push_back(
        static_cast<std::int16_t>(i % 3 ? -1 : 256 + i % 54));
  }
  for (const std::string& mission :
       {FileBytes(SAMPLE_MISSION_PATH), MissionFile(wide)}) {
    directory_.Write("MISS037.DAT", mission);
    ASSERT_EQ(Export().status, 0);
    const ProgramRun run = Import();
    EXPECT_EQ(run.status, 0) << run.screen;
    EXPECT_EQ(directory_.Read("MISS037.DAT"), mission);
  }
}

TEST_F(RoundTrip, EditedHexagonsAreTheOnlyOnesThatChange) {
  const std::string mission = FileBytes(SAMPLE_MISSION_PATH);
  directory_.Write("MISS037.DAT", mission);
  ASSERT_EQ(Export().status, 0);
  std::string expected = mission;
  ASSERT_NO_FATAL_FAILURE(EditMaps("TRANSLAT.TBL", "37", expected));
  ASSERT_NE(expected, mission);
  const ProgramRun run = Import();
  EXPECT_EQ(run.status, 0) << run.screen;
  EXPECT_EQ(directory_.Read("MISS037.DAT"), expected);
}

// A mission far larger than what a file is compared in at a time, whose
// only difference is the last vehicle hexagon: the import must not take it
// for unchanged.
TEST_F(RoundTrip, AnEditOfALargeMapsLastHexagonReachesTheMissionFile) {
  MissionMap large = UniformMap(200, 200, 0);
  for (std::size_t k = 0; k < large.terrain.size(); ++k) {
    large.terrain[k] = static_cast<std::int16_t>(10 + k % 2);
    large.object[k] = static_cast<std::int16_t>(k % 3 == 0 ? 500 : 0);
    large.vehicle[k] = static_cast<std::int16_t>(k % 5 == 0 ? 257 : -1);
  }
  const std::string mission = MissionFile(large);
  directory_.Write("MISS037.DAT", mission);
  ASSERT_EQ(Export().status, 0);
  std::string expected = mission;
  ASSERT_NO_FATAL_FAILURE(
      EditMaps("TRANSLAT.TBL", "37", expected, Edited::kLastWord));
  ASSERT_NE(expected, mission);
  const ProgramRun run = Import();
  EXPECT_EQ(run.status, 0) << run.screen;
  EXPECT_TRUE(directory_.Read("MISS037.DAT") == expected)
      << "the mission file does not hold the edits";
}

// Letters beyond ASCII, Cyrillic ones beyond every 8-bit Western code page
// too, reach the file system as typed.
TEST_F(RoundTrip, NamesBeyondAsciiNameTheFilesUsed) {
  const std::string mission_name = "Карта_ä.DAT";
  const std::string table_name = "Übersetzung.TBL";
  const std::string base = "Ö";
  const std::string mission = FileBytes(SAMPLE_MISSION_PATH);
  directory_.Write(mission_name, mission);
  const ProgramRun exported = RunIn(directory_, ProgramPath("mapexport"),
                                    {mission_name, table_name, base});
  ASSERT_EQ(exported.status, 0) << exported.screen;
  const std::vector<std::string> diagram = {
      "                ┌─────────────────┐      Ö.TER",
      "Карта_ä.DAT ────┤ Übersetzung.TBL ├───>  Ö.OBJ",
      "                └─────────────────┘      Ö.VEH",
  };
  const std::vector<std::string> rows = FirstRows(exported.screen, 5);
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 2, rows.end()), diagram);

  std::string expected = mission;
  ASSERT_NO_FATAL_FAILURE(EditMaps(table_name, base, expected));
  const ProgramRun imported = RunIn(directory_, ProgramPath("mapimport"),
                                    {base, table_name, mission_name});
  EXPECT_EQ(imported.status, 0) << imported.screen;
  EXPECT_EQ(directory_.Read(mission_name), expected);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : directory_.Snapshot()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Ö.OBJ", "Ö.TER", "Ö.VEH",
                                             table_name, mission_name}))
      << "no file under another spelling of a name";
}

}  // namespace
}  // namespace mapper::testing
