// The maps as the import reads them, from files in a scratch directory.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/stop.h"
#include "files/mission_file.h"
#include "maps/change_report.h"
#include "maps/map_source.h"
#include "maps/table_reading.h"
#include "testing/fixtures.h"
#include "testing/scratch_directory.h"

namespace mapper {
namespace {

using testing::AsciiMapFile;
using testing::EntryLine;
using testing::TableSection;

class StringSink final : public ByteSink {
 public:
  void Write(std::string_view bytes) override { text += bytes; }
  std::string text;
};

class Recorder final : public ChangeListener {
 public:
  void Changed(std::size_t index, unsigned char code,
               std::optional<std::int16_t> old, std::int16_t value) override {
    rows.push_back(std::to_string(index) + " " + static_cast<char>(code) + " " +
                   (old ? std::to_string(*old) : "none") + " " +
                   std::to_string(value));
  }
  std::vector<std::string> rows;
};

class Maps : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const {
    return (directory_.path() / name).string();
  }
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
  directory_.Write("T.TBL", TableSection("TERRAIN", EntryLine('A', 7, "hill")) +
                                "! OBJECT in a note\r\n" +
                                EntryLine('B', 8, "wood"));
  const SegmentTables tables = LoadTablesWithComments(Path("T.TBL"));
  // Both readings give the same values.
  const PerSegment<TableValues> values = LoadTables(Path("T.TBL"));
  for (SegmentKind kind : kSegmentKinds) {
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
  EXPECT_EQ(tables[SegmentKind::kObject].values['B'], kUnassignedCode);
}

TEST_F(Maps, AsciiMapsConvertEachSegmentFromItsFile) {
  const AsciiMaps maps = Source();
  EXPECT_FALSE(maps.Present());
  directory_.Write("37.OBJ", AsciiMapFile({"AB", "BA"}));
  EXPECT_TRUE(maps.Present());
  EXPECT_EQ(maps.Files(), (std::vector<std::string>{
                              Path("37.TER"), Path("37.OBJ"), Path("37.VEH")}));

  TableValues table;
  table.fill(kUnassignedCode);
  table['A'] = 1;
  table['B'] = -2;
  StringSink values;
  EXPECT_EQ(maps.Convert(SegmentKind::kObject, table, {2, 2}, values),
            std::nullopt);
  EXPECT_EQ(values.text, std::string("\x01\x00\xFE\xFF\xFE\xFF\x01\x00", 8));

  table['B'] = kUnassignedCode;
  StringSink stopped;
  const auto undefined =
      maps.Convert(SegmentKind::kObject, table, {2, 2}, stopped);
  ASSERT_TRUE(undefined);
  EXPECT_EQ(undefined->code, 'B');
  EXPECT_EQ(undefined->hexagon, 2u);

  // A map of too few hexagons, and one that is not there.
  EXPECT_THROW(
      maps.Convert(SegmentKind::kObject, CharacterCodes(), {2, 3}, stopped),
      Refusal);
  EXPECT_THROW(
      maps.Convert(SegmentKind::kTerrain, CharacterCodes(), {2, 2}, stopped),
      Stop);
}

// The dry run's comparison: each hexagon whose value would change, with the
// character, the value held and the value written.
TEST_F(Maps, SegmentChangesTellsEachHexagonThatWouldChange) {
  directory_.Write("M.DAT", testing::MissionFile(
                                {3, 1, {1, 2, 3}, {0, 0, 0}, {-1, -1, -1}}));
  directory_.Write("37.TER", AsciiMapFile({"ACC"}));
  TableValues table;
  table.fill(kUnassignedCode);
  table['A'] = 1;
  table['C'] = 3;
  MissionReader mission(Path("M.DAT"), MissionReader::Access::kRead);
  Recorder recorder;
  SegmentChanges changes(mission, SegmentKind::kTerrain, {3, 1}, table,
                         &recorder);
  Source().Convert(SegmentKind::kTerrain, CharacterCodes(table), {3, 1},
                   changes);
  EXPECT_EQ(changes.count(), 1u);
  EXPECT_EQ(recorder.rows, std::vector<std::string>{"1 C 2 3"});
}

}  // namespace
}  // namespace mapper
