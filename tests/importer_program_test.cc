// Whole runs of mapimport: the screen, the files it leaves and its status.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/program_runner.h"
#include "testing/program_texts.h"
#include "testing/screen_heads.h"

namespace mapper::testing {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Every value of a mission file before the import.
constexpr std::int16_t kOld = 7;

// Each layer has its own characters and values. A blank stands for 0 in the object section but for
// -1 in the vehicle section, and the terrain section gives it no value at all, so terrain rows
// that use this table have to be written out in full.
const std::string kTerrainEntries =
    EntryLine('.', 10) + EntryLine('F', 11) + EntryLine('H', 12);
const std::string kObjectEntries = EntryLine(' ', 0) + EntryLine('T', 500);
const std::string kVehicleEntries =
    EntryLine(' ', -1) + EntryLine('1', 257) + EntryLine('2', 514);

// Takes entry lines that are already formatted, one string for each section, so a test can swap or
// damage a single section and keep the other two. The order here is terrain, object, vehicle;
// tests about other orders build their text by hand.
std::string Table(const std::string& terrain, const std::string& object,
                  const std::string& vehicle) {
  return kTableTitle + "\r\n\r\n" + TableSection("TERRAIN", terrain) +
         TableSection("OBJECT", object) + TableSection("VEHICLE", vehicle);
}

// Has to stay below the three entry strings: objects at namespace scope in one file are
// initialised in the order they are defined, and this one copies their text.
const std::string kTable =
    Table(kTerrainEntries, kObjectEntries, kVehicleEntries);

// A 4 x 3 map and what the table above makes of it.
const std::vector<std::string> kTerrainRows = {"..FH", "F..H", "HHHH"};
const std::vector<std::string> kObjectRows = {"T   ", "  T ", "    "};
const std::vector<std::string> kVehicleRows = {"1   ", "   2", "  1 "};
// The values run row by row, so column x of row y is at index y * 4 + x. The "2" at column 3 of
// vehicle row 1 is at index 7 and becomes 514; the "T" at column 2 of object row 1 is at index 6
// and becomes 500.
const MissionMap kImported = {
    4,
    3,
    {10, 10, 11, 12, 11, 10, 10, 12, 12, 12, 12, 12},
    {500, 0, 0, 0, 0, 0, 500, 0, 0, 0, 0, 0},
    {257, -1, -1, -1, -1, -1, -1, 514, -1, -1, 257, -1}};

// Holds for maps of fewer than 512 hexagons, such as the 4 x 3 ones with 12. Larger maps print
// dots before "done.", so the progress test builds its own text.
const std::string kProgressAndSuccess =
    "Terrain segment done.\nObject segment done.\nVehicle segment done.\n\n"
    "Translation succeeded.\n";

// The snapshot with one file's bytes replaced.
Files With(Files files, const std::string& name, const std::string& bytes) {
  // Works on the by-value copy, so the caller's snapshot stays as it was. A name that is not in
  // the snapshot changes nothing and adds no entry.
  for (auto& [file, content] : files) {
    if (file == name) content = bytes;
  }
  return files;
}

// Every test gets a new fixture object and with it a scratch directory of its own, so files from
// one test can't reach another.
class ImporterRun : public ::testing::Test {
 protected:
  ProgramRun Import(const std::vector<std::string>& arguments = {}) {
    return RunIn(directory_, ProgramPath("mapimport"), arguments);
  }

  // The base name replaces "37" in all three map names. Files that already exist under these names
  // are overwritten, which lets a test call WriteExample first and then change just the maps.
  void WriteMaps(const std::vector<std::string>& terrain,
                 const std::vector<std::string>& object,
                 const std::vector<std::string>& vehicle,
                 const std::string& base = "37") {
    directory_.Write(base + ".TER", AsciiMapFile(terrain));
    directory_.Write(base + ".OBJ", AsciiMapFile(object));
    directory_.Write(base + ".VEH", AsciiMapFile(vehicle));
  }

  // The 4 x 3 example under the given names.
  void WriteExample(const std::string& base = "37",
                    const std::string& table = "TRANSLAT.TBL",
                    const std::string& mission = "MISS037.DAT") {
    // The old value 7 appears nowhere in the table, so a cell that the import leaves alone can't
    // pass for a converted one.
    directory_.Write(mission, MissionFile(UniformMap(4, 3, kOld)));
    directory_.Write(table, kTable);
    WriteMaps(kTerrainRows, kObjectRows, kVehicleRows, base);
  }

