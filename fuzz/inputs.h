#pragma once

// The layouts in which harnesses read structured input from the fuzzer's
// bytes, and the encoders that the seed maker writes its seeds with.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/map_block.h"

namespace mapper::fuzz {

// A map block held whole; segment element 0 is hexagon 1.
struct MapBlock {
  MapSize size;
  std::array<std::vector<std::int16_t>, 3> segments;
};

// A mission file around the map block: recognisable data before and after.
std::string MissionFileBytes(const MapBlock& map);

// Map reader input: a width byte and a height byte (each modulo 17), a
// 32-byte bitmap of the character codes the table defines, then the map
// file. A defined code c stands for the value c.
struct MapReaderInput {
  MapSize size;
  std::bitset<256> defined;
  std::string_view map_file;
};
MapReaderInput DecodeMapReaderInput(std::span<const std::uint8_t> bytes);
std::string EncodeMapReaderInput(const MapReaderInput& input);

struct TableEntry {
  unsigned char code;
  std::int16_t value;
  std::string comment;
};
using StartingTable = PerSegment<std::vector<TableEntry>>;

// The table file that the exporter would write for these entries.
std::string TableFileText(const StartingTable& table);

// Round-trip input: a map of up to 64 x 64 hexagons whose values are never
// -32768 or -32767, with at most kMaxDistinctValues values per segment, and
// an optional starting table that gives each of its values one character,
// never code 0, 10 or 13 (entries that break this are dropped).
inline constexpr int kMaxMapSide = 64;
inline constexpr std::size_t kMaxDistinctValues = 249;
struct RoundTripInput {
  MapBlock map;
  std::optional<StartingTable> table;
};
RoundTripInput DecodeRoundTripInput(std::span<const std::uint8_t> bytes);
// The map must keep within the limits above.
std::string EncodeRoundTripInput(const RoundTripInput& input);

}  // namespace mapper::fuzz
