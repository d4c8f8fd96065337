/*
 * Exports small made-up maps with WriteAsciiMap and compares both results, the file's bytes and
 * the screen's text. A test gives characters to values in values_, calls Write, which builds a
 * mission file and maps its object segment, and then reads screen_. The screen text accumulates
 * over calls of Write within one test.
 */
#include "exporter/map_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "format/table_loader.h"
#include "testing/fixtures.h"
#include "testing/scratch_directory.h"

namespace mapper::exporter {
namespace {

const std::string kRulers =
    "                1         2         3         4         5         6\n"
    "SEGMENT      "
    "0123456789012345678901234567890123456789012345678901234567890123\n\n";

class MapWriter : public ::testing::Test {
 protected:
  void SetUp() override { values_ = TranslationTable().values; }

  // Writes the map of the object segment, the one in the middle of the
  // block, and gives the file's bytes.
  std::string Write(const std::vector<std::int16_t>& segment, MapSize size,
                    std::string_view title = "TERRAIN") {
    // The segments on both sides hold -9, to which no test gives a character, so reading the wrong
    // segment would not produce the expected rows.
    const std::vector<std::int16_t> others(segment.size(), -9);
    directory_.Write("M.DAT",
                     testing::MissionFile(testing::MissionMap{
                         size.width, size.height, others, segment, others}));
    MissionReader mission((directory_.path() / "M.DAT").string(),
                          MissionReader::Access::kRead);
    OutputBatch outputs;
    Console console(screen_, -1, Rendering::kPlain);
    WriteAsciiMap(console, values_, mission.Segment(SegmentKind::kObject, size),
                  size, (directory_.path() / "MAP.TER").string(), title,
                  outputs);
    // The map is read back under its final name, so the batch has to be committed first.
    outputs.CommitAll();
    return directory_.Read("MAP.TER");
  }

  testing::ScratchDirectory directory_;
  TableValues values_;
  std::ostringstream screen_;
};

TEST_F(MapWriter, WritesRowsWithCrLfBetweenThemAndShowsThem) {
  values_['@'] = 10;
  values_['A'] = 11;
  values_['B'] = 12;
  EXPECT_EQ(Write({10, 11, 12, 12, 11, 10}, MapSize{3, 2}), "@AB\r\nBA@");
  // Row 0's label is 12 characters long and row 1's is 10; moving to column 14 adds one blank or
  // three, so both rows start under the ruler's first digit.
  EXPECT_EQ(screen_.str(), "\n\nTERRAIN" + kRulers +
                               "         0   @AB\n"
                               "         1   BA@\n\n");
}

TEST_F(MapWriter, ValueWithoutCharacterShortensTheRowAndLeavesTheScreen) {
  values_['@'] = 10;
  // Value 99 adds no byte, so the first line of the file is one short, while on the screen its
  // cell stays blank and the third hexagon keeps its column.
  EXPECT_EQ(Write({10, 99, 10, 10, 10, 10}, MapSize{3, 2}), "@@\r\n@@@");
  EXPECT_NE(screen_.str().find("         0   @ @\n"), std::string::npos);
}

TEST_F(MapWriter, ValueOfTwoCharactersWritesBothLowestFirst) {
  values_['B'] = 10;
  values_['A'] = 10;
  values_[0] = 11;  // code 0 is never written
  // Value 10 puts A and then B in the file, but both go to the same screen cell, where B replaces
  // A. Value 11 has only code 0, so it adds nothing to either.
  EXPECT_EQ(Write({10, 11}, MapSize{2, 1}), "AB");
  EXPECT_NE(screen_.str().find("         0   B\n"), std::string::npos)
      << "the highest code stays visible";
}

TEST_F(MapWriter, WidthOneGivesOneCharacterALine) {
  values_['x'] = 1;
  EXPECT_EQ(Write({1, 1, 1}, MapSize{1, 3}), "x\r\nx\r\nx");
}

// Whichever side is 0, no value is read and one empty row is shown.
TEST_F(MapWriter, EmptyMapGivesAnEmptyFile) {
  for (const MapSize size : {MapSize{0, 5}, MapSize{5, 0}}) {
    // Both sizes share one stream, so the first map's text is cleared before the second.
    screen_.str("");
    EXPECT_EQ(Write({}, size, "OBJECT "), "");
    EXPECT_EQ(screen_.str(), "\n\nOBJECT " + kRulers + "         0  \n\n");
  }
}

TEST_F(MapWriter, RowLabelsAreNotPadded) {
  values_['.'] = 0;
  Write(std::vector<std::int16_t>(13, 0), MapSize{1, 13});
  // Nine blanks stand before the number whatever its length, so 12 ends one column further right
  // than 9 does, and two blanks instead of three lead to the map.
  EXPECT_NE(screen_.str().find("\n         12  .\n"), std::string::npos);
}

TEST_F(MapWriter, ScreenShowsTheFirst67ColumnsAndTheFileAll) {
  values_['w'] = 1;
  values_['e'] = 2;
  std::vector<std::int16_t> row(70, 1);
  row[66] = 2;
  row[69] = 2;
  const std::string file = Write(row, MapSize{70, 1});
  // Columns 0 to 65 are w, 66 is e, 67 and 68 are w, and 69 is e. The screen stops after column
  // 66, so its row ends with the first e.
  EXPECT_EQ(file, std::string(66, 'w') + "ewwe");
  EXPECT_NE(screen_.str().find("         0   " + std::string(66, 'w') + "e\n"),
            std::string::npos);
}

}  // namespace
}  // namespace mapper::exporter