  // Runs with the table, the maps of a 4 x 3 mission file, and expects the
  // import of the given values.
  void ExpectImport(const std::string& table,
                    const std::vector<std::string>& terrain_rows,
                    const MissionMap& imported) {
    directory_.Write("MISS037.DAT", MissionFile(UniformMap(4, 3, kOld)));
    directory_.Write("TRANSLAT.TBL", table);
    WriteMaps(terrain_rows, kObjectRows, kVehicleRows);
    // Taken after the inputs are written and before the run. Comparing whole snapshots afterwards
    // checks the mission file and also shows that no other file was changed, added or removed.
    const Files before = directory_.Snapshot();
    const ProgramRun run = Import();
    EXPECT_EQ(run.screen, kImportHead + kProgressAndSuccess);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(directory_.Snapshot(),
              With(before, "MISS037.DAT", MissionFile(imported)));
  }

  ScratchDirectory directory_;
};

// The filler before byte 614 and after the block stays; the table and the
// maps are only read; no temporary file is left.
TEST_F(ImporterRun, WritesTheConvertedMapsIntoTheMissionFile) {
  ExpectImport(kTable, kTerrainRows, kImported);
}

// One command line together with the file names it should lead to. The test creates its inputs
// under exactly these names, so a run that falls back to other names finds no files there.
struct NamesCase {
  std::vector<std::string> arguments;
  std::string base, table, mission;  // the files the run uses
  std::vector<std::string> rows;     // from the note to the diagram's end
};

// GoogleTest finds this overload through the argument's namespace and uses it to describe the
// parameter. The quotes make an empty argument visible.
void PrintTo(const NamesCase& c, std::ostream* os) {
  *os << c.arguments.size() << " arguments:";
  for (const std::string& argument : c.arguments)
    *os << " '" << argument << "'";
}

class ImporterNames : public ImporterRun,
                      public ::testing::WithParamInterface<NamesCase> {};

TEST_P(ImporterNames, NoteAndDiagramShowTheFilesTheRunUses) {
  const NamesCase& names = GetParam();
  WriteExample(names.base, names.table, names.mission);
  const ProgramRun run = Import(names.arguments);
  std::vector<std::string> expected = {kBanner, ""};
  expected.insert(expected.end(), names.rows.begin(), names.rows.end());
  // Only as many rows are compared as the case lists after the banner and the blank row. The
  // progress lines therefore matter only where a case names one, as the first case does.
  EXPECT_EQ(FirstRows(run.screen, expected.size()), expected);
  EXPECT_EQ(run.status, 0);
  // The mission is read back under the expected output name, so the names on the screen and the
  // file really written are checked together.
  EXPECT_EQ(directory_.Read(names.mission), MissionFile(kImported));
}

// The box grows with the table name: its border is two characters longer than the name, 14 for
// "TRANSLAT.TBL", 7 for "T.TBL" and 3 for "T". With no arguments or with three or more there is no
// note; one or two arguments each bring a different one. A fourth argument has no effect.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ImporterNames,
    ::testing::Values(
        NamesCase{{},
                  "37",
                  "TRANSLAT.TBL",
                  "MISS037.DAT",
                  {"                  37.TER ┐   ┌──────────────┐",
                   "Using filenames:  37.OBJ ┼───┤ TRANSLAT.TBL ├──> "
                   "MISS037.DAT",
                   "                  37.VEH ┘   └──────────────┘", "",
                   "Terrain segment done."}},
        NamesCase{{"12"},
                  "12",
                  "TRANSLAT.TBL",
                  "MISS037.DAT",
                  {"Note: Only the input filename was specified: 12", "",
                   "                  12.TER ┐   ┌──────────────┐",
                   "Using filenames:  12.OBJ ┼───┤ TRANSLAT.TBL ├──> "
                   "MISS037.DAT",
                   "                  12.VEH ┘   └──────────────┘", ""}},
        NamesCase{{"12", "T.TBL"},
                  "12",
                  "T.TBL",
                  "MISS037.DAT",
                  {"Note: Output filename was not specified. Using default "
                   "name MISS037.DAT",
                   "", "                  12.TER ┐   ┌───────┐",
                   "Using filenames:  12.OBJ ┼───┤ T.TBL ├──> MISS037.DAT",
                   "                  12.VEH ┘   └───────┘", ""}},
        // An empty argument takes the default but counts for the note.
        NamesCase{{"", "T.TBL"},
                  "37",
                  "T.TBL",
                  "MISS037.DAT",
                  {"Note: Output filename was not specified. Using default "
                   "name MISS037.DAT",
                   "", "                  37.TER ┐   ┌───────┐",
                   "Using filenames:  37.OBJ ┼───┤ T.TBL ├──> MISS037.DAT",
                   "                  37.VEH ┘   └───────┘", ""}},
        NamesCase{{"12", "T.TBL", "M.DAT"},
                  "12",
                  "T.TBL",
                  "M.DAT",
                  {"                  12.TER ┐   ┌───────┐",
                   "Using filenames:  12.OBJ ┼───┤ T.TBL ├──> M.DAT",
                   "                  12.VEH ┘   └───────┘", ""}},
        NamesCase{{"B", "T", "M", "ignored"},
                  "B",
                  "T",
                  "M",
                  {"                  B.TER ┐   ┌───┐",
                   "Using filenames:  B.OBJ ┼───┤ T ├──> M",
                   "                  B.VEH ┘   └───┘", ""}}));

