/*
 * Pins how table text becomes tables per segment: which section a line selects, which entry wins,
 * which lines are skipped and how a refused value is reported. Most cases hand literal text to
 * ReadTable and look up values, comments and counts by character; the refusal cases expect a
 * thrown message instead.
 */
#include "format/table_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/stop.h"
#include "testing/fixtures.h"

namespace mapper {
namespace {

struct SectionCase {
  std::string line;
  SegmentKind current;
  SegmentKind selected;
};

// GoogleTest finds this by argument-dependent lookup and prints the line rather than the bytes of
// the struct.
void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.line; }

class SectionOfLineTest : public ::testing::TestWithParam<SectionCase> {};

TEST_P(SectionOfLineTest, LastKeywordInFixedOrderWins) {
  EXPECT_EQ(SectionOfLine(GetParam().line, GetParam().current),
            GetParam().selected)
      << GetParam().line;
}

// The order of the kinds decides, not that of the words: "!OBJECT TERRAIN" selects OBJECT although
// TERRAIN comes last. Lower-case "object" matches no keyword, so VEHICLE stays.
INSTANTIATE_TEST_SUITE_P(
    Lines, SectionOfLineTest,
    ::testing::Values(SectionCase{"! START OF OBJECT TRANSLATION TABLE",
                                  SegmentKind::kTerrain, SegmentKind::kObject},
                      SectionCase{"!VEHICLE and TERRAIN", SegmentKind::kTerrain,
                                  SegmentKind::kVehicle},
                      SectionCase{"!TERRAIN and VEHICLE", SegmentKind::kObject,
                                  SegmentKind::kVehicle},
                      SectionCase{"!OBJECT TERRAIN", SegmentKind::kVehicle,
                                  SegmentKind::kObject},
                      SectionCase{"! start of object", SegmentKind::kVehicle,
                                  SegmentKind::kVehicle},
                      SectionCase{"!", SegmentKind::kObject,
                                  SegmentKind::kObject}));

// Counts as the run reports them: terrain, object, vehicle.
std::vector<int> Counts(const SegmentTables& tables) {
  const PerSegment<int> counts = EntryCounts(tables);
  return {counts[SegmentKind::kTerrain], counts[SegmentKind::kObject],
          counts[SegmentKind::kVehicle]};
}

// "!no keyword" leaves VEHICLE selected for code 33. OBJECT has two entries for 'A' but counts 1,
// because characters are counted, not lines; -1 counts as a value like 5 and 3, which gives
// VEHICLE 3.
TEST(ReadTable, FillsTheSectionsWithValuesAndComments) {
  const SegmentTables tables = ReadTable(
      " 064     1234 @ before any section\r\n"
      "! START OF OBJECT TRANSLATION TABLE\r\n"
      "# a comment line\r\n"
      "\r\n"
      " 065       -7 A first\r\n"
      " 065        8 A second\r\n"
      "!VEHICLE\n"
      " 009        5 \t\n"
      " 032       -1   No unit\n"
      "!no keyword\n"
      " 033        3 ! still vehicle\n",
      "T.TBL");
  const auto& terrain = tables[SegmentKind::kTerrain];
  const auto& object = tables[SegmentKind::kObject];
  const auto& vehicle = tables[SegmentKind::kVehicle];
  EXPECT_EQ(terrain.values['@'], 1234);
  EXPECT_EQ(terrain.comments['@'], "before any section");
  EXPECT_EQ(object.values['A'], 8) << "the later line wins";
  EXPECT_EQ(object.comments['A'], "second");
  EXPECT_EQ(vehicle.values[9], 5) << "a reserved code takes a value too";
  EXPECT_EQ(vehicle.comments[9], "");
  EXPECT_EQ(vehicle.values[' '], -1);
  EXPECT_EQ(vehicle.comments[' '], "No unit");
  EXPECT_EQ(vehicle.values['!'], 3);
  EXPECT_EQ(Counts(tables), (std::vector<int>{1, 1, 3}));
}

// The line for code 67 ends just before the column where its character would stand, so 'C' stays
// unassigned. Eight blanks are no entry for the blank character either.
TEST(ReadTable, IgnoresShortAndBlankLines) {
  const SegmentTables tables = ReadTable(
      " 066       12 B\r\n"
      " 067       99 \r\n"
      " 068     1O 2\r\n"  // no character column: its value is not read
      "        \r\n",
      "T.TBL");
  const auto& terrain = tables[SegmentKind::kTerrain];
  EXPECT_EQ(terrain.values['B'], 12);
  EXPECT_EQ(terrain.values['C'], kUnassignedCode);
  EXPECT_EQ(terrain.values[' '], kUnassignedCode);
}

// -32768 and -32767 are read as numbers but are themselves the unassigned and reserved codes, so
// of the three entries only 'B' is counted.
TEST(ReadTable, SpecialValuesUnassignOrReserveAndAreNotCounted) {
  const SegmentTables tables = ReadTable(
      " 064   -32768 @\r\n"
      " 065   -32767 A\r\n"
      " 066        1 B\r\n",
      "T.TBL");
  EXPECT_EQ(tables[SegmentKind::kTerrain].values['@'], kUnassignedCode);
  EXPECT_EQ(tables[SegmentKind::kTerrain].values['A'], kReservedCode);
  EXPECT_EQ(Counts(tables), (std::vector<int>{1, 0, 0}));
}

// Neither text has an entry line, so each table must equal a default-constructed one.
TEST(ReadTable, CommentsAndSectionLinesOnlyOrNoTextGiveNewTables) {
  for (const std::string_view contents :
       {std::string_view(
            "# CORVANTHULE 2 (tm) Mapper Version 1.0\r\n\r\n"
            "! START OF TERRAIN TRANSLATION TABLE\r\n# legend\r\n"),
        std::string_view()}) {
    const SegmentTables tables = ReadTable(contents, "T.TBL");
    for (const TranslationTable& table : tables) {
      EXPECT_EQ(table.values, TranslationTable().values);
      EXPECT_EQ(table.comments, TranslationTable().comments);
    }
  }
}

// With the mark's three bytes left in front, '#' would not open the title line, and its 'L' would
// stand in column 15, where an entry line has its character.
TEST(ReadTable, SkipsAByteOrderMarkBeforeTheTitle) {
  const SegmentTables tables =
      ReadTable("\xEF\xBB\xBF# CORVANTHULE 2 (tm) Mapper Version 1.0\r\n" +
                    testing::EntryLine('@', 12),
                "T.TBL");
  EXPECT_EQ(tables[SegmentKind::kTerrain].values['@'], 12);
  EXPECT_EQ(tables[SegmentKind::kTerrain].values['L'], kUnassignedCode);
  EXPECT_EQ(Counts(tables), (std::vector<int>{1, 0, 0}));
}

struct RefusalCase {
  std::string contents;
  std::string place;  // of the refused value columns, as the error row says
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.place; }

class RefusedValue : public ::testing::TestWithParam<RefusalCase> {};

// Every entry line is checked, in whichever section the loader then is.
TEST_P(RefusedValue, IsNamedWithItsLineAndSection) {
  // GetParam is static, so the lambda needs no capture.
  EXPECT_THAT([] { ReadTable(GetParam().contents, "T.TBL"); },
              ::testing::ThrowsMessage<Refusal>("T.TBL " + GetParam().place +
                                                " is not a value."));
}

// Comment, section and blank lines count towards the line number: in the second case the refused
// entry follows three other lines and stands at 4. In the last case lone CRs end the lines, and
// "!no keyword" leaves OBJECT in force.
INSTANTIATE_TEST_SUITE_P(
    Tables, RefusedValue,
    ::testing::Values(
        RefusalCase{testing::HandEntryLine('@', "  1O  "),
                    "line 1 (TERRAIN section): \"  1O  \""},
        RefusalCase{"! START OF OBJECT TRANSLATION TABLE\r\n# legend\r\n" +
                        testing::EntryLine('@', 12) +
                        testing::HandEntryLine('A', "999999"),
                    "line 4 (OBJECT section): \"999999\""},
        RefusalCase{"!VEHICLE\n\n" + testing::HandEntryLine(' ', " 1 2  "),
                    "line 3 (VEHICLE section): \" 1 2  \""},
        // A mark at the start is no line and no part of the section line.
        RefusalCase{"\xEF\xBB\xBF!OBJECT\r!no keyword\r" +
                        testing::HandEntryLine('@', "  +-5 "),
                    "line 3 (OBJECT section): \"  +-5 \""}));

}  // namespace
}  // namespace mapper
