#include "format/json_block_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mapper {
namespace {

// A text given in blocks of the given size.
BlockSource Blocks(const std::string& text, std::size_t size) {
  return [text, size, at = std::size_t{0}]() mutable -> std::string_view {
    const std::string_view block = std::string_view(text).substr(at, size);
    at += block.size();
    return block;
  };
}

class Pieces final : public StringCharacters {
 public:
  void Characters(std::string_view piece) override { text += piece; }
  std::string text;
};

// A string as the reader unescapes it into the stream: its characters
// taken one by one and put back, then the closing '\0', which the length
// given back counts.
std::size_t PutString(JsonBlockStream& stream, std::size_t length) {
  stream.PutBegin();
  for (std::size_t k = 0; k < length; ++k) stream.Put(stream.Take());
  stream.Put('\0');
  return stream.PutEnd(nullptr);
}

TEST(JsonBlockStream, TakesTheTextAcrossBlocksAndTellsWhereItIs) {
  for (const std::size_t size :
       {std::size_t{1}, std::size_t{2}, std::size_t{100}}) {
    SCOPED_TRACE(size);
    JsonBlockStream stream(Blocks("ab\ncd\n\nef", size));
    std::string taken;
    while (!stream.AtEnd()) taken += stream.Take();
    EXPECT_EQ(taken, "ab\ncd\n\nef");
    EXPECT_EQ(stream.Tell(), 9u);
    EXPECT_EQ(stream.Peek(), '\0');
    EXPECT_EQ(stream.Take(), '\0');
  }
  // Where a character lies: on a line of the block in hand.
  JsonBlockStream stream(Blocks("ab\ncd\n\nef", 100));
  for (int k = 0; k < 8; ++k) stream.Take();
  const TextPlace place = stream.PlaceOf(8);
  EXPECT_EQ(place.line, 4u);
  EXPECT_EQ(place.column, 2u);
  EXPECT_EQ(stream.PlaceOf(1).line, 1u);
  EXPECT_EQ(stream.PlaceOf(1).column, 2u);
}

TEST(JsonBlockStream, KeepsAStringOrPassesItOnInPieces) {
  const std::string text(10000, 'x');
  JsonBlockStream stream(Blocks("short" + text + "next", 7));
  EXPECT_EQ(PutString(stream, 5), 6u);
  EXPECT_EQ(stream.text(), "short");

  Pieces pieces;
  stream.DivertNextString(&pieces);
  EXPECT_EQ(PutString(stream, text.size()), text.size() + 1);
  EXPECT_EQ(pieces.text, text);
  // Then strings are kept again.
  EXPECT_EQ(PutString(stream, 4), 5u);
  EXPECT_EQ(stream.text(), "next");
}

TEST(JsonBlockStream, DropsADivertedStringAndKeepsOneWhenCancelled) {
  JsonBlockStream stream(Blocks("droppedkept", 3));
  stream.DivertNextString(nullptr);
  EXPECT_EQ(PutString(stream, 7), 8u);
  stream.DivertNextString(nullptr);
  stream.CancelDiversion();
  PutString(stream, 4);
  EXPECT_EQ(stream.text(), "kept");
}

TEST(JsonBlockStream, SkipsAnArrayOfNumbersUpToItsEnd) {
  for (const std::size_t size :
       {std::size_t{1}, std::size_t{4}, std::size_t{100}}) {
    SCOPED_TRACE(size);
    JsonBlockStream stream(Blocks("1, 2,\n 3]}", size));
    stream.SkipNumberArray();
    EXPECT_EQ(stream.Take(), ']');
    EXPECT_EQ(stream.Take(), '}');
    EXPECT_TRUE(stream.AtEnd());
  }
  // An array cut short ends at the text's end.
  JsonBlockStream cut(Blocks("1, 2", 2));
  cut.SkipNumberArray();
  EXPECT_TRUE(cut.AtEnd());
}

// A long array's numbers after its first, which the reader took: all of
// them where each is a plain integer below 2^32, whatever the blanks; else
// up to the first of another form, where the stream stands for the reader
// to go on. Taken into spans of any room.
TEST(JsonBlockStream, TakesTheNumbersOfALongArrayUpToAnyOtherForm) {
  constexpr std::size_t kNumbers = 3000;
  constexpr std::size_t kOther = 2000;  // where another form stands
  std::vector<std::uint32_t> numbers;
  for (std::uint32_t k = 0; k < kNumbers; ++k) {
    // 1 to 10 digits.
    numbers.push_back(static_cast<std::uint32_t>(k * 2654435761u) >> (k % 32));
  }
  const auto compact = [](std::size_t) { return std::string(","); };
  const auto blanks = [](std::size_t k) {
    return std::string(k % 5 == 0    ? ", "
                       : k % 13 == 0 ? ",\n    "
                       : k % 17 == 0 ? " ,\t"
                                     : ",");
  };
  const struct {
    std::string name;
    std::string (*separator)(std::size_t);
    std::optional<std::string> other;  // in place of number kOther
  } kCases[] = {
      {"commas", compact, std::nullopt}, {"blanks", blanks, std::nullopt},
      {"leading zero", compact, "02"},   {"fraction", blanks, "2.0"},
      {"exponent", compact, "2e0"},      {"sign", compact, "-2"},
      {"2^32", compact, "4294967296"},   {"string", compact, "\"2\""},
      {"no number", compact, ""},
  };
  for (const auto& c : kCases) {
    std::string text = "[" + std::to_string(numbers[0]);
    std::vector<std::size_t> ends = {text.size()};
    for (std::size_t k = 1; k < kNumbers; ++k) {
      text += c.separator(k);
      text += c.other && k == kOther ? *c.other : std::to_string(numbers[k]);
      ends.push_back(text.size());
    }
    text += "]" + std::string(100, ' ');
    const std::size_t last = c.other ? kOther - 1 : kNumbers - 1;
    const std::vector<std::uint32_t> expected(numbers.begin() + 1,
                                              numbers.begin() + last + 1);
    for (const std::size_t room : {4096, 1000, 7}) {
      SCOPED_TRACE(c.name + ", room for " + std::to_string(room));
      JsonBlockStream stream(Blocks(text, text.size()));
      while (stream.Tell() < ends[0]) stream.Take();
      std::vector<std::uint32_t> taken;
      std::vector<std::uint32_t> gids(room);
      while (const std::size_t count = stream.TakeNextGids(gids)) {
        taken.insert(taken.end(), gids.begin(), gids.begin() + count);
      }
      EXPECT_EQ(taken, expected);
      EXPECT_EQ(stream.Tell(), ends[last]);
    }
  }
}

}  // namespace
}  // namespace mapper
