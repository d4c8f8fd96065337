/*
 * Tests how a translation table file becomes the tables in memory, from picking a section to
 * refusing a bad value. The LoadTable tests share a fixture that writes the given bytes to a
 * scratch file, loads it and collects the console's output in a stream. They therefore check both
 * the tables and the exact text reported, so a change of wording in the loader fails here too.
 */
#include "exporter/table_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "common/stop.h"
#include "tests/fixtures.h"
#include "tests/scratch_directory.h"

namespace mapper::exporter {
namespace {

struct SectionCase {
  std::string line;
  SegmentKind current;
  SegmentKind selected;
};

// googletest calls this to print a parameter, which keeps failure output readable.
void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.line; }

class SectionOfLineTest : public ::testing::TestWithParam<SectionCase> {};

TEST_P(SectionOfLineTest, LastKeywordInFixedOrderWins) {
  EXPECT_EQ(SectionOfLine(GetParam().line, GetParam().current),
            GetParam().selected)
      << GetParam().line;
}

// "!OBJECT TERRAIN" tells the fixed order from the order in the text: TERRAIN is tried first and
// matches, then OBJECT matches and replaces it, though it stands earlier in the line. The
// lower-case line matches no keyword, since the search is case-sensitive, and so keeps VEHICLE.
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

TEST(FreshTable, HoldsOnlyTheReservedCodes) {
  const TranslationTable table = FreshTable();
  for (int code = 0; code < 256; ++code) {
    // The codes are spelled out rather than taken from kReservedCodes, so that a change to that
    // list shows up here.
    const bool reserved = code == 0 || code == 7 || code == 8 || code == 9 ||
                          code == 10 || code == 13 || code == 25;
    EXPECT_EQ(table.values[code], reserved ? kReservedCode : kUnassignedCode)
        << code;
    EXPECT_EQ(table.comments[code], std::string(40, ' '));
  }
}

class LoadTableTest : public ::testing::Test {
 protected:
  SegmentTables Load(const std::string& contents) {
    directory_.Write("T.TBL", contents);
    // The console lives only for this call, but its text stays in screen_ for the test to read,
    // also when LoadTable throws.
    Console console(screen_, -1, Rendering::kPlain);
    return LoadTable(console, (directory_.path() / "T.TBL").string());
  }

