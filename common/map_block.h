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

struct MapSize {
  std::int16_t width = 0;
  std::int16_t height = 0;
  // Exact, for a size that has been checked not to be negative.
  std::size_t Hexagons() const {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
};

// Where the block starts in a mission file: width, height (16-bit little
// endian), then the terrain, object and vehicle values.
inline constexpr std::size_t kMapBlockOffset = 614;
inline constexpr std::size_t kSegmentsOffset = kMapBlockOffset + 4;

class SegmentCursor;

// The map block of an open mission file: its size, and then any segment read
// from its first hexagon on, a piece at a time and as often as needed, so
// that memory stays the same whatever the size. Failures, a file that ends
// inside the block included, are thrown as FileFailure.
class MissionReader {
 public:
  using Access = SystemFile::Access;
  MissionReader(const std::string& name, Access access);

  const std::string& Name() const { return name_; }
  MapSize ReadSize();
  // Checks that the file holds the whole segment by reading its last value.
  void RequireSegment(SegmentKind kind, MapSize size);
  SegmentCursor Segment(SegmentKind kind, MapSize size);
  void Close();

 private:
  friend class SegmentCursor;
  void ReadExactly(std::uint64_t offset, char* data, std::size_t size);

  std::string name_;
  SystemFile file_;
};

// The values of one segment in hexagon order, read from the mission file as
// they are needed.
class SegmentCursor {
 public:
  // The value of the next hexagon; no more than the segment has.
  std::int16_t Next() {
    if (next_ == end_) ReadPiece();
    const auto low = static_cast<unsigned char>(*next_++);
    const auto high = static_cast<unsigned char>(*next_++);
    return static_cast<std::int16_t>(low | high << 8);
  }

 private:
  friend class MissionReader;
  SegmentCursor(MissionReader& mission, std::uint64_t offset,
                std::size_t hexagons);
  void ReadPiece();

  MissionReader* mission_;
  std::uint64_t offset_;  // of the next piece in the file
  std::size_t unread_;    // hexagons after the piece in hand
  std::vector<char> piece_;
  const char* next_ = nullptr;
  const char* end_ = nullptr;
};

// Stops the run, exit status 1, on a negative width or height.
void RefuseNegativeSize(Console& console, const std::string& mission_name,
                        MapSize size);

}  // namespace mapper
