// Bad inputs for both programs: each stop explains itself in one error row,
// ends with the documented exit status and leaves every file as it was. Each
// program's stops are one table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "format/map_block.h"
#include "testing/fixtures.h"
#include "testing/program_runner.h"
#include "testing/program_texts.h"
#include "testing/programs.h"
#include "testing/screen_heads.h"

namespace mapper::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A 4 x 3 mission with the value 7 everywhere, a table without that value and
// maps that differ from what an export writes: without a fault, either
// program changes files.
const MissionMap kMap = UniformMap(4, 3, 7);
const std::string kTerrainEntries = EntryLine('.', 10) + EntryLine('F', 11);
const std::string kObjectEntries = EntryLine(' ', 0) + EntryLine('T', 500);
const std::string kVehicleEntries = EntryLine(' ', -1) + EntryLine('1', 257);

// The inputs' table, with the given lines after the entries of one section.
std::string TableFile(SegmentKind extended = SegmentKind::kTerrain,
                      const std::string& extra_lines = "") {
  std::string entries[] = {kTerrainEntries, kObjectEntries, kVehicleEntries};
  entries[static_cast<std::size_t>(extended)] += extra_lines;
  return TableSection("TERRAIN", entries[0]) +
         TableSection("OBJECT", entries[1]) +
         TableSection("VEHICLE", entries[2]);
}

using Step = std::function<void(const ScratchDirectory&)>;

void Inputs(const ScratchDirectory& directory) {
  directory.Write("MISS037.DAT", MissionFile(kMap));
  directory.Write("TRANSLAT.TBL", TableFile());
  directory.Write("37.TER", AsciiMapFile({"..F.", "F...", "...."}));
  directory.Write("37.OBJ", AsciiMapFile({"T   ", "  T ", "    "}));
  directory.Write("37.VEH", AsciiMapFile({"1   ", "    ", "  1 "}));
}

Step Missing(const std::string& name) {
  return [name](const ScratchDirectory& directory) {
    fs::remove(directory.path() / name);
  };
}

Step ADirectory(const std::string& name) {
  return [name](const ScratchDirectory& directory) {
    fs::remove(directory.path() / name);
    fs::create_directory(directory.path() / name);
  };
}

Step WithPermissions(const std::string& name, fs::perms permissions) {
  return [name, permissions](const ScratchDirectory& directory) {
    fs::permissions(directory.path() / name, permissions);
  };
}

Step Holding(const std::string& name, const std::string& bytes) {
  return [name, bytes](const ScratchDirectory& directory) {
    directory.Write(name, bytes);
  };
}

// A hand-typed entry line at the end of a section of the table.
Step TableSlip(SegmentKind section, std::string_view value_columns) {
  return Holding("TRANSLAT.TBL",
                 TableFile(section, HandEntryLine('G', value_columns)));
}

// A mission with the given map and, from an earlier run, a table and maps
// that the exporter would replace.
std::vector<Step> OverOldFiles(const MissionMap& map) {
  return {Holding("MISS037.DAT", MissionFile(map)),
          Holding("TRANSLAT.TBL", "old table\r\n"),
          Holding("37.TER", "old 37.TER"), Holding("37.OBJ", "old 37.OBJ"),
          Holding("37.VEH", "old 37.VEH")};
}

