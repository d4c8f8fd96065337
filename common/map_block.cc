/*
 * Finds and reads the map block of a mission file. ReadSize supplies the dimensions on which the
 * segment offsets depend, so it comes first, and a negative size has to be refused before Hexagons
 * is used. Segment then hands out a cursor that loads nothing until its first Next, which calls
 * ReadPiece whenever the piece in hand is used up. A cursor points to its MissionReader, which
 * must therefore stay alive and open while values are read.
 */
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

void MissionReader::ReadExactly(std::uint64_t offset, char* data,
                                std::size_t size) {
  if (file_.ReadAt(offset, data, size) < size) {
    throw FileFailure{"read", name_, 0};
  }
}

MapSize MissionReader::ReadSize() {
  unsigned char bytes[4];
  ReadExactly(kMapBlockOffset, reinterpret_cast<char*>(bytes), sizeof bytes);
  // Unsigned bytes keep the low one from being sign-extended: 0x2C 0x01 gives 300, and 0xFF 0xFF
  // gives -1.
  return MapSize{static_cast<std::int16_t>(bytes[0] | bytes[1] << 8),
                 static_cast<std::int16_t>(bytes[2] | bytes[3] << 8)};
}

namespace {

// With 10 x 20 hexagons the vehicle values start at 618 + 2 * 200 * 2 = 1418.
std::uint64_t SegmentOffset(SegmentKind kind, MapSize size) {
  return kSegmentsOffset +
         std::uint64_t{2} * size.Hexagons() * static_cast<std::size_t>(kind);
}

}  // namespace

void MissionReader::RequireSegment(SegmentKind kind, MapSize size) {
  // An empty segment has no last value; the offset below would land two bytes before its start.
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
  // A segment of 40000 hexagons comes as pieces of 32768 and 7232.
  const std::size_t hexagons = std::min(kPieceHexagons, unread_);
  piece_.resize(2 * hexagons);
  mission_->ReadExactly(offset_, piece_.data(), piece_.size());
  offset_ += piece_.size();
  unread_ -= hexagons;
  next_ = piece_.data();
  end_ = next_ + piece_.size();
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
