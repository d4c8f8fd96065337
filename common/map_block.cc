#include "common/map_block.h"

#include <algorithm>

#include "common/stop.h"

namespace mapper {

std::string_view Extension(SegmentKind kind) {
  constexpr std::string_view kExtensions[] = {".TER", ".OBJ", ".VEH"};
  return kExtensions[static_cast<std::size_t>(kind)];
}

std::string_view Keyword(SegmentKind kind) {
  constexpr std::string_view kKeywords[] = {"TERRAIN", "OBJECT", "VEHICLE"};
  return kKeywords[static_cast<std::size_t>(kind)];
}

MissionReader::MissionReader(const std::string& name, Access access)
    : name_(name), file_(name, access) {}

void MissionReader::ReadExactly(char* data, std::size_t size) {
  if (file_.ReadAt(offset_, data, size) < size) {
    throw FileFailure{"read", name_, 0};
  }
  offset_ += size;
}

MapSize MissionReader::ReadSize() {
  offset_ = kMapBlockOffset;
  unsigned char bytes[4];
  ReadExactly(reinterpret_cast<char*>(bytes), sizeof bytes);
  return MapSize{static_cast<std::int16_t>(bytes[0] | bytes[1] << 8),
                 static_cast<std::int16_t>(bytes[2] | bytes[3] << 8)};
}

SegmentData MissionReader::ReadSegment(std::size_t hexagons) {
  constexpr std::size_t kChunk = 1 << 15;
  SegmentData values;
  unsigned char bytes[2 * kChunk];
  while (values.size() < hexagons) {
    const std::size_t count = std::min(kChunk, hexagons - values.size());
    ReadExactly(reinterpret_cast<char*>(bytes), 2 * count);
    for (std::size_t k = 0; k < count; ++k) {
      values.push_back(
          static_cast<std::int16_t>(bytes[2 * k] | bytes[2 * k + 1] << 8));
    }
  }
  return values;
}

void MissionReader::Close() { file_.Close(); }

void RefuseNegativeSize(Console& console, const std::string& mission_name,
                        MapSize size) {
  if (size.width >= 0 && size.height >= 0) return;
  StopWithError(console, "Mission file " + mission_name +
                             " gives a negative map size (" +
                             std::to_string(size.width) + " x " +
                             std::to_string(size.height) + " hexagons).");
}

}  // namespace mapper
