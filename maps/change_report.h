#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "files/mission_file.h"
#include "format/byte_sink.h"
#include "format/map_block.h"
#include "format/map_conversion.h"

namespace mapper {

// Told of each hexagon an import would change: its index from 0, its value
// and character (none for a value the map gives without one) and the value
// the mission file holds (none past the end of a file that ends inside the
// block).
class ChangeListener {
 public:
  virtual void Changed(std::size_t index, const CodedHexagon& hexagon,
                       std::optional<std::int16_t> old) = 0;

 protected:
  ~ChangeListener() = default;
};

// Compares what an import would write into one segment with what the
// mission file holds, hexagon by hexagon, as a conversion that gives codes
// hands over the hexagons, and counts the hexagons that would change; a
// listener, where one is given, hears of each.
class SegmentChanges final : public ByteSink {
 public:
  SegmentChanges(MissionReader& mission, SegmentKind kind, MapSize size,
                 ChangeListener* listener);

  // Hexagons, each as kCodedHexagonBytes.
  void Write(std::string_view hexagons) override;
  std::size_t count() const { return count_; }

 private:
  SegmentCursor old_values_;
  std::size_t held_;
  ChangeListener* listener_;
  std::size_t compared_ = 0;
  std::size_t count_ = 0;
};

}  // namespace mapper
