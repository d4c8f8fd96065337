// The options every program takes, and the dry run of mapimport: what goes
// where, the status, and that no file changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "format/map_block.h"
#include "testing/exported_mission.h"
#include "testing/fixtures.h"
#include "testing/program_runner.h"
#include "testing/programs.h"
#include "testing/words.h"

namespace mapper::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Messages and help name a program without its folder, but a test's parameter is the whole path.
// This names the test instances too, where a path's slashes would not be allowed.
std::string NameOf(const std::string& program) {
  return program == kExport ? "mapexport" : "mapimport";
}

// A scratch directory with the sample exported into it: mission, table and
// maps.
class Exported {
 public:
  Exported() { ExportInto(directory, kExport, FileBytes(SAMPLE_MISSION_PATH)); }
  ScratchDirectory directory;
};

// One command line and its expected answer. With a status of 1 the argument was taken as a file
// name, and the screen is searched for an error row instead of compared with output_start.
struct OptionCase {
  std::string label;
  std::vector<std::string> arguments;
  int status;
  // Standard output begins so ("" for nothing), or standard error is this.
  std::string output_start;
  std::string errors;
};

class Options : public ::testing::TestWithParam<std::string> {};

// Help and version answer with 0, a refused option with 64, its message on standard error and an
// empty screen; a name goes on to an ordinary run, which ends with 1 as there is no such file.
// None may change the directory.
TEST_P(Options, AnswerWithoutTouchingAFile) {
  const std::string program = GetParam();
  const std::string name = NameOf(program);
  const std::string try_help = "Try '" + name + " --help'.\n";
  std::vector<OptionCase> cases = {
      {"--help", {"--help"}, 0, "Usage: " + name + " [OPTION]... ", ""},
      {"-h", {"-h"}, 0, "Usage: " + name + " [OPTION]... ", ""},
      {"help among names", {"A", "-h", "B"}, 0, "Usage: ", ""},
      {"--version", {"--version"}, 0, name + " 1.", ""},
      {"unknown option",
       {"--frobnicate"},
       64,
       "",
       name + ": unknown option '--frobnicate'\n" + try_help},
      {"unknown letter after a name",
       {"37", "-x"},
       64,
       "",
       name + ": unknown option '-x'\n" + try_help},
      {"a value given to --help",
       {"--help=x"},
       64,
       "",
       name + ": option '--help' takes no value\n" + try_help},
      {"a value given to --version",
       {"--version=1"},
       64,
       "",
       name + ": option '--version' takes no value\n" + try_help},
      {"unknown letter in a bundle",
       {"-hx"},
       64,
       "",
       name + ": unknown option '-x'\n" + try_help},
      {"- alone is a name", {"-"}, 1, "", ""},
      {"-- makes -h a name", {"--", "-h"}, 1, "", ""},
  };
  if (program == kImport) {
    cases.push_back({"bundled -n and -h", {"-nh"}, 0, "Usage: ", ""});
    cases.push_back(
        {"a value given to --dry-run",
         {"--dry-run=1"},
         64,
         "",
         name + ": option '--dry-run' takes no value\n" + try_help});
  }
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.label);
    Exported sample;
    const auto before = sample.directory.Snapshot();
    const auto times = sample.directory.WriteTimes();
    const ProgramRun run =
        RunWith(sample.directory, program, c.arguments, RunOptions{});
    EXPECT_EQ(run.status, c.status) << run.screen << run.errors;
    // Windows' standard error ends lines with CR LF.
    std::string errors = run.errors;
    std::erase(errors, '\r');
    EXPECT_EQ(errors, c.errors);
    // Comes before the check for an empty output_start, which these cases also have although their
    // screen is not empty.
    if (c.status == 1) {
      // A name, so an ordinary run that refuses the missing file.
      EXPECT_THAT(run.screen, HasSubstr("*** ERROR: "));
    } else if (c.output_start.empty()) {
      EXPECT_EQ(run.screen, "");
    } else {
      EXPECT_THAT(run.screen, StartsWith(c.output_start));
    }
    EXPECT_EQ(sample.directory.Snapshot(), before);
    EXPECT_EQ(sample.directory.WriteTimes(), times);
  }
}

TEST_P(Options, HelpNamesTheNamesTheOptionsAndTheManual) {
  const std::string program = GetParam();
  ScratchDirectory directory;
  const std::string help = RunIn(directory, program, {"--help"}).screen;
  for (const char* part : {"MISSION", "TABLE", "MAPBASE", "--version", "--"}) {
    EXPECT_THAT(help, HasSubstr(part));
  }
  EXPECT_THAT(help, HasSubstr("\nThe manual: man " + NameOf(program) + "\n"));
  if (program == kImport) {
    EXPECT_THAT(help, HasSubstr("-n, --dry-run"));
  }
}

TEST_P(Options, SlashQuestionMarkAsksForHelpOnWindowsOnly) {
  const std::string program = GetParam();
  Exported sample;
  const ProgramRun run = RunWith(sample.directory, program, {"/?"}, {});
  // Elsewhere it is taken as a file name, and the run fails as there is no such file.
  if (TestingWindowsPrograms()) {
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.screen, StartsWith("Usage: "));
  } else {
    EXPECT_EQ(run.status, 1) << "a name like any other";
  }
}