  testing::ScratchDirectory directory_;
  std::ostringstream screen_;
};

// The vehicle count of 3 comes from codes 9, 32 and 33: "!no keyword" leaves the section as it
// was, and the "!" in the last line is its character column, not the start of a section line. Code
// 65 has two lines but counts as one object. CRLF and bare LF endings are mixed on purpose of the
// check: both must split lines.
TEST_F(LoadTableTest, FillsTheSectionsWithValuesAndComments) {
  const SegmentTables tables = Load(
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
      " 033        3 ! still vehicle\n");
  const auto& terrain = tables[0];
  const auto& object = tables[1];
  const auto& vehicle = tables[2];
  EXPECT_EQ(terrain.values['@'], 1234);
  EXPECT_EQ(terrain.comments['@'], "before any section");
  EXPECT_EQ(object.values['A'], 8) << "the later line wins";
  EXPECT_EQ(object.comments['A'], "second");
  EXPECT_EQ(vehicle.values[9], 5) << "a reserved code takes a value too";
  EXPECT_EQ(vehicle.comments[9], "");
  EXPECT_EQ(vehicle.values[' '], -1);
  EXPECT_EQ(vehicle.comments[' '], "No unit");
  EXPECT_EQ(vehicle.values['!'], 3);
  EXPECT_EQ(screen_.str(),
            "Translation table contains 1 terrain, 1 object and 3 vehicle "
            "types.\n");
}

// The character stands in the 15th column. The line for 067 ends after 14 characters and the one
// for 068 after 13, so neither yields an entry; were the latter's "1O" read as a value, the run
// would stop.
TEST_F(LoadTableTest, IgnoresShortAndBlankLines) {
  const SegmentTables tables = Load(
      " 066       12 B\r\n"
      " 067       99 \r\n"
      " 068     1O 2\r\n"  // no character column: its value is not read
      "        \r\n");
  EXPECT_EQ(tables[0].values['B'], 12);
  EXPECT_EQ(tables[0].values['C'], kUnassignedCode);
  EXPECT_EQ(tables[0].values[' '], kUnassignedCode);
}

// An entry can hold the two marks themselves as numbers. They are stored like other values, but of
// the three lines just the one for B is counted.
TEST_F(LoadTableTest, SpecialValuesUnassignOrReserveAndAreNotCounted) {
  const SegmentTables tables = Load(
      " 064   -32768 @\r\n"
      " 065   -32767 A\r\n"
      " 066        1 B\r\n");
  EXPECT_EQ(tables[0].values['@'], kUnassignedCode);
  EXPECT_EQ(tables[0].values['A'], kReservedCode);
  EXPECT_EQ(screen_.str(),
            "Translation table contains 1 terrain, 0 object and 0 vehicle "
            "types.\n");
}

// The file exists, so the counts are reported even though all are zero, not the message about a
// new table.
TEST_F(LoadTableTest, CommentsAndSectionLinesOnlyCountNothing) {
  Load(
      "# CORVANTHULE 2 (tm) Mapper Version 1.0\r\n\r\n"
      "! START OF TERRAIN TRANSLATION TABLE\r\n# legend\r\n");
  EXPECT_EQ(screen_.str(),
            "Translation table contains 0 terrain, 0 object and 0 vehicle "
            "types.\n");
}

TEST_F(LoadTableTest, SkipsAByteOrderMarkBeforeTheTitle) {
  const SegmentTables tables = Load(
      "\xEF\xBB\xBF# CORVANTHULE 2 (tm) Mapper Version 1.0\r\n" +
      testing::EntryLine('@', 12));
  EXPECT_EQ(tables[0].values['@'], 12);
  // With the mark left in place, the title would not start with "#", and its 15th byte, the
  // character column of an entry, would be this L.
  EXPECT_EQ(tables[0].values['L'], kUnassignedCode);
  EXPECT_EQ(screen_.str(),
            "Translation table contains 1 terrain, 0 object and 0 vehicle "
            "types.\n");
}

struct RefusalCase {
  std::string contents;
  std::string place;  // of the refused value columns, as the error row says
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.place; }

// The fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class RefusedValueTest : public LoadTableTest,
                         public ::testing::WithParamInterface<RefusalCase> {};

// Every entry line is checked, in whichever section the loader then is.
TEST_P(RefusedValueTest, StopsNamingTheLineAndSection) {
  try {
    Load(GetParam().contents);
    FAIL() << "the run goes on";
  } catch (const RunStopped& stop) {
    EXPECT_EQ(stop.status, 1);
  }
  // The error is the whole output: the exception leaves the loader before it reports any counts.
  EXPECT_EQ(screen_.str(), "*** ERROR: " +
                               (directory_.path() / "T.TBL").string() + " " +
                               GetParam().place + " is not a value.\n");
}

INSTANTIATE_TEST_SUITE_P(
    Tables, RefusedValueTest,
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

TEST_F(LoadTableTest, AnnouncesANewTableWhenThereIsNone) {
  Console console(screen_, -1, Rendering::kPlain);
  console.Write("Reading Terrain data, Object data, Vehicle data OK. ");
  const SegmentTables tables =
      LoadTable(console, (directory_.path() / "NONE.TBL").string());
  // The text written beforehand is not in the expected output: the loader moves back to column 1
  // first, and its message takes the place of the unfinished row.
  EXPECT_EQ(screen_.str(), "Translation table file " +
                               (directory_.path() / "NONE.TBL").string() +
                               " not found. Creating a new one.\n");
  for (const TranslationTable& table : tables) {
    EXPECT_EQ(table.values, FreshTable().values);
  }
}

// The path exists here, but the loader reads regular files only, so a directory gets the same
// message as a missing file.
TEST_F(LoadTableTest, ADirectoryIsNoTableFile) {
  std::filesystem::create_directory(directory_.path() / "DIR.TBL");
  Console console(screen_, -1, Rendering::kPlain);
  LoadTable(console, (directory_.path() / "DIR.TBL").string());
  EXPECT_NE(screen_.str().find("not found. Creating a new one."),
            std::string::npos);
}

}  // namespace
}  // namespace mapper::exporter
