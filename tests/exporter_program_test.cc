// Whole runs of mapexport: the screen, the files it leaves and its status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/program_runner.h"
#include "testing/program_texts.h"

namespace mapper::testing {
namespace {

// googletest builds a new fixture object for each test, so files do not pass from one test to
// another, while several Export calls within one test work on the same files.
class ExporterRun : public ::testing::Test {
 protected:
  ProgramRun Export(const std::vector<std::string>& arguments = {},
                    const std::string& input = "") {
    return RunIn(directory_, ProgramPath("mapexport"), arguments,
                 {.input = input});
  }

  ScratchDirectory directory_;
};

TEST_F(ExporterRun, NoArgumentsShowsNoteDiagramAndLoadingUpToTheTable) {
  // No table is written beside the mission, which is what leads to the "not found" row at the end
  // of the expected screen.
  directory_.Write("MISS037.DAT", MissionFile(UniformMap(20, 10, 5)));
  const ProgramRun run = Export();
  const std::vector<std::string> expected = {
      kBanner,
      "",
      "Note: No filenames were specified. Using defaults:",
      "",
      "                ┌──────────────┐      37.TER",
      "MISS037.DAT ────┤ TRANSLAT.TBL ├───>  37.OBJ",
      "                └──────────────┘      37.VEH",
      "",
      "Map size: 20 x 10 hexagons.",
      "Translation table file TRANSLAT.TBL not found. Creating a new one.",
  };
  // Only the first ten rows are compared, so this test says nothing of the rows after the loading
  // step.
  EXPECT_EQ(FirstRows(run.screen, expected.size()), expected);
  EXPECT_EQ(run.status, 0);
}

struct NoteCase {
  std::vector<std::string> arguments;
  std::vector<std::string> note;  // the rows between banner and diagram
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NoteCase.
void PrintTo(const NoteCase& c, std::ostream* os) {
  *os << c.arguments.size() << " arguments";
}

class ExporterNotes : public ExporterRun,
                      public ::testing::WithParamInterface<NoteCase> {};

TEST_P(ExporterNotes, FollowTheNumberOfArguments) {
  const NoteCase& note_case = GetParam();
  directory_.Write("M.DAT", MissionFile(UniformMap(2, 2, 1)));
  const ProgramRun run = Export(note_case.arguments);
  const std::vector<std::string> rows = Rows(run.screen);
  // Guards the iterators and the index below: a note of five rows puts the diagram at row 7, so at
  // least eight rows are needed.
  ASSERT_GT(rows.size(), 2 + note_case.note.size());
  // Rows 0 and 1 are the banner and the blank row under it; the note starts at row 2.
  const std::vector<std::string> note(rows.begin() + 2,
                                      rows.begin() + 2 + note_case.note.size());
  EXPECT_EQ(note, note_case.note);
  // For an empty note the comparison above holds for any screen, so this check is the one that
  // proves no note was shown: the diagram must then start at row 2.
  EXPECT_NE(rows[2 + note_case.note.size()].find("┌"), std::string::npos)
      << "the diagram follows the note";
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ExporterNotes,
    ::testing::Values(
        NoteCase{{"M.DAT"},
                 {"Note: Only the input filename was specified (M.DAT).", "",
                  "      Using defaults for translation table (TRANSLAT.TBL)",
                  "      and ASCII-maps (37.TER, 37.OBJ, 37.VEH).", ""}},
        NoteCase{{"M.DAT", "T.TBL"},
                 {"Note: Output filenames were not specified. ",
                  "      Using defaults: 37.TER, 37.OBJ, 37.VEH", ""}},
        NoteCase{{"M.DAT", "T.TBL", "12"}, {}},
        NoteCase{{"M.DAT", "T.TBL", "12", "ignored"}, {}}));

TEST_F(ExporterRun, DiagramForOneCharacterNames) {
  directory_.Write("M", MissionFile(UniformMap(2, 2, 1)));
  const ProgramRun run = Export({"M", "T", "B"});
  // The drawing follows the lengths of the names. The box is the table name plus two wide, 3 for
  // "T" and 14 for "TRANSLAT.TBL", and its left edge stands five columns after the mission name,
  // at column 6 for "M" and 16 for "MISS037.DAT".
  const std::vector<std::string> expected = {
      kBanner,
      "",
      "      ┌───┐      B.TER",
      "M ────┤ T ├───>  B.OBJ",
      "      └───┘      B.VEH",
      "",
  };
  EXPECT_EQ(FirstRows(run.screen, expected.size()), expected);
}

TEST_F(ExporterRun, EmptyArgumentTakesTheDefaultButCountsForTheNote) {
  directory_.Write("MISS037.DAT", MissionFile(UniformMap(2, 2, 1)));
  const ProgramRun run = Export({"", "T.TBL"});
  const std::vector<std::string> rows = Rows(run.screen);
  ASSERT_GT(rows.size(), 6u);
  EXPECT_EQ(rows[2], "Note: Output filenames were not specified. ");
  // Two arguments give the note of three rows at 2 to 4, so the diagram takes rows 5 to 7 and its
  // middle row, with both names, is row 6.
  EXPECT_EQ(rows[6], "MISS037.DAT ────┤ T.TBL ├───>  37.OBJ");
  EXPECT_EQ(run.status, 0);
}

TEST_F(ExporterRun, ReportsTheEntryCountsOfAnExistingTable) {
  directory_.Write("MISS037.DAT", MissionFile(UniformMap(3, 3, 1)));
  std::string table = kTableTitle + "\r\n\r\n";
  const std::pair<const char*, int> sections[] = {
      {"TERRAIN", 5}, {"OBJECT", 3}, {"VEHICLE", 12}};
  for (const auto& [keyword, entries] : sections) {
    table += std::string("! START OF ") + keyword + " TRANSLATION TABLE\r\n";
    // Neither this line nor the blank line after the entries may be counted: the expected totals
    // are exactly the numbers of entry lines.
    table += "# legend\r\n";
    // Characters run from code 65 ('A') and values from 0, so both are unique within a section;
    // the twelve vehicles are 'A' to 'L' with 0 to 11.
    for (int i = 0; i < entries; ++i) table += EntryLine(65 + i, i);
    table += "\r\n";
  }
  directory_.Write("TRANSLAT.TBL", table);
  const ProgramRun run = Export();
  const std::vector<std::string> rows = Rows(run.screen);
  ASSERT_GT(rows.size(), 9u);
  // Row 8 is the map size when the note is the one for no arguments, so the table's row is 9.
  EXPECT_EQ(rows[9],
            "Translation table contains 5 terrain, 3 object and 12 vehicle "
            "types.");
}

// Follows a segment name padded to seven characters: 7 + 16 blanks put the "1" at column 23, above
// the units digit of map column 10, as the units start at column 13.
const std::string kTensRuler =
    "                1         2         3         4         5         6";
const std::string kUnitsRuler =
    "SEGMENT      0123456789012345678901234567890123456789012345678901234567"
    "890123";

// The codes that new vehicle values get in turn, from the blank around.
std::vector<int> VehicleCodeOrder() {
  std::vector<int> codes;
  for (int code = 32; code < 256; ++code) codes.push_back(code);
  // Codes from 32 to 255 give 224 and these give 25 more, as six of the 31 are left out. A section
  // therefore holds at most 249 values in this order.
  for (int code = 1; code < 32; ++code) {
    if (code != 7 && code != 8 && code != 9 && code != 10 && code != 13 &&
        code != 25) {
      codes.push_back(code);
    }
  }
  return codes;
}

TEST_F(ExporterRun, ShowsAndWritesTheMapsAndTheTable) {
  MissionMap map = UniformMap(3, 2, 0);
  map.terrain = {10, 11, 12, 12, 11, 10};
  map.vehicle.assign(6, -1);
  directory_.Write("MISS037.DAT", MissionFile(map));
  // The table covers every value of the map, so no code is handed out and each character below can
  // be foretold: terrain 10, 11, 12 becomes "@AB".
  directory_.Write(
      "TRANSLAT.TBL",
      TableSection("TERRAIN", EntryLine('@', 10, "plain") + EntryLine('A', 11) +
                                  EntryLine('B', 12)) +
          TableSection("OBJECT", EntryLine('.', 0)) +
          TableSection("VEHICLE", EntryLine(' ', -1)));
  const ProgramRun run = Export();
  const std::vector<std::string> rows = Rows(run.screen);
  const std::vector<std::string> expected = {
      "Map size: 3 x 2 hexagons.",
      "Translation table contains 3 terrain, 1 object and 1 vehicle types.",
      "Looking for new types (none found)",
      "",
      "TERRAIN" + kTensRuler,
      kUnitsRuler,
      "",
      "         0   @AB",
      "         1   BA@",
      "",
      "",
      "",
      "OBJECT " + kTensRuler,
      kUnitsRuler,
      "",
      "         0   ...",
      "         1   ...",
      "",
      "",
      "",
      "VEHICLE" + kTensRuler,
      kUnitsRuler,
      "",
      "         0      ",
      "         1      ",
      "",
      "Updating TERRAIN translation table done.",
      "Updating OBJECT translation table done.",
      "Updating VEHICLE translation table done.",
  };
  ASSERT_GT(rows.size(), 8u);
  // Compares through to the last row, so an extra message at the end fails too.
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 8, rows.end()), expected);
  EXPECT_EQ(run.screen.back(), '\n');
  EXPECT_EQ(run.status, 0);
  // The line end stands between rows only; the last row has none.
  EXPECT_EQ(directory_.Read("37.TER"), "@AB\r\nBA@");
  EXPECT_EQ(directory_.Read("37.OBJ"), "...\r\n...");
  EXPECT_EQ(directory_.Read("37.VEH"), "   \r\n   ");
  const std::string table = directory_.Read("TRANSLAT.TBL");
  // 43 bytes are the 39 of the title and two line ends of two bytes each.
  EXPECT_EQ(table.substr(0, 43), kTableTitle + "\r\n\r\n");
  // The legend "plain" survives the rewrite, and an entry without a legend still ends in a blank
  // after its character.
  EXPECT_NE(table.find(" 064       10 @ plain\r\n 065       11 A \r\n"
                       " 066       12 B \r\n\r\n! START OF OBJECT"),
            std::string::npos);
  // The three blanks are the separator, the blank that is the entry's character, and the separator
  // before the empty legend.
  EXPECT_NE(table.find(" 032       -1   \r\n\r\n"), std::string::npos);
  EXPECT_EQ(table.substr(table.size() - 4), "\r\n\r\n");
}

TEST_F(ExporterRun, SecondRunWritesTheSameFilesAgain) {
  // Enough values to hand out control codes, code 26 among them, and the
  // codes above 127.
  MissionMap map;
  map.width = 30;
  map.height = 8;
  // Runs from -120 to 119, so the 212th value is -120 + 211 = 91, the one looked for beside code
  // 26.
  map.terrain = Counting(240, -120);
  map.object.assign(240, 0);
  // A second object value, hence the "2 object" in the second run's count.
  map.object[17] = 4;
  map.vehicle = Counting(240, 3000);
  directory_.Write("MISS037.DAT", MissionFile(map));
  const ProgramRun first = Export();
  ASSERT_EQ(first.status, 0) << first.screen;
  const auto written = directory_.Snapshot();
  const std::string table = directory_.Read("TRANSLAT.TBL");
  // Code 26 is the 212th code handed out.
  EXPECT_NE(table.find(" 026       91 \x1A "), std::string::npos);

  // Reads the table that the first run wrote. A control code misread there would lose entries or
  // bring up new types, and the counts or the files would differ.
  const ProgramRun second = Export();
  EXPECT_EQ(second.status, 0);
  EXPECT_NE(second.screen.find("Translation table contains 240 terrain, 2 "
                               "object and 240 vehicle types.\n"
                               "Looking for new types (none found)\n"),
            std::string::npos);
  EXPECT_EQ(directory_.Snapshot(), written);
}

TEST_F(ExporterRun, FullVehicleTableIsReplacedAfterAKeyPress) {
  std::string vehicle_entries;
  const std::vector<int> order = VehicleCodeOrder();
  // Fills all 249 codes with the values 2000 to 2248, leaving none for a new value.
  for (std::size_t k = 0; k < order.size(); ++k) {
    vehicle_entries += EntryLine(order[k], 2000 + static_cast<int>(k),
                                 "loaded " + std::to_string(k));
  }
  directory_.Write("TRANSLAT.TBL",
                   TableSection("TERRAIN", EntryLine('@', 0)) +
                       TableSection("OBJECT", EntryLine('@', 0)) +
                       TableSection("VEHICLE", vehicle_entries));
  MissionMap map = UniformMap(2, 1, 0);
  // 2000 is in the table and 5 is not, so the 5 finds no free code. Terrain and object hold only
  // 0, which their sections have, so they add nothing.
  map.vehicle = {2000, 5};
  directory_.Write("MISS037.DAT", MissionFile(map));
  // The "k" is the key press that the program waits for before it goes on.
  const ProgramRun run = Export({}, "k");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(
      run.screen.find("\n       then continue. Sorry.\n"
                      "Adding entries to your table: 0 terrain, 0 object and 1 "
                      "vehicle type(s).\n"),
      std::string::npos)
      << run.screen;
  // In the new table 2000 has the blank and 5 the next code, 33, which is "!".
  EXPECT_EQ(directory_.Read("37.VEH"), " !");
  const std::string table = directory_.Read("TRANSLAT.TBL");
  // The line end right after the second entry closes the section, which shows that the 248 loaded
  // values the map does not use are gone, while 2000 keeps its legend.
  EXPECT_NE(table.find(EntryLine(' ', 2000, "loaded 0") +
                       EntryLine('!', 5, "Immobile red Scouts") + "\r\n"),
            std::string::npos)
      << table;
}

}  // namespace
}  // namespace mapper::testing