TEST_F(ImporterRun, ShortLinesAreFilledWithBlanks) {
  WriteExample();
  // Replaces the object map with rows of 1, 0 and 3 characters where the mission is 4 wide. The
  // missing cells count as blanks, which the object section turns into 0.
  WriteMaps(kTerrainRows, {"T", "", "  T"}, kVehicleRows);
  MissionMap imported = kImported;
  // The "T" in column 2 of row 2 belongs at index 2 * 4 + 2 = 10. If short rows were joined
  // without filling, it would land further forward.
  imported.object = {500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500, 0};
  const Files before = directory_.Snapshot();
  const ProgramRun run = Import();
  EXPECT_EQ(run.screen, kImportHead + kProgressAndSuccess);
  EXPECT_EQ(directory_.Snapshot(),
            With(before, "MISS037.DAT", MissionFile(imported)));
}

TEST_F(ImporterRun, SectionsMayStandInAnyOrder) {
  // The section lines are written out here because Table fixes the order. The text also starts
  // directly with a section line, without the title.
  ExpectImport("! START OF VEHICLE\r\n" + kVehicleEntries +
                   "! START OF TERRAIN\r\n" + kTerrainEntries +
                   "! START OF OBJECT\r\n" + kObjectEntries,
               kTerrainRows, kImported);
}

TEST_F(ImporterRun, OnlyTheFirstOfTwoEqualSectionsCounts) {
  // The later section gives '.' the value 99, and the terrain rows use '.'. The expected 10 shows
  // that the second section neither replaces nor extends the first.
  ExpectImport(
      kTable + TableSection("TERRAIN", EntryLine('.', 99) + EntryLine('Z', 98)),
      kTerrainRows, kImported);
}

TEST_F(ImporterRun, LinesBeginningWithAnExclamationMarkStayInTheSection) {
  // "!OBJECT" contains a section word but isn't a section start, so the 'H' entry after it still
  // counts as terrain. If it ended the section, 'H' would have no terrain value.
  ExpectImport(Table(EntryLine('.', 10) + "! remark\r\n" + EntryLine('F', 11) +
                         "!OBJECT\r\n" + EntryLine('H', 12),
                     kObjectEntries, kVehicleEntries),
               kTerrainRows, kImported);
}

TEST_F(ImporterRun, ValueFieldsConvertToSixteenBits) {
  // The value as written in columns 7 to 13; left-aligned with blanks after
  // it, it reads the same as right-aligned.
  const auto entry = [](char character, std::string_view value) {
    // The prefix takes six columns: a blank, a zero, the two-digit character code and two blanks,
    // " 065  " for 'A'. This puts the value in column 7 only while the code has two digits and the
    // value is exactly seven characters long, blanks included.
    return " 0" + std::to_string(character) + "  " + std::string(value) + " " +
           character + "\r\n";
  };
  const std::string terrain = entry('A', "    $1F") + entry('B', "     +5") +
                              entry('C', "  32769") + entry('D', "  65535") +
                              entry('E', " 12    ") + entry('F', " -32767");
  MissionMap imported = kImported;
  // "$1F" is hexadecimal 31. Values above 32767 wrap by 65536: 32769 becomes -32767, the same as
  // the entry written as -32767, and 65535 becomes -1.
  imported.terrain = {31, 5, -32767, -1, 12, -32767, 31, 31, 31, 31, 31, 31};
  ExpectImport(Table(terrain, kObjectEntries, kVehicleEntries),
               {"ABCD", "EFAA", "AAAA"}, imported);
}

