#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/file_access.h"

namespace mapper {

// The three map layers, always handled in this order.
enum class SegmentKind { kTerrain, kObject, kVehicle };
inline constexpr std::array<SegmentKind, 3> kSegmentKinds = {
    SegmentKind::kTerrain, SegmentKind::kObject, SegmentKind::kVehicle};

std::string_view Extension(SegmentKind kind);  // ".TER"
std::string_view Keyword(SegmentKind kind);    // "TERRAIN"

// The values of one segment; element 0 is hexagon 1.
using SegmentData = std::vector<std::int16_t>;

struct MapSize {
  std::int16_t width = 0;
  std::int16_t height = 0;
  // Exact, for a size that has been checked not to be negative.
  std::size_t Hexagons() const {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
};

struct MapBlock {
  MapSize size;
  std::array<SegmentData, 3> segments;
  const SegmentData& Segment(SegmentKind kind) const {
    return segments[static_cast<std::size_t>(kind)];
  }
};

// Where the block starts in a mission file: width, height (16-bit little
// endian), then the terrain, object and vehicle values.
inline constexpr std::size_t kMapBlockOffset = 614;
inline constexpr std::size_t kSegmentsOffset = kMapBlockOffset + 4;

// Reads the map block of a mission file in file order. Failures, a file that
// ends inside the block included, are thrown as FileFailure.
class MissionReader {
 public:
  using Access = SystemFile::Access;
  MissionReader(const std::string& name, Access access);

  MapSize ReadSize();
  // Memory grows with what the file holds, not with what the size claims.
  SegmentData ReadSegment(std::size_t hexagons);
  void Close();

 private:
  void ReadExactly(char* data, std::size_t size);

  std::string name_;
  SystemFile file_;
  std::uint64_t offset_ = 0;
};

// Stops the run, exit status 1, on a negative width or height.
void RefuseNegativeSize(Console& console, const std::string& mission_name,
                        MapSize size);

}  // namespace mapper
