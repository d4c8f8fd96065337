// Whole runs of mapexport: the screen, the files it leaves and its status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures.h"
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
  std::string table = "# CORVANTHULE 2 (tm) Mapper Version 1.0\r\n\r\n";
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

}  // namespace
}  // namespace mapper::testing
