#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/byte_sink.h"
#include "format/map_block.h"
#include "format/text_lines.h"
#include "format/translation_table.h"

namespace mapper {

// A character that the table gives no value, where the conversion met it
// first: hexagon from 1, row by row.
struct UndefinedCharacter {
  unsigned char code;
  std::size_t hexagon;
};

// The code a conversion that gives codes gives a hexagon whose value came
// straight away, without a character (a Tiled map's value-only tile).
inline constexpr std::int16_t kNoCharacter = -1;

// One hexagon as a conversion that gives codes gives it: two 16-bit
// little-endian words, its value and its character's code.
inline constexpr std::size_t kCodedHexagonBytes = 4;
struct CodedHexagon {
  std::int16_t value;
  std::optional<unsigned char> code;  // none for a value given straight away

  // A character without a value, which only kEveryCode gives.
  bool Undefined() const { return code && value == kUnassignedCode; }
};
inline CodedHexagon DecodeCodedHexagon(const char* bytes) {
  const std::int16_t code = DecodeValue(bytes + 2);
  if (code == kNoCharacter) return {DecodeValue(bytes), std::nullopt};
  return {DecodeValue(bytes), static_cast<unsigned char>(code)};
}

// Turns the text of a map file, fed a block at a time, into the values of
// its hexagons. Each line gives its characters, filled up with blanks to the
// width, and the lines follow one another, so a line longer than the width
// moves every later hexagon on; characters beyond width x height are
// dropped. A map that is no text may give hexagons' characters, or their
// values straight away, without lines. Nothing is held but a line's blanks
// and a block's words, whatever the size of the map.
class MapConversion final : private LineReceiver {
 public:
  // What goes to the sink for each hexagon, as 16-bit little-endian words:
  // its value (the import), up to the first character without one, which is
  // kept; its value and code (a CodedHexagon: the dry run), up to the same
  // character; or the value and code of every hexagon, kUnassignedCode the
  // value of a character without one (the picture).
  enum class Giving { kValues, kCodes, kEveryCode };

  MapConversion(const TableValues& table, MapSize size, ByteSink& out,
                Giving giving = Giving::kValues);

  // A block of the file's text. Once the map has all its hexagons the rest
  // of the file does not count and need not be read.
  void Feed(std::string_view block);
  // After the file's last block read.
  void Finish();
  // Hexagons' characters one after the other, from a map that has no lines
  // of text: each character is a hexagon, a line break too.
  void FeedHexagons(std::string_view characters);
  // Hexagons' values, given straight away, without characters.
  void FeedValues(std::span<const std::int16_t> values);

  // The hexagons the text gave, up to the number the map needs.
  std::size_t hexagons() const { return given_; }
  bool complete() const { return given_ == needed_; }
  const std::optional<UndefinedCharacter>& undefined() const {
    return undefined_;
  }

 private:
  void Characters(std::string_view piece) override;
  void LineEnd() override;
  void Give(std::string_view hexagons);
  // The words of the hexagons up to the first that stops the conversion;
  // give how many hexagons they are.
  std::size_t GiveValues(std::string_view hexagons);
  std::size_t GiveCodes(std::string_view hexagons);
  // Room for that many words after those in hand.
  std::uint16_t* Room(std::size_t words);
  void PassOnWords();

  // Each code's value with the bytes in the order the file holds them, and
  // with its code after it as a coded hexagon's bytes.
  std::array<std::uint16_t, 256> file_words_;
  std::array<std::uint32_t, 256> coded_;
  ByteSink& out_;
  const bool codes_;  // each hexagon's code after its value
  const bool stops_;  // at the first character without a value
  BlockLineSplitter lines_;
  std::size_t needed_;
  std::string blanks_;  // a line's worth
  // Of the block in hand, as file words: the first `held_`; the vector only
  // grows, so that its words are never cleared again.
  std::vector<std::uint16_t> words_;
  std::size_t held_ = 0;
  std::size_t line_length_ = 0;
  std::size_t given_ = 0;
  std::optional<UndefinedCharacter> undefined_;
};

// "Map file NAME holds only N hexagons; the map needs ..."
std::string ShortMapMessage(const std::string& map_name, std::size_t held,
                            MapSize size);

}  // namespace mapper
