/*
 * Tests the text of a written translation table, first one entry line at a time, then as a whole
 * file. The fixture's WriteAll writes the three sections through one batch, commits it and returns
 * the file's bytes, which are compared with text built here or read back through ReadTable. Tests
 * set up tables_ before they call it. The round trip matters because the next run has to read what
 * this one wrote.
 */
#include "exporter/table_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "format/table_loader.h"
#include "testing/scratch_directory.h"

namespace mapper::exporter {
namespace {

struct EntryCase {
  unsigned char code;
  std::int16_t value;
  std::string comment;
  std::string line;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.line; }

class EntryLineTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryLineTest, AlignsCodeValueCharacterAndComment) {
  const EntryCase& entry = GetParam();
  const EntryLine line(entry.code, entry.value, entry.comment);
  EXPECT_EQ(line.Text(), entry.line);
  EXPECT_EQ(line.TextWithLineEnd(), entry.line + "\r\n");
}

// The value is right-aligned to end in the 13th column, and the character follows in the 15th, as
// in " 064     1234 @". An empty comment still leaves the blank after the character. A comment of
// 41 characters is cut to 40, while one of 40 blanks is written in full.
INSTANTIATE_TEST_SUITE_P(
    Entries, EntryLineTest,
    ::testing::Values(EntryCase{5, 0, "", std::string(" 005        0 \x05 ")},
                      EntryCase{64, 1234, "a comment",
                                " 064     1234 @ a comment"},
                      EntryCase{200, -1, "", " 200       -1 \xC8 "},
                      EntryCase{32, 32767, "x", " 032    32767   x"},
                      EntryCase{65, -12345, std::string(40, ' '),
                                " 065   -12345 A " + std::string(40, ' ')},
                      EntryCase{255, -32766, "", " 255   -32766 \xFF "},
                      EntryCase{1, 7, std::string(41, 'c'),
                                " 001        7 \x01 " + std::string(40, 'c')}));

class TableWriter : public ::testing::Test {
 protected:
  void SetUp() override { tables_ = SegmentTables(); }

  std::string TableName() const {
    return (directory_.path() / "T.TBL").string();
  }

  std::string WriteAll(const std::string& mission_name = "MISSION.DAT",
                       const std::string& map_base = "M") {
    // One batch has to serve all three sections: the terrain call creates the file in it, and the
    // other two look that file up by name to add to it. This is also why terrain must come first
    // in the loop.
    OutputBatch outputs;
    Console console(screen_, -1, Rendering::kPlain);
    for (SegmentKind kind : kSegmentKinds) {
      // Appended rather than base + ...: GCC 12 warns falsely (-Wrestrict)
      // about that operator+ where it is inlined here.
      std::string map_name = map_base;
      map_name += Traits(kind).extension;
      WriteTableSection(console, kind, tables_[kind], TableName(), mission_name,
                        map_name, outputs);
    }
    // The sections are staged in the batch until this call, so the file is read back after it.
    outputs.CommitAll();
    return directory_.Read("T.TBL");
  }

