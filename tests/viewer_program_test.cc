// mapview as a whole: what it draws of the sample with and without maps,
// the outlines on exactly the hexagons an import changes, characters without
// a value, the picture on standard output, and the refusals, each leaving
// every file as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "testing/exported_mission.h"
#include "testing/fixtures.h"
#include "testing/program_runner.h"
#include "testing/programs.h"

namespace mapper::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace fs = std::filesystem;

// The sample's size.
constexpr int kWidth = 32;
// The sample has 24 rows of kWidth. CountsSentence and the expected report rows spell out the
// product, 768, by hand, so a sample of another size needs those changed too.
constexpr int kHexagons = 32 * 24;

// The id comes first in the order, then x, then y. The order lets places go into a std::set and be
// sorted before a comparison; equality covers all three, so a right centre with a wrong shape
// still differs.
struct Place {
  std::string id;
  int x;
  int y;
  friend bool operator<(const Place& a, const Place& b) {
    return std::tie(a.id, a.x, a.y) < std::tie(b.id, b.x, b.y);
  }
  friend bool operator==(const Place&, const Place&) = default;
};

// The shapes a group of the picture places: <use href="#id" x=".." y="..">.
std::vector<Place> PlacesIn(const std::string& svg, const std::string& group) {
  // A missing group gives an empty list, just as a group without shapes does. A test that must
  // tell the two apart has to search the picture for the group's id itself.
  const std::size_t start = svg.find("<g id=\"" + group + "\"");
  if (start == std::string::npos) return {};
  // The group ends at the first closing tag that starts a line. Without one, the length passed to
  // substr is larger than what is left, and substr cuts it down to the rest of the picture.
  const std::size_t end = svg.find("\n</g>", start);
  const std::string part = svg.substr(start, end - start);
  // Compiled once for all calls. An id with anything but small letters and digits does not match
  // and drops out of the list, which shows only as a lower count.
  static const std::regex kUse(
      "<use href=\"#([a-z0-9]+)\" x=\"(-?[0-9]+)\" y=\"(-?[0-9]+)\"");
  std::vector<Place> places;
  for (std::sregex_iterator it(part.begin(), part.end(), kUse), last;
       it != last; ++it) {
    // The places keep the order of the picture, which callers rely on when they take the first one
    // or compare with ElementsAre.
    places.push_back({(*it)[1], std::stoi((*it)[2]), std::stoi((*it)[3])});
  }
  return places;
}

// Where a layout puts a hexagon: pointy tops 14 apart, their rows 12 apart
// and the odd or even ones pushed right by half a hexagon (-r); flat tops
// the same turned, the columns pushed down (-q).
Place CentreIn(const std::string& layout, const std::string& id, int row,
               int column) {
  // Hexagon (row 3, column 5) in odd-r: the line is row 3, which is pushed, so x is 7 + 70 + 7 =
  // 84 and y is 8 + 36 = 44. In even-q the line is column 5, which is not pushed: x is 8 + 60 = 68
  // and y is 7 + 42 = 49.
  const bool pointy = layout.ends_with("-r");
  const int line = pointy ? row : column;
  // Both sides of the comparison are truth values: the push applies to an odd line in an odd
  // layout and to an even line in an even one. So even-r pushes row 0, and its first hexagon is at
  // x = 14 instead of 7.
  const int push = (line % 2 == 1) == layout.starts_with("odd-") ? 7 : 0;
  if (pointy) return {id, 7 + 14 * column + push, 8 + 12 * row};
  return {id, 8 + 12 * column, 7 + 14 * row + push};
}

// Where the default layout (odd-r) puts a hexagon.
Place CentreOf(const std::string& id, int row, int column) {
  // Only for runs without --layout, or for large maps drawn by default; a test that passes a
  // layout must take its centres from CentreIn.
  return CentreIn("odd-r", id, row, column);
}

// A scratch directory with the sample exported into it.
class Exported {
 public:
  // The directory member is built before this body runs, although it is declared further down, so
  // the export has a place to go.
  Exported() { ExportInto(directory, kExport, FileBytes(SAMPLE_MISSION_PATH)); }
  // Puts a character into a map (its rows kWidth long, CR LF between).
  void Edit(const std::string& map, int row, int column, char code) const {
    // The whole map is read, changed in one place and written back, so its length stays the same.
    // Row 3, column 5 is at 3 * 34 + 5 = 107, where 34 is a row with its CR LF.
    std::string text = directory.Read(map);
    // A position past the end throws instead of writing outside the text. A column of 32 or 33 is
    // not caught: it would overwrite the line end.
    text.at(static_cast<std::size_t>(row * (kWidth + 2) + column)) = code;
    directory.Write(map, text);
  }
  ScratchDirectory directory;
};

using Files = std::vector<std::pair<std::string, std::string>>;

// Every file but the picture.
Files WithoutPicture(Files files, const std::string& picture = "37.svg") {
  // The list is a copy, so the caller's snapshot stays whole. A picture that is not there is no
  // error, so a test must read the picture separately to know that it was written.
  std::erase_if(files, [&](const auto& file) { return file.first == picture; });
  return files;
}

