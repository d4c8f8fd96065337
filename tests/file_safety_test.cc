// Both programs outside the happy path: special files, long names, a report
// nobody reads, interruptions, a second run, file identity. Whatever
// happens, every file is as it was before the run or as a clean run leaves
// it, and no temporary file stays behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "testing/eventually.h"
#include "testing/fixtures.h"
#include "testing/held_run.h"
#include "testing/program_runner.h"
#include "testing/programs.h"
#include "testing/tiled_json.h"

namespace mapper::testing {
namespace {

namespace fs = std::filesystem;

using Files = std::vector<std::pair<std::string, std::string>>;

// The table holds every value of the mission, so an export adds no entry
// and its files carry no date stamp: a clean run's files are always the
// same. The maps differ from what an export writes in every segment, so
// that a clean import changes each of them in the mission file.
const MissionMap kMap = UniformMap(4, 3, 7);
const std::string kTable =
    TableSection("TERRAIN", EntryLine('.', 7) + EntryLine('F', 11)) +
    TableSection("OBJECT", EntryLine(' ', 7) + EntryLine('T', 500)) +
    TableSection("VEHICLE", EntryLine('1', 7) + EntryLine('2', 258));

void WriteInputs(const ScratchDirectory& directory) {
  directory.Write("MISS037.DAT", MissionFile(kMap));
  directory.Write("TRANSLAT.TBL", kTable);
  directory.Write("37.TER", AsciiMapFile({"..F.", "F...", "...."}));
  directory.Write("37.OBJ", AsciiMapFile({"  T ", "    ", "   T"}));
  directory.Write("37.VEH", AsciiMapFile({"1111", "2111", "1111"}));
}

// The mission file as the import of those maps must leave it.
const std::string kImportedMission =
    MissionFile({4,
                 3,
                 {7, 7, 11, 7, 11, 7, 7, 7, 7, 7, 7, 7},
                 {7, 7, 500, 7, 7, 7, 7, 7, 7, 7, 7, 500},
                 {7, 7, 7, 7, 258, 7, 7, 7, 7, 7, 7, 7}});

// A map of one column and many rows: the exporter shows every row, so its
// report is far longer than what a pipe holds.
void WriteTallMission(const ScratchDirectory& directory) {
  directory.Write("MISS037.DAT", MissionFile(UniformMap(1, 8000, 7)));
}

std::string NotFound(const std::string& name) {
  return "*** ERROR: File " + name + " was not found in current directory.";
}

std::string NotReplaced(const std::string& name) {
  return "*** ERROR: Cannot replace " + name +
         ": it is not a regular file, so it is left as it is.";
}

std::string ErrorRow(const std::string& screen) {
  std::string found;
  for (const std::string& row : Rows(screen)) {
    if (row.starts_with("*** ERROR: ")) found += row;
  }
  return found;
}

void MakeFifo(const ScratchDirectory& directory, const std::string& name) {
  fs::remove(directory.path() / name);
  ASSERT_EQ(mkfifo((directory.path() / name).c_str(), 0644), 0);
}

// A null device of the test's own, never the system's.
void MakeDevice(const ScratchDirectory& directory, const std::string& name) {
  fs::remove(directory.path() / name);
  ASSERT_EQ(
      mknod((directory.path() / name).c_str(), S_IFCHR | 0666, makedev(1, 3)),
      0);
}

void MakeLinkToDevice(const ScratchDirectory& directory,
                      const std::string& name) {
  MakeDevice(directory, "device");
  fs::remove(directory.path() / name);
  fs::create_symlink("device", directory.path() / name);
}

// A mission whose block is larger than one piece of an in-place write, each
// segment with one value throughout.
constexpr std::int16_t kWideWidth = 200, kWideHeight = 100;

MissionMap WideMap(std::int16_t terrain, std::int16_t object,
                   std::int16_t vehicle) {
  MissionMap map = UniformMap(kWideWidth, kWideHeight, terrain);
  std::fill(map.object.begin(), map.object.end(), object);
  std::fill(map.vehicle.begin(), map.vehicle.end(), vehicle);
  return map;
}

// The wide mission with a second name, so that the import writes the block
// into it in place. The maps change every segment, so that a block cut short
// after its first piece, or after any segment, differs from the whole.
void WriteLinkedWideMission(const ScratchDirectory& directory) {
  directory.Write("MISS037.DAT", MissionFile(WideMap(7, 7, 11)));
  fs::create_hard_link(directory.path() / "MISS037.DAT",
                       directory.path() / "OTHER.DAT");
  const auto filled = [](char c) {
    return AsciiMapFile(
        std::vector<std::string>(kWideHeight, std::string(kWideWidth, c)));
  };
  directory.Write("37.TER", filled('F'));
  directory.Write("37.OBJ", filled('T'));
  directory.Write("37.VEH", filled('1'));
}

// A name of 255 bytes, the most a directory takes, in two-byte characters.
const std::string kLongTable = [] {
  std::string name;
  while (name.size() < 253) name += "\xC3\xA9";  // é
  return name + "T";
}();
// With ".TER" a map name of 255 bytes.
const std::string kLongBase(251, 'm');

enum class After {
  kUnchanged,   // every file as before the run
  kAsCleanRun,  // every file as a run without the fault leaves it
};

struct SafetyCase {
  std::string name;
  std::string program;
  std::function<void(const ScratchDirectory&)> arrange;
  std::vector<std::string> arguments = {};
  RunOptions options = {};
  std::string error_row = "";  // empty: none
  bool report_lost = false;    // standard error says the report was not written
  int status;
  After after;
  bool needs_root = false;  // to make a device node
  // Where given, the mission file as the clean run must leave it: so that
  // a run compared with a clean one of the same code path is right too.
  std::string imported_mission = "";
};

void PrintTo(const SafetyCase& c, std::ostream* os) { *os << c.name; }

RunOptions OutputTo(const std::string& file) {
  RunOptions options;
  options.output_file = file;
  return options;
}

RunOptions ReadingAtMost(std::size_t bytes) {
  RunOptions options;
  options.read_at_most = bytes;
  return options;
}

// The signal arrives as the program enters its first call of the kind.
RunOptions SignalledAt(const std::string& call, const std::string& signal) {
  return UnderStrace({"-e", "trace=" + call, "-e",
                      "inject=" + call + ":signal=" + signal + ":when=1"});
}

class Safety : public ::testing::TestWithParam<SafetyCase> {
 protected:
  ScratchDirectory directory_;
  ScratchDirectory clean_;
};

TEST_P(Safety, LeavesEveryFileOldOrNewAndSaysWhy) {
  const SafetyCase& c = GetParam();
  if (c.needs_root && geteuid() != 0) GTEST_SKIP() << "mknod needs root";
  WriteInputs(directory_);
  WriteInputs(clean_);
  c.arrange(directory_);
  const Files before = directory_.Snapshot();
  const ProgramRun run = RunWith(directory_, c.program, c.arguments, c.options);
  EXPECT_EQ(ErrorRow(run.screen), c.error_row) << run.screen;
  EXPECT_EQ(run.status, c.status) << run.screen << run.errors;
  if (c.report_lost) {
    EXPECT_EQ(Rows(run.errors).size(), 1u) << run.errors;
    EXPECT_NE(run.errors.find("report could not be written"), std::string::npos)
        << run.errors;
  } else {
    EXPECT_EQ(run.errors, "");
  }
  if (c.after == After::kUnchanged) {
    EXPECT_EQ(directory_.Snapshot(), before);
  } else {
    c.arrange(clean_);
    EXPECT_EQ(RunIn(clean_, c.program, c.arguments).status, 0);
    EXPECT_EQ(directory_.Snapshot(), clean_.Snapshot());
    if (!c.imported_mission.empty()) {
      EXPECT_TRUE(clean_.Read("MISS037.DAT") == c.imported_mission);
    }
  }
}

const auto Nothing = [](const ScratchDirectory&) {};

INSTANTIATE_TEST_SUITE_P(
    NativeEnvironments, Safety,
    ::testing::Values(
        SafetyCase{.name = "export mission a fifo",
                   .program = kExport,
                   .arrange = [](auto& d) { MakeFifo(d, "MISS037.DAT"); },
                   .error_row = NotFound("MISS037.DAT"),
                   .status = 1,
                   .after = After::kUnchanged},
        SafetyCase{.name = "import mission a fifo",
                   .program = kImport,
                   .arrange = [](auto& d) { MakeFifo(d, "MISS037.DAT"); },
                   .error_row = NotFound("MISS037.DAT"),
                   .status = 1,
                   .after = After::kUnchanged},
        SafetyCase{.name = "import table a fifo",
                   .program = kImport,
                   .arrange = [](auto& d) { MakeFifo(d, "TRANSLAT.TBL"); },
                   .error_row = NotFound("TRANSLAT.TBL"),
                   .status = 1,
                   .after = After::kUnchanged},
        SafetyCase{.name = "import map a fifo",
                   .program = kImport,
                   .arrange = [](auto& d) { MakeFifo(d, "37.OBJ"); },
                   .error_row = NotFound("37.OBJ"),
                   .status = 1,
                   .after = After::kUnchanged},
        SafetyCase{.name = "export table a fifo",
                   .program = kExport,
                   .arrange = [](auto& d) { MakeFifo(d, "TRANSLAT.TBL"); },
                   .error_row = NotReplaced("TRANSLAT.TBL"),
                   .status = 1,
                   .after = After::kUnchanged},
        SafetyCase{.name = "export mission a device",
                   .program = kExport,
                   .arrange = [](auto& d) { MakeDevice(d, "MISS037.DAT"); },
                   .error_row = NotFound("MISS037.DAT"),
                   .status = 1,
                   .after = After::kUnchanged,
                   .needs_root = true},
        SafetyCase{.name = "import map a device",
                   .program = kImport,
                   .arrange = [](auto& d) { MakeDevice(d, "37.VEH"); },
                   .error_row = NotFound("37.VEH"),
                   .status = 1,
                   .after = After::kUnchanged,
                   .needs_root = true},
        SafetyCase{
            .name = "export table a link to a device",
            .program = kExport,
            .arrange = [](auto& d) { MakeLinkToDevice(d, "TRANSLAT.TBL"); },
            .error_row = NotReplaced("TRANSLAT.TBL"),
            .status = 1,
            .after = After::kUnchanged,
            .needs_root = true},
        SafetyCase{.name = "export map a link to a device",
                   .program = kExport,
                   .arrange = [](auto& d) { MakeLinkToDevice(d, "37.OBJ"); },
                   .error_row = NotReplaced("37.OBJ"),
                   .status = 1,
                   .after = After::kUnchanged,
                   .needs_root = true},
        // The table holds every value, so the export adds no date stamp.
        SafetyCase{.name = "export names of 255 bytes",
                   .program = kExport,
                   .arrange =
                       [](auto& d) {
                         fs::rename(d.path() / "TRANSLAT.TBL",
                                    d.path() / kLongTable);
                       },
                   .arguments = {"MISS037.DAT", kLongTable, kLongBase},
                   .status = 0,
                   .after = After::kAsCleanRun},
        SafetyCase{
            .name = "import names of 255 bytes",
            .program = kImport,
            .arrange =
                [](auto& d) {
                  fs::rename(d.path() / "TRANSLAT.TBL", d.path() / kLongTable);
                  for (const char* extension : {".TER", ".OBJ", ".VEH"}) {
                    fs::rename(d.path() / ("37" + std::string(extension)),
                               d.path() / (kLongBase + extension));
                  }
                },
            .arguments = {kLongBase, kLongTable},
            .status = 0,
            .after = After::kAsCleanRun},
        SafetyCase{.name = "export to a reader that quits",
                   .program = kExport,
                   .arrange = WriteTallMission,
                   .options = ReadingAtMost(100),
                   .report_lost = true,
                   .status = EPIPE,
                   .after = After::kAsCleanRun},
        SafetyCase{.name = "export to a full device",
                   .program = kExport,
                   .arrange = Nothing,
                   .options = OutputTo("/dev/full"),
                   .report_lost = true,
                   .status = ENOSPC,
                   .after = After::kAsCleanRun},
        SafetyCase{.name = "import to a full device",
                   .program = kImport,
                   .arrange = Nothing,
                   .options = OutputTo("/dev/full"),
                   .report_lost = true,
                   .status = ENOSPC,
                   .after = After::kAsCleanRun},
        SafetyCase{.name = "export interrupted while replacing",
                   .program = kExport,
                   .arrange = Nothing,
                   .options = SignalledAt("rename", "INT"),
                   .status = 128 + SIGINT,
                   .after = After::kUnchanged},
        SafetyCase{.name = "export terminated while replacing",
                   .program = kExport,
                   .arrange = Nothing,
                   .options = SignalledAt("rename", "TERM"),
                   .status = 128 + SIGTERM,
                   .after = After::kUnchanged},
        // The signal waits until the whole block is in the mission file.
        SafetyCase{.name = "import interrupted while writing in place",
                   .program = kImport,
                   .arrange = WriteLinkedWideMission,
                   .options = SignalledAt("pwrite64", "INT"),
                   .status = 128 + SIGINT,
                   .after = After::kAsCleanRun,
                   .imported_mission = MissionFile(WideMap(11, 500, 7))},
        SafetyCase{.name = "import hung up on while writing",
                   .program = kImport,
                   .arrange = Nothing,
                   .options = SignalledAt("fsync", "HUP"),
                   .status = 128 + SIGHUP,
                   .after = After::kUnchanged}),
    [](const auto& info) {
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

const std::string kMissionInUse =
    "*** ERROR: MISS037.DAT is in use by another run of mapexport, mapimport "
    "or mapview; try again once it has ended.";

class SecondRun : public ::testing::TestWithParam<std::string> {};

// The first import is held just before it replaces the mission file, with
// its copy complete and flushed, while the second program starts.
TEST_P(SecondRun, IsRefusedWhileAnImportWorksOnTheSameFiles) {
  ScratchDirectory directory;
  ScratchDirectory clean;
  WriteInputs(directory);
  WriteInputs(clean);
  HeldRun held(directory, kImport, {}, "fsync");
  ASSERT_TRUE(held.Held()) << "the import ended without being held";
  const ProgramRun second = RunIn(directory, GetParam(), {});
  const ProgramRun first = held.Finish();
  EXPECT_EQ(ErrorRow(second.screen), kMissionInUse);
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(first.status, 0) << first.screen;
  EXPECT_EQ(RunIn(clean, kImport, {}).status, 0);
  EXPECT_EQ(directory.Snapshot(), clean.Snapshot());
}

INSTANTIATE_TEST_SUITE_P(NativeEnvironments, SecondRun,
                         ::testing::Values(kImport, kExport, kView),
                         [](const auto& info) {
                           return info.param == kImport   ? "import"
                                  : info.param == kExport ? "export"
                                                          : "view";
                         });

// The export has put its terrain map in place when replacing the object
// map fails, and putting the terrain map back fails too: a row names where
// its old version is kept, and renaming that back gives every file as it
// was.
TEST(NativePutBack, AFailedPutBackNamesWhereTheOldVersionIsKept) {
  ScratchDirectory directory;
  WriteInputs(directory);  // the export replaces both maps
  const Files before = directory.Snapshot();
  const std::string renames = "rename,renameat,renameat2";
  const ProgramRun run =
      RunWith(directory, kExport, {},
              UnderStrace({"-e", "trace=" + renames, "-e",
                           "inject=" + renames + ":error=EIO:when=2+"}));
  EXPECT_EQ(ErrorRow(run.screen),
            "*** ERROR: Cannot replace 37.OBJ: Input/output error (error 5).");
  EXPECT_EQ(run.status, EIO);
  static const std::regex kKept(
      "37\\.TER could not be put back: its old version is kept as (.+)\\.");
  std::smatch kept;
  const std::string last_row = Rows(run.screen).back();
  ASSERT_TRUE(std::regex_match(last_row, kept, kKept)) << run.screen;
  EXPECT_NE(directory.Read("37.TER"), directory.Read(kept[1]))
      << "the terrain map was not replaced";
  fs::rename(directory.path() / kept[1].str(), directory.path() / "37.TER");
  EXPECT_EQ(directory.Snapshot(), before);
}

bool HoldsALockFile(const ScratchDirectory& directory) {
  for (const auto& entry : fs::directory_iterator(directory.path())) {
    if (entry.path().filename().string().ends_with(".lock")) return true;
  }
  return false;
}

struct BesideAReaderCase {
  std::string name;
  bool with_maps;  // else the viewer locks the maps' names by lock files
  std::string program;
  std::vector<std::string> arguments;
  std::string error_row = {};  // none where the second run goes through
  // The viewer draws the Tiled map, whose terrain tileset is a file of its
  // own, which every reader locks.
  bool tiled = false;
};

// The mission of WriteInputs as a Tiled map, its terrain tileset in
// terrain.tsj.
void WriteTiledInputs(const ScratchDirectory& directory) {
  const TiledMapJson map = {
      4,
      3,
      "y",
      "odd",
      {{"TERRAIN", std::vector<std::uint32_t>(12, 1)},
       {"OBJECT", std::vector<std::uint32_t>(12, 0), 7},
       {"VEHICLE", std::vector<std::uint32_t>(12, 4)}},
      {{"TERRAIN", 1, {{0, ".", 7}, {1, "F", 11}}, "terrain.tsj"},
       {"OBJECT", 3, {{0, "T", 500}}},
       {"VEHICLE", 4, {{0, "1", 7}, {1, "2", 258}}}}};
  directory.Write("37.tmj", TiledMapText(map));
  directory.Write("terrain.tsj", TiledTilesetText(map.tilesets[0]));
}

void PrintTo(const BesideAReaderCase& c, std::ostream* os) { *os << c.name; }

class BesideAReader : public ::testing::TestWithParam<BesideAReaderCase> {};

// The viewer draws, held before it puts its picture in place, while a
// second run starts: one that only reads the same files runs side by side
// with it, one that writes one of them is refused. The lock files go with
// the last run that holds them.
TEST_P(BesideAReader, RunsAnotherReaderAndRefusesAWriter) {
  const BesideAReaderCase& c = GetParam();
  ScratchDirectory directory;
  WriteInputs(directory);
  if (!c.with_maps) {
    for (const std::string map : {"37.TER", "37.OBJ", "37.VEH"}) {
      fs::remove(directory.path() / map);
    }
  }
  std::vector<std::string> first_arguments = {"-o", "first.svg"};
  if (c.tiled) {
    WriteTiledInputs(directory);
    first_arguments.push_back("--tiled");
  }
  HeldRun held(directory, kView, first_arguments, "fsync");
  ASSERT_TRUE(held.Held()) << "the view ended without being held";
  const ProgramRun second = RunIn(directory, c.program, c.arguments);
  const bool first_still_running = !fs::exists(directory.path() / "first.svg");
  const ProgramRun first = held.Finish();
  EXPECT_TRUE(first_still_running) << "the second run ended within the first";
  EXPECT_EQ(ErrorRow(second.screen), c.error_row) << second.screen;
  EXPECT_EQ(second.status, c.error_row.empty() ? 0 : 1);
  EXPECT_EQ(first.status, 0) << first.screen;
  EXPECT_FALSE(HoldsALockFile(directory));
}

INSTANTIATE_TEST_SUITE_P(
    NativeRuns, BesideAReader,
    ::testing::Values(
        BesideAReaderCase{
            "view_with_another_picture", true, kView, {"-o", "second.svg"}},
        BesideAReaderCase{"view_of_the_mission_without_maps",
                          false,
                          kView,
                          {"-o", "second.svg"}},
        BesideAReaderCase{"dry_run", true, kImport, {"--dry-run"}},
        BesideAReaderCase{
            "tiled_dry_run", true, kImport, {"--tiled", "--dry-run"}, "", true},
        BesideAReaderCase{"tiled_view",
                          true,
                          kView,
                          {"--tiled", "-o", "second.svg"},
                          "",
                          true},
        BesideAReaderCase{"import", true, kImport, {}, kMissionInUse},
        BesideAReaderCase{"export",
                          true,
                          kExport,
                          {},
                          "*** ERROR: TRANSLAT.TBL is in use by another run "
                          "of mapexport, mapimport or mapview; try again once "
                          "it has ended."}),
    [](const auto& info) { return info.param.name; });

ino_t FileNumber(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0);
  return status.st_ino;
}

std::size_t Occurrences(const std::string& text, const std::string& word) {
  std::size_t count = 0;
  for (auto at = text.find(word); at != std::string::npos;
       at = text.find(word, at + word.size())) {
    ++count;
  }
  return count;
}

// An export opens the mission file and waits to lock it while an import
// replaces the file and ends: the lock the export then takes is on a file
// that no name leads to any more. It must take the lock of the file that now
// bears the name, so that a third run over that name is kept out. The export
// is held at its first lock (the mission's) and its third.
TEST(NativeThreeRuns, ALockOnAReplacedFileMovesToTheFileOfTheName) {
  ScratchDirectory directory;
  ScratchDirectory trace_directory;
  WriteInputs(directory);
  for (const std::string extension : {".TER", ".OBJ", ".VEH"}) {
    directory.Write("38" + extension, directory.Read("37" + extension));
  }
  directory.Write("OTHER.TBL", kTable);
  const std::string trace = (trace_directory.path() / "locks").string();
  const RunOptions held =
      UnderStrace({"-o", trace, "-e", "trace=flock", "-e",
                   "inject=flock:delay_enter=3000000:when=1..3+2"});
  ProgramRun second;
  std::atomic<bool> second_ended = false;
  // Until the export has entered that lock call, or has ended without.
  const auto lock_call_or_end = [&](std::size_t count) {
    return Eventually([&] {
      return second_ended || Occurrences(FileBytes(trace), "flock(") >= count;
    });
  };
  // Joined on every way out, so that a failed wait ends the test.
  std::jthread exporter([&] {
    second = RunWith(directory, kExport, {}, held);
    second_ended = true;
  });
  const fs::path mission = directory.path() / "MISS037.DAT";
  const ino_t opened_by_the_export = FileNumber(mission);
  ASSERT_TRUE(lock_call_or_end(1));
  const ProgramRun first = RunIn(directory, kImport, {});
  EXPECT_NE(FileNumber(mission), opened_by_the_export);
  ASSERT_TRUE(lock_call_or_end(3));
  const ProgramRun third =
      RunIn(directory, kImport, {"38", "OTHER.TBL", "MISS037.DAT"});
  exporter.join();
  EXPECT_EQ(first.status, 0) << first.screen;
  EXPECT_EQ(second.status, 0) << second.screen;
  EXPECT_EQ(ErrorRow(third.screen), kMissionInUse);
  EXPECT_EQ(third.status, 1);
}

TEST(NativeIdentity, ARootRunKeepsTheOwnerAndGroupOfAUsersFiles) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may run on another's files";
  constexpr uid_t kNobody = 65534;
  ScratchDirectory directory;
  WriteInputs(directory);
  for (const auto& entry : fs::directory_iterator(directory.path())) {
    ASSERT_EQ(chown(entry.path().c_str(), kNobody, kNobody), 0);
  }
  EXPECT_EQ(RunIn(directory, kExport, {}).status, 0);
  EXPECT_EQ(RunIn(directory, kImport, {}).status, 0);
  for (const auto& entry : fs::directory_iterator(directory.path())) {
    struct stat status {};
    ASSERT_EQ(stat(entry.path().c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kNobody) << entry.path();
    EXPECT_EQ(status.st_gid, kNobody) << entry.path();
  }
}

TEST(NativeIdentity, AMissionWithAnotherNameIsWrittenInPlace) {
  ScratchDirectory directory;
  WriteInputs(directory);
  fs::create_hard_link(directory.path() / "MISS037.DAT",
                       directory.path() / "SAVED.DAT");
  const ino_t before = FileNumber(directory.path() / "MISS037.DAT");
  EXPECT_EQ(RunIn(directory, kImport, {}).status, 0);
  EXPECT_EQ(directory.Read("MISS037.DAT"), kImportedMission);
  EXPECT_EQ(directory.Read("SAVED.DAT"), directory.Read("MISS037.DAT"));
  EXPECT_EQ(FileNumber(directory.path() / "MISS037.DAT"), before);
  EXPECT_EQ(directory.Snapshot().size(), 6u) << "no temporary file is left";
}

// Root may make files anywhere, so the run is another user's where the test
// runs as root.
TEST(NativeIdentity, AMissionInADirectoryThatTakesNoNewFileIsWrittenInPlace) {
  ScratchDirectory directory;
  WriteInputs(directory);
  fs::permissions(directory.path(), fs::perms(0555));
  const ProgramRun run =
      RunIn(directory, kImport, {}, {.run_as = RunAs::kUnprivilegedWhenRoot});
  EXPECT_EQ(run.status, 0) << run.screen;
  EXPECT_EQ(directory.Read("MISS037.DAT"), kImportedMission);
  EXPECT_EQ(directory.Snapshot().size(), 5u);
}

}  // namespace
}  // namespace mapper::testing
