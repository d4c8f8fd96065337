#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "format/map_block.h"
#include "format/segment.h"
#include "format/translation_table.h"

namespace mapper::viewer {

// A hexagon's marks, one bit of each kind per segment: the import changes
// the segment's value there, or its character has no value.
constexpr std::uint8_t ChangedMark(SegmentKind kind) {
  constexpr std::uint8_t kBits[] = {0x01, 0x02, 0x04};
  return kBits[Index(kind)];
}
constexpr std::uint8_t UndefinedMark(SegmentKind kind) {
  constexpr std::uint8_t kBits[] = {0x08, 0x10, 0x20};
  return kBits[Index(kind)];
}
inline constexpr std::uint8_t kAnyChangedMark = 0x07;
inline constexpr std::uint8_t kAnyUndefinedMark = 0x38;

// A map character that the table gives no value: segment, hexagon from 0 and
// the character.
struct UndefinedHexagon {
  SegmentKind segment;
  std::size_t index;
  unsigned char code;
};

// What a picture shows: the values of the three segments, as the mission
// holds them or as an import would write them, with what the import would
// change and the characters it could not convert.
struct MapPicture {
  MapSize size;
  bool from_maps = false;
  PerSegment<std::vector<std::int16_t>> values;
  // One per hexagon; empty for a mission drawn as it is.
  std::vector<std::uint8_t> marks;
  PerSegment<std::size_t> changes;
  // In segment order, then hexagon order.
  std::vector<UndefinedHexagon> undefined;
  // Each value's character and comment.
  SegmentTables tables;
  // The two lines above the map: what it shows, and the changes.
  std::string heading;
  std::string subheading;
};

}  // namespace mapper::viewer
