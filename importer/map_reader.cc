/*
 * Turns map text, fed in blocks, into one 16-bit word per hexagon. Each block goes through lines_,
 * which reports characters and line ends back to this object; the words they yield collect in
 * words_ and reach the sink once per call. Finish belongs after the last Feed, to complete the
 * last line.
 */
#include "importer/map_reader.h"

#include <cstdint>

namespace mapper::importer {

MapConversion::MapConversion(const TableValues& table, MapSize size,
                             ByteSink& values)
    : table_(table),
      values_(values),
      lines_(*this),
      needed_(size.Hexagons()),
      blanks_(static_cast<std::size_t>(size.width), ' ') {}

void MapConversion::Feed(std::string_view block) {
  words_.clear();
  lines_.Feed(block);
  values_.Write(words_);
}

void MapConversion::Finish() {
  words_.clear();
  lines_.Finish();
  values_.Write(words_);
}

void MapConversion::Characters(std::string_view piece) {
  line_length_ += piece.size();
  Give(piece);
}

void MapConversion::LineEnd() {
  // At width 3 the line "BA" gets one blank; a line as wide as the map or wider gets none.
  if (line_length_ < blanks_.size()) {
    Give(std::string_view(blanks_).substr(line_length_));
  }
  line_length_ = 0;
}

void MapConversion::Give(std::string_view hexagons) {
  // given_ never passes needed_, so the subtraction cannot wrap; once all hexagons are given, the
  // piece becomes empty.
  hexagons = hexagons.substr(0, needed_ - given_);
  if (!undefined_) {
    // Into locals: a store through a char pointer could change anything else
    // in memory as far as the compiler knows.
    const std::size_t start = words_.size();
    words_.resize(start + 2 * hexagons.size());
    char* const word = words_.data() + start;
    const std::int16_t* const values = table_.data();
    std::size_t k = 0;
    for (; k < hexagons.size(); ++k) {
      const auto code = static_cast<unsigned char>(hexagons[k]);
      const std::int16_t value = values[code];
      if (value == kUnassignedCode) {
        undefined_ = UndefinedCharacter{code, given_ + k + 1};
        break;
      }
      // Unsigned, so that negative values split cleanly: -1 gives FF FF, and 1234 (0x04D2) gives
      // D2 04.
      const auto bits = static_cast<std::uint16_t>(value);
      word[2 * k] = static_cast<char>(bits & 0xFF);
      word[2 * k + 1] = static_cast<char>(bits >> 8);
    }
    // Cuts off the room reserved for hexagons from the undefined one on.
    words_.resize(start + 2 * k);
  }
  // After the first character without a value the hexagons only count.
  given_ += hexagons.size();
}

std::string ShortMapMessage(const std::string& map_name, std::size_t held,
                            MapSize size) {
  return "Map file " + map_name + " holds only " + std::to_string(held) +
         " hexagons; the map needs " + std::to_string(size.Hexagons()) + " (" +
         std::to_string(size.width) + " x " + std::to_string(size.height) +
         " hexagons).";
}

}  // namespace mapper::importer
