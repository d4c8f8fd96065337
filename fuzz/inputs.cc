/*
 * Turns the fuzzer's bytes into structured inputs and back, and builds the mission and table files
 * that the harnesses work on. Decoding takes the bytes front to back through one reader and brings
 * numbers into range by a modulo or a small shift, so it refuses no input. The encoders write the
 * same fields in the same order, and throw std::invalid_argument for sizes and counts that
 * decoding would change. A change to one direction therefore needs its counterpart in the other.
 */
#include "fuzz/inputs.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "format/text_lines.h"
#include "format/translation_table.h"
#include "testing/fixtures.h"
#include "testing/program_texts.h"
#include "testing/words.h"

namespace mapper::fuzz {
namespace {

// One more than the longest side, as it serves as a modulus: 16 stays 16, while 17 becomes 0.
constexpr int kMapReaderSides = 17;
constexpr std::size_t kMissionTail = 29;

// Reads the fuzzer's bytes front to back; past their end every byte is 0, so
// that any input decodes.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint8_t Byte() { return next_ < bytes_.size() ? bytes_[next_++] : 0; }
  std::int16_t Word() {
    // The low byte is read in a statement of its own, since the operands of | have no fixed order.
    // Bytes 0x34 0x12 give 0x1234.
    const int low = Byte();
    return static_cast<std::int16_t>(low | Byte() << 8);
  }
  std::string_view Rest() {
    const auto rest = bytes_.subspan(std::min(next_, bytes_.size()));
    next_ = bytes_.size();
    return {reinterpret_cast<const char*>(rest.data()), rest.size()};
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t next_ = 0;
};

bool IsSpecial(std::int16_t value) { return !StandsForValue(value); }

// The two special values move to their neighbours above.
std::int16_t AvoidSpecial(std::int16_t value) {
  // -32768 becomes -32766 and -32767 becomes -32765; adding 1 would only turn the first into the
  // second.
  return IsSpecial(value) ? static_cast<std::int16_t>(value + 2) : value;
}

// Each section is a count byte and that many entries: code, value in two bytes, comment length,
// comment. Past the input's end the code reads as 0, so those entries are dropped, and the loop
// ends after 255 rounds at most.
StartingTable DecodeTable(ByteReader& reader) {
  StartingTable table;
  for (std::vector<TableEntry>& entries : table) {
    std::bitset<256> codes;
    std::set<std::int16_t> values;
    for (int count = reader.Byte(); count > 0; --count) {
      // A braced list is evaluated from left to right, so the code is read before the value.
      TableEntry entry{reader.Byte(), reader.Word(), {}};
      for (int length = reader.Byte() % (kCommentLength + 1); length > 0;
           --length) {
        const char c = static_cast<char>(reader.Byte());
        // A line break in a comment would split the entry over two lines of the table file.
        entry.comment += c == '\r' || c == '\n' ? ' ' : c;
      }
      // Tested only once the whole entry is read, so that dropping it leaves the reader at the
      // start of the next. Of entries that share a code or a value, the first is kept.
      if (entry.code == 0 || entry.code == '\n' || entry.code == '\r' ||
          codes[entry.code] || IsSpecial(entry.value) ||
          values.contains(entry.value)) {
        continue;
      }
      codes.set(entry.code);
      values.insert(entry.value);
      entries.push_back(std::move(entry));
    }
  }
  return table;
}

}  // namespace

std::string MissionFileBytes(const MapBlock& map) {
  return testing::MissionFile({map.size.width, map.size.height, map.segments[0],
                               map.segments[1], map.segments[2]},
                              kMissionTail);
}

MapReaderInput DecodeMapReaderInput(std::span<const std::uint8_t> bytes) {
  ByteReader reader(bytes);
  MapReaderInput input;
  input.size.width = static_cast<std::int16_t>(reader.Byte() % kMapReaderSides);
  input.size.height =
      static_cast<std::int16_t>(reader.Byte() % kMapReaderSides);
  for (std::size_t code = 0; code < 256; code += 8) {
    const std::uint8_t bits = reader.Byte();
    for (std::size_t bit = 0; bit < 8; ++bit) {
      // Code c is bit c % 8 of byte c / 8: code 65 is bit 1 of the bitmap's byte 8.
      input.defined[code + bit] = (bits >> bit) & 1;
    }
  }
  // A view into the caller's bytes, which must outlive the input.
  input.map_file = reader.Rest();
  return input;
}

std::string EncodeMapReaderInput(const MapReaderInput& input) {
  if (input.size.width >= kMapReaderSides ||
      input.size.height >= kMapReaderSides) {
    throw std::invalid_argument("map too large for the map reader input");
  }
  std::string bytes;
  bytes += static_cast<char>(input.size.width);
  bytes += static_cast<char>(input.size.height);
  for (std::size_t code = 0; code < 256; code += 8) {
    unsigned bits = 0;
    for (std::size_t bit = 0; bit < 8; ++bit) {
      bits |= static_cast<unsigned>(input.defined[code + bit]) << bit;
    }
    bytes += static_cast<char>(bits);
  }
  return bytes + std::string(input.map_file);
}

std::string TableFileText(const StartingTable& table) {
  std::string text = testing::kTableTitle;
  text += kLineEnd;
  text += kLineEnd;
  for (SegmentKind kind : kSegmentKinds) {
    text += std::string(kSectionLinePrefix) +
            std::string(Traits(kind).keyword) + " TRANSLATION TABLE";
    text += kLineEnd;
    text += kLineEnd;
    for (const TableEntry& entry : table[kind]) {
      text +=
          EntryLine(entry.code, entry.value, entry.comment).TextWithLineEnd();
    }
    text += kLineEnd;
  }
  return text;
}

RoundTripInput DecodeRoundTripInput(std::span<const std::uint8_t> bytes) {
  ByteReader reader(bytes);
  RoundTripInput input;
  MapBlock& map = input.map;
  map.size.width = static_cast<std::int16_t>(reader.Byte() % (kMaxMapSide + 1));
  map.size.height =
      static_cast<std::int16_t>(reader.Byte() % (kMaxMapSide + 1));
  if (reader.Byte() & 1) input.table = DecodeTable(reader);
  std::array<std::vector<std::int16_t>, 3> palettes;
  for (std::vector<std::int16_t>& palette : palettes) {
    // From 1 to 249 values, never none, because the cells below take a byte modulo this size. Byte
    // 0 gives 1 value, 248 gives 249 and 255 gives 7.
    palette.resize(reader.Byte() % kMaxDistinctValues + 1);
    for (std::int16_t& value : palette) value = AvoidSpecial(reader.Word());
  }
  // One byte for each hexagon, after all three palettes. Where the input has run out, the hexagon
  // takes its palette's first value.
  for (std::size_t segment = 0; segment < palettes.size(); ++segment) {
    const std::vector<std::int16_t>& palette = palettes[segment];
    for (std::size_t i = 0; i < map.size.Hexagons(); ++i) {
      map.segments[segment].push_back(palette[reader.Byte() % palette.size()]);
    }
  }
  return input;
}

// Decoding gives the same input back only if the table's entries are ones that DecodeTable() keeps
// as they are and the map holds neither special value; the caller sees to both.
std::string EncodeRoundTripInput(const RoundTripInput& input) {
  const MapBlock& map = input.map;
  if (map.size.width > kMaxMapSide || map.size.height > kMaxMapSide) {
    throw std::invalid_argument("map too large for the round-trip input");
  }
  std::string bytes;
  bytes += static_cast<char>(map.size.width);
  bytes += static_cast<char>(map.size.height);
  bytes += static_cast<char>(input.table ? 1 : 0);
  if (input.table) {
    for (const std::vector<TableEntry>& entries : *input.table) {
      // The count has a single byte: 256 entries would be written as 0.
      if (entries.size() > 255) {
        throw std::invalid_argument(
            "too many entries for the round-trip input");
      }
      bytes += static_cast<char>(entries.size());
      for (const TableEntry& entry : entries) {
        // Decoding takes the length modulo kCommentLength + 1, so a longer comment would shift
        // every field after it.
        if (entry.comment.size() > kCommentLength) {
          throw std::invalid_argument("comment too long for a table entry");
        }
        bytes += static_cast<char>(entry.code);
        testing::AppendWord(bytes, entry.value);
        bytes += static_cast<char>(entry.comment.size());
        bytes += entry.comment;
      }
    }
  }
  std::array<std::vector<std::int16_t>, 3> palettes;
  for (std::size_t segment = 0; segment < palettes.size(); ++segment) {
    std::vector<std::int16_t>& palette = palettes[segment];
    for (std::int16_t value : map.segments[segment]) {
      // Distinct values in order of first appearance: 7, 7, 3, 7 gives the palette 7, 3 and,
      // further down, the indexes 0, 0, 1, 0.
      if (std::find(palette.begin(), palette.end(), value) == palette.end()) {
        palette.push_back(value);
      }
    }
    // A map without hexagons still writes one value: decoding reads at least one, and size() - 1
    // would wrap around for none.
    if (palette.empty()) palette.push_back(0);
    if (palette.size() > kMaxDistinctValues) {
      throw std::invalid_argument("too many values for the round-trip input");
    }
    bytes += static_cast<char>(palette.size() - 1);
    for (std::int16_t value : palette) testing::AppendWord(bytes, value);
  }
  for (std::size_t segment = 0; segment < palettes.size(); ++segment) {
    const std::vector<std::int16_t>& palette = palettes[segment];
    for (std::int16_t value : map.segments[segment]) {
      // The index is below the palette's size, so it fits a byte and the decoder's modulo leaves
      // it as it is.
      bytes += static_cast<char>(
          std::find(palette.begin(), palette.end(), value) - palette.begin());
    }
  }
  return bytes;
}

}  // namespace mapper::fuzz
