#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "format/codes_by_value.h"
#include "format/segment.h"
#include "format/translation_table.h"
#include "format/unit_description.h"
#include "format/value_map.h"

namespace mapper::viewer {

// What the legend and the titles say of the values one segment of a
// picture shows: those present (in the order of their numbers, each with
// the number of its shape, its slot), the most common, and what each
// stands for in the table.
class SegmentLegend {
 public:
  // The values of the hexagons whose character has a value: the others are
  // left out.
  SegmentLegend(SegmentKind kind, std::span<const std::int16_t> values,
                std::span<const std::uint8_t> marks,
                const TranslationTable& table);

  SegmentKind kind() const { return kind_; }
  const std::vector<std::int16_t>& present() const { return present_; }
  int Slot(std::int16_t value) const { return slot_[value]; }
  // 0 for a value the table gives no character.
  unsigned char Code(std::int16_t value) const;
  // UTF-8: "40 'A' 12/15/2026 10:53:01".
  std::string Description(std::int16_t value) const;
  // Whether the map shows a value: not the most common object, which the
  // terrain shows through, nor a vehicle segment's -1, no unit. Inline: it
  // is asked for every hexagon.
  bool Drawn(std::int16_t value) const {
    switch (kind_) {
      case SegmentKind::kTerrain:
        return true;
      case SegmentKind::kObject:
        return value != common_;
      case SegmentKind::kVehicle:
        break;
    }
    return value != kNoUnit;
  }

 private:
  SegmentKind kind_;
  const TranslationTable& table_;
  CodesByValue codes_;
  ValueMap<int> slot_;
  std::vector<std::int16_t> present_;
  std::int16_t common_ = 0;
};

}  // namespace mapper::viewer
