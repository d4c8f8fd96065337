// What a run would not change it leaves as it is: the same inode and time
// stamps, so that editors, make and backups see no change.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "format/map_block.h"
#include "testing/fixtures.h"
#include "testing/program_runner.h"
#include "testing/programs.h"

namespace mapper::testing {
namespace {

const std::vector<std::string> kFiles = {"MISS037.DAT", "TRANSLAT.TBL",
                                         "37.TER", "37.OBJ", "37.VEH"};

// A file's identity and time of last change: equal only where nothing
// wrote it or put another file in its place.
struct Stamp {
  ino_t inode;
  long seconds;
  long nanoseconds;
  bool operator==(const Stamp&) const = default;
};

std::map<std::string, Stamp> Stamps(const ScratchDirectory& directory) {
  std::map<std::string, Stamp> stamps;
  for (const std::string& name : kFiles) {
    struct stat status {};
    if (stat((directory.path() / name).c_str(), &status) == 0) {
      stamps[name] = {status.st_ino, status.st_mtim.tv_sec,
                      status.st_mtim.tv_nsec};
    }
  }
  return stamps;
}

// The mission with the terrain value of its first hexagon set to another
// that the table already holds.
void ChangeFirstTerrainValue(const ScratchDirectory& directory) {
  std::string mission = directory.Read("MISS037.DAT");
  mission[kSegmentsOffset] = mission[kSegmentsOffset + 2] == 9 ? 8 : 9;
  mission[kSegmentsOffset + 1] = 0;
  directory.Write("MISS037.DAT", mission);
}

struct UntouchedCase {
  std::string name;
  std::function<void(const ScratchDirectory&)> change;
  std::string program;
  std::vector<std::string> replaced;  // the rest stay untouched
};

class Untouched : public ::testing::TestWithParam<UntouchedCase> {};

TEST_P(Untouched, OnlyWhatChangesIsReplaced) {
  const UntouchedCase& c = GetParam();
  ScratchDirectory directory;
  // Two terrain values, so that a hexagon can take the other.
  MissionMap map = UniformMap(4, 3, 8);
  map.terrain[5] = 9;
  directory.Write("MISS037.DAT", MissionFile(map));
  ASSERT_EQ(RunIn(directory, kExport, {}).status, 0);
  c.change(directory);
  const auto before = Stamps(directory);
  const auto bytes = directory.Snapshot();
  const ProgramRun run = RunIn(directory, c.program, {});
  ASSERT_EQ(run.status, 0) << run.screen;
  const auto after = Stamps(directory);
  for (const std::string& name : kFiles) {
    const bool replaced = std::find(c.replaced.begin(), c.replaced.end(),
                                    name) != c.replaced.end();
    EXPECT_EQ(after.at(name) == before.at(name), !replaced) << name;
  }
  if (c.replaced.empty()) {
    EXPECT_EQ(directory.Snapshot(), bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    BothPrograms, Untouched,
    ::testing::Values(
        UntouchedCase{
            "export_again", [](const ScratchDirectory&) {}, kExport, {}},
        UntouchedCase{"export_of_a_changed_terrain",
                      ChangeFirstTerrainValue,
                      kExport,
                      {"37.TER"}},
        UntouchedCase{"export_over_a_table_with_a_line_of_its_own",
                      [](const ScratchDirectory& directory) {
                        directory.Write("TRANSLAT.TBL",
                                        directory.Read("TRANSLAT.TBL") +
                                            "# a line the export drops\r\n");
                      },
                      kExport,
                      {"TRANSLAT.TBL"}},
        UntouchedCase{"import_of_unchanged_maps",
                      [](const ScratchDirectory&) {},
                      kImport,
                      {}},
        UntouchedCase{"import_of_one_changed_hexagon",
                      ChangeFirstTerrainValue,
                      kImport,
                      {"MISS037.DAT"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace mapper::testing
