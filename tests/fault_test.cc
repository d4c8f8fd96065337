// Bad inputs for both programs: each stop explains itself in one error row,
// ends with the documented exit status and leaves every file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/map_block.h"
#include "testing/fixtures.h"
#include "tests/program_runner.h"

namespace mapper::testing {
namespace {

namespace fs = std::filesystem;

const std::string kExport = MAPEXPORT_PATH;
const std::string kImport = MAPIMPORT_PATH;

// A 4 x 3 mission with the value 7 everywhere, a table without that value and
// maps that differ from what an export writes: without a fault, either
// program changes files.
const MissionMap kMap = UniformMap(4, 3, 7);

// The inputs' table, with the given lines after the entries of one section.
std::string TableFile(SegmentKind extended = SegmentKind::kTerrain,
                      const std::string& extra_lines = "") {
  std::string entries[] = {EntryLine('.', 10) + EntryLine('F', 11),
                           EntryLine(' ', 0) + EntryLine('T', 500),
                           EntryLine(' ', -1) + EntryLine('1', 257)};
  entries[static_cast<std::size_t>(extended)] += extra_lines;
  return TableSection("TERRAIN", entries[0]) +
         TableSection("OBJECT", entries[1]) +
         TableSection("VEHICLE", entries[2]);
}

void WriteInputs(const ScratchDirectory& directory) {
  directory.Write("MISS037.DAT", MissionFile(kMap));
  directory.Write("TRANSLAT.TBL", TableFile());
  directory.Write("37.TER", AsciiMapFile({"..F.", "F...", "...."}));
  directory.Write("37.OBJ", AsciiMapFile({"T   ", "  T ", "    "}));
  directory.Write("37.VEH", AsciiMapFile({"1   ", "    ", "  1 "}));
}

using Fault = std::function<void(const ScratchDirectory&)>;

Fault Missing(const std::string& name) {
  return [name](const ScratchDirectory& directory) {
    fs::remove(directory.path() / name);
  };
}

Fault ADirectory(const std::string& name) {
  return [name](const ScratchDirectory& directory) {
    fs::remove(directory.path() / name);
    fs::create_directory(directory.path() / name);
  };
}

Fault WithPermissions(const std::string& name, fs::perms permissions) {
  return [name, permissions](const ScratchDirectory& directory) {
    fs::permissions(directory.path() / name, permissions);
  };
}

Fault Holding(const std::string& name, const std::string& bytes) {
  return [name, bytes](const ScratchDirectory& directory) {
    directory.Write(name, bytes);
  };
}

// A hand-typed entry line at the end of a section of the table.
Fault TableSlip(SegmentKind section, std::string_view value_columns) {
  return Holding("TRANSLAT.TBL",
                 TableFile(section, HandEntryLine('G', value_columns)));
}

Fault NoFault() {
  return [](const ScratchDirectory&) {};
}

constexpr fs::perms kUnreadable = fs::perms::none;
constexpr fs::perms kReadOnly =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

const std::string kMission = MissionFile(kMap);
// The block of a 4 x 3 map ends at byte 618 + 6 x 12.
constexpr std::size_t kBlockEnd = 618 + 6 * 12;

std::string NotFound(const std::string& name) {
  return "File " + name + " was not found in current directory.";
}

std::string NoValue(std::size_t line, std::string_view section,
                    std::string_view value_columns) {
  return "TRANSLAT.TBL line " + std::to_string(line) + " (" +
         std::string(section) + " section): \"" + std::string(value_columns) +
         "\" is not a value.";
}

std::string Undefined(char character) {
  return std::string("\"") + character + "\" = asc(" +
         std::to_string(character) +
         ") does NOT appear on translation table TRANSLAT.TBL.";
}

struct FaultCase {
  std::string name;
  std::string program;
  Fault fault;
  std::string message;  // the error row after "*** ERROR: "
  int status;
  long file_size_limit = kNoFileSizeLimit;
  // Permission bits count only for a user that is not root.
  RunAs run_as = RunAs::kTestUser;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> ErrorRows(const std::string& screen) {
  std::vector<std::string> rows = Rows(screen);
  std::erase_if(rows, [](const std::string& row) {
    return !row.starts_with("*** ERROR: ");
  });
  return rows;
}

class Faults : public ::testing::TestWithParam<FaultCase> {
 protected:
  ScratchDirectory directory_;
};

TEST_P(Faults, StopWithTheirMessageAndStatusAndChangeNoFile) {
  const FaultCase& fault = GetParam();
  WriteInputs(directory_);
  fault.fault(directory_);
  const auto before = directory_.Snapshot();
  const ProgramRun run = RunIn(directory_, fault.program, {}, "",
                               fault.file_size_limit, fault.run_as);
  EXPECT_EQ(ErrorRows(run.screen),
            std::vector<std::string>{"*** ERROR: " + fault.message})
      << run.screen;
  EXPECT_EQ(run.status, fault.status);
  EXPECT_EQ(directory_.Snapshot(), before) << "every file stays as it was";
}

INSTANTIATE_TEST_SUITE_P(
    BadInputs, Faults,
    ::testing::Values(
        FaultCase{"export mission missing", kExport, Missing("MISS037.DAT"),
                  NotFound("MISS037.DAT"), 1},
        FaultCase{"import mission missing", kImport, Missing("MISS037.DAT"),
                  NotFound("MISS037.DAT"), 1},
        FaultCase{"export mission a directory", kExport,
                  ADirectory("MISS037.DAT"), NotFound("MISS037.DAT"), 1},
        FaultCase{"import mission a directory", kImport,
                  ADirectory("MISS037.DAT"), NotFound("MISS037.DAT"), 1},
        FaultCase{"export mission unreadable", kExport,
                  WithPermissions("MISS037.DAT", kUnreadable),
                  NotFound("MISS037.DAT"), 1, kNoFileSizeLimit,
                  RunAs::kUnprivilegedWhenRoot},
        FaultCase{"import mission unreadable", kImport,
                  WithPermissions("MISS037.DAT", kUnreadable),
                  NotFound("MISS037.DAT"), 1, kNoFileSizeLimit,
                  RunAs::kUnprivilegedWhenRoot},
        // The importer opens the mission file for writing already to read
        // the map size, so it stops before reading anything else.
        FaultCase{"import mission read only", kImport,
                  WithPermissions("MISS037.DAT", kReadOnly),
                  "Cannot open MISS037.DAT: Permission denied (error 13).",
                  EACCES, kNoFileSizeLimit, RunAs::kUnprivilegedWhenRoot},
        FaultCase{"export mission ends inside the size", kExport,
                  Holding("MISS037.DAT", kMission.substr(0, 617)),
                  "Cannot read MISS037.DAT: the file ends too early.", 1},
        FaultCase{"import mission ends inside the size", kImport,
                  Holding("MISS037.DAT", kMission.substr(0, 617)),
                  "Cannot read MISS037.DAT: the file ends too early.", 1},
        FaultCase{"export mission ends inside the block", kExport,
                  Holding("MISS037.DAT", kMission.substr(0, kBlockEnd - 1)),
                  "Cannot read MISS037.DAT: the file ends too early.", 1},
        FaultCase{
            "export negative size", kExport,
            Holding("MISS037.DAT", MissionFile(MissionMap{4, -3, {}, {}, {}})),
            "Mission file MISS037.DAT gives a negative map size (4 x -3 "
            "hexagons).",
            1},
        FaultCase{
            "import negative size", kImport,
            Holding("MISS037.DAT", MissionFile(MissionMap{-4, 3, {}, {}, {}})),
            "Mission file MISS037.DAT gives a negative map size (-4 x 3 "
            "hexagons).",
            1},
        FaultCase{"import table missing", kImport, Missing("TRANSLAT.TBL"),
                  NotFound("TRANSLAT.TBL"), 1},
        // The exporter takes it for a new table and stops when it would
        // replace it, before it replaces any of the maps.
        FaultCase{
            "export table a directory", kExport, ADirectory("TRANSLAT.TBL"),
            "Cannot replace TRANSLAT.TBL: Is a directory (error 21).", EISDIR},
        FaultCase{"import table a directory", kImport,
                  ADirectory("TRANSLAT.TBL"), NotFound("TRANSLAT.TBL"), 1},
        FaultCase{"export table unreadable", kExport,
                  WithPermissions("TRANSLAT.TBL", kUnreadable),
                  "Cannot open TRANSLAT.TBL: Permission denied (error 13).",
                  EACCES, kNoFileSizeLimit, RunAs::kUnprivilegedWhenRoot},
        FaultCase{"import table unreadable", kImport,
                  WithPermissions("TRANSLAT.TBL", kUnreadable),
                  NotFound("TRANSLAT.TBL"), 1, kNoFileSizeLimit,
                  RunAs::kUnprivilegedWhenRoot},
        // A slip of the hand in a table value: both programs refuse it,
        // whether or not a map uses its character.
        FaultCase{"export terrain value slip", kExport,
                  TableSlip(SegmentKind::kTerrain, "12 3  "),
                  NoValue(6, "TERRAIN", "12 3  "), 1},
        FaultCase{"import terrain value slip", kImport,
                  TableSlip(SegmentKind::kTerrain, "12 3  "),
                  NoValue(6, "TERRAIN", "12 3  "), 1},
        FaultCase{"export object value slip", kExport,
                  TableSlip(SegmentKind::kObject, "  1O  "),
                  NoValue(12, "OBJECT", "  1O  "), 1},
        FaultCase{"import object value slip", kImport,
                  TableSlip(SegmentKind::kObject, "  1O  "),
                  NoValue(12, "OBJECT", "  1O  "), 1},
        FaultCase{"export vehicle value slip", kExport,
                  TableSlip(SegmentKind::kVehicle, "999999"),
                  NoValue(18, "VEHICLE", "999999"), 1},
        FaultCase{"import vehicle value slip", kImport,
                  TableSlip(SegmentKind::kVehicle, "999999"),
                  NoValue(18, "VEHICLE", "999999"), 1},
        FaultCase{"import map missing", kImport, Missing("37.VEH"),
                  NotFound("37.VEH"), 1},
        FaultCase{"import map too short", kImport,
                  Holding("37.OBJ", AsciiMapFile({"T   ", "  T "})),
                  "Map file 37.OBJ holds only 8 hexagons; the map needs 12 (4 "
                  "x 3 hexagons).",
                  1},
        FaultCase{"import undefined terrain character", kImport,
                  Holding("37.TER", AsciiMapFile({"....", "...X", "...."})),
                  Undefined('X'), 1},
        FaultCase{"import undefined object character", kImport,
                  Holding("37.OBJ", AsciiMapFile({"T   ", "    ", "   Y"})),
                  Undefined('Y'), 1},
        FaultCase{"import undefined vehicle character", kImport,
                  Holding("37.VEH", AsciiMapFile({"Z   ", "    ", "    "})),
                  Undefined('Z'), 1},
        // Each map takes 16 bytes, the table several hundred; the maps are
        // completed first, so a limit below 16 stops at the first map.
        FaultCase{"export size limit on a map", kExport, NoFault(),
                  "Cannot write 37.TER: File too large (error 27).", EFBIG, 10},
        FaultCase{"export size limit on the table", kExport, NoFault(),
                  "Cannot write TRANSLAT.TBL: File too large (error 27).",
                  EFBIG, 100},
        FaultCase{"import size limit on the mission", kImport, NoFault(),
                  "Cannot write MISS037.DAT: File too large (error 27).", EFBIG,
                  static_cast<long>(kMission.size()) - 1}),
    [](const auto& info) {
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// A table far larger than the memory the program may use: both programs read
// it whole, so reading it runs out of memory whatever else they hold.
struct MemoryCase {
  std::string name;
  std::string program;
  std::vector<std::string> arguments;
};

void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }

class OutOfMemory : public ::testing::TestWithParam<MemoryCase> {
 protected:
  ScratchDirectory directory_;
};

TEST_P(OutOfMemory, StopsWithItsMessageAndChangesNoFile) {
  if (PROGRAMS_UNDER_SANITIZERS) {
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
  }
  constexpr long kMemoryLimit = 128L << 20;
  constexpr std::uintmax_t kTableSize = 1ULL << 30;
  WriteInputs(directory_);
  // In a directory of its own, so that the snapshot does not read it; a
  // file with a hole takes no room on the disk.
  const fs::path table = directory_.path() / "big" / "TRANSLAT.TBL";
  fs::create_directory(table.parent_path());
  directory_.Write("big/TRANSLAT.TBL", "");
  fs::resize_file(table, kTableSize);
  const auto before = directory_.Snapshot();
  const ProgramRun run =
      RunIn(directory_, GetParam().program, GetParam().arguments, "",
            kNoFileSizeLimit, RunAs::kTestUser, kMemoryLimit);
  EXPECT_EQ(ErrorRows(run.screen),
            std::vector<std::string>{"*** ERROR: Not enough memory."})
      << run.screen;
  EXPECT_EQ(run.status, ENOMEM);
  EXPECT_EQ(directory_.Snapshot(), before) << "every file stays as it was";
  EXPECT_EQ(std::distance(fs::directory_iterator(table.parent_path()),
                          fs::directory_iterator()),
            1)
      << "no temporary file beside the table";
  EXPECT_EQ(fs::file_size(table), kTableSize);
}

INSTANTIATE_TEST_SUITE_P(
    HugeTable, OutOfMemory,
    ::testing::Values(
        MemoryCase{"export", kExport, {"MISS037.DAT", "big/TRANSLAT.TBL"}},
        MemoryCase{"import", kImport, {"37", "big/TRANSLAT.TBL"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace mapper::testing
