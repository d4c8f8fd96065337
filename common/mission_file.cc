/*
 * Reads a mission file's map size and its segments through one open SystemFile, treating a short
 * read as a failure. A cursor fetches its pieces through the reader's ReadExactly, so the reader
 * must outlive it and stay open while values are read.
 */
#include "common/mission_file.h"

#include <algorithm>

#include "common/stop.h"

namespace mapper {

MissionReader::MissionReader(const std::string& name, Access access)
    : name_(name), file_(name, access) {}

void MissionReader::ReadExactly(std::uint64_t offset, char* data,
                                std::size_t size) {
  if (file_.ReadAt(offset, data, size) < size) {
    // Error number 0 stands for a file that ended early, not for a failed system call.
    throw FileFailure("read", name_, 0);
  }
}

MapSize MissionReader::ReadSize() {
  char bytes[4];
  ReadExactly(kMapBlockOffset, bytes, sizeof bytes);
  return DecodeMapSize(std::string_view(bytes, sizeof bytes));
}

void MissionReader::RequireSegment(SegmentKind kind, MapSize size) {
  if (size.Hexagons() == 0) return;
  // Its last value is there only if every value before it is.
  char last[2];
  ReadExactly(SegmentOffset(kind, size) + 2 * size.Hexagons() - 2, last,
              sizeof last);
}

SegmentCursor MissionReader::Segment(SegmentKind kind, MapSize size) {
  return SegmentCursor(*this, SegmentOffset(kind, size), size.Hexagons());
}

void MissionReader::Close() { file_.Close(); }

SegmentCursor::SegmentCursor(MissionReader& mission, std::uint64_t offset,
                             std::size_t hexagons)
    : mission_(&mission), offset_(offset), unread_(hexagons) {}

void SegmentCursor::ReadPiece() {
  constexpr std::size_t kPieceHexagons = 1 << 15;  // 64 KB
  const std::size_t hexagons = std::min(kPieceHexagons, unread_);
  piece_.resize(2 * hexagons);
  mission_->ReadExactly(offset_, piece_.data(), piece_.size());
  // Offset and count move only after ReadExactly has succeeded, so they describe what follows the
  // piece in hand.
  offset_ += piece_.size();
  unread_ -= hexagons;
  next_ = piece_.data();
  end_ = next_ + piece_.size();
}

}  // namespace mapper