// "TERRAIN: 3 of 768 hexagons change" and so on, from the dry run.
std::vector<std::string> DryRunCounts(const ScratchDirectory& directory) {
  // Asks the importer about the same files, so that the viewer's numbers are checked against
  // another program and not against figures kept in the test.
  const ProgramRun run = RunIn(directory, kImport, {"--dry-run"});
  // EXPECT and not ASSERT: an ASSERT returns without a value, which does not compile in a function
  // that returns one.
  EXPECT_EQ(run.status, 0) << run.screen;
  std::vector<std::string> counts;
  // Takes the first number of a row that opens with a name in capitals, so "TERRAIN: 3 of 768
  // hexagons change" gives "3". The counts stay text, in the order of the rows, and CountsSentence
  // takes that order to be terrain, object, vehicle.
  static const std::regex kCount("^[A-Z]+: ([0-9]+) of");
  for (const std::string& row : Rows(run.screen)) {
    std::smatch match;
    if (std::regex_search(row, match, kCount)) counts.push_back(match[1]);
  }
  return counts;
}

std::string CountsSentence(const std::vector<std::string>& counts) {
  // Fewer than three counts, as after a failed dry run, make at() throw, which GoogleTest reports
  // as a failure of the test. The fixed 768 limits this sentence to maps of the sample's size.
  return "An import changes " + counts.at(0) + " terrain, " + counts.at(1) +
         " object and " + counts.at(2) + " vehicle hexagons of 768.";
}

// Maps that were just exported hold what the mission holds, so every count must be 0 and no
// outline may appear, while the drawing itself is complete.
TEST(ViewerRun, DrawsTheExportedSampleAsTheImportWouldWriteIt) {
  Exported sample;
  const Files before = sample.directory.Snapshot();
  const ProgramRun run = RunIn(sample.directory, kView, {});
  ASSERT_EQ(run.status, 0) << run.screen;
  // Contains compares whole rows here, so a row with anything before or after the expected words
  // does not count.
  EXPECT_THAT(Rows(run.screen),
              Contains("Drew the map as mapimport would write it: 32 x 24 "
                       "hexagons, layout odd-r."));
  EXPECT_THAT(Rows(run.screen), Contains("The picture is in 37.svg."));
  EXPECT_THAT(Rows(run.screen),
              Contains("An import changes 0 terrain, 0 object and 0 vehicle "
                       "hexagons of 768."));
  // The picture is the one file the run may add. Names and contents of all the others must equal
  // the snapshot taken before the run.
  EXPECT_EQ(WithoutPicture(sample.directory.Snapshot()), before);
  const std::string svg = sample.directory.Read("37.svg");
  EXPECT_THAT(svg, StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<svg xmlns=\"http://www.w3.org/2000/svg\""));
  EXPECT_EQ(PlacesIn(svg, "terrain").size(), std::size_t{kHexagons});
  // The sample: 62 units, 70 objects besides the most common value.
  EXPECT_EQ(PlacesIn(svg, "vehicles").size(), 62u);
  EXPECT_EQ(PlacesIn(svg, "objects").size(), 70u);
  EXPECT_THAT(PlacesIn(svg, "changes"), IsEmpty());
  EXPECT_THAT(PlacesIn(svg, "undefined"), IsEmpty());
  // The legend: each value with its character and the table's comment.
  EXPECT_THAT(svg, HasSubstr("256 '#' Blue Rifles</text>"));
  // The title runs over more than one line: the newline is part of the text that is searched for.
  EXPECT_THAT(svg, HasSubstr("<title>hexagon 1 (row 0, column 0)\nterrain 2 "
                             "'@' "));
}

// With neither maps nor a table there is nothing to compare, so the picture shows the mission's
// own values and says so both on the screen and in its text.
TEST(ViewerRun, DrawsTheMissionAsItIsWithoutMaps) {
  ScratchDirectory directory;
  directory.Write("MISS037.DAT", FileBytes(SAMPLE_MISSION_PATH));
  const ProgramRun run = RunIn(directory, kView, {});
  ASSERT_EQ(run.status, 0) << run.screen;
  EXPECT_THAT(Rows(run.screen),
              Contains("Drew the mission as it is (no maps): 32 x 24 "
                       "hexagons, layout odd-r."));
  const std::string svg = directory.Read("37.svg");
  EXPECT_THAT(svg, HasSubstr("MISS037.DAT as it is (no maps)"));
  EXPECT_EQ(PlacesIn(svg, "terrain").size(), std::size_t{kHexagons});
  EXPECT_EQ(PlacesIn(svg, "vehicles").size(), 62u);
  // Without a table the values have no characters.
  EXPECT_THAT(svg, HasSubstr("256 (no character)"));
  // Searches the text itself, because PlacesIn would also be empty for a group that is there
  // without shapes.
  EXPECT_THAT(svg, Not(HasSubstr("id=\"changes\"")));
  // Beside the picture just the mission may be left, with its bytes unchanged: the run must not
  // create maps or a table.
  EXPECT_EQ(WithoutPicture(directory.Snapshot()),
            (Files{{"MISS037.DAT", FileBytes(SAMPLE_MISSION_PATH)}}));
}

