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

namespace mapper {

// The table a map is converted through to learn its characters rather than
// their values: each code that has a value stands for itself, so that the
// conversion stops at the same character as with the table itself.
TableValues CodeTable(const TableValues& table);

// Told of each hexagon an import would change: its index from 0, its
// character, the value the mission file holds (none past the end of a file
// that ends inside the block) and the value the import would write.
class ChangeListener {
 public:
  virtual void Changed(std::size_t index, unsigned char code,
                       std::optional<std::int16_t> old, std::int16_t value) = 0;

 protected:
  ~ChangeListener() = default;
};

// Compares what an import would write into one segment with what the
// mission file holds, hexagon by hexagon, as a map converted through
// CodeTable hands over its characters, and counts the hexagons that would
// change; a listener, where one is given, hears of each.
class SegmentChanges final : public ByteSink {
 public:
  SegmentChanges(MissionReader& mission, SegmentKind kind, MapSize size,
                 const TableValues& table, ChangeListener* listener);

  void Write(std::string_view words) override;
  std::size_t count() const { return count_; }

 private:
  const TableValues& table_;
  SegmentCursor old_values_;
  std::size_t held_;
  ChangeListener* listener_;
  std::size_t compared_ = 0;
  std::size_t count_ = 0;
};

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

}  // namespace mapper
