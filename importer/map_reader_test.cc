/*
 * Runs the map check and the conversion on small files written into a scratch directory. The
 * console prints into a string stream, so each test can compare three results: the words that
 * reach the sink, the exit status of a stopped run and the exact text on the screen. The
 * parameterized cases cover how lines become hexagons; the single tests after them cover short
 * files, value lookup and characters without a value.
 */
#include "importer/map_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

#include "common/stop.h"
#include "tests/program_runner.h"

namespace mapper::importer {
namespace {

using testing::ScratchDirectory;

// Appends each piece, so the result is the same however many writes the conversion splits its
// output into.
class StringSink final : public ByteSink {
 public:
  // The parameter hides the member of the same name, hence this->.
  void Write(std::string_view bytes) override { this->bytes += bytes; }
  std::string bytes;
};

// Puts the words together low byte first: D2 04 gives 1234. The casts to unsigned char keep a byte
// above 7F from spreading its sign into the high byte.
std::vector<std::int16_t> Words(const std::string& bytes) {
  std::vector<std::int16_t> words;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    words.push_back(static_cast<std::int16_t>(
        static_cast<unsigned char>(bytes[i]) |
        static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return words;
}

// Each console made here writes to the same screen_, so its text adds up over a test until the
// test clears it.
class MapFileTest : public ::testing::Test {
 protected:
  std::string Name() const { return (directory_.path() / "37.TER").string(); }

  // The words that the conversion writes for the file.
  std::vector<std::int16_t> Convert(const TableValues& table,
                                    const std::string& file, MapSize size) {
    directory_.Write("37.TER", file);
    Console console(screen_, -1, Rendering::kPlain);
    StringSink sink;
    ConvertSegment(console, table, Name(), size, "T.TBL", sink);
    // Words skips an odd last byte without a sign, so the length is checked before it is called.
    EXPECT_EQ(sink.bytes.size() % 2, 0u);
    return Words(sink.bytes);
  }

  // Runs a step that must stop; gives the status.
  int StatusOfStop(const std::function<void(Console&)>& step) {
    Console console(screen_, -1, Rendering::kPlain);
    try {
      step(console);
    } catch (const RunStopped& stop) {
      return stop.status;
    }
    // Reached only if the step returns normally. The failure is recorded here, and the 0 also
    // misses the status 1 that the callers expect.
    ADD_FAILURE() << "the run goes on";
    return 0;
  }

  ScratchDirectory directory_;
  std::ostringstream screen_;
};

// One input file with its map size and the hexagons it must yield, row after row without line
// ends. The name becomes the last part of the test's name.
struct ReadCase {
  std::string name;
  std::string file;
  MapSize size;
  std::string hexagons;
};

// GoogleTest finds this by argument-dependent lookup and shows the name in its output instead of
// the raw bytes of the case.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadAsciiMapTest : public MapFileTest,
                         public ::testing::WithParamInterface<ReadCase> {};

// Every code stands for itself, so the words give the characters back.
TEST_P(ReadAsciiMapTest, CheckPassesAndConversionGivesTheHexagonsInOrder) {
  const ReadCase& c = GetParam();
  TableValues identity;
  for (std::size_t code = 0; code < identity.size(); ++code) {
    identity[code] = static_cast<std::int16_t>(code);
  }
  // Convert comes first because it also writes the file that CheckAsciiMap reads below.
  const std::vector<std::int16_t> words = Convert(identity, c.file, c.size);
  Console console(screen_, -1, Rendering::kPlain);
  CheckAsciiMap(console, Name(), c.size);
  std::vector<std::int16_t> expected;
  for (const char hexagon : c.hexagons) {
    // Through unsigned char, so that a code above 127 is expected as the positive number the
    // identity table holds.
    expected.push_back(static_cast<unsigned char>(hexagon));
  }
  EXPECT_TRUE(words == expected) << "the hexagons differ";
  EXPECT_EQ(screen_.str(), "");
}

// A map file is read 64 KB at a time.
constexpr std::size_t kBlock = 65536;
// Sized for the case with a line end across two blocks: 32767 characters, CR and LF, then 32766
// characters make 65535 bytes, so the next CR is byte 65536 and its LF opens the second block.
const std::string kWideRow(32767, 'W');

// At width 3 the lines "@", "" and "BA" become "@", eight cells further on ending in "BA" and one
// blank, nine hexagons in all. In the case longer than a block, 65546 hexagons come from the first
// line, which gets no blanks, and one from "M"; the map needs 98301, so 32754 of the blanks after
// "M" are kept and the rest dropped.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadAsciiMapTest,
    ::testing::Values(
        ReadCase{"CrLf", "@AB\r\nBA@", {3, 2}, "@ABBA@"},
        ReadCase{"LineEndAfterTheLastRow", "@AB\r\nBA@\r\n", {3, 2}, "@ABBA@"},
        ReadCase{"LoneLf", "@AB\nBA@", {3, 2}, "@ABBA@"},
        ReadCase{"LoneCr", "@AB\rBA@", {3, 2}, "@ABBA@"},
        ReadCase{"ShortLinesFilledWithBlanks",
                 "@\r\n\r\n"
                 "BA",
                 {3, 3},
                 "@     BA "},
        ReadCase{
            "LongLineMovesTheLaterHexagons", "@ABB\r\nA@", {3, 2}, "@ABBA@"},
        ReadCase{"SurplusRowsDropped",
                 "@AB\r\nBA@\r\nXYZ\r\n\r\n",
                 {3, 2},
                 "@ABBA@"},
        ReadCase{"ByteTwentySixIsACharacter",
                 "@\x1A\r\nA",
                 {2, 2},
                 "@\x1A"
                 "A "},
        ReadCase{"RowWiderThan255",
                 std::string(300, 'W') + "\r\nV",
                 {300, 2},
                 std::string(300, 'W') + "V" + std::string(299, ' ')},
        // The CR is the last byte of the first block, its LF the first of the
        // second.
        ReadCase{"CrLfAcrossBlocks",
                 kWideRow + "\r\n" + std::string(32766, 'V') + "\r\nX",
                 {32767, 3},
                 kWideRow + std::string(32766, 'V') + " X" +
                     std::string(32766, ' ')},
        ReadCase{"LineLongerThanABlock",
                 std::string(kBlock + 10, 'L') + "\r\nM",
                 {32767, 3},
                 std::string(kBlock + 10, 'L') + "M" +
                     std::string(3 * 32767 - kBlock - 11, ' ')},
        ReadCase{"NoHexagons", "", {0, 5}, ""},
        ReadCase{"NoRows", "@AB", {3, 0}, ""}),
    [](const auto& info) { return info.param.name; });

// The check stops a short file; so does the conversion, should the file
// have shrunk since.
TEST_F(MapFileTest, FileWithTooFewHexagonsStopsTheRun) {
  // The first file yields 6 of the 9 hexagons needed. The empty file yields 0: it does not count
  // as one blank line, which would have filled the 1 x 1 map.
  const struct {
    std::string file;
    MapSize size;
    std::string held;
  } cases[] = {{"@AB\r\nBA@", {3, 3}, "6"}, {"", {1, 1}, "0"}};
  TableValues table;
  // Gives every code a value, so that the conversion can stop only for the missing hexagons.
  table.fill(0);
  for (const auto& c : cases) {
    const std::string message =
        "*** ERROR: Map file " + Name() + " holds only " + c.held +
        " hexagons; the map needs " + std::to_string(c.size.Hexagons()) + " (" +
        std::to_string(c.size.width) + " x " + std::to_string(c.size.height) +
        " hexagons).\n";
    directory_.Write("37.TER", c.file);
    screen_.str("");
    EXPECT_EQ(StatusOfStop([&](Console& console) {
                CheckAsciiMap(console, Name(), c.size);
              }),
              1);
    EXPECT_EQ(screen_.str(), message);
    // Cleared again, so that the conversion's message is compared alone and not behind the
    // check's.
    screen_.str("");
    EXPECT_EQ(StatusOfStop([&](Console& console) {
                StringSink sink;
                ConvertSegment(console, table, Name(), c.size, "T.TBL", sink);
              }),
              1);
    EXPECT_EQ(screen_.str(), message);
  }
}

TEST_F(MapFileTest, ConversionGivesTheValueOfEveryCharacter) {
  TableValues table;
  // Codes not set below stay without a value, so a lookup under the wrong code would stop the run
  // instead of passing unnoticed.
  table.fill(kUnassignedCode);
  table['@'] = 1234;
  // A negative value is written like the others and does not mean that the character is undefined.
  table[' '] = -1;
  table[0xDB] = kReservedCode;  // a value like any other here
  EXPECT_EQ(Convert(table, "@ \xDB@", {4, 1}),
            (std::vector<std::int16_t>{1234, -1, kReservedCode, 1234}));
  // A map of width 0 needs no hexagons, so even an empty file is long enough.
  EXPECT_EQ(Convert(table, "", {0, 1}), std::vector<std::int16_t>{});
  EXPECT_EQ(screen_.str(), "");
}

TEST_F(MapFileTest, ConversionStopsAtTheFirstCharacterWithoutAValue) {
  TableValues table;
  table.fill(kUnassignedCode);
  table['@'] = 5;
  // Hexagons 3 and 5 both lack a value, and the message must name the first. The file fills the 5
  // x 1 map exactly, so a shortage cannot be what stops the run.
  directory_.Write("37.TER", "@@\xB0@\xB0");
  EXPECT_EQ(StatusOfStop([&](Console& console) {
              StringSink sink;
              ConvertSegment(console, table, Name(), {5, 1}, "T.TBL", sink);
            }),
            1);
  // The character is shown as its code page 437 glyph.
  EXPECT_EQ(screen_.str(),
            "*** ERROR: \"░\" = asc(176) does NOT appear on translation table "
            "T.TBL.\n"
            "\n"
            "    All characters used on ASCII maps must be present in the "
            "translation table,\n"
            "    otherwise the program cannot know to which value the "
            "character should be\n"
            "    converted. Conversion halted. Hexagon # was 3 (decimal).\n"
            "\n");
}

}  // namespace
}  // namespace mapper::importer