// A name typed in another code page (Latin-1 "é") still gives a
// well-formed picture: the stray bytes show as their numbers. Native: on
// Windows a name reaches the program as UTF-16, without stray bytes.
TEST(NativeViewerNames, ShowsANameThatIsNotUtf8ByItsBytes) {
  ScratchDirectory directory;
  // A hexadecimal escape takes in every hex digit that follows it. Here a "t" and a "." end the
  // two escapes; a name with a letter from a to f there would need the literal split.
  const std::string mission = "CAMPAGNE_\xE9t\xE9.DAT";
  directory.Write(mission, FileBytes(SAMPLE_MISSION_PATH));
  const ProgramRun run = RunIn(directory, kView, {mission});
  ASSERT_EQ(run.status, 0) << run.screen;
  // The picture keeps the name 37.svg even though this mission's name has no 37 in it.
  const std::string svg = directory.Read("37.svg");
  EXPECT_THAT(svg, HasSubstr("<title>CAMPAGNE_\\xE9t\\xE9.DAT as it is"));
  // The escaped form in the title is not enough: the raw byte must not turn up anywhere else in
  // the picture, since alone it is not valid UTF-8.
  EXPECT_EQ(svg.find('\xE9'), std::string::npos);
}

// The arguments of Exported::Edit as data, so that a case can list several of them and the test
// can work out the expected centre from the same row and column.
struct Edit {
  std::string map;
  int row;
  int column;
  char code;
};

struct EditCase {
  std::string label;
  std::vector<Edit> edits;
};

// GoogleTest finds this by the type's namespace and prints the label of a failing case, also
// inside the tuple that Combine makes. Without it the parameter would show as raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.label; }

// An edit case in one of the four layouts.
class ViewerEdits
    : public ::testing::TestWithParam<std::tuple<EditCase, std::string>> {};

TEST_P(ViewerEdits, OutlineExactlyTheHexagonsTheDryRunCounts) {
  const auto& [edits, layout] = GetParam();
  Exported sample;
  std::set<Place> expected;
  // Each edit is both made in the map and entered as an expected outline. The set merges edits of
  // one hexagon: the four of "every segment" leave two places, (0, 0) and (23, 31).
  for (const Edit& edit : edits.edits) {
    sample.Edit(edit.map, edit.row, edit.column, edit.code);
    expected.insert(CentreIn(layout, "c", edit.row, edit.column));
  }
  const ProgramRun run = RunIn(sample.directory, kView, {"--layout", layout});
  ASSERT_EQ(run.status, 0) << run.screen;
  const std::vector<Place> outlined =
      PlacesIn(sample.directory.Read("37.svg"), "changes");
  // Turning the outlines into a set hides one that is drawn twice, so the next check compares the
  // plain number as well.
  EXPECT_EQ(std::set<Place>(outlined.begin(), outlined.end()), expected);
  EXPECT_EQ(outlined.size(), expected.size());
  // The sentence counts by segment and not by outline: "every segment" edits two terrain, one
  // object and one vehicle hexagon, yet only two places. The dry run can follow the viewer because
  // the viewer leaves the maps and the mission alone.
  const std::string counts = CountsSentence(DryRunCounts(sample.directory));
  EXPECT_THAT(Rows(run.screen), Contains(counts));
  EXPECT_THAT(sample.directory.Read("37.svg"), HasSubstr(counts));
}