TEST_P(Options, ANameThatBeginsWithADashAfterTheEndOfOptions) {
  const std::string program = GetParam();
  Exported sample;
  std::vector<std::string> arguments;
  // The export is given all three names, two of them with a dash; the import gets only the base of
  // its maps, so copies of the sample's maps wait under that name.
  if (program == kExport) {
    sample.directory.Write("-M.DAT", sample.directory.Read("MISS037.DAT"));
    arguments = {"--", "-M.DAT", "TRANSLAT.TBL", "-m"};
  } else {
    for (const char* extension : {".TER", ".OBJ", ".VEH"}) {
      sample.directory.Write(
          std::string("-m") + extension,
          sample.directory.Read(std::string("37") + extension));
    }
    arguments = {"--", "-m"};
  }
  const ProgramRun run = RunIn(sample.directory, program, arguments);
  EXPECT_EQ(run.status, 0) << run.screen;
  EXPECT_THAT(run.screen, HasSubstr("-m.OBJ"));
  if (program == kExport) {
    EXPECT_EQ(sample.directory.Read("-m.TER"), sample.directory.Read("37.TER"));
  }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, Options,
                         ::testing::Values(kExport, kImport),
                         [](const auto& info) { return NameOf(info.param); });

// The dry run's rows for one segment: the count and each changed hexagon.
std::vector<std::string> SegmentRows(const std::string& screen,
                                     const std::string& keyword) {
  std::vector<std::string> rows;
  bool inside = false;
  for (const std::string& row : Rows(screen)) {
    // The count row opens the segment and the rows indented by two spaces continue it; the first
    // other row, such as the next keyword's, closes it.
    if (row.starts_with(keyword + ": ")) {
      inside = true;
    } else if (!row.starts_with("  ")) {
      inside = false;
    }
    if (inside) rows.push_back(row);
  }
  return rows;
}

// The rows a dry run should show for a segment, from the bytes a real import
// changed and the characters of the edited map.
std::vector<std::string> ExpectedRows(const std::string& before,
                                      const std::string& after,
                                      const std::string& map,
                                      std::size_t segment,
                                      const std::string& keyword) {
  // The block starts with the width and the height, a word each. They are read from the imported
  // mission, which is whole even where the one before ended early.
  const int width = WordAt(after, kMapBlockOffset);
  const int height = WordAt(after, kMapBlockOffset + 2);
  const std::size_t hexagons = static_cast<std::size_t>(width * height);
  std::vector<std::string> map_rows = Rows(map);
  std::vector<std::string> rows;
  for (std::size_t k = 0; k < hexagons; ++k) {
    // The segments follow one another, each with a word for every hexagon: with 768 hexagons, the
    // first word of segment 1 is 2 * 768 = 1536 bytes past kSegmentsOffset.
    const std::size_t at = kSegmentsOffset + 2 * (segment * hexagons + k);
    // A word the old mission did not hold in full counts as a change whatever is imported. Testing
    // this first also keeps substr from throwing for an offset past the end.
    const bool held = at + 2 <= before.size();
    if (held && before.substr(at, 2) == after.substr(at, 2)) continue;
    // The map runs row by row: at a width of 32, k = 69 is row 2, column 5, and the report calls
    // it hexagon 70, since it counts hexagons from 1 but rows and columns from 0.
    const std::size_t row = k / static_cast<std::size_t>(width);
    const std::size_t column = k % static_cast<std::size_t>(width);
    std::string line = map_rows[row];
    // Rows cuts at the line feed only, so a carriage return would still be there and count as a
    // column.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A row shorter than the map reads as if filled up with spaces.
    const char character = column < line.size() ? line[column] : ' ';
    rows.push_back(
        "  hexagon " + std::to_string(k + 1) + " (row " + std::to_string(row) +
        ", column " + std::to_string(column) +
        "): " + (held ? std::to_string(WordAt(before, at)) : "none") + " -> " +
        std::to_string(WordAt(after, at)) + " '" + character + "'");
  }
  rows.insert(rows.begin(), keyword + ": " + std::to_string(rows.size()) +
                                " of " + std::to_string(hexagons) +
                                " hexagons change");
  return rows;
}

// Sets the character at a row and column of a map file.
void Edit(ScratchDirectory& directory, const std::string& name, std::size_t row,
          std::size_t column, char character) {
  // The row and column must exist in the file. The character is replaced, not inserted, so the
  // rest of the row stays in its columns.
  std::string map = directory.Read(name);
  std::size_t start = 0;
  for (std::size_t k = 0; k < row; ++k) start = map.find('\n', start) + 1;
  map[start + column] = character;
  directory.Write(name, map);
}

// A character of the map, so one with a value, that is not its first.
char OtherCharacter(const std::string& map) {
  // Skips line ends and repeats of the first character: "..#" gives '#'. The map must hold at
  // least two different characters.
  return map[map.find_first_not_of(std::string("\r\n") + map[0])];
}

