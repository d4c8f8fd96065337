#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "files/mission_file.h"
#include "format/byte_sink.h"
#include "format/map_block.h"
#include "format/translation_table.h"
#include "screen/console.h"

namespace mapper::importer {

// The table a map is converted through to learn its characters rather than
// their values: each code that has a value stands for itself, so that the
// conversion stops at the same character as with the table itself.
TableValues CodeTable(const TableValues& table);

// Compares what an import would write into one segment with what the
// mission file holds, hexagon by hexagon, as a map converted through
// CodeTable hands over its characters. Where a listing console is given,
// each hexagon that would change gets a row: "  hexagon 209 (row 6,
// column 16): 40 -> 41 'B'". Values past the end of a file that ends inside
// the block count as changed ("none -> 41").
class SegmentChanges final : public ByteSink {
 public:
  SegmentChanges(MissionReader& mission, SegmentKind kind, MapSize size,
                 const TableValues& table, Console* listing);

  void Write(std::string_view words) override;
  std::size_t count() const { return count_; }

 private:
  void List(std::size_t index, unsigned char code,
            std::optional<std::int16_t> old, std::int16_t value);

  const TableValues& table_;
  SegmentCursor old_values_;
  std::size_t held_;
  MapSize size_;
  Console* listing_;
  std::size_t compared_ = 0;
  std::size_t count_ = 0;
};

}  // namespace mapper::importer