struct ProgressCase {
  std::int16_t width, height;
  std::string dots;
};

void PrintTo(const ProgressCase& c, std::ostream* os) {
  *os << c.width << " x " << c.height;
}

class ImporterProgress : public ImporterRun,
                         public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ImporterProgress, ShowsADotForEveryFull512Hexagons) {
  // The bindings name the members of a copy of the parameter, in the order in which the struct
  // declares them.
  const auto [width, height, dots] = GetParam();
  directory_.Write("MISS037.DAT", MissionFile(UniformMap(width, height, kOld)));
  directory_.Write("TRANSLAT.TBL", kTable);
  // Rows are exactly as wide as the map. A height of 0 gives files without rows, and a width of 0
  // gives rows without characters.
  const std::vector<std::string> terrain(static_cast<std::size_t>(height),
                                         std::string(width, 'F'));
  const std::vector<std::string> blanks(static_cast<std::size_t>(height),
                                        std::string(width, ' '));
  WriteMaps(terrain, blanks, blanks);
  const ProgramRun run = Import();
  // Each of the three segments counts its hexagons from zero, so the same dots are expected on all
  // three lines.
  EXPECT_EQ(run.screen, kImportHead + "Terrain segment" + dots +
                            " done.\nObject segment" + dots +
                            " done.\nVehicle segment" + dots +
                            " done.\n\nTranslation succeeded.\n");
  const std::vector<std::int16_t> none;
  const std::size_t hexagons = static_cast<std::size_t>(width * height);
  EXPECT_EQ(directory_.Read("MISS037.DAT"),
            MissionFile(MissionMap{width, height,
                                   std::vector<std::int16_t>(hexagons, 11),
                                   std::vector<std::int16_t>(hexagons, 0),
                                   std::vector<std::int16_t>(hexagons, -1)}));
  EXPECT_EQ(run.status, 0);
}

// 7 x 73 is 511 hexagons, one short of the first dot; 32 x 16 is exactly 512 and shows one; 32 x
// 32 is 1024 and shows two. The last two sizes hold no hexagons and must still succeed.
INSTANTIATE_TEST_SUITE_P(Sizes, ImporterProgress,
                         ::testing::Values(ProgressCase{7, 73, ""},
                                           ProgressCase{32, 16, "."},
                                           ProgressCase{32, 32, ".."},
                                           ProgressCase{0, 5, ""},
                                           ProgressCase{5, 0, ""}));

TEST_F(ImporterRun, MissionFileEndingInsideTheBlockEndsRightAfterIt) {
  WriteExample();
  MissionMap short_map = UniformMap(4, 3, kOld);
  // Leaves 5 of the 12 terrain values and none of the other two layers, so the file stops in the
  // middle of the first layer.
  short_map.terrain.resize(5);
  short_map.object.clear();
  short_map.vehicle.clear();
  directory_.Write("MISS037.DAT", MissionFile(short_map, 0));
  const ProgramRun run = Import();
  EXPECT_EQ(run.status, 0);
  const std::string patched = directory_.Read("MISS037.DAT");
  // The block starts at byte 618 and needs 6 bytes for each of the 12 hexagons, one 16-bit value
  // per layer, so the file has to grow to 690 bytes and no further.
  EXPECT_EQ(patched.size(), 618u + 6 * 12);
  EXPECT_EQ(patched, MissionFile(kImported, 0));
}

// Symbolic links and permission bits as this system has them.
class NativeImporterRun : public ImporterRun {};

TEST_F(NativeImporterRun, ReplacesTheFileALinkPointsToAndKeepsItsMode) {
  WriteExample();
  std::filesystem::create_directory(directory_.path() / "game");
  // Moves the real mission into a subdirectory and leaves a link under the name the import uses.
  // The link's target is relative, so it is resolved from the directory that holds the link.
  std::filesystem::rename(directory_.path() / "MISS037.DAT",
                          directory_.path() / "game" / "M.DAT");
  std::filesystem::permissions(directory_.path() / "game" / "M.DAT",
                               std::filesystem::perms(0640));
  std::filesystem::create_symlink("game/M.DAT",
                                  directory_.path() / "MISS037.DAT");
  const ProgramRun run = Import();
  EXPECT_EQ(run.status, 0);
  // is_symlink looks at the link itself, while status further down follows a link. Replacing the
  // name instead of its target would leave a regular file here and the old values in game/M.DAT.
  EXPECT_TRUE(std::filesystem::is_symlink(directory_.path() / "MISS037.DAT"));
  EXPECT_EQ(directory_.Read("game/M.DAT"), MissionFile(kImported));
  EXPECT_EQ(std::filesystem::status(directory_.path() / "game" / "M.DAT")
                .permissions(),
            std::filesystem::perms(0640));
}