// Holds the exported sample. A test may edit its maps or mission, call ExpectReportOfRealImport
// and then look at dry_screen_ for what is particular to the case.
class DryRun : public ::testing::Test {
 protected:
  // A dry run, checked to change nothing, and then a real import, which
  // the dry run's report must describe exactly.
  void ExpectReportOfRealImport() {
    const auto before = sample_.directory.Snapshot();
    const auto times = sample_.directory.WriteTimes();
    // Read before the real import below overwrites it, as ExpectedRows needs both states.
    const std::string mission = sample_.directory.Read("MISS037.DAT");
    const ProgramRun dry = RunIn(sample_.directory, kImport, {"--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.screen;
    EXPECT_EQ(sample_.directory.Snapshot(), before) << "nothing written";
    EXPECT_EQ(sample_.directory.WriteTimes(), times) << "nothing touched";
    EXPECT_THAT(dry.screen, HasSubstr("\nDry run: nothing is written; "
                                      "MISS037.DAT is left as it is.\n"));
    EXPECT_THAT(dry.screen, Not(HasSubstr("Translation succeeded.")));

    const ProgramRun real = RunIn(sample_.directory, kImport, {});
    // On failure this leaves only the helper: the calling test goes on, with dry_screen_ empty.
    ASSERT_EQ(real.status, 0) << real.screen;
    const std::string imported = sample_.directory.Read("MISS037.DAT");
    const char* keywords[] = {"TERRAIN", "OBJECT", "VEHICLE"};
    const char* extensions[] = {".TER", ".OBJ", ".VEH"};
    // The index is also the segment's place in the block, so both arrays must keep the order
    // terrain, object, vehicle.
    for (std::size_t segment = 0; segment < 3; ++segment) {
      EXPECT_EQ(SegmentRows(dry.screen, keywords[segment]),
                ExpectedRows(mission, imported,
                             sample_.directory.Read(std::string("37") +
                                                    extensions[segment]),
                             segment, keywords[segment]));
    }
    dry_screen_ = dry.screen;
  }

  Exported sample_;
  std::string dry_screen_;
};

TEST_F(DryRun, ListsEveryHexagonARealImportChanges) {
  const std::string terrain = sample_.directory.Read("37.TER");
  Edit(sample_.directory, "37.TER", 2, 5, OtherCharacter(terrain));
  Edit(sample_.directory, "37.TER", 23, 31, terrain[0]);
  // The character put in differs from the map's first, so this edit at row 0, column 0 is sure to
  // alter the map.
  Edit(sample_.directory, "37.OBJ", 0, 0,
       OtherCharacter(sample_.directory.Read("37.OBJ")));
  Edit(sample_.directory, "37.VEH", 10, 3, '!');
  ExpectReportOfRealImport();
  // Each segment must report a change. The space in front keeps a count such as 10 from matching.
  EXPECT_THAT(dry_screen_, Not(HasSubstr(" 0 of 768 hexagons change")));
}

TEST_F(DryRun, UnchangedMapsChangeNothing) {
  ExpectReportOfRealImport();
  for (const char* keyword : {"TERRAIN", "OBJECT", "VEHICLE"}) {
    EXPECT_THAT(dry_screen_, HasSubstr(std::string("\n") + keyword +
                                       ": 0 of 768 hexagons change\n"));
  }
}

TEST_F(DryRun, AMissionThatEndsInsideTheBlockWouldGrow) {
  const std::string mission = sample_.directory.Read("MISS037.DAT");
  // Three segments of 768 words of two bytes: 4608 bytes.
  const std::size_t end = kSegmentsOffset + 6 * 768;
  // The file ends halfway through the object segment.
  sample_.directory.Write("MISS037.DAT",
                          mission.substr(0, kSegmentsOffset + 2 * 768 + 100));
  // Of the object segment 100 bytes are left, 50 words, so the report shows "none" for object
  // hexagons 51 to 768 and for every vehicle hexagon.
  ExpectReportOfRealImport();
  EXPECT_THAT(dry_screen_,
              HasSubstr("\nAn import would make it grow from " +
                        std::to_string(kSegmentsOffset + 2 * 768 + 100) +
                        " to " + std::to_string(end) + " bytes.\n"));
}

TEST_F(DryRun, AnUndefinedCharacterStopsAsARealImportDoes) {
  Edit(sample_.directory, "37.OBJ", 1, 2, '~');
  const auto before = sample_.directory.Snapshot();
  const auto times = sample_.directory.WriteTimes();
  const ProgramRun dry = RunIn(sample_.directory, kImport, {"-n"});
  // The times are compared before the real import runs, so they speak for the dry run alone; the
  // bytes are compared after both.
  EXPECT_EQ(sample_.directory.WriteTimes(), times);
  const ProgramRun real = RunIn(sample_.directory, kImport, {});
  EXPECT_EQ(dry.status, 1);
  EXPECT_EQ(dry.status, real.status);
  EXPECT_EQ(dry.screen, real.screen);
  EXPECT_THAT(dry.screen, HasSubstr("\"~\" = asc(126)"));
  EXPECT_EQ(sample_.directory.Snapshot(), before);
}

}  // namespace
}  // namespace mapper::testing
