#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "format/map_block.h"
#include "format/segment.h"
#include "maps/change_report.h"
#include "screen/console.h"

namespace mapper::importer {

// A row on the console for each hexagon of a segment that would change:
// "  hexagon 209 (row 6, column 16): 40 -> 41 'B'", or "none -> 41" past the
// end of the file; a value the map gives without a character shows no
// character, a vehicle value its unit in its place: "-1 -> 516 (Red Mortars)".
class ChangeListing final : public ChangeListener {
 public:
  ChangeListing(Console& console, MapSize size, SegmentKind kind)
      : console_(console), size_(size), kind_(kind) {}
  void Changed(std::size_t index, const CodedHexagon& hexagon,
               std::optional<std::int16_t> old) override;

 private:
  Console& console_;
  MapSize size_;
  SegmentKind kind_;
};

}  // namespace mapper::importer
