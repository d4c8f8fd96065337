/*
 * Checks the conversion by feeding it text, bare characters or values and comparing the words that
 * reach a memory sink. Convert runs a whole file in blocks and gathers the results in a Converted;
 * tests that look between feeds, or feed without lines, drive a MapConversion themselves. With the
 * Identity table the words are the character codes, so blanks, order and dropped characters can be
 * read straight from the expected text.
 */
#include "format/map_conversion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/words.h"

namespace mapper {
namespace {

// Reads the bytes two at a time; an odd last byte would be left out unnoticed, so Convert checks
// separately that the count is even.
std::vector<std::int16_t> Words(const std::string& bytes) {
  std::vector<std::int16_t> words;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    words.push_back(testing::WordAt(bytes, i));
  }
  return words;
}

// A map file is read 64 KB at a time.
constexpr std::size_t kBlock = 65536;

struct Converted {
  std::vector<std::int16_t> words;
  std::size_t hexagons;
  bool complete;
  std::optional<UndefinedCharacter> undefined;
};

// The conversion of the file's text, fed as the run feeds it.
Converted Convert(const TableValues& table, std::string_view file,
                  MapSize size) {
  MemorySink sink;
  MapConversion conversion(table, size, sink);
  // substr cuts the last block short by itself. An empty file feeds no block at all and goes
  // straight to Finish.
  for (std::size_t start = 0; start < file.size(); start += kBlock) {
    conversion.Feed(file.substr(start, kBlock));
  }
  conversion.Finish();
  EXPECT_EQ(sink.bytes().size() % 2, 0u);
  return {Words(sink.bytes()), conversion.hexagons(), conversion.complete(),
          conversion.undefined()};
}

// The values run from 0 to 255, so none is the unassigned one and no character stops the
// conversion.
TableValues Identity() {
  TableValues identity;
  for (std::size_t code = 0; code < identity.size(); ++code) {
    identity[code] = static_cast<std::int16_t>(code);
  }
  return identity;
}

struct ReadCase {
  std::string name;
  std::string file;
  MapSize size;
  std::string hexagons;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class MapConversionFiles : public ::testing::TestWithParam<ReadCase> {};

// Every code stands for itself, so the words give the characters back.
TEST_P(MapConversionFiles, GiveTheHexagonsInOrder) {
  const ReadCase& c = GetParam();
  const Converted converted = Convert(Identity(), c.file, c.size);
  std::vector<std::int16_t> expected;
  for (const char hexagon : c.hexagons) {
    // Through unsigned char, since a plain char may be signed and would turn codes from 128 up
    // negative.
    expected.push_back(static_cast<unsigned char>(hexagon));
  }
  EXPECT_EQ(converted.words, expected);
  EXPECT_TRUE(converted.complete);
  EXPECT_FALSE(converted.undefined);
}

// The widest row a 16-bit width allows. With its CR LF and 32766 more characters it comes to 65535
// bytes, one short of a block.
const std::string kWideRow(32767, 'W');

// In ShortLinesFilledWithBlanks the lines hold 1, 0 and 2 characters and take 2, 3 and 1 blanks.
// In LongLineMovesTheLaterHexagons the fourth character of the first line becomes the first
// hexagon of the second row, and the blank due after "A@" falls beyond the sixth hexagon and is
// dropped. In LineLongerThanABlock 65547 of the 98301 hexagons come from characters, which leaves
// 32754 blanks.
INSTANTIATE_TEST_SUITE_P(
    Files, MapConversionFiles,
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

TEST(MapConversion, CountsTheHexagonsOfAFileWithTooFew) {
  const Converted converted = Convert(Identity(), "@AB\r\nBA@", {3, 3});
  EXPECT_FALSE(converted.complete);
  EXPECT_EQ(converted.hexagons, 6u);
  // Finishing an empty text makes no line of blanks, so the one hexagon stays missing.
  EXPECT_EQ(Convert(Identity(), "", {1, 1}).hexagons, 0u);
  EXPECT_EQ(ShortMapMessage("37.TER", 6, {3, 3}),
            "Map file 37.TER holds only 6 hexagons; the map needs 9 (3 x 3 "
            "hexagons).");
}

TEST(MapConversion, GivesTheValueOfEveryCharacter) {
  TableValues table;
  table.fill(kUnassignedCode);
  table['@'] = 1234;
  // -1 is also kNoCharacter, but only a code word is compared with that; as a value it passes like
  // the others.
  table[' '] = -1;
  table[0xDB] = kReservedCode;  // a value like any other here
  EXPECT_EQ(Convert(table, "@ \xDB@", {4, 1}).words,
            (std::vector<std::int16_t>{1234, -1, kReservedCode, 1234}));
  EXPECT_EQ(Convert(table, "", {0, 1}).words, std::vector<std::int16_t>{});
}

// The hexagons after it still count, so that a short file is found.
TEST(MapConversion, KeepsTheFirstCharacterWithoutAValue) {
  TableValues table;
  table.fill(kUnassignedCode);
  table['@'] = 5;
  const Converted converted = Convert(table, "@@\xB0@\xB1", {5, 1});
  ASSERT_TRUE(converted.undefined);
  EXPECT_EQ(converted.undefined->code, 0xB0);
  EXPECT_EQ(converted.undefined->hexagon, 3u);
  // Nothing is written from 0xB0 on, not even the '@' after it, though all five characters count;
  // the later 0xB1 does not replace the first find.
  EXPECT_EQ(converted.words, (std::vector<std::int16_t>{5, 5}));
  EXPECT_EQ(converted.hexagons, 5u);
}

TEST(MapConversion, TakesNothingOnceTheMapIsComplete) {
  MemorySink sink;
  const TableValues identity = Identity();
  MapConversion conversion(identity, {2, 1}, sink);
  conversion.Feed("@");
  EXPECT_FALSE(conversion.complete());
  // A is the second and last hexagon; B is dropped within the same call.
  conversion.Feed("AB\r\nmore rows");
  EXPECT_TRUE(conversion.complete());
  conversion.Feed("and more");
  conversion.Finish();
  EXPECT_EQ(Words(sink.bytes()), (std::vector<std::int16_t>{'@', 'A'}));
}

// A map without lines of text: a line break is a hexagon's character, and
// nothing is filled up with blanks.
TEST(MapConversion, TakesHexagonsWithoutLines) {
  MemorySink sink;
  const TableValues identity = Identity();
  MapConversion conversion(identity, {2, 2}, sink);
  conversion.FeedHexagons("@\n");
  conversion.FeedHexagons("\r");
  EXPECT_FALSE(conversion.complete());
  EXPECT_EQ(conversion.hexagons(), 3u);
  // Three of the four hexagons are given, so only A is taken.
  conversion.FeedHexagons("AB");
  EXPECT_TRUE(conversion.complete());
  EXPECT_EQ(Words(sink.bytes()),
            (std::vector<std::int16_t>{'@', '\n', '\r', 'A'}));
}

// A map that is no text gives characters and values straight away, mixed:
// each way of giving takes them in order, a value as no character's.
TEST(MapConversion, GivesValuesStraightAwayInEachWayOfGiving) {
  using Giving = MapConversion::Giving;
  TableValues table;
  table.fill(kUnassignedCode);
  table['@'] = 5;
  // Five hexagons are fed: '@', -300, 0xB0, '@' and kUnassignedCode. The first two ways of giving
  // stop writing at the third; kEveryCode writes all five as pairs and records no undefined
  // character.
  const struct {
    Giving giving;
    std::vector<std::int16_t> words;
    std::optional<std::size_t> undefined;  // its hexagon
  } kCases[] = {
      {Giving::kValues, {5, -300}, 3},
      {Giving::kCodes, {5, '@', -300, kNoCharacter}, 3},
      {Giving::kEveryCode,
       {5, '@', -300, kNoCharacter, kUnassignedCode, 0xB0, 5, '@',
        kUnassignedCode, kNoCharacter},
       std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.giving));
    MemorySink sink;
    MapConversion conversion(table, {5, 1}, sink, c.giving);
    conversion.FeedHexagons("@");
    conversion.FeedValues(std::vector<std::int16_t>{-300});
    conversion.FeedHexagons("\xB0@");
    // A value that no character has is a value like any other here.
    conversion.FeedValues(std::vector<std::int16_t>{kUnassignedCode});
    EXPECT_TRUE(conversion.complete());
    // Beyond the map's hexagons, dropped.
    conversion.FeedValues(std::vector<std::int16_t>{7, 8});
    EXPECT_EQ(conversion.hexagons(), 5u);
    EXPECT_EQ(Words(sink.bytes()), c.words);
    // ASSERT, because the lines below dereference undefined().
    ASSERT_EQ(conversion.undefined().has_value(), c.undefined.has_value());
    if (c.undefined) {
      EXPECT_EQ(conversion.undefined()->code, 0xB0);
      EXPECT_EQ(conversion.undefined()->hexagon, *c.undefined);
    }
  }
}

// How a sink of codes reads a hexagon back.
TEST(MapConversion, CodedHexagonsTellCharactersFromValues) {
  // The length 4 is given because the bytes hold zeros, at which a string made from the bare
  // literal would end. The code is a whole word: FF 00 is 255, the character 0xFF, while FF FF is
  // -1, no character.
  const struct {
    std::string bytes;
    std::int16_t value;
    std::optional<unsigned char> code;
    bool undefined;
  } kCases[] = {
      {std::string("\x05\0@\0", 4), 5, '@', false},
      {std::string("\0\x80\xB0\0", 4), kUnassignedCode, 0xB0, true},
      {std::string("\0\x80\xFF\xFF", 4), kUnassignedCode, std::nullopt, false},
      {std::string("\xFF\xFF\xFF\0", 4), -1, 0xFF, false},
  };
  for (const auto& c : kCases) {
    const CodedHexagon hexagon = DecodeCodedHexagon(c.bytes.data());
    EXPECT_EQ(hexagon.value, c.value);
    EXPECT_EQ(hexagon.code, c.code);
    EXPECT_EQ(hexagon.Undefined(), c.undefined);
  }
}

}  // namespace
}  // namespace mapper
