#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// Turns the text of a map file, fed a block at a time, into the values of
// its hexagons. Each line gives its characters, filled up with blanks to the
// width, and the lines follow one another, so a line longer than the width
// moves every later hexagon on; characters beyond width x height are
// dropped. The values go to the sink as 16-bit little-endian words up to the
// first character without one, which is kept. Nothing is held but a line's
// blanks and a block's words, whatever the size of the map.
class MapConversion final : private LineReceiver {
 public:
  MapConversion(const TableValues& table, MapSize size, ByteSink& values);

  // A block of the file's text. Once the map has all its hexagons the rest
  // of the file does not count and need not be read.
  void Feed(std::string_view block);
  // After the file's last block read.
  void Finish();
  // Hexagons' characters one after the other, from a map that has no lines
  // of text: each character is a hexagon, a line break too.
  void FeedHexagons(std::string_view characters);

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
  void PassOnWords();

  // Each code's value with the bytes in the order the file holds them.
  std::array<std::uint16_t, 256> file_words_;
  ByteSink& values_;
  BlockLineSplitter lines_;
  std::size_t needed_;
  std::string blanks_;                // a line's worth
  std::vector<std::uint16_t> words_;  // of the block in hand, as file words
  std::size_t line_length_ = 0;
  std::size_t given_ = 0;
  std::optional<UndefinedCharacter> undefined_;
};

// A table through which a map converts into its characters rather than
// their values: each code stands for itself; with a table, only the codes it
// gives a value, so that the conversion stops at the same character as it
// would through the table.
TableValues CharacterCodes();
TableValues CharacterCodes(const TableValues& table);

// "Map file NAME holds only N hexagons; the map needs ..."
std::string ShortMapMessage(const std::string& map_name, std::size_t held,
                            MapSize size);

}  // namespace mapper