// A master copy the user may not write: the dry run only reads it.
TEST_F(NativeImporterRun, DryRunReadsAWriteProtectedMission) {
  WriteExample();
  std::filesystem::permissions(directory_.path() / "MISS037.DAT",
                               std::filesystem::perms(0444));
  const Files before = directory_.Snapshot();
  // Root may write to a file whatever its permission bits say. The run therefore gives up root
  // where the tests have it, as the 0444 mode would otherwise have no effect.
  const ProgramRun run =
      RunIn(directory_, ProgramPath("mapimport"), {"--dry-run"},
            {.run_as = RunAs::kUnprivilegedWhenRoot});
  EXPECT_EQ(ErrorRows(run.screen), std::vector<std::string>{}) << run.screen;
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(directory_.Snapshot(), before);
}

// Whether a file was opened for writing, as a file watcher sees it: inotify
// reports the close of every such opening, written to or not.
class WriteWatch {
 public:
  // The watch is on the file the path leads to at this moment, not on the name. Writing a new file
  // and renaming it over this one would not be reported, so the cases that expect a write use a
  // file that is changed in place.
  explicit WriteWatch(const std::filesystem::path& file)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(inotify_add_watch(fd_, file.c_str(), IN_CLOSE_WRITE), 0);
  }
  ~WriteWatch() { close(fd_); }
  // The object owns its descriptor; a copy would close the same one a second time.
  WriteWatch(const WriteWatch&) = delete;
  WriteWatch& operator=(const WriteWatch&) = delete;

  bool SawAWrite() const {
    char events[4096];
    // The descriptor is non-blocking, so with no event waiting the read fails at once instead of
    // hanging the test. Reading also removes the events, so a second call doesn't report the same
    // write again.
    return read(fd_, events, sizeof events) > 0;
  }

 private:
  int fd_;
};

struct WatchedCase {
  std::string name;
  std::vector<std::string> arguments;
  MissionMap mission;
  bool second_name;  // which makes the import write into the file in place
  bool writes;
};

// The mission file is opened for writing only by an import that changes it.
TEST(NativeImporterWatch, OpensTheMissionForWritingOnlyToChangeIt) {
  // A mission that already holds kImported is one for which the import has nothing to change. Each
  // such case, like the dry runs, must leave the file unopened for writing even with a second hard
  // link.
  const WatchedCase cases[] = {
      {"dry run", {"--dry-run"}, UniformMap(4, 3, kOld), false, false},
      {"dry run of a file with another name",
       {"--dry-run"},
       UniformMap(4, 3, kOld),
       true,
       false},
      {"import that changes nothing", {}, kImported, false, false},
      {"import in place that changes nothing", {}, kImported, true, false},
      {"import in place", {}, UniformMap(4, 3, kOld), true, true},
  };
  for (const WatchedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case keeps the hard link and the changed mission of one case out of
    // the next.
    ScratchDirectory directory;
    directory.Write("MISS037.DAT", MissionFile(c.mission));
    directory.Write("TRANSLAT.TBL", kTable);
    directory.Write("37.TER", AsciiMapFile(kTerrainRows));
    directory.Write("37.OBJ", AsciiMapFile(kObjectRows));
    directory.Write("37.VEH", AsciiMapFile(kVehicleRows));
    if (c.second_name) {
      std::filesystem::create_hard_link(directory.path() / "MISS037.DAT",
                                        directory.path() / "SECOND.DAT");
    }
    // Has to come after the files are written, or the test's own writing would be reported, and
    // before the run. RunIn returns only when the program has ended, so its closes have been
    // reported by the time the watch is read.
    const WriteWatch watch(directory.path() / "MISS037.DAT");
    const ProgramRun run =
        RunIn(directory, ProgramPath("mapimport"), c.arguments);
    EXPECT_EQ(run.status, 0) << run.screen;
    EXPECT_EQ(watch.SawAWrite(), c.writes);
  }
}

}  // namespace
}  // namespace mapper::testing
