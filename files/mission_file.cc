/*
 * Reads map segments by position, with at most one piece of 64 KB in memory per cursor.
 * MissionReader turns a segment and map size into a file offset and hands out cursors, which fetch
 * their pieces through its ReadExactly. Cursors share the open file but keep their own offsets, so
 * their reads can be interleaved. They point back to the reader, which must stay in place and open
 * while they are used.
 */
#include "files/mission_file.h"

#include <algorithm>

#include "base/stop.h"

namespace mapper {

MissionReader::MissionReader(const std::string& name, Access access)
    : name_(name), file_(name, access) {}

void MissionReader::ReadExactly(std::uint64_t offset, char* data,
                                std::size_t size) {
  if (file_.ReadAt(offset, data, size) < size) {
    throw FileFailure("read", name_, 0);
  }
}

MapSize MissionReader::ReadSize() {
  char bytes[4];
  ReadExactly(kMapBlockOffset, bytes, sizeof bytes);
  return DecodeMapSize(std::string_view(bytes, sizeof bytes));
}

void MissionReader::RequireSegment(SegmentKind kind, MapSize size) {
  // Without hexagons there is no last value, and the offset below would fall before the segment.
  if (size.Hexagons() == 0) return;
  // Its last value is there only if every value before it is.
  char last[2];
  ReadExactly(SegmentOffset(kind, size) + 2 * size.Hexagons() - 2, last,
              sizeof last);
}

SegmentCursor MissionReader::Segment(SegmentKind kind, MapSize size) {
  return Segment(kind, size, size.Hexagons());
}

std::size_t MissionReader::HeldValues(SegmentKind kind, MapSize size) {
  const std::uint64_t start = SegmentOffset(kind, size);
  const std::uint64_t file_size = file_.Size();
  // The comparison keeps the unsigned subtraction from wrapping. Half a value does not count: 7
  // bytes hold 3.
  const std::uint64_t held = file_size > start ? (file_size - start) / 2 : 0;
  return static_cast<std::size_t>(
      std::min<std::uint64_t>(held, size.Hexagons()));
}

SegmentCursor MissionReader::Segment(SegmentKind kind, MapSize size,
                                     std::size_t count) {
  return SegmentCursor(*this, SegmentOffset(kind, size), count);
}

void MissionReader::Close() { file_.Close(); }

MapSize ReadMapSize(const std::string& mission_name,
                    MissionReader::Access access) {
  CheckFilePresent(mission_name);
  if (access == MissionReader::Access::kReadWrite) {
    CheckWritable(mission_name, "open");
  }
  MissionReader reader(mission_name, MissionReader::Access::kRead);
  const MapSize size = reader.ReadSize();
  reader.Close();
  CheckMapSize(size, mission_name);
  return size;
}

SegmentCursor::SegmentCursor(MissionReader& mission, std::uint64_t offset,
                             std::size_t hexagons)
    : mission_(&mission), offset_(offset), unread_(hexagons) {}

void SegmentCursor::ReadPiece() {
  constexpr std::size_t kPieceHexagons = 1 << 15;  // 64 KB
  // A segment of 37500 hexagons comes as 32768 and then 4732. Later pieces are never larger, so
  // the first buffer serves them all.
  const std::size_t hexagons = std::min(kPieceHexagons, unread_);
  const std::size_t size = 2 * hexagons;
  if (size > piece_size_) {
    piece_ = std::make_unique_for_overwrite<char[]>(size);
    piece_size_ = size;
  }
  mission_->ReadExactly(offset_, piece_.get(), size);
  offset_ += size;
  unread_ -= hexagons;
  next_ = piece_.get();
  end_ = next_ + size;
}

void SegmentCursor::Next(std::span<std::int16_t> values) {
  while (!values.empty()) {
    // The caller must not ask for more than the segment has: with nothing unread, no piece would
    // come and the loop could not advance.
    if (next_ == end_) ReadPiece();
    const std::size_t count =
        std::min(values.size(), static_cast<std::size_t>(end_ - next_) / 2);
    // A loop the compiler turns into a few wide copies.
    for (std::size_t k = 0; k < count; ++k) {
      values[k] = DecodeValue(next_ + 2 * k);
    }
    next_ += 2 * count;
    values = values.subspan(count);
  }
}

}  // namespace mapper
