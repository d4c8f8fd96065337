#include "common/map_block.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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
    : name_(name),
      file_(open(name.c_str(),
                 (access == Access::kRead ? O_RDONLY : O_RDWR) | O_CLOEXEC)) {
  if (file_.get() < 0) throw FileFailure{"open", name_, errno};
}

void MissionReader::ReadExactly(char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = read(file_.get(), data + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileFailure{"read", name_, errno};
    if (got == 0) throw FileFailure{"read", name_, 0};
    done += static_cast<std::size_t>(got);
  }
}

MapSize MissionReader::ReadSize() {
  if (lseek(file_.get(), static_cast<off_t>(kMapBlockOffset), SEEK_SET) < 0) {
    throw FileFailure{"position in", name_, errno};
  }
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

void MissionReader::Close() {
  if (close(file_.release()) != 0) throw FileFailure{"close", name_, errno};
}

void RefuseNegativeSize(Console& console, const std::string& mission_name,
                        MapSize size) {
  if (size.width >= 0 && size.height >= 0) return;
  StopWithError(console, "Mission file " + mission_name +
                             " gives a negative map size (" +
                             std::to_string(size.width) + " x " +
                             std::to_string(size.height) + " hexagons).");
}

}  // namespace mapper
