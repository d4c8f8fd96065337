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
  if (line_length_ < blanks_.size()) {
    Give(std::string_view(blanks_).substr(line_length_));
  }
  line_length_ = 0;
}

void MapConversion::Give(std::string_view hexagons) {
  hexagons = hexagons.substr(0, needed_ - given_);
  for (const char character : hexagons) {
    ++given_;
    if (undefined_) continue;
    const auto code = static_cast<unsigned char>(character);
    if (table_[code] == kUnassignedCode) {
      undefined_ = UndefinedCharacter{code, given_};
      continue;
    }
    const auto word = static_cast<std::uint16_t>(table_[code]);
    words_ += static_cast<char>(word & 0xFF);
    words_ += static_cast<char>(word >> 8);
  }
}

std::string ShortMapMessage(const std::string& map_name, std::size_t held,
                            MapSize size) {
  return "Map file " + map_name + " holds only " + std::to_string(held) +
         " hexagons; the map needs " + std::to_string(size.Hexagons()) + " (" +
         std::to_string(size.width) + " x " + std::to_string(size.height) +
         " hexagons).";
}

}  // namespace mapper::importer
