#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "format/segment.h"

namespace mapper {

// The map block of a mission file: at byte 614 the width and the height,
// then the terrain, object and vehicle values of width x height hexagons
// each, row by row; every number 16-bit little endian.
inline constexpr std::size_t kMapBlockOffset = 614;
inline constexpr std::size_t kSegmentsOffset = kMapBlockOffset + 4;

struct MapSize {
  std::int16_t width = 0;
  std::int16_t height = 0;
  // Exact, for a size that has been checked not to be negative.
  std::size_t Hexagons() const {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
  std::size_t Columns() const { return static_cast<std::size_t>(width); }
};

// The number at the first two bytes.
inline std::int16_t DecodeValue(const char* bytes) {
  const auto low = static_cast<unsigned char>(bytes[0]);
  const auto high = static_cast<unsigned char>(bytes[1]);
  return static_cast<std::int16_t>(low | high << 8);
}

// The 16-bit unit whose bytes in memory are the value's bytes in the file,
// so that a value goes to the file in one store, on any machine.
constexpr std::uint16_t EncodeValue(std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  return std::bit_cast<std::uint16_t>(
      std::array{static_cast<unsigned char>(bits & 0xFF),
                 static_cast<unsigned char>(bits >> 8)});
}

// The size from the four bytes at kMapBlockOffset.
MapSize DecodeMapSize(std::string_view bytes);

// Where the first value of a segment stands in the file.
std::uint64_t SegmentOffset(SegmentKind kind, MapSize size);

// Where the map block ends: after the last vehicle value.
inline std::uint64_t MapBlockEnd(MapSize size) {
  return kSegmentsOffset + std::uint64_t{6} * size.Hexagons();
}

// A map's size as messages say it: "64 x 48".
std::string SizeText(std::int64_t width, std::int64_t height);
inline std::string SizeText(MapSize size) {
  return SizeText(size.width, size.height);
}

// Where a hexagon numbered from 0 stands, as messages say it: "hexagon 209
// (row 6, column 16)", numbered from 1, rows and columns from 0.
std::string HexagonPlace(std::size_t index, std::size_t width);

// Refuses a negative width or height of the named mission file.
void CheckMapSize(MapSize size, const std::string& mission_name);

}  // namespace mapper
