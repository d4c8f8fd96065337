/*
 * Turns characters or ready values into 16-bit file words, through tables built once in the
 * constructor. Text goes through the line splitter, which calls back Characters and LineEnd; these
 * and FeedHexagons meet in Give, while FeedValues writes its words itself. Each feeding call ends
 * by passing its words to the sink, so none wait between calls. Finish must follow the last Feed,
 * so that the last line is filled up too.
 */
#include "format/map_conversion.h"

#include <algorithm>
#include <cstring>

namespace mapper {
namespace {

constexpr std::uint16_t kUnassignedWord = EncodeValue(kUnassignedCode);

}  // namespace

MapConversion::MapConversion(const TableValues& table, MapSize size,
                             ByteSink& out, Giving giving)
    : out_(out),
      codes_(giving != Giving::kValues),
      stops_(giving != Giving::kEveryCode),
      lines_(*this),
      needed_(size.Hexagons()),
      blanks_(static_cast<std::size_t>(size.width), ' ') {
  for (std::size_t code = 0; code < table.size(); ++code) {
    file_words_[code] = EncodeValue(table[code]);
    const std::array<std::uint16_t, 2> coded = {
        file_words_[code], EncodeValue(static_cast<std::int16_t>(code))};
    // Copied as bytes, so the value stands before the code in memory whatever the machine's byte
    // order.
    std::memcpy(&coded_[code], coded.data(), sizeof(coded_[code]));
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

void MapConversion::FeedValues(std::span<const std::int16_t> values) {
  // Cut to the hexagons still needed; given_ never passes needed_, so the difference cannot wrap.
  values = values.first(std::min(values.size(), needed_ - given_));
  if (!undefined_) {
    const std::size_t step = codes_ ? 2 : 1;
    std::uint16_t* const words = Room(step * values.size());
    for (std::size_t k = 0; k < values.size(); ++k) {
      words[step * k] = EncodeValue(values[k]);
      if (codes_) words[step * k + 1] = EncodeValue(kNoCharacter);
    }
    held_ += step * values.size();
  }
  given_ += values.size();
  PassOnWords();
}

// Does not move held_: the caller adds the words it really wrote. Growing may move the vector, so
// a pointer from an earlier call must not be kept.
std::uint16_t* MapConversion::Room(std::size_t words) {
  if (words_.size() < held_ + words) words_.resize(held_ + words);
  return words_.data() + held_;
}

void MapConversion::PassOnWords() {
  out_.Write({reinterpret_cast<const char*>(words_.data()),
              held_ * sizeof(std::uint16_t)});
  held_ = 0;
}

void MapConversion::Characters(std::string_view piece) {
  line_length_ += piece.size();
  Give(piece);
}

void MapConversion::LineEnd() {
  // With a width of 3, "BA" gets one blank and an empty line three; a line of 3 or more gets none.
  if (line_length_ < blanks_.size()) {
    Give(std::string_view(blanks_).substr(line_length_));
  }
  line_length_ = 0;
}

void MapConversion::Give(std::string_view hexagons) {
  hexagons = hexagons.substr(0, needed_ - given_);
  if (!undefined_) {
    const std::size_t k = codes_ ? GiveCodes(hexagons) : GiveValues(hexagons);
    if (k < hexagons.size()) {
      // given_ still stands before this piece: with 2 given and k = 0 this is hexagon 3.
      undefined_ = UndefinedCharacter{static_cast<unsigned char>(hexagons[k]),
                                      given_ + k + 1};
    }
  }
  // After the first character without a value the hexagons only count.
  given_ += hexagons.size();
}

std::size_t MapConversion::GiveValues(std::string_view hexagons) {
  std::uint16_t* const words = Room(hexagons.size());
  std::size_t k = 0;
  for (; k < hexagons.size(); ++k) {
    const std::uint16_t word =
        file_words_[static_cast<unsigned char>(hexagons[k])];
    if (word == kUnassignedWord) break;
    words[k] = word;
  }
  held_ += k;
  return k;
}

std::size_t MapConversion::GiveCodes(std::string_view hexagons) {
  std::uint16_t* const words = Room(2 * hexagons.size());
  const bool stops = stops_;
  std::size_t k = 0;
  for (; k < hexagons.size(); ++k) {
    const auto code = static_cast<unsigned char>(hexagons[k]);
    // With kEveryCode the loop goes on and writes the unassigned value beside the code.
    if (stops && file_words_[code] == kUnassignedWord) break;
    std::memcpy(words + 2 * k, &coded_[code], sizeof(coded_[code]));
  }
  held_ += 2 * k;
  return k;
}

std::string ShortMapMessage(const std::string& map_name, std::size_t held,
                            MapSize size) {
  return "Map file " + map_name + " holds only " + std::to_string(held) +
         " hexagons; the map needs " + std::to_string(size.Hexagons()) + " (" +
         SizeText(size) + " hexagons).";
}

}  // namespace mapper
