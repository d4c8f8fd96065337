#include "importer/mission_patcher.h"

#include "common/file_access.h"
#include "common/staged_file.h"
#include "common/stop.h"

namespace mapper::importer {
namespace {

constexpr std::size_t kCopyChunk = 1 << 16;
constexpr std::size_t kHexagonsPerDot = 512;

void WriteWord(StagedFile& copy, std::int16_t value) {
  const auto word = static_cast<std::uint16_t>(value);
  const char bytes[2] = {static_cast<char>(word & 0xFF),
                         static_cast<char>(word >> 8)};
  copy.Write(std::string_view(bytes, sizeof bytes));
}

void WriteSegment(Console& console, std::string_view label,
                  const SegmentData& values, StagedFile& copy) {
  console.Write(label);
  for (std::size_t hexagon = 1; hexagon <= values.size(); ++hexagon) {
    if (hexagon % kHexagonsPerDot == 0) console.Write(".");
    WriteWord(copy, values[hexagon - 1]);
  }
  console.Write(" done.");
  console.LineEnd();
}

}  // namespace

MapSize ReadMapSize(Console& console, const std::string& mission_name) {
  CheckFilePresent(console, mission_name);
  MissionReader reader(mission_name, MissionReader::Access::kReadWrite);
  const MapSize size = reader.ReadSize();
  reader.Close();
  RefuseNegativeSize(console, mission_name, size);
  return size;
}

void PatchMissionFile(Console& console, const std::string& mission_name,
                      MapSize size,
                      const std::array<SegmentData, 3>& segments) {
  constexpr std::string_view kLabels[] = {"Terrain segment", "Object segment",
                                          "Vehicle segment"};
  CheckFilePresent(console, mission_name);
  SystemFile original(mission_name, SystemFile::Access::kRead);
  StagedFile copy(mission_name);
  char buffer[kCopyChunk];

  if (original.ReadAt(0, buffer, kMapBlockOffset) < kMapBlockOffset) {
    throw FileFailure{"read", mission_name, 0};
  }
  copy.Write(std::string_view(buffer, kMapBlockOffset));
  WriteWord(copy, size.width);
  WriteWord(copy, size.height);
  for (std::size_t segment = 0; segment < segments.size(); ++segment) {
    WriteSegment(console, kLabels[segment], segments[segment], copy);
  }

  std::size_t offset = kSegmentsOffset + 6 * size.Hexagons();
  for (;;) {
    const std::size_t got = original.ReadAt(offset, buffer, kCopyChunk);
    copy.Write(std::string_view(buffer, got));
    if (got < kCopyChunk) break;
    offset += got;
  }
  original.Close();
  copy.Commit();
}

}  // namespace mapper::importer
