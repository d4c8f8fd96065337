// Runs that share files or folders with other runs and other users, files
// the user protected, and names people really type: nothing may be lost
// without a word.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/held_run.h"
#include "testing/program_runner.h"
#include "testing/programs.h"

namespace mapper::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A mission whose export is always the same bytes: the table holds every
// value, so no entry gets a date stamp.
const std::string kMission = MissionFile(UniformMap(4, 3, 7));
const std::string kTable = TableSection("TERRAIN", EntryLine('.', 7)) +
                           TableSection("OBJECT", EntryLine(' ', 7)) +
                           TableSection("VEHICLE", EntryLine('1', 7));

using Step = std::function<void(const ScratchDirectory&)>;

void Exported(const ScratchDirectory& directory) {
  directory.Write("MISS037.DAT", kMission);
  directory.Write("TRANSLAT.TBL", kTable);
  ASSERT_EQ(RunIn(directory, kExport, {}).status, 0);
}

Step Link(const std::string& name, const std::string& points_to) {
  return [=](const ScratchDirectory& directory) {
    fs::create_symlink(points_to, directory.path() / name);
  };
}

Step Protected(const std::string& name) {
  return [=](const ScratchDirectory& directory) {
    fs::permissions(directory.path() / name, fs::perms(0444));
  };
}

struct RefusalCase {
  std::string name;
  std::vector<Step> arrange;
  std::vector<std::string> arguments = {};
  std::string error_row;
  int status;
  RunAs run_as = RunAs::kTestUser;
};

class ExportRefusals : public ::testing::TestWithParam<RefusalCase> {};

// Each refusal comes before anything is written: every file, link and mode
// stays as it was, and nothing new appears.
TEST_P(ExportRefusals, LeaveEveryFileAsItWas) {
  const RefusalCase& c = GetParam();
  ScratchDirectory directory;
  Exported(directory);
  for (const Step& step : c.arrange) step(directory);
  std::vector<std::pair<std::string, fs::file_status>> kinds;
  for (const auto& entry : fs::directory_iterator(directory.path())) {
    kinds.emplace_back(entry.path().filename(), entry.symlink_status());
  }
  const auto before = directory.Snapshot();
  const auto times = directory.WriteTimes();
  const ProgramRun run =
      RunIn(directory, kExport, c.arguments, {.run_as = c.run_as});
  EXPECT_EQ(ErrorRows(run.screen), std::vector<std::string>{c.error_row})
      << run.screen;
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(directory.Snapshot(), before);
  EXPECT_EQ(directory.WriteTimes(), times);
  for (const auto& [name, status] : kinds) {
    EXPECT_EQ(fs::symlink_status(directory.path() / name).type(), status.type())
        << name;
  }
}

// Symbolic links, permission bits and users are this system's: those cases
// are Native.
INSTANTIATE_TEST_SUITE_P(
    Export, ExportRefusals,
    ::testing::Values(
        RefusalCase{
            .name = "mission_named_as_the_vehicle_map",
            .arrange = {[](const ScratchDirectory& directory) {
              directory.Write("X.VEH", kMission);
            }},
            .arguments = {"X.VEH", "TRANSLAT.TBL", "X"},
            .error_row = "*** ERROR: X.VEH would replace the mission file "
                         "X.VEH itself; nothing is written.",
            .status = 1},
        // One file under two names, by the same name or another one, and
        // where it exists or not yet.
        RefusalCase{.name = "table_named_as_the_terrain_map",
                    .arrange = {},
                    .arguments = {"MISS037.DAT", "37.TER", "37"},
                    .error_row = "*** ERROR: The translation table 37.TER and "
                                 "the terrain map 37.TER are one file, which "
                                 "a run cannot write as both; nothing is "
                                 "written.",
                    .status = 1},
        RefusalCase{.name = "table_another_name_of_a_new_object_map",
                    .arrange = {[](const ScratchDirectory& directory) {
                      fs::remove(directory.path() / "37.OBJ");
                    }},
                    .arguments = {"MISS037.DAT", "./37.OBJ", "37"},
                    .error_row = "*** ERROR: The translation table ./37.OBJ "
                                 "and the object map 37.OBJ are one file, "
                                 "which a run cannot write as both; nothing "
                                 "is written.",
                    .status = 1},
        RefusalCase{.name = "Native_table_a_link_to_the_mission",
                    .arrange = {Link("T.TBL", "MISS037.DAT")},
                    .arguments = {"MISS037.DAT", "T.TBL"},
                    .error_row = "*** ERROR: T.TBL would replace the mission "
                                 "file MISS037.DAT itself; nothing is "
                                 "written.",
                    .status = 1},
        RefusalCase{.name = "Native_write_protected_map",
                    .arrange = {Protected("37.TER")},
                    .error_row = "*** ERROR: Cannot create 37.TER: "
                                 "Permission denied (error 13).",
                    .status = 13,
                    .run_as = RunAs::kUnprivilegedWhenRoot},
        RefusalCase{.name = "Native_write_protected_table",
                    .arrange = {Protected("TRANSLAT.TBL")},
                    .error_row = "*** ERROR: Cannot create TRANSLAT.TBL: "
                                 "Permission denied (error 13).",
                    .status = 13,
                    .run_as = RunAs::kUnprivilegedWhenRoot},
        RefusalCase{
            .name = "Native_table_a_link_to_nothing",
            .arrange = {[](const ScratchDirectory& directory) {
                          fs::remove(directory.path() / "TRANSLAT.TBL");
                        },
                        Link("TRANSLAT.TBL", "../shared/TRANSLAT.TBL")},
            .error_row = "*** ERROR: TRANSLAT.TBL is a symbolic link to a "
                         "file that does not exist; it is left as it is, and "
                         "nothing is written.",
            .status = 1},
        RefusalCase{
            .name = "Native_map_a_link_to_nothing",
            .arrange = {[](const ScratchDirectory& directory) {
                          fs::remove(directory.path() / "37.OBJ");
                        },
                        Link("37.OBJ", "elsewhere/37.OBJ")},
            .error_row = "*** ERROR: 37.OBJ is a symbolic link to a file that "
                         "does not exist; it is left as it is, and nothing is "
                         "written.",
            .status = 1},
        RefusalCase{
            .name = "Native_folder_that_takes_no_new_file",
            .arrange = {[](const ScratchDirectory& directory) {
              // After the hand-over to the user who runs it.
              fs::permissions(directory.path(), fs::perms(0555));
            }},
            .error_row = "*** ERROR: TRANSLAT.TBL may be written but not "
                         "replaced: its folder . takes no new file. Nothing "
                         "is written.",
            .status = 1,
            .run_as = RunAs::kUnprivilegedWhenRoot}),
    [](const auto& info) { return info.param.name; });

