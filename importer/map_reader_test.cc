#include "importer/map_reader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/stop.h"
#include "tests/program_runner.h"

namespace mapper::importer {
namespace {

using testing::ScratchDirectory;

struct ReadCase {
  std::string name;
  std::string file;
  MapSize size;
  CharMap hexagons;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class MapFileTest : public ::testing::Test {
 protected:
  CharMap Read(const std::string& file, MapSize size) {
    directory_.Write("37.TER", file);
    Console console(screen_, -1, Rendering::kPlain);
    return ReadAsciiMap(console, (directory_.path() / "37.TER").string(), size);
  }

  ScratchDirectory directory_;
  std::ostringstream screen_;
};

class ReadAsciiMapTest : public MapFileTest,
                         public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadAsciiMapTest, GivesTheHexagonsInOrder) {
  EXPECT_EQ(Read(GetParam().file, GetParam().size), GetParam().hexagons);
  EXPECT_EQ(screen_.str(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadAsciiMapTest,
    ::testing::Values(
        ReadCase{"CrLf", "@AB\r\nBA@", {3, 2}, "@ABBA@"},
        ReadCase{"LineEndAfterTheLastRow", "@AB\r\nBA@\r\n", {3, 2}, "@ABBA@"},
        ReadCase{"LoneLf", "@AB\nBA@", {3, 2}, "@ABBA@"},
        ReadCase{"LoneCr", "@AB\rBA@", {3, 2}, "@ABBA@"},
        ReadCase{
            "ShortLinesFilledWithBlanks", "@\r\n\r\nBA", {3, 3}, "@     BA "},
        ReadCase{
            "LongLineMovesTheLaterHexagons", "@ABB\r\nA@", {3, 2}, "@ABBA@"},
        ReadCase{"SurplusRowsDropped",
                 "@AB\r\nBA@\r\nXYZ\r\n\r\n",
                 {3, 2},
                 "@ABBA@"},
        ReadCase{"ByteTwentySixIsACharacter",
                 "@\x1A\r\nA",
                 {2, 2},
                 "@\x1A"
                 "A "},
        ReadCase{"RowWiderThan255",
                 std::string(300, 'W') + "\r\nV",
                 {300, 2},
                 std::string(300, 'W') + "V" + std::string(299, ' ')},
        ReadCase{"NoHexagons", "", {0, 5}, ""},
        ReadCase{"NoRows", "@AB", {3, 0}, ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(MapFileTest, FileWithTooFewHexagonsStopsTheRun) {
  const struct {
    std::string file;
    MapSize size;
    std::string held;
  } cases[] = {{"@AB\r\nBA@", {3, 3}, "6"}, {"", {1, 1}, "0"}};
  for (const auto& c : cases) {
    screen_.str("");
    try {
      Read(c.file, c.size);
      ADD_FAILURE() << "the run goes on for " << c.held;
    } catch (const RunStopped& stop) {
      EXPECT_EQ(stop.status, 1);
    }
    EXPECT_EQ(screen_.str(),
              "*** ERROR: Map file " + (directory_.path() / "37.TER").string() +
                  " holds only " + c.held + " hexagons; the map needs " +
                  std::to_string(c.size.Hexagons()) + " (" +
                  std::to_string(c.size.width) + " x " +
                  std::to_string(c.size.height) + " hexagons).\n");
  }
}

TEST(ConvertSegment, GivesTheValueOfEveryCharacter) {
  TableValues table;
  table.fill(kUnassignedCode);
  table['@'] = 1234;
  table[' '] = -1;
  table[0xDB] = kReservedCode;  // a value like any other here
  std::ostringstream screen;
  Console console(screen, -1, Rendering::kPlain);
  EXPECT_EQ(ConvertSegment(console, table, "@ \xDB@", "T.TBL"),
            (SegmentData{1234, -1, kReservedCode, 1234}));
  EXPECT_EQ(ConvertSegment(console, table, "", "T.TBL"), SegmentData{});
  EXPECT_EQ(screen.str(), "");
}

TEST(ConvertSegment, StopsAtTheFirstCharacterWithoutAValue) {
  TableValues table;
  table.fill(kUnassignedCode);
  table['@'] = 5;
  std::ostringstream screen;
  Console console(screen, -1, Rendering::kPlain);
  try {
    ConvertSegment(console, table, "@@\xB0@\xB0", "T.TBL");
    FAIL() << "the conversion goes on";
  } catch (const RunStopped& stop) {
    EXPECT_EQ(stop.status, 1);
  }
  // The character is shown as its code page 437 glyph.
  EXPECT_EQ(screen.str(),
            "*** ERROR: \"░\" = asc(176) does NOT appear on translation table "
            "T.TBL.\n"
            "\n"
            "    All characters used on ASCII maps must be present in the "
            "translation table,\n"
            "    otherwise the program cannot know to which value the "
            "character should be\n"
            "    converted. Conversion halted. Hexagon # was 3 (decimal).\n"
            "\n");
}

}  // namespace
}  // namespace mapper::importer
