// Whole runs of mapexport: the screen, the files it leaves and its status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/program_texts.h"
#include "tests/program_runner.h"

namespace mapper::testing {
namespace {

class ExporterRun : public ::testing::Test {
 protected:
  ProgramRun Export(const std::vector<std::string>& arguments = {},
                    const std::string& input = "") {
    return RunIn(directory_, MAPEXPORT_PATH, arguments, input);
  }

  ScratchDirectory directory_;
};

TEST_F(ExporterRun, NoArgumentsShowsNoteDiagramAndLoadingUpToTheTable) {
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
  EXPECT_EQ(FirstRows(run.screen, expected.size()), expected);
  EXPECT_EQ(run.status, 0);
}

struct NoteCase {
  std::vector<std::string> arguments;
  std::vector<std::string> note;  // the rows between banner and diagram
};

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
  ASSERT_GT(rows.size(), 2 + note_case.note.size());
  const std::vector<std::string> note(rows.begin() + 2,
                                      rows.begin() + 2 + note_case.note.size());
  EXPECT_EQ(note, note_case.note);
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
  EXPECT_EQ(rows[6], "MISS037.DAT ────┤ T.TBL ├───>  37.OBJ");
  EXPECT_EQ(run.status, 0);
}

TEST_F(ExporterRun, MissingMissionFileStopsBeforeTheDiagram) {
  const ProgramRun run = Export({"NONE.DAT"});
  EXPECT_EQ(run.screen,
            kBanner + "\n\n" +
                "Note: Only the input filename was specified (NONE.DAT).\n\n"
                "      Using defaults for translation table (TRANSLAT.TBL)\n"
                "      and ASCII-maps (37.TER, 37.OBJ, 37.VEH).\n\n"
                "*** ERROR: File NONE.DAT was not found in current "
                "directory.\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(directory_.Snapshot().empty()) << "no file is written";
}

TEST_F(ExporterRun, MissionFileThatIsADirectoryCountsAsMissing) {
  std::filesystem::create_directory(directory_.path() / "DIR.DAT");
  const ProgramRun run = Export({"DIR.DAT", "T", "B"});
  EXPECT_NE(run.screen.find("*** ERROR: File DIR.DAT was not found in current "
                            "directory.\n"),
            std::string::npos);
  EXPECT_EQ(run.status, 1);
}

TEST_F(ExporterRun, ReportsTheEntryCountsOfAnExistingTable) {
  directory_.Write("MISS037.DAT", MissionFile(UniformMap(3, 3, 1)));
  std::string table = kTableTitle + "\r\n\r\n";
  const std::pair<const char*, int> sections[] = {
      {"TERRAIN", 5}, {"OBJECT", 3}, {"VEHICLE", 12}};
  for (const auto& [keyword, entries] : sections) {
    table += std::string("! START OF ") + keyword + " TRANSLATION TABLE\r\n";
    table += "# legend\r\n";
    for (int i = 0; i < entries; ++i) table += EntryLine(65 + i, i);
    table += "\r\n";
  }
  directory_.Write("TRANSLAT.TBL", table);
  const ProgramRun run = Export();
  const std::vector<std::string> rows = Rows(run.screen);
  ASSERT_GT(rows.size(), 9u);
  EXPECT_EQ(rows[9],
            "Translation table contains 5 terrain, 3 object and 12 vehicle "
            "types.");
}

TEST_F(ExporterRun, RefusesANegativeMapSize) {
  directory_.Write("MISS037.DAT", MissionFile(MissionMap{-3, 10, {}, {}, {}}));
  const auto before = directory_.Snapshot();
  const ProgramRun run = Export();
  const std::vector<std::string> rows = Rows(run.screen);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[8], "Map size: -3 x 10 hexagons.");
  EXPECT_EQ(rows[9],
            "*** ERROR: Mission file MISS037.DAT gives a negative map size "
            "(-3 x 10 hexagons).");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(directory_.Snapshot(), before);
}

TEST_F(ExporterRun, MissionFileEndingInsideTheBlockIsAFileFailure) {
  MissionMap map = UniformMap(20, 10, 7);
  map.vehicle.resize(50);
  directory_.Write("MISS037.DAT", MissionFile(map, 0));
  const auto before = directory_.Snapshot();
  const ProgramRun run = Export();
  const std::vector<std::string> rows = Rows(run.screen);
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[9], "Reading Terrain data, Object data, Vehicle data OK. ");
  EXPECT_EQ(rows[10],
            "*** ERROR: Cannot read MISS037.DAT: the file ends too early.");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(directory_.Snapshot(), before);
}

