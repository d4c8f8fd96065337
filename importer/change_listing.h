#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "format/map_block.h"
#include "maps/change_report.h"
#include "screen/console.h"

namespace mapper::importer {

// A row on the console for each hexagon that would change: "  hexagon 209
// (row 6, column 16): 40 -> 41 'B'", or "none -> 41" past the end of the
// file.
class ChangeListing final : public ChangeListener {
 public:
  ChangeListing(Console& console, MapSize size)
      : console_(console), size_(size) {}
  void Changed(std::size_t index, unsigned char code,
               std::optional<std::int16_t> old, std::int16_t value) override;

 private:
  Console& console_;
  MapSize size_;
};

}  // namespace mapper::importer