// A folder that anyone may write but where only a file's owner may remove
// it, outside the scratch directory that passes to the user who runs the
// program; its files belong to the test's user.
class NativeSharedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs a second user: run as root";
    Exported(shared_);
    for (const auto& entry : fs::directory_iterator(shared_.path())) {
      fs::permissions(entry.path(), fs::perms(0666));
    }
    fs::permissions(shared_.path(), fs::perms(01777));
    fs::create_symlink(shared_.path(), home_.path() / "shared");
  }

  ScratchDirectory shared_;
  ScratchDirectory home_;
};

TEST_F(NativeSharedFolder, ImportWritesTheMissionInPlace) {
  // Every segment changes, in its first hexagon or its last.
  shared_.Write("37.TER", AsciiMapFile({"1111", "1111", "1111"}));
  shared_.Write("37.OBJ", AsciiMapFile({"T   ", "    ", "    "}));
  shared_.Write("37.VEH", AsciiMapFile({"1111", "1111", "1112"}));
  shared_.Write(
      "TRANSLAT.TBL",
      TableSection("TERRAIN", EntryLine('.', 7) + EntryLine('1', 9)) +
          TableSection("OBJECT", EntryLine(' ', 7) + EntryLine('T', 500)) +
          TableSection("VEHICLE", EntryLine('1', 7) + EntryLine('2', 258)));
  const ProgramRun run =
      RunIn(home_, kImport,
            {"shared/37", "shared/TRANSLAT.TBL", "shared/MISS037.DAT"},
            {.run_as = RunAs::kUnprivilegedWhenRoot});
  EXPECT_EQ(run.status, 0) << run.screen;
  EXPECT_EQ(fs::status(shared_.path() / "MISS037.DAT").permissions(),
            fs::perms(0666));
  MissionMap imported = UniformMap(4, 3, 7);
  std::fill(imported.terrain.begin(), imported.terrain.end(), 9);
  imported.object.front() = 500;
  imported.vehicle.back() = 258;
  EXPECT_EQ(shared_.Read("MISS037.DAT"), MissionFile(imported));
}

TEST_F(NativeSharedFolder, ExportStopsBeforeWritingAndLeavesNothingBehind) {
  const auto before = shared_.Snapshot();
  const ProgramRun run =
      RunIn(home_, kExport,
            {"shared/MISS037.DAT", "shared/TRANSLAT.TBL", "shared/37"},
            {.run_as = RunAs::kUnprivilegedWhenRoot});
  EXPECT_EQ(ErrorRows(run.screen),
            std::vector<std::string>{
                "*** ERROR: shared/TRANSLAT.TBL may be written but not "
                "replaced: it belongs to another user in a shared folder "
                "where only a file's owner may replace it. Nothing is "
                "written."})
      << run.screen;
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(shared_.Snapshot(), before) << "no file changed, none left";
}

