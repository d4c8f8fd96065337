#include "format/map_conversion.h"

namespace mapper {
namespace {

constexpr std::uint16_t kUnassignedWord = EncodeValue(kUnassignedCode);

}  // namespace

MapConversion::MapConversion(const TableValues& table, MapSize size,
                             ByteSink& values)
    : values_(values),
      lines_(*this),
      needed_(size.Hexagons()),
      blanks_(static_cast<std::size_t>(size.width), ' ') {
  for (std::size_t code = 0; code < table.size(); ++code) {
    file_words_[code] = EncodeValue(table[code]);
  }
}

void MapConversion::Feed(std::string_view block) {
  lines_.Feed(block);
  PassOnWords();
}

void MapConversion::Finish() {
  lines_.Finish();
  PassOnWords();
}

void MapConversion::FeedHexagons(std::string_view characters) {
  Give(characters);
  PassOnWords();
}

void MapConversion::PassOnWords() {
  values_.Write({reinterpret_cast<const char*>(words_.data()),
                 words_.size() * sizeof(std::uint16_t)});
  words_.clear();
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
  if (!undefined_) {
    const std::size_t start = words_.size();
    words_.resize(start + hexagons.size());
    std::uint16_t* const words = words_.data() + start;
    std::size_t k = 0;
    for (; k < hexagons.size(); ++k) {
      const std::uint16_t word =
          file_words_[static_cast<unsigned char>(hexagons[k])];
      if (word == kUnassignedWord) break;
      words[k] = word;
    }
    words_.resize(start + k);
    if (k < hexagons.size()) {
      undefined_ = UndefinedCharacter{static_cast<unsigned char>(hexagons[k]),
                                      given_ + k + 1};
    }
  }
  // After the first character without a value the hexagons only count.
  given_ += hexagons.size();
}

TableValues CharacterCodes() {
  TableValues codes;
  for (std::size_t code = 0; code < codes.size(); ++code) {
    codes[code] = static_cast<std::int16_t>(code);
  }
  return codes;
}

TableValues CharacterCodes(const TableValues& table) {
  TableValues codes = CharacterCodes();
  for (std::size_t code = 0; code < codes.size(); ++code) {
    if (table[code] == kUnassignedCode) codes[code] = kUnassignedCode;
  }
  return codes;
}

std::string ShortMapMessage(const std::string& map_name, std::size_t held,
                            MapSize size) {
  return "Map file " + map_name + " holds only " + std::to_string(held) +
         " hexagons; the map needs " + std::to_string(size.Hexagons()) + " (" +
         SizeText(size) + " hexagons).";
}

}  // namespace mapper
