/*
 * Builds the new mission file front to back in a staged copy: the head and size words, then the
 * segments that the caller writes, then the rest of the old file. The calls must keep that order,
 * as each part is simply appended. The place chosen for the copy decides the ending: the copy
 * replaces the file, or only its map block is written back.
 */
#include "importer/mission_patcher.h"

#include <array>
#include <string_view>

#include "base/stop.h"
#include "files/file_access.h"

namespace mapper::importer {
namespace {

constexpr std::size_t kCopyChunk = 1 << 16;
constexpr std::size_t kHexagonsPerDot = 512;
constexpr std::array<std::string_view, 3> kProgressLabels = {
    "Terrain segment", "Object segment", "Vehicle segment"};

void WriteWord(StagedFile& copy, std::int16_t value) {
  const std::uint16_t word = EncodeValue(value);
  // The word goes out as it lies in memory, so EncodeValue must already have put its bytes in file
  // order.
  copy.Write(std::string_view(reinterpret_cast<const char*>(&word), 2));
}

// The copy already holds the segments; the dots count their hexagons.
void ShowSegmentDone(Console& console, std::string_view label,
                     std::size_t hexagons) {
  console.Write(label);
  // Only full groups of 512 get a dot: 1100 hexagons show two, fewer than 512 none.
  console.Write(std::string(hexagons / kHexagonsPerDot, '.'));
  console.Write(" done.");
  console.LineEnd();
}

}  // namespace

StagedFile::Place MissionCopyPlace(const std::string& mission_name,
                                   const SystemFile& mission) {
  const bool keeps_identity =
      mission.LinkCount() == 1 &&
      MayReplaceInFolder(ReplacementTarget(mission_name));
  return keeps_identity ? StagedFile::Place::kBeside
                        : StagedFile::Place::kElsewhere;
}

void StartMissionCopy(SystemFile& mission, MapSize size, StagedFile& copy) {
  char head[kMapBlockOffset];
  if (mission.ReadAt(0, head, kMapBlockOffset) < kMapBlockOffset) {
    // The error number is 0 because the file is too short, not because a system call failed.
    throw FileFailure("read", mission.shown_name(), 0);
  }
  copy.Write(std::string_view(head, kMapBlockOffset));
  WriteWord(copy, size.width);
  WriteWord(copy, size.height);
}

void PatchMissionFile(Console& console, SystemFile& mission, MapSize size,
                      StagedFile& copy) {
  for (SegmentKind kind : kSegmentKinds) {
    ShowSegmentDone(console, kProgressLabels[Index(kind)], size.Hexagons());
  }
  // The file keeps its own tail here, so only the block is written and no tail is copied.
  if (copy.place() == StagedFile::Place::kElsewhere) {
    mission.Close();
    copy.WriteInto(kMapBlockOffset, MapBlockEnd(size) - kMapBlockOffset);
    return;
  }
  char buffer[kCopyChunk];
  std::uint64_t offset = MapBlockEnd(size);
  for (;;) {
    const std::size_t got = mission.ReadAt(offset, buffer, kCopyChunk);
    copy.Write(std::string_view(buffer, got));
    // A short read marks the end. A tail of 150001 bytes takes reads of 65536, 65536 and 18929; a
    // file that ended inside the block gives 0 at once.
    if (got < kCopyChunk) break;
    offset += got;
  }
  mission.Close();
  copy.Commit();
}

}  // namespace mapper::importer