  testing::ScratchDirectory directory_;
  SegmentTables tables_;
  std::ostringstream screen_;
};

// Builds the expected section apart from the writer's own strings. The mission name is fixed, so
// the result fits WriteAll's default arguments; entries must bring their own line ends.
std::string Section(const std::string& keyword, const std::string& map,
                    const std::string& entries) {
  return "! START OF " + keyword +
         " TRANSLATION TABLE\r\n\r\n"
         "# \xDA" +
         std::string(15, '\xC4') +
         " ASCII-code (optional) \r\n"
         "# \xB3       \xDA" +
         std::string(7, '\xC4') +
         " Value in MISSION.DAT\r\n"
         "# \xB3       \xB3   \xDA\xC4\xC4\xC4 Character representing that "
         "value in " +
         map +
         "\r\n"
         "# \xB3       \xB3   \xB3  \xDA Comments (optional)\r\n"
         "#\xC4\xC1\xC4   \xC4\xC4\xC4\xC1\xC4\xC4 \xC1 \xC4\xC1" +
         std::string(62, '\xC4') + "\r\n" + entries + "\r\n";
}

TEST_F(TableWriter, WritesTitleAndThreeSectionsOfUsedCodes) {
  tables_[SegmentKind::kTerrain].values['@'] = 5;
  tables_[SegmentKind::kTerrain].comments['@'] = "  6/14/1994   9:03:07";
  // No comment is set for this code, so the expected line ends in the 40 blanks that the table
  // starts with. Code 0xE0 below has an empty comment instead and gets none.
  tables_[SegmentKind::kTerrain].values[9] =
      3;  // a reserved code the table file gave a value
  tables_[SegmentKind::kVehicle].values[' '] = -1;
  tables_[SegmentKind::kVehicle].comments[' '] = "No unit in this hexagon";
  tables_[SegmentKind::kVehicle].values[0xE0] = 300;
  tables_[SegmentKind::kVehicle].comments[0xE0] = "";
  // Entries come out in code order, 9 before 64 and 32 before 224. The object table has no values,
  // yet its section line and legend are still written.
  const std::string expected =
      "# CORVANTHULE 2 (tm) Mapper Version 1.0\r\n\r\n" +
      Section("TERRAIN", "M.TER",
              " 009        3 \t " + std::string(40, ' ') + "\r\n" +
                  " 064        5 @   6/14/1994   9:03:07\r\n") +
      Section("OBJECT", "M.OBJ", "") +
      Section("VEHICLE", "M.VEH",
              " 032       -1   No unit in this hexagon\r\n"
              " 224      300 \xE0 \r\n");
  EXPECT_EQ(WriteAll(), expected);
  EXPECT_EQ(screen_.str(),
            "Updating TERRAIN translation table done.\n"
            "Updating OBJECT translation table done.\n"
            "Updating VEHICLE translation table done.\n");
}

TEST_F(TableWriter, LegendLinesHaveTheirWidths) {
  const std::string table = WriteAll();
  // The legend follows the section line and its empty line; the second and
  // third legend lines end in the mission and map names.
  std::size_t start = table.find("TERRAIN TRANSLATION TABLE\r\n\r\n") + 29;
  // Widths are in bytes without the line end. The sums are fixed text plus name: 11 for
  // MISSION.DAT and 5 for M.TER. The 29 added to start is the length of the text searched for, 25
  // characters and two line ends.
  const std::size_t widths[] = {41, 28 + 11, 56 + 5, 38, 80};
  for (std::size_t width : widths) {
    const std::size_t end = table.find("\r\n", start);
    EXPECT_EQ(end - start, width) << table.substr(start, end - start);
    // Steps over the two bytes of the CRLF.
    start = end + 2;
  }
}

TEST_F(TableWriter, WrittenTableLoadsBackUnchanged) {
  for (int code = 1; code < 256; ++code) {
    // The writer leaves out codes still marked reserved, so a comment set on one would not come
    // back.
    if (tables_[SegmentKind::kObject].values[code] == kReservedCode) continue;
    // Gives each code a different value, from -19903 for code 1 to 4735 for code 255, which fits
    // 16 bits and stays clear of the special values near -32768.
    tables_[SegmentKind::kObject].values[code] =
        static_cast<std::int16_t>(code * 97 - 20000);
    tables_[SegmentKind::kObject].comments[code] =
        "comment " + std::to_string(code);
  }
  // An empty comment has to come back empty, not as the 40 blanks of a fresh table.
  tables_[SegmentKind::kObject].comments['@'] = "";
  WriteAll();
  const SegmentTables loaded = ReadTable(directory_.Read("T.TBL"), "T.TBL");
  // The terrain and vehicle tables were left as they started, so this also checks that sections
  // without entries load back unchanged.
  for (SegmentKind kind : kSegmentKinds) {
    EXPECT_EQ(loaded[kind].values, tables_[kind].values) << Index(kind);
    EXPECT_EQ(loaded[kind].comments, tables_[kind].comments) << Index(kind);
  }
}

TEST_F(TableWriter, ControlCharactersInNamesDoNotBreakTheLegend) {
  tables_[SegmentKind::kTerrain].values['@'] = 5;
  // The names hold a line feed, a carriage return, 0x7F and an escape; each becomes one "?". Had
  // the line feed gone through, "Summer mission 12.DAT" would be a line of its own, with "missio"
  // where an entry has its value.
  const std::string table =
      WriteAll("Campaign\nSummer mission 12.DAT", "a\rb\x7F\x1B");
  EXPECT_NE(table.find(" Value in Campaign?Summer mission 12.DAT\r\n"),
            std::string::npos);
  EXPECT_NE(table.find(" value in a?b??.TER\r\n"), std::string::npos);
  // Every table a run writes is one the next run reads.
  EXPECT_EQ(ReadTable(table, "T.TBL")[SegmentKind::kTerrain].values,
            tables_[SegmentKind::kTerrain].values);
}

}  // namespace
}  // namespace mapper::exporter