// Four edit cases times four layouts give sixteen tests. Each edit must put in a character whose
// value differs from the sample's at that hexagon, or the expected outline would not be drawn.
INSTANTIATE_TEST_SUITE_P(
    Segments, ViewerEdits,
    ::testing::Combine(
        ::testing::Values(EditCase{"terrain", {{"37.TER", 3, 5, 'G'}}},
                          EditCase{"object", {{"37.OBJ", 10, 20, 'A'}}},
                          EditCase{"vehicle", {{"37.VEH", 2, 3, '#'}}},
                          // Two segments of one hexagon give one outline.
                          EditCase{"every segment",
                                   {{"37.TER", 0, 0, 'G'},
                                    {"37.OBJ", 0, 0, 'C'},
                                    {"37.VEH", 23, 31, '%'},
                                    {"37.TER", 23, 31, 'G'}}}),
        ::testing::Values("odd-r", "even-r", "odd-q", "even-q")),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names and wants each to
      // be unique: "every segment odd-r" becomes "every_segment_odd_r".
      std::string name =
          std::get<0>(info.param).label + " " + std::get<1>(info.param);
      std::replace(name.begin(), name.end(), ' ', '_');
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

// Two characters without a value are in different maps, and a valid edit is in a third place, to
// show that the viewer goes on past the first problem and still draws the rest.
TEST(ViewerRun, MarksListsAndDrawsEveryCharacterWithoutAValue) {
  Exported sample;
  sample.Edit("37.TER", 0, 0, '~');
  sample.Edit("37.OBJ", 4, 7, 'Z');
  sample.Edit("37.OBJ", 5, 1, 'B');  // a real change besides
  const ProgramRun run = RunIn(sample.directory, kView, {});
  // The status reports the problem, but unlike after a refusal the picture is written; the checks
  // below read it.
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(Rows(run.screen),
              Contains("*** ERROR: 2 characters do NOT appear on translation "
                       "table TRANSLAT.TBL:"));
  EXPECT_THAT(Rows(run.screen),
              Contains("  terrain hexagon 1 (row 0, column 0): \"~\" = "
                       "asc(126)"));
  // Hexagon numbers count from 1 along the rows: row 4, column 7 is 4 * 32 + 7 + 1 = 136.
  EXPECT_THAT(Rows(run.screen),
              Contains("  object hexagon 136 (row 4, column 7): \"Z\" = "
                       "asc(90)"));
  // An import would stop there and change nothing, not even the real change.
  const std::string stops = "An import stops: 2 characters have no value.";
  EXPECT_THAT(Rows(run.screen), Contains(stops));
  EXPECT_THAT(run.screen, Not(HasSubstr("An import changes")));
  const std::string svg = sample.directory.Read("37.svg");
  // The text element must begin with this sentence and go straight on to the layout, so no counts
  // can stand between them.
  EXPECT_THAT(svg, HasSubstr("\">" + stops + " Layout odd-r.</text>"));
  EXPECT_THAT(svg, Not(HasSubstr("An import changes")));
  // Both marks are in one group, whichever map they come from, and ElementsAre also fixes their
  // order.
  EXPECT_THAT(PlacesIn(svg, "undefined"),
              ElementsAre(CentreOf("e", 0, 0), CentreOf("e", 4, 7)));
  // What the maps change besides is still outlined.
  EXPECT_THAT(PlacesIn(svg, "changes"), ElementsAre(CentreOf("c", 5, 1)));
  // One less than the sample has: the first hexagon's terrain character has no value and so no
  // terrain shape. The unknown object character takes no terrain away.
  EXPECT_EQ(PlacesIn(svg, "terrain").size(), std::size_t{kHexagons - 1});
}

// The singular changes three words, "character", "does" and "has", in two different rows, so both
// rows are checked.
TEST(ViewerRun, CountsOneCharacterWithoutAValueAsOne) {
  Exported sample;
  sample.Edit("37.VEH", 2, 3, '~');
  const ProgramRun run = RunIn(sample.directory, kView, {});
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(Rows(run.screen),
              Contains("*** ERROR: 1 character does NOT appear on translation "
                       "table TRANSLAT.TBL:"));
  EXPECT_THAT(Rows(run.screen),
              Contains("An import stops: 1 character has no value."));
}

TEST(ViewerRun, SendsThePictureToStandardOutputAndTheReportToStandardError) {
  Exported sample;
  const Files before = sample.directory.Snapshot();
  // RunWith is used because the two streams must be looked at apart: screen has to be the picture
  // alone, and the report has to be in errors.
  const ProgramRun run = RunWith(sample.directory, kView, {"-o", "-"}, {});
  ASSERT_EQ(run.status, 0) << run.errors;
  // Windows' standard error ends lines with CR LF.
  std::string errors = run.errors;
  // Rows are compared whole, so a CR left at the end would keep the expected row from matching.
  std::erase(errors, '\r');
  EXPECT_THAT(Rows(errors), Contains("The picture went to standard output."));
  // This comes before the second run, which creates 37.svg and would make the snapshots differ.
  EXPECT_EQ(sample.directory.Snapshot(), before);
  // The same bytes as the picture the same files give in a file.
  ASSERT_EQ(RunIn(sample.directory, kView, {}).status, 0);
  // Compared inside EXPECT_TRUE, so that a failure does not print two whole pictures.
  EXPECT_TRUE(run.screen == sample.directory.Read("37.svg"));
}

TEST(ViewerRun, WritesThePictureUnderTheNameOfTheOption) {
  // The long and the short option, each with its value as a separate argument and joined to it.
  const std::vector<std::string> forms[] = {{"--output", "look.svg"},
                                            {"--output=look.svg"},
                                            {"-o", "look.svg"},
                                            {"-olook.svg"}};
  for (const std::vector<std::string>& arguments : forms) {
    SCOPED_TRACE(arguments.front());
    // A new directory for each form: a look.svg left by the form before could otherwise pass for
    // this one's.
    Exported sample;
    const ProgramRun run = RunIn(sample.directory, kView, arguments);
    ASSERT_EQ(run.status, 0) << run.screen;
    EXPECT_THAT(Rows(run.screen), Contains("The picture is in look.svg."));
    // The option replaces the default name; it must not add a second picture.
    EXPECT_FALSE(fs::exists(sample.directory.path() / "37.svg"));
    EXPECT_THAT(sample.directory.Read("look.svg"), HasSubstr("</svg>\n"));
  }
}

struct LayoutCase {
  std::string layout;
  std::string outline;
  Place first;  // the first hexagon's centre
};

TEST(ViewerRun, DrawsEachLayout) {
  // The outlines are drawn around the centre. The pointy one passes (0, -8), (7, -4), (7, 4), (0,
  // 8), (-7, 4) and (-7, -4), so it is 14 wide and 16 high; the flat one is the same turned. With
  // its centre at (7, 8) the first hexagon touches both edges of the picture, and the even layouts
  // push it 7 further.
  const LayoutCase cases[] = {
      {"odd-r", "M0-8l7 4v8l-7 4-7-4v-8z", {"t0", 7, 8}},
      {"even-r", "M0-8l7 4v8l-7 4-7-4v-8z", {"t0", 14, 8}},
      {"odd-q", "M-8 0l4-7h8l4 7-4 7h-8z", {"t0", 8, 7}},
      {"even-q", "M-8 0l4-7h8l4 7-4 7h-8z", {"t0", 8, 14}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.layout);
    ScratchDirectory directory;
    directory.Write("MISS037.DAT", MissionFile(UniformMap(3, 2, 0)));
    const ProgramRun run = RunIn(directory, kView, {"--layout", c.layout});
    ASSERT_EQ(run.status, 0) << run.screen;
    const std::string svg = directory.Read("37.svg");
    EXPECT_THAT(svg, HasSubstr("<path id=\"h\" d=\"" + c.outline + "\"/>"));
    // Relies on the first shape of the group being row 0, column 0. A uniform map has a single
    // terrain value, so its shape is t0.
    EXPECT_EQ(PlacesIn(svg, "terrain").at(0), c.first);
  }
}

// Above 256 x 256 hexagons only the document and the legend's three entries
// have titles.
TEST(ViewerRun, HoverTitlesStopAbove256By256Hexagons) {
  // At the limit there are 65536 hexagon titles and the document's, 65537 in all. One more column
  // makes 65792 hexagons, and just the 4 fixed titles remain.
  const std::pair<std::int16_t, std::size_t> cases[] = {{256, 256 * 256 + 1},
                                                        {257, 4}};
  for (const auto& [width, titles] : cases) {
    ScratchDirectory directory;
    directory.Write("MISS037.DAT", MissionFile(UniformMap(width, 256, 0)));
    ASSERT_EQ(RunIn(directory, kView, {}).status, 0);
    const std::string svg = directory.Read("37.svg");
    std::size_t count = 0;
    for (std::size_t at = svg.find("<title>"); at != std::string::npos;
         at = svg.find("<title>", at + 1)) {
      ++count;
    }
    EXPECT_EQ(count, titles) << width;
  }
}

// The centres a large map's group draws: each path's vertices, by marker.
std::vector<Place> MarkedVertices(const std::string& svg,
                                  const std::string& group) {
  const std::size_t start = svg.find("<g id=\"" + group + "\"");
  if (start == std::string::npos) return {};
  const std::string part = svg.substr(start, svg.find("\n</g>", start) - start);
  // The marker's id is the shape's id with an "m" before it. The capture leaves the "m" out, so
  // the vertices can be compared with places such as t0 or v1.
  static const std::regex kPath(
      "<path d=\"([^\"]*)\" style=\"marker:url\\(#m([a-z0-9]+)\\)\"");
  // Reads a step as a letter, a number and, after a space, perhaps a second number. Any other path
  // command is passed over without moving the point, so a new one in the pictures needs adding
  // here.
  static const std::regex kStep("([Mhl])(-?[0-9]+)(?: (-?[0-9]+))?");
  std::vector<Place> vertices;
  for (std::sregex_iterator it(part.begin(), part.end(), kPath), last;
       it != last; ++it) {
    // A copy with a name of its own: the iterator below keeps references into the string, which
    // must outlive the loop.
    const std::string d = (*it)[1];
    int x = 0;
    int y = 0;
    for (std::sregex_iterator step(d.begin(), d.end(), kStep), end; step != end;
         ++step) {
      const std::string command = (*step)[1];
      const int a = std::stoi((*step)[2]);
      // An h step has one number and stays on its row, so its move in y is 0.
      const int b = (*step)[3].matched ? std::stoi((*step)[3]) : 0;
      // M sets the point and the other steps move it: "M7 8h14" gives the vertices (7, 8) and (21,
      // 8).
      if (command == "M") {
        x = a;
        y = b;
      } else {
        x += a;
        y += b;
      }
      // Every step adds a vertex, even one that does not move, so a point drawn twice is listed
      // twice.
      vertices.push_back({(*it)[2], x, y});
    }
  }
  return vertices;
}

// Above 256 x 256 a row's hexagons of one value are the vertices of one
// path: every hexagon at its centre, once, with its value's shape; a lone
// unit too.
TEST(ViewerRun, DrawsEveryHexagonOfALargeMapAsAMarker) {
  // The smallest square above the limit: 257 * 257 = 66049 hexagons, against 65536.
  constexpr int kSide = 257;
  MissionMap map = UniformMap(kSide, kSide, 0);
  // Every third hexagon has the value 5, so neither value fills a row without gaps. Since 257
  // leaves 2 when divided by 3, the pattern also shifts from row to row, and a path that repeated
  // the row before would be found out.
  for (std::size_t k = 0; k < map.terrain.size(); ++k) {
    map.terrain[k] = static_cast<std::int16_t>(k % 3 == 0 ? 5 : 9);
  }
  std::fill(map.vehicle.begin(), map.vehicle.end(), std::int16_t{-1});
  // The index is row 1, column 2. All other hexagons hold -1, for which no vehicle shape is
  // expected.
  map.vehicle[kSide + 2] = 0x0101;
  ScratchDirectory directory;
  directory.Write("MISS037.DAT", MissionFile(map));
  ASSERT_EQ(RunIn(directory, kView, {}).status, 0);
  const std::string svg = directory.Read("37.svg");
  std::vector<Place> expected;
  for (int row = 0; row < kSide; ++row) {
    for (int column = 0; column < kSide; ++column) {
      const std::size_t k = static_cast<std::size_t>(row * kSide + column);
      expected.push_back(CentreOf(k % 3 == 0 ? "t0" : "t1", row, column));
    }
  }
  std::vector<Place> drawn = MarkedVertices(svg, "terrain");
  // The paths are grouped by value and the expected places by row, so both are sorted first. As
  // they stay vectors, a hexagon drawn twice or left out still makes them differ.
  std::sort(drawn.begin(), drawn.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_TRUE(drawn == expected) << drawn.size() << " vertices drawn";
  // The lone unit's path is a point drawn twice: start and end.
  EXPECT_THAT(MarkedVertices(svg, "vehicles"),
              ElementsAre(CentreOf("v1", 1, 2), CentreOf("v1", 1, 2)));
  EXPECT_THAT(MarkedVertices(svg, "objects"), IsEmpty());
}

// Above 256 x 256 the outlines are rows of markers too, on exactly the
// hexagons the dry run counts.
TEST(ViewerRun, OutlinesALargeMapsChangesAsMarkers) {
  // The export of the uniform map fixes the maps and the table at terrain 0. Writing another
  // mission over the first then leaves four hexagons that an import would turn back.
  constexpr int kSide = 257;
  ScratchDirectory directory;
  directory.Write("MISS037.DAT", MissionFile(UniformMap(kSide, kSide, 0)));
  ASSERT_EQ(RunIn(directory, kExport, {}).status, 0);
  // Terrain values the maps' characters would change back.
  MissionMap map = UniformMap(kSide, kSide, 0);
  std::set<Place> expected;
  // The first and the last hexagon, and two neighbours in one row, which give a path of more than
  // a single point.
  for (const auto& [row, column] : {std::pair{0, 0}, std::pair{5, 7},
                                    std::pair{5, 8}, std::pair{256, 256}}) {
    map.terrain[static_cast<std::size_t>(row * kSide + column)] = 1;
    expected.insert(CentreOf("c", row, column));
  }
  directory.Write("MISS037.DAT", MissionFile(map));
  ASSERT_EQ(RunIn(directory, kView, {}).status, 0);
  const std::string svg = directory.Read("37.svg");
  const std::vector<Place> drawn = MarkedVertices(svg, "changes");
  // Only the sets are compared, because a lone marker's path has its point twice. The number of
  // hexagons is checked through the dry run instead.
  EXPECT_EQ(std::set<Place>(drawn.begin(), drawn.end()), expected);
  EXPECT_THAT(DryRunCounts(directory), ElementsAre("4", "0", "0"));
  // The outlines must not be drawn a second time as placed shapes, the way smaller maps have them.
  EXPECT_THAT(PlacesIn(svg, "changes"), IsEmpty());
}

// The README shows the sample, one hexagon of each map edited, as
// sample/picture/37.svg: what the program draws of those files today.
TEST(ViewerRun, DrawsTheReadmesPictureOfTheSample) {
  const std::string kept = std::string(SAMPLE_PICTURE_DIR) + "/";
  ScratchDirectory directory;
  directory.Write("MISS037.DAT", FileBytes(SAMPLE_MISSION_PATH));
  // The maps and the table come from the picture's own directory, while the mission is the plain
  // sample. The difference between them is the three edits that the sentence below counts.
  for (const char* name : {"TRANSLAT.TBL", "37.TER", "37.OBJ", "37.VEH"}) {
    directory.Write(name, FileBytes(kept + name));
  }
  const ProgramRun run = RunIn(directory, kView, {});
  ASSERT_EQ(run.status, 0) << run.screen;
  EXPECT_THAT(Rows(run.screen),
              Contains("An import changes 1 terrain, 1 object and 1 vehicle "
                       "hexagons of 768."));
  // An exact comparison of bytes: any change to how the program draws, even in spacing, fails here
  // until the kept picture is drawn again.
  EXPECT_TRUE(directory.Read("37.svg") == FileBytes(kept + "37.svg"))
      << "sample/picture/37.svg is not what mapview draws; redraw it";
}

struct OptionCase {
  std::vector<std::string> arguments;
  int status;
  std::string screen_part;  // in standard output
  std::string errors;       // standard error, without Windows' CRs
};

TEST(ViewerOptions, AnswerWithoutTouchingAFile) {
  // An empty screen_part matches any output, so the failing cases check only the status and the
  // standard error. In the last one -ho joins two options and A.svg is the value of the second;
  // the unknown -x after them still wins over the request for help.
  const OptionCase cases[] = {
      {{"--help"}, 0, "  -o, --output FILE", ""},
      {{"-h"}, 0, "      --layout LAYOUT", ""},
      {{"--help"}, 0, "\nThe manual: man mapview\n", ""},
      {{"--version"}, 0, "mapview 1.", ""},
      {{"-o"},
       64,
       "",
       "mapview: option '-o' needs a FILE\nTry 'mapview --help'.\n"},
      {{"--layout=odd-r", "--frobnicate"},
       64,
       "",
       "mapview: unknown option '--frobnicate'\nTry 'mapview --help'.\n"},
      {{"--output"},
       64,
       "",
       "mapview: option '--output' needs a FILE\nTry 'mapview --help'.\n"},
      {{"-ho", "A.svg", "-x"},
       64,
       "",
       "mapview: unknown option '-x'\nTry 'mapview --help'.\n"},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    Exported sample;
    const Files before = sample.directory.Snapshot();
    const ProgramRun run =
        RunWith(sample.directory, kView, c.arguments, RunOptions{});
    EXPECT_EQ(run.status, c.status);
    EXPECT_THAT(run.screen, HasSubstr(c.screen_part));
    std::string errors = run.errors;
    std::erase(errors, '\r');
    // Compared as a whole, so an empty string demands that the answers to --help and --version
    // leave standard error silent.
    EXPECT_EQ(errors, c.errors);
    // This also shows that the A.svg named in one of the cases was not created.
    EXPECT_EQ(sample.directory.Snapshot(), before);
  }
}

// The refusals of the sibling that reads the same files: the same rows and
// status, and nothing written.
struct SharedRefusal {
  // The expected rows are not written out: the sibling runs in the same directory and its answer
  // is the measure. A reworded message must therefore change in both programs.
  std::string label;
  std::function<void(const ScratchDirectory&)> arrange;
  std::string sibling;
  std::vector<std::string> sibling_arguments;
};

void PrintTo(const SharedRefusal& c, std::ostream* os) { *os << c.label; }

class ViewerSharedRefusals : public ::testing::TestWithParam<SharedRefusal> {};

TEST_P(ViewerSharedRefusals, AreTheSiblingsAndLeaveEveryFile) {
  const SharedRefusal& c = GetParam();
  ScratchDirectory directory;
  c.arrange(directory);
  const Files before = directory.Snapshot();
  const ProgramRun view = RunIn(directory, kView, {});
  // Checked before the sibling runs, so that whatever changed can only be the viewer's doing.
  EXPECT_EQ(directory.Snapshot(), before);
  const ProgramRun sibling = RunIn(directory, c.sibling, c.sibling_arguments);
  EXPECT_NE(view.status, 0);
  EXPECT_EQ(view.status, sibling.status);
  // Without this and the check for a status other than 0, two programs that both accepted the
  // input would count as agreeing.
  EXPECT_THAT(ErrorRows(view.screen), Not(IsEmpty()));
  EXPECT_EQ(ErrorRows(view.screen), ErrorRows(sibling.screen));
}

void ExportSample(const ScratchDirectory& directory) {
  ExportInto(directory, kExport, FileBytes(SAMPLE_MISSION_PATH));
}

// Where there are no maps the exporter is the sibling, as it reads just the mission; where there
// are maps it is the importer's dry run. A set with one map or the table missing belongs to the
// second kind: the viewer must refuse it and not fall back to drawing the mission as it is.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ViewerSharedRefusals,
    ::testing::Values(
        SharedRefusal{"missing mission", [](const auto&) {}, kExport, {}},
        SharedRefusal{"negative size",
                      [](const ScratchDirectory& directory) {
                        directory.Write("MISS037.DAT", MissionFile(MissionMap{
                                                           -3, 4, {}, {}, {}}));
                      },
                      kExport,
                      {}},
        SharedRefusal{"mission is a directory",
                      [](const ScratchDirectory& directory) {
                        fs::create_directory(directory.path() / "MISS037.DAT");
                      },
                      kExport,
                      {}},
        SharedRefusal{"mission ends inside the block",
                      [](const ScratchDirectory& directory) {
                        directory.Write(
                            "MISS037.DAT",
                            FileBytes(SAMPLE_MISSION_PATH).substr(0, 1000));
                      },
                      kExport,
                      {}},
        SharedRefusal{"table value that is not a value",
                      [](const ScratchDirectory& directory) {
                        ExportSample(directory);
                        directory.Write(
                            "TRANSLAT.TBL",
                            TableSection("TERRAIN",
                                         HandEntryLine('@', "  x   ")));
                      },
                      kImport,
                      {"--dry-run"}},
        SharedRefusal{"short map",
                      [](const ScratchDirectory& directory) {
                        ExportSample(directory);
                        // A row takes 34 bytes, so 99 bytes are two full rows and 31 characters:
                        // the map ends one short of its third row.
                        directory.Write("37.OBJ",
                                        directory.Read("37.OBJ").substr(0, 99));
                      },
                      kImport,
                      {"--dry-run"}},
        SharedRefusal{"missing map beside the others",
                      [](const ScratchDirectory& directory) {
                        ExportSample(directory);
                        fs::remove(directory.path() / "37.VEH");
                      },
                      kImport,
                      {"--dry-run"}},
        SharedRefusal{"missing table with maps",
                      [](const ScratchDirectory& directory) {
                        ExportSample(directory);
                        fs::remove(directory.path() / "TRANSLAT.TBL");
                      },
                      kImport,
                      {"--dry-run"}}),
    [](const auto& info) {
      // The labels have spaces for reading, which a test name may not contain.
      std::string name = info.param.label;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// The viewer's own refusals: the row, the status, and nothing written.
struct OwnRefusal {
  // The row is the whole message, naming the picture as it was typed and then the input under its
  // usual name.
  std::vector<std::string> arguments;
  std::string row;
  int status;
};

TEST(ViewerRefusals, NameTheProblemAndLeaveEveryFile) {
  // The third case shows that the names are not just compared as text: ./TRANSLAT.TBL is still
  // taken for the table.
  const OwnRefusal cases[] = {
      {{"-o", "MISS037.DAT"},
       "*** ERROR: The picture MISS037.DAT would replace MISS037.DAT, which "
       "this run reads.",
       1},
      {{"-o", "37.VEH"},
       "*** ERROR: The picture 37.VEH would replace 37.VEH, which this run "
       "reads.",
       1},
      {{"-o", "./TRANSLAT.TBL"},
       "*** ERROR: The picture ./TRANSLAT.TBL would replace TRANSLAT.TBL, "
       "which this run reads.",
       1},
      {{"--layout", "hex"},
       "*** ERROR: Unknown layout 'hex': use odd-r, even-r, odd-q or even-q.",
       1},
  };
  for (const OwnRefusal& c : cases) {
    SCOPED_TRACE(c.row);
    Exported sample;
    const Files before = sample.directory.Snapshot();
    const ProgramRun run = RunIn(sample.directory, kView, c.arguments);
    // Exactly one error row: the run must stop at the refusal without reporting anything further.
    EXPECT_THAT(ErrorRows(run.screen), ElementsAre(c.row));
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(sample.directory.Snapshot(), before);
  }
}

// Inputs that do not exist yet: the picture would take the place where the
// run looks for one, under another name of it.
TEST(ViewerRefusals, APictureInTheNewPlaceOfAnInputIsRefused) {
  ScratchDirectory directory;
  directory.Write("MISS037.DAT", FileBytes(SAMPLE_MISSION_PATH));
  // The directory's own name lets the second case go up and come back in, which gives a longer
  // path to the same place.
  const std::string folder = directory.path().filename().string();
  const OwnRefusal cases[] = {
      {{"-o", "./37.TER"},
       "*** ERROR: The picture ./37.TER would replace 37.TER, which this run "
       "reads.",
       1},
      {{"-o", "../" + folder + "/TRANSLAT.TBL"},
       "*** ERROR: The picture ../" + folder +
           "/TRANSLAT.TBL would replace TRANSLAT.TBL, which this run reads.",
       1},
  };
  // One snapshot serves all cases, since none of the runs may leave anything behind.
  const Files before = directory.Snapshot();
  for (const OwnRefusal& c : cases) {
    SCOPED_TRACE(c.row);
    const ProgramRun run = RunIn(directory, kView, c.arguments);
    EXPECT_THAT(ErrorRows(run.screen), ElementsAre(c.row));
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(directory.Snapshot(), before);
  }
}

TEST(NativeViewerRefusals, APictureThatIsAnotherNameOfAnInputIsRefused) {
  Exported sample;
  // The link's target is taken from the directory of the link, so the bare name is enough. The
  // hard link below needs the full path for both names, because those are taken from the directory
  // the test runs in.
  fs::create_symlink("37.TER", sample.directory.path() / "link.svg");
  fs::create_hard_link(sample.directory.path() / "37.OBJ",
                       sample.directory.path() / "hard.svg");
  const Files before = sample.directory.Snapshot();
  EXPECT_THAT(
      ErrorRows(RunIn(sample.directory, kView, {"-o", "link.svg"}).screen),
      ElementsAre("*** ERROR: The picture link.svg would replace 37.TER, "
                  "which this run reads."));
  // A hard link has no target to follow, so its path alone does not lead to 37.OBJ; the two names
  // must be recognised as one file.
  EXPECT_THAT(
      ErrorRows(RunIn(sample.directory, kView, {"-o", "hard.svg"}).screen),
      ElementsAre("*** ERROR: The picture hard.svg would replace 37.OBJ, "
                  "which this run reads."));
  EXPECT_EQ(sample.directory.Snapshot(), before);
}

// A file failure with the system's words and number.
TEST(NativeViewerRefusals, AnUnwritablePictureIsAFileFailure) {
  Exported sample;
  const Files before = sample.directory.Snapshot();
  const ProgramRun run =
      RunIn(sample.directory, kView, {"-o", "missing/look.svg"});
  // The words and the number are those a POSIX system gives for a missing directory, which is why
  // this is one of the native tests.
  EXPECT_THAT(ErrorRows(run.screen),
              ElementsAre("*** ERROR: Cannot create missing/look.svg: No such "
                          "file or directory (error 2)."));
  // A failure of the file system ends with 2, while the refusals above end with 1.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(sample.directory.Snapshot(), before);
}

}  // namespace
}  // namespace mapper::testing