// Another user's run was killed over a picture that does not exist yet and
// left its lock file, which nobody holds and this user may not remove: the
// run does its job all the same.
TEST_F(NativeSharedFolder, ALockFileTheRunMayNotRemoveIsLeftToTheNextRun) {
  shared_.Write(".37.svg.lock", "");
  fs::permissions(shared_.path() / ".37.svg.lock", fs::perms(0444));
  const ProgramRun run = RunIn(home_, kView,
                               {"-o", "shared/37.svg", "shared/MISS037.DAT",
                                "shared/TRANSLAT.TBL", "shared/37"},
                               {.run_as = RunAs::kUnprivilegedWhenRoot});
  EXPECT_EQ(ErrorRows(run.screen), std::vector<std::string>{}) << run.screen;
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(fs::exists(shared_.path() / "37.svg"));
  EXPECT_TRUE(fs::exists(shared_.path() / ".37.svg.lock"));
}

// Two exports of different missions into one table that does not exist
// yet: the first is held after its first rename, having written every file
// under its lock on the new table's name, and the second starts inside that
// window and must not run alongside.
TEST(NativeOverlappingRuns, TwoExportsIntoOneNewTableTakeTurns) {
  ScratchDirectory directory;
  const std::string first_mission = MissionFile(UniformMap(4, 3, 12));
  directory.Write("MISS012.DAT", first_mission);
  directory.Write("MISS013.DAT", MissionFile(UniformMap(4, 3, 13)));
  HeldRun held(directory, kExport, {"MISS012.DAT", "TRANSLAT.TBL", "12"},
               "rename,renameat,renameat2");
  ASSERT_TRUE(held.Held()) << "the first run ended without being held";
  ASSERT_TRUE(fs::exists(directory.path() / ".TRANSLAT.TBL.lock"))
      << "the first run holds no lock on the new table's name";
  const ProgramRun second =
      RunIn(directory, kExport, {"MISS013.DAT", "TRANSLAT.TBL", "13"});
  const ProgramRun first = held.Finish();
  EXPECT_EQ(first.status, 0) << first.screen << first.errors;
  EXPECT_EQ(second.status, 1) << second.screen;
  EXPECT_THAT(second.screen,
              HasSubstr("*** ERROR: TRANSLAT.TBL is in use by another run"));
  EXPECT_FALSE(fs::exists(directory.path() / "13.TER"));
  EXPECT_FALSE(fs::exists(directory.path() / ".TRANSLAT.TBL.lock"))
      << "the lock file goes with the run";
  // The table is the one the maps were written with: importing them back
  // leaves the mission as it was.
  ASSERT_EQ(
      RunIn(directory, kImport, {"12", "TRANSLAT.TBL", "MISS012.DAT"}).status,
      0);
  EXPECT_EQ(directory.Read("MISS012.DAT"), first_mission);
}

TEST(NativeFileNames, ALineBreakInTheMissionNameKeepsTheTableReadable) {
  ScratchDirectory directory;
  const std::string mission = "Campaign\nSummer mission 12.DAT";
  directory.Write(mission, kMission);
  for (const std::string& program : {kExport, kExport, kImport}) {
    const std::vector<std::string> arguments =
        program == kExport
            ? std::vector<std::string>{mission, "TRANSLAT.TBL", "12"}
            : std::vector<std::string>{"12", "TRANSLAT.TBL", mission};
    const ProgramRun run = RunIn(directory, program, arguments);
    EXPECT_EQ(run.status, 0) << run.screen;
  }
  EXPECT_THAT(directory.Read("TRANSLAT.TBL"),
              HasSubstr(" Value in Campaign?Summer mission 12.DAT\r\n"));
  EXPECT_EQ(directory.Read(mission), kMission);
}

TEST(NativeTemporaryFolder, AFailureNamesTheFolderAndWhereItCameFrom) {
  ScratchDirectory directory;
  Exported(directory);
  // Values the maps change, so that there is a block to write.
  directory.Write("MISS037.DAT", MissionFile(UniformMap(4, 3, 8)));
  // A second name: the import writes the block into the file itself, from
  // a copy in the temporary folder.
  fs::create_hard_link(directory.path() / "MISS037.DAT",
                       directory.path() / "SECOND.DAT");
  const auto before = directory.Snapshot();
  RunOptions options;
  options.wrapper = {"env", "TMPDIR=/nonexistent"};
  const ProgramRun run = RunWith(directory, kImport, {}, options);
  EXPECT_EQ(ErrorRows(run.screen),
            std::vector<std::string>{
                "*** ERROR: Cannot create a temporary file in /nonexistent "
                "(from TMPDIR): No such file or directory (error 2)."})
      << run.screen;
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(directory.Snapshot(), before);
}

}  // namespace
}  // namespace mapper::testing