// A map of one row whose segment holds the values; the others hold 0.
MissionMap WithSegment(SegmentKind kind, std::vector<std::int16_t> values) {
  MissionMap map = UniformMap(static_cast<std::int16_t>(values.size()), 1, 0);
  (kind == SegmentKind::kTerrain  ? map.terrain
   : kind == SegmentKind::kObject ? map.object
                                  : map.vehicle) = std::move(values);
  return map;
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

const std::string kEndsEarly =
    "Cannot read MISS037.DAT: the file ends too early.";

std::string NegativeSize(int width, int height) {
  return "Mission file MISS037.DAT gives a negative map size (" +
         std::to_string(width) + " x " + std::to_string(height) + " hexagons).";
}

std::string TooLarge(const std::string& name) {
  return "Cannot write " + name + ": File too large (error 27).";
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

// The rows that follow the error row of an undefined character.
std::string UndefinedExplanation(int hexagon) {
  return "\n"
         "    All characters used on ASCII maps must be present in the "
         "translation table,\n"
         "    otherwise the program cannot know to which value the character "
         "should be\n"
         "    converted. Conversion halted. Hexagon # was " +
         std::to_string(hexagon) + " (decimal).\n\n";
}

std::string ErrorRow(const std::string& message) {
  return "*** ERROR: " + message + "\n";
}

const std::string kImportProgress =
    "Terrain segment done.\nObject segment done.\nVehicle segment done.\n";

// The status of a failure whose message and number are the system's own:
// only the frame around them is the same everywhere, and the number is the
// status.
constexpr int kSystemsNumber = -1;

struct StopCase {
  std::string name;
  std::vector<Step> arrange;  // run in turn in an empty directory
  std::vector<std::string> arguments = {};
  // The error row after "*** ERROR: "; for kSystemsNumber, up to the
  // system's message.
  std::string error;
  int status = 1;
  // Where it matters, the whole screen or a part of it.
  ::testing::Matcher<const std::string&> screen = ::testing::_;
  long file_size_limit = kNoFileSizeLimit;
  // Permission bits count only for a user that is not root.
  RunAs run_as = RunAs::kTestUser;
  // The case needs the program as a process of this system: a limit, a
  // permission or the system's own message. Its name then begins with
  // Native, which keeps it out of runs under a launcher.
  bool native_only = false;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

std::string CaseName(const ::testing::TestParamInfo<StopCase>& info) {
  std::string name =
      (info.param.native_only ? "Native " : "") + info.param.name;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

void ExpectStop(const std::string& program, const StopCase& stop) {
  ScratchDirectory directory;
  for (const Step& step : stop.arrange) step(directory);
  const auto before = directory.Snapshot();
  const ProgramRun run =
      RunIn(directory, program, stop.arguments,
            {.file_size_limit = stop.file_size_limit, .run_as = stop.run_as});
  const std::vector<std::string> errors = ErrorRows(run.screen);
  if (stop.status == kSystemsNumber) {
    const std::string start = "*** ERROR: " + stop.error;
    const std::string end = " (error " + std::to_string(run.status) + ").";
    ASSERT_EQ(errors.size(), 1u) << run.screen;
    EXPECT_THAT(errors[0], AllOf(StartsWith(start), EndsWith(end)));
    EXPECT_GT(errors[0].size(), start.size() + end.size()) << "a message";
    EXPECT_EQ(Rows(run.screen).back(), errors[0]) << "the last row";
    EXPECT_GT(run.status, 1);
  } else {
    EXPECT_EQ(errors, std::vector<std::string>{"*** ERROR: " + stop.error})
        << run.screen;
    EXPECT_EQ(run.status, stop.status);
  }
  EXPECT_THAT(run.screen, stop.screen);
  EXPECT_EQ(directory.Snapshot(), before) << "every file stays as it was";
}

// The stops both programs make alike; each program's table holds them.
std::vector<StopCase> AndTheStopsOfBoth(std::vector<StopCase> cases) {
  const StopCase both[] = {
      StopCase{.name = "mission missing",
               .arrange = {Inputs, Missing("MISS037.DAT")},
               .error = NotFound("MISS037.DAT")},
      StopCase{.name = "mission a directory",
               .arrange = {Inputs, ADirectory("MISS037.DAT")},
               .error = NotFound("MISS037.DAT")},
      StopCase{.name = "mission unreadable",
               .arrange = {Inputs, WithPermissions("MISS037.DAT", kUnreadable)},
               .error = NotFound("MISS037.DAT"),
               .run_as = RunAs::kUnprivilegedWhenRoot,
               .native_only = true},
      StopCase{
          .name = "mission ends inside the size",
          .arrange = {Inputs, Holding("MISS037.DAT", kMission.substr(0, 617))},
          .error = kEndsEarly},
      // A slip of the hand in a table value: both programs refuse it,
      // whether or not a map uses its character.
      StopCase{.name = "terrain value slip",
               .arrange = {Inputs, TableSlip(SegmentKind::kTerrain, "12 3  ")},
               .error = NoValue(6, "TERRAIN", "12 3  ")},
      StopCase{.name = "object value slip",
               .arrange = {Inputs, TableSlip(SegmentKind::kObject, "  1O  ")},
               .error = NoValue(12, "OBJECT", "  1O  ")},
      StopCase{.name = "vehicle value slip",
               .arrange = {Inputs, TableSlip(SegmentKind::kVehicle, "999999")},
               .error = NoValue(18, "VEHICLE", "999999")}};
  cases.insert(cases.begin(), std::begin(both), std::end(both));
  return cases;
}

class ExporterStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(ExporterStops, ShowTheirErrorRowAndStatusAndChangeNoFile) {
  ExpectStop(kExport, GetParam());
}

MissionMap EndingInsideTheVehicles() {
  MissionMap map = UniformMap(20, 10, 7);
  map.vehicle.resize(50);
  return map;
}

// 4096 hexagons, 249 values in each segment.
MissionMap LargeMap() {
  MissionMap map{64, 64, {}, {}, {}};
  for (int i = 0; i < 4096; ++i) {
    map.terrain.push_back(static_cast<std::int16_t>(i % 249));
    map.object.push_back(static_cast<std::int16_t>(i % 249));
    map.vehicle.push_back(static_cast<std::int16_t>(3000 + i % 249));
  }
  return map;
}

INSTANTIATE_TEST_SUITE_P(
    BadInputs, ExporterStops,
    ::testing::ValuesIn(AndTheStopsOfBoth(
        {StopCase{
             .name = "mission ends inside the block",
             .arrange = {Inputs, Holding("MISS037.DAT",
                                         kMission.substr(0, kBlockEnd - 1))},
             .error = kEndsEarly},
         StopCase{.name = "negative size",
                  .arrange = {Inputs,
                              Holding("MISS037.DAT", MissionFile(MissionMap{
                                                         4, -3, {}, {}, {}}))},
                  .error = NegativeSize(4, -3)},
         // The exporter takes it for a new table and stops when it would
         // replace it, before it replaces any of the maps.
         StopCase{.name = "table a directory",
                  .arrange = {Inputs, ADirectory("TRANSLAT.TBL")},
                  .error = "Cannot replace TRANSLAT.TBL: Is a directory (error "
                           "21).",
                  .status = EISDIR,
                  .native_only = true},
         StopCase{
             .name = "table unreadable",
             .arrange = {Inputs, WithPermissions("TRANSLAT.TBL", kUnreadable)},
             .error = "Cannot open TRANSLAT.TBL: Permission denied (error 13).",
             .status = EACCES,
             .run_as = RunAs::kUnprivilegedWhenRoot,
             .native_only = true},
         // Each map takes 16 bytes, the table several hundred; the maps are
         // completed first, so a limit below 16 stops at the first map.
         StopCase{.name = "size limit on a map",
                  .arrange = {Inputs},
                  .error = TooLarge("37.TER"),
                  .status = EFBIG,
                  .file_size_limit = 10,
                  .native_only = true},
         StopCase{.name = "size limit on the table",
                  .arrange = {Inputs},
                  .error = TooLarge("TRANSLAT.TBL"),
                  .status = EFBIG,
                  .file_size_limit = 100,
                  .native_only = true},
         // The maps (4222 bytes each) fit under the limit, the table does
         // not.
         StopCase{
             .name = "size limit on the table after full maps",
             .arrange = {Holding("MISS037.DAT", MissionFile(LargeMap())),
                         Holding("TRANSLAT.TBL", "old table\r\n"),
                         Holding("37.TER", "old map")},
             .error = TooLarge("TRANSLAT.TBL"),
             .status = EFBIG,
             .screen = HasSubstr("Updating VEHICLE translation table done.\n" +
                                 ErrorRow(TooLarge("TRANSLAT.TBL"))),
             .file_size_limit = 8192,
             .native_only = true},
         StopCase{
             .name = "named mission missing",
             .arrange = {},
             .arguments = {"NONE.DAT"},
             .error = NotFound("NONE.DAT"),
             .screen = kBanner + "\n\n" +
                       "Note: Only the input filename was specified "
                       "(NONE.DAT).\n\n"
                       "      Using defaults for translation table "
                       "(TRANSLAT.TBL)\n"
                       "      and ASCII-maps (37.TER, 37.OBJ, 37.VEH).\n\n" +
                       ErrorRow(NotFound("NONE.DAT"))},
         StopCase{.name = "named mission a directory",
                  .arrange = {ADirectory("DIR.DAT")},
                  .arguments = {"DIR.DAT", "T", "B"},
                  .error = NotFound("DIR.DAT")},
         StopCase{.name = "negative width without a table",
                  .arrange = {Holding("MISS037.DAT", MissionFile(MissionMap{
                                                         -3, 10, {}, {}, {}}))},
                  .error = NegativeSize(-3, 10),
                  .screen = kExportHead + "Map size: -3 x 10 hexagons.\n" +
                            ErrorRow(NegativeSize(-3, 10))},
         StopCase{
             .name = "mission ends inside the vehicles",
             .arrange = {Holding("MISS037.DAT",
                                 MissionFile(EndingInsideTheVehicles(), 0))},
             .error = kEndsEarly,
             .screen =
                 kExportHead + "Map size: 20 x 10 hexagons.\n" +
                 "Reading Terrain data, Object data, Vehicle data OK. \n" +
                 ErrorRow(kEndsEarly)},
         StopCase{.name = "huge claimed size in a small file",
                  .arrange = {Holding(
                      "MISS037.DAT",
                      MissionFile(MissionMap{32767, 32767, {}, {}, {}}, 0))},
                  .error = kEndsEarly,
                  .screen = HasSubstr("Map size: 32767 x 32767 hexagons.")},
         StopCase{.name = "map in a missing directory",
                  .arrange = {Holding("MISS037.DAT",
                                      MissionFile(UniformMap(2, 2, 1)))},
                  .arguments = {"MISS037.DAT", "T.TBL", "missing/B"},
                  .error = "Cannot create missing/B.TER: ",
                  .status = kSystemsNumber},
         // The maps before it are complete by then, and none replaces its
         // file.
         StopCase{.name = "directory in place of the last map",
                  .arrange = {Holding("MISS037.DAT",
                                      MissionFile(UniformMap(2, 2, 1))),
                              ADirectory("37.VEH")},
                  .error = "Cannot replace 37.VEH: ",
                  .status = kSystemsNumber},
         StopCase{.name = "full terrain table",
                  .arrange = OverOldFiles(WithSegment(SegmentKind::kTerrain,
                                                      Counting(250, 1))),
                  .error = "The terrain translation table has no free "
                           "character left for the new value 250 of hexagon "
                           "250."},
         StopCase{.name = "too many vehicle values",
                  .arrange = OverOldFiles(WithSegment(SegmentKind::kVehicle,
                                                      Counting(250, 3000))),
                  .error = "The vehicle translation table has no free "
                           "character left for the new value 3249 of hexagon "
                           "250."},
         StopCase{.name = "reserved mark as a value",
                  .arrange = OverOldFiles(WithSegment(SegmentKind::kObject,
                                                      {0, 0, -32767})),
                  .error = "The object value -32767 of hexagon 3 cannot be "
                           "given a character in a translation table."}})),
    CaseName);

class ImporterStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(ImporterStops, ShowTheirErrorRowAndStatusAndChangeNoFile) {
  ExpectStop(kImport, GetParam());
}

// Before the other files' faults, a terrain map with a character that the
// table lacks.
const Step kUndefinedTerrain =
    Holding("37.TER", AsciiMapFile({"Z...", "....", "...."}));

INSTANTIATE_TEST_SUITE_P(
    BadInputs, ImporterStops,
    ::testing::ValuesIn(AndTheStopsOfBoth(
        {// The importer opens the mission file for writing already to read
         // the map size, so it stops before reading anything else.
         StopCase{
             .name = "mission read only",
             .arrange = {Inputs, WithPermissions("MISS037.DAT", kReadOnly)},
             .error = "Cannot open MISS037.DAT: Permission denied (error 13).",
             .status = EACCES,
             .run_as = RunAs::kUnprivilegedWhenRoot,
             .native_only = true},
         StopCase{.name = "mission ends before the block",
                  .arrange = {Inputs, Holding("MISS037.DAT", Filler(616, 3))},
                  .error = kEndsEarly,
                  .screen = kImportHead + ErrorRow(kEndsEarly)},
         StopCase{.name = "negative size",
                  .arrange = {Inputs,
                              Holding("MISS037.DAT", MissionFile(MissionMap{
                                                         -4, 3, {}, {}, {}}))},
                  .error = NegativeSize(-4, 3),
                  .screen = kImportHead + ErrorRow(NegativeSize(-4, 3))},
         StopCase{.name = "table missing",
                  .arrange = {Inputs, Missing("TRANSLAT.TBL")},
                  .error = NotFound("TRANSLAT.TBL")},
         StopCase{.name = "table a directory",
                  .arrange = {Inputs, ADirectory("TRANSLAT.TBL")},
                  .error = NotFound("TRANSLAT.TBL")},
         StopCase{
             .name = "table unreadable",
             .arrange = {Inputs, WithPermissions("TRANSLAT.TBL", kUnreadable)},
             .error = NotFound("TRANSLAT.TBL"),
             .run_as = RunAs::kUnprivilegedWhenRoot,
             .native_only = true},
         StopCase{.name = "map missing",
                  .arrange = {Inputs, Missing("37.VEH")},
                  .error = NotFound("37.VEH")},
         // Mission file, table, then the maps in the order terrain, object,
         // vehicle; a missing map is reported before a character the table
         // lacks.
         StopCase{
             .name = "mission missing before all else",
             .arrange = {Inputs, kUndefinedTerrain, Missing("MISS037.DAT")},
             .error = NotFound("MISS037.DAT"),
             .screen = kImportHead + ErrorRow(NotFound("MISS037.DAT"))},
         StopCase{
             .name = "table missing before the maps",
             .arrange = {Inputs, kUndefinedTerrain, Missing("TRANSLAT.TBL")},
             .error = NotFound("TRANSLAT.TBL"),
             .screen = kImportHead + ErrorRow(NotFound("TRANSLAT.TBL"))},
         StopCase{.name = "terrain map missing",
                  .arrange = {Inputs, Missing("37.TER")},
                  .error = NotFound("37.TER"),
                  .screen = kImportHead + ErrorRow(NotFound("37.TER"))},
         StopCase{.name = "object map missing before an undefined character",
                  .arrange = {Inputs, kUndefinedTerrain, Missing("37.OBJ")},
                  .error = NotFound("37.OBJ"),
                  .screen = kImportHead + ErrorRow(NotFound("37.OBJ"))},
         StopCase{.name = "vehicle map missing before an undefined character",
                  .arrange = {Inputs, kUndefinedTerrain, Missing("37.VEH")},
                  .error = NotFound("37.VEH"),
                  .screen = kImportHead + ErrorRow(NotFound("37.VEH"))},
         StopCase{.name = "map too short",
                  .arrange = {Inputs, Holding("37.OBJ",
                                              AsciiMapFile({"T   ", "  T "}))},
                  .error = "Map file 37.OBJ holds only 8 hexagons; the map "
                           "needs 12 (4 x 3 hexagons).",
                  .screen = kImportHead +
                            ErrorRow("Map file 37.OBJ holds only 8 hexagons; "
                                     "the map needs 12 (4 x 3 hexagons).")},
         StopCase{.name = "undefined terrain character",
                  .arrange = {Inputs,
                              Holding("37.TER",
                                      AsciiMapFile({"....", "...X", "...."}))},
                  .error = Undefined('X')},
         StopCase{.name = "undefined object character",
                  .arrange = {Inputs,
                              Holding("37.OBJ",
                                      AsciiMapFile({"T   ", "    ", "   Y"}))},
                  .error = Undefined('Y')},
         StopCase{.name = "undefined vehicle character",
                  .arrange = {Inputs,
                              Holding("37.VEH",
                                      AsciiMapFile({"Z   ", "    ", "    "}))},
                  .error = Undefined('Z')},
         StopCase{.name = "undefined character with its explanation",
                  .arrange = {Inputs,
                              Holding("37.TER",
                                      AsciiMapFile({"....", "Z...", "...."}))},
                  .error = Undefined('Z'),
                  .screen = kImportHead + ErrorRow(Undefined('Z')) +
                            UndefinedExplanation(5)},
         // A short line is filled with blanks, and the terrain has no blank.
         StopCase{
             .name = "filled in blank without a value",
             .arrange = {Inputs, Holding("37.TER",
                                         AsciiMapFile({"..F.", "F.", "...."}))},
             .error = Undefined(' '),
             .screen = kImportHead + ErrorRow(Undefined(' ')) +
                       UndefinedExplanation(7)},
         StopCase{
             .name = "vehicle section missing",
             .arrange = {Inputs,
                         Holding("TRANSLAT.TBL",
                                 kTableTitle + "\r\n\r\n" +
                                     TableSection("TERRAIN", kTerrainEntries) +
                                     TableSection("OBJECT", kObjectEntries))},
             .error = Undefined('1'),
             .screen = kImportHead + ErrorRow(Undefined('1')) +
                       UndefinedExplanation(1)},
         StopCase{.name = "size limit on the mission",
                  .arrange = {Inputs},
                  .error = TooLarge("MISS037.DAT"),
                  .status = EFBIG,
                  .file_size_limit = static_cast<long>(kMission.size()) - 1,
                  .native_only = true},
         // Well below the new mission file of 722 bytes.
         StopCase{.name = "size limit after the conversion",
                  .arrange = {Inputs},
                  .error = TooLarge("MISS037.DAT"),
                  .status = EFBIG,
                  .screen = kImportHead + kImportProgress +
                            ErrorRow(TooLarge("MISS037.DAT")),
                  .file_size_limit = 700,
                  .native_only = true}})),
    CaseName);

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
  if (TestingSanitizedPrograms()) {
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
  }
  constexpr long kMemoryLimit = 128L << 20;
  constexpr std::uintmax_t kTableSize = 1ULL << 30;
  Inputs(directory_);
  // In a directory of its own, so that the snapshot does not read it; a
  // file with a hole takes no room on the disk.
  const fs::path table = directory_.path() / "big" / "TRANSLAT.TBL";
  fs::create_directory(table.parent_path());
  directory_.Write("big/TRANSLAT.TBL", "");
  fs::resize_file(table, kTableSize);
  const auto before = directory_.Snapshot();
  const ProgramRun run =
      RunIn(directory_, GetParam().program, GetParam().arguments,
            {.memory_limit = kMemoryLimit});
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

// A limit on the address space of a process.
INSTANTIATE_TEST_SUITE_P(
    NativeHugeTable, OutOfMemory,
    ::testing::Values(
        MemoryCase{"export", kExport, {"MISS037.DAT", "big/TRANSLAT.TBL"}},
        MemoryCase{"import", kImport, {"37", "big/TRANSLAT.TBL"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace mapper::testing
