#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "files/mission_file.h"
#include "format/byte_sink.h"
#include "format/map_block.h"
#include "format/translation_table.h"

namespace mapper {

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
// CharacterCodes hands over its characters, and counts the hexagons that would
// change; a listener, where one is given, hears of each.
class SegmentChanges final : public ByteSink {
 public:
  SegmentChanges(MissionReader& mission, SegmentKind kind, MapSize size,
                 const TableValues& table, ChangeListener* listener);

  // Characters, each as the 16-bit word the conversion gives.
  void Write(std::string_view characters) override;
  std::size_t count() const { return count_; }

 private:
  const TableValues& table_;
  SegmentCursor old_values_;
  std::size_t held_;
  ChangeListener* listener_;
  std::size_t compared_ = 0;
  std::size_t count_ = 0;
};

}  // namespace mapper