TEST_F(ExporterRun, HugeClaimedSizeInASmallFileEndsInTheFileFailure) {
  directory_.Write("MISS037.DAT",
                   MissionFile(MissionMap{32767, 32767, {}, {}, {}}, 0));
  const ProgramRun run = Export();
  EXPECT_NE(run.screen.find("Map size: 32767 x 32767 hexagons."),
            std::string::npos);
  EXPECT_NE(run.screen.find("the file ends too early."), std::string::npos);
  EXPECT_EQ(run.status, 1);
}

struct SystemErrorCase {
  std::string name;
  std::vector<std::string> arguments;
  std::string directory;  // made before the run where given
  std::string failure;    // "Cannot <operation> <file>: "
};

void PrintTo(const SystemErrorCase& c, std::ostream* os) { *os << c.name; }

class ExporterSystemErrors
    : public ExporterRun,
      public ::testing::WithParamInterface<SystemErrorCase> {};

// The message and its number are the system's own, so only the frame around
// them is the same everywhere.
TEST_P(ExporterSystemErrors,
       ShowTheSystemsMessageExitWithItsNumberChangeNoFile) {
  const SystemErrorCase& error = GetParam();
  directory_.Write("MISS037.DAT", MissionFile(UniformMap(2, 2, 1)));
  if (!error.directory.empty()) {
    std::filesystem::create_directory(directory_.path() / error.directory);
  }
  const auto before = directory_.Snapshot();
  const ProgramRun run = Export(error.arguments);
  const std::vector<std::string> rows = Rows(run.screen);
  ASSERT_FALSE(rows.empty());
  const std::string start = "*** ERROR: " + error.failure;
  const std::string end = " (error " + std::to_string(run.status) + ").";
  EXPECT_TRUE(rows.back().starts_with(start) && rows.back().ends_with(end) &&
              rows.back().size() > start.size() + end.size())
      << rows.back();
  EXPECT_GT(run.status, 1);
  EXPECT_EQ(directory_.Snapshot(), before) << "no file replaced, none left";
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ExporterSystemErrors,
    ::testing::Values(SystemErrorCase{"map_in_a_missing_directory",
                                      {"MISS037.DAT", "T.TBL", "missing/B"},
                                      "",
                                      "Cannot create missing/B.TER: "},
                      // The maps before it are complete by then, and none
                      // replaces its file.
                      SystemErrorCase{"directory_in_place_of_the_last_map",
                                      {},
                                      "37.VEH",
                                      "Cannot replace 37.VEH: "}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace mapper::testing

namespace mapper::testing {
namespace {

const std::string kTensRuler =
    "                1         2         3         4         5         6";
const std::string kUnitsRuler =
    "SEGMENT      0123456789012345678901234567890123456789012345678901234567"
    "890123";

std::vector<std::int16_t> Counting(int count, int first) {
  std::vector<std::int16_t> values;
  for (int i = 0; i < count; ++i) {
    values.push_back(static_cast<std::int16_t>(first + i));
  }
  return values;
}

// The codes that new vehicle values get in turn, from the blank around.
std::vector<int> VehicleCodeOrder() {
  std::vector<int> codes;
  for (int code = 32; code < 256; ++code) codes.push_back(code);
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
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 8, rows.end()), expected);
  EXPECT_EQ(run.screen.back(), '\n');
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(directory_.Read("37.TER"), "@AB\r\nBA@");
  EXPECT_EQ(directory_.Read("37.OBJ"), "...\r\n...");
  EXPECT_EQ(directory_.Read("37.VEH"), "   \r\n   ");
  const std::string table = directory_.Read("TRANSLAT.TBL");
  EXPECT_EQ(table.substr(0, 43), kTableTitle + "\r\n\r\n");
  EXPECT_NE(table.find(" 064       10 @ plain\r\n 065       11 A \r\n"
                       " 066       12 B \r\n\r\n! START OF OBJECT"),
            std::string::npos);
  EXPECT_NE(table.find(" 032       -1   \r\n\r\n"), std::string::npos);
  EXPECT_EQ(table.substr(table.size() - 4), "\r\n\r\n");
}

TEST_F(ExporterRun, SecondRunWritesTheSameFilesAgain) {
  // Enough values to hand out control codes, code 26 among them, and the
  // codes above 127.
  MissionMap map;
  map.width = 30;
  map.height = 8;
  map.terrain = Counting(240, -120);
  map.object.assign(240, 0);
  map.object[17] = 4;
  map.vehicle = Counting(240, 3000);
  directory_.Write("MISS037.DAT", MissionFile(map));
  const ProgramRun first = Export();
  ASSERT_EQ(first.status, 0) << first.screen;
  const auto written = directory_.Snapshot();
  const std::string table = directory_.Read("TRANSLAT.TBL");
  // Code 26 is the 212th code handed out.
  EXPECT_NE(table.find(" 026       91 \x1A "), std::string::npos);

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
  for (std::size_t k = 0; k < order.size(); ++k) {
    vehicle_entries += EntryLine(order[k], 2000 + static_cast<int>(k),
                                 "loaded " + std::to_string(k));
  }
  directory_.Write("TRANSLAT.TBL",
                   TableSection("TERRAIN", EntryLine('@', 0)) +
                       TableSection("OBJECT", EntryLine('@', 0)) +
                       TableSection("VEHICLE", vehicle_entries));
  MissionMap map = UniformMap(2, 1, 0);
  map.vehicle = {2000, 5};
  directory_.Write("MISS037.DAT", MissionFile(map));
  const ProgramRun run = Export({}, "k");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(
      run.screen.find("\n       then continue. Sorry.\n"
                      "Adding entries to your table: 0 terrain, 0 object and 1 "
                      "vehicle type(s).\n"),
      std::string::npos)
      << run.screen;
  EXPECT_EQ(directory_.Read("37.VEH"), " !");
  const std::string table = directory_.Read("TRANSLAT.TBL");
  EXPECT_NE(table.find(EntryLine(' ', 2000, "loaded 0") +
                       EntryLine('!', 5, "Immobile red Scouts") + "\r\n"),
            std::string::npos)
      << table;
}

struct RefusalCase {
  std::string name;
  MissionMap map;
  std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class ExporterRefusals : public ExporterRun,
                         public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ExporterRefusals, LeaveEveryFileAsItWas) {
  directory_.Write("MISS037.DAT", MissionFile(GetParam().map));
  directory_.Write("TRANSLAT.TBL", "old table\r\n");
  for (const char* map : {"37.TER", "37.OBJ", "37.VEH"}) {
    directory_.Write(map, std::string("old ") + map);
  }
  const auto before = directory_.Snapshot();
  const ProgramRun run = Export();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.screen.find("\n*** ERROR: " + GetParam().message + "\n"),
            std::string::npos)
      << run.screen;
  EXPECT_EQ(directory_.Snapshot(), before);
}

MissionMap WithSegment(std::size_t segment, std::vector<std::int16_t> values) {
  MissionMap map = UniformMap(static_cast<std::int16_t>(values.size()), 1, 0);
  (segment == 0   ? map.terrain
   : segment == 1 ? map.object
                  : map.vehicle) = std::move(values);
  return map;
}

INSTANTIATE_TEST_SUITE_P(
    Maps, ExporterRefusals,
    ::testing::Values(
        RefusalCase{"full terrain table", WithSegment(0, Counting(250, 1)),
                    "The terrain translation table has no free character left "
                    "for the new value 250 of hexagon 250."},
        RefusalCase{"too many vehicle values",
                    WithSegment(2, Counting(250, 3000)),
                    "The vehicle translation table has no free character left "
                    "for the new value 3249 of hexagon 250."},
        RefusalCase{"reserved mark as a value", WithSegment(1, {0, 0, -32767}),
                    "The object value -32767 of hexagon 3 cannot be given a "
                    "character in a translation table."}),
    [](const auto& info) {
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST_F(ExporterRun, FailureWritingTheTableLeavesEveryFileAsItWas) {
  MissionMap map;
  map.width = 64;
  map.height = 64;
  for (int i = 0; i < 4096; ++i) {
    map.terrain.push_back(static_cast<std::int16_t>(i % 249));
    map.object.push_back(static_cast<std::int16_t>(i % 249));
    map.vehicle.push_back(static_cast<std::int16_t>(3000 + i % 249));
  }
  directory_.Write("MISS037.DAT", MissionFile(map));
  directory_.Write("TRANSLAT.TBL", "old table\r\n");
  directory_.Write("37.TER", "old map");
  const auto before = directory_.Snapshot();
  // The maps (4222 bytes each) fit under the limit, the table does not.
  const ProgramRun run = RunIn(directory_, MAPEXPORT_PATH, {}, "", 8192);
  EXPECT_EQ(run.status, EFBIG);
  EXPECT_NE(run.screen.find("Updating VEHICLE translation table done.\n"
                            "*** ERROR: Cannot write TRANSLAT.TBL: File too "
                            "large (error 27).\n"),
            std::string::npos)
      << run.screen;
  EXPECT_EQ(directory_.Snapshot(), before) << "no file replaced, none left";
}

}  // namespace
}  // namespace mapper::testing
