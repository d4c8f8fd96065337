/*
 * Decodes the map size of a mission file, finds where each segment starts, and words sizes and
 * places for messages.
 */
#include "format/map_block.h"

#include "base/stop.h"

namespace mapper {

MapSize DecodeMapSize(std::string_view bytes) {
  return MapSize{DecodeValue(bytes.data()), DecodeValue(bytes.data() + 2)};
}

std::uint64_t SegmentOffset(SegmentKind kind, MapSize size) {
  // Two bytes a value: with 64 x 48 = 3072 hexagons the objects start at 618 + 6144 = 6762.
  return kSegmentsOffset + std::uint64_t{2} * size.Hexagons() * Index(kind);
}

std::string SizeText(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// The width divides the index, so it must not be 0.
std::string HexagonPlace(std::size_t index, std::size_t width) {
  return "hexagon " + std::to_string(index + 1) + " (row " +
         std::to_string(index / width) + ", column " +
         std::to_string(index % width) + ")";
}

void CheckMapSize(MapSize size, const std::string& mission_name) {
  if (size.width >= 0 && size.height >= 0) return;
  throw Refusal("Mission file " + mission_name +
                " gives a negative map size (" + SizeText(size) +
                " hexagons).");
}

}  // namespace mapper
