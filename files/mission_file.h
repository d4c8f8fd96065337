#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "files/file_access.h"
#include "format/map_block.h"

namespace mapper {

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
  // How many of the segment's values the file holds: fewer than the map's
  // hexagons where the file ends inside the block.
  std::size_t HeldValues(SegmentKind kind, MapSize size);
  // The segment's first `count` values, no more than the file holds.
  SegmentCursor Segment(SegmentKind kind, MapSize size, std::size_t count);
  std::uint64_t FileSize() const { return file_.Size(); }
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
    const std::int16_t value = DecodeValue(next_);
    next_ += 2;
    return value;
  }
  // The values of the next values.size() hexagons.
  void Next(std::span<std::int16_t> values);

 private:
  friend class MissionReader;
  SegmentCursor(MissionReader& mission, std::uint64_t offset,
                std::size_t hexagons);
  void ReadPiece();

  MissionReader* mission_;
  std::uint64_t offset_;           // of the next piece in the file
  std::size_t unread_;             // hexagons after the piece in hand
  std::unique_ptr<char[]> piece_;  // not cleared first: read over at once
  std::size_t piece_size_ = 0;
  const char* next_ = nullptr;
  const char* end_ = nullptr;
};

// The map size of the named mission file, which must be present; a negative
// size is refused. The file is only read; where the run will write it
// (kReadWrite), one the run could not write is refused first, as opening it
// for writing would be, before anything else is read.
MapSize ReadMapSize(const std::string& mission_name,
                    MissionReader::Access access);

}  // namespace mapper
