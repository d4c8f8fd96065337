/*
 * Holds what the kinds of map share: the size, the tables and the lock from Open, and the building
 * of conversions around the Read each kind supplies. Open has to come before Convert and
 * ConvertEach, which use the stored size and tables.
 */
#include "maps/map_source.h"

namespace mapper {

void MapSource::Open(MapSize size, const PerSegment<TableValues>& tables,
                     const RunLock* run_lock) {
  size_ = size;
  tables_ = tables;
  run_lock_ = run_lock;
  // Called last, because a kind of map may use the size, the tables and the lock while it opens.
  Opened();
}

std::optional<UndefinedCharacter> MapSource::Convert(SegmentKind kind,
                                                     Giving giving,
                                                     ByteSink& out) const {
  MapConversion conversion(tables_[kind], size_, out, giving);
  // The braces set every pointer to null, so Read takes up only the segment set below.
  PerSegment<MapConversion*> conversions{};
  conversions[kind] = &conversion;
  Read(conversions);
  return conversion.undefined();
}

PerSegment<std::optional<UndefinedCharacter>> MapSource::ConvertEach(
    Giving giving, const PerSegment<ByteSink*>& out) const {
  // The conversions are built in place and stay there, so the pointers to them hold throughout
  // Read.
  PerSegment<std::optional<MapConversion>> conversions;
  PerSegment<MapConversion*> reading{};
  for (const SegmentKind kind : kSegmentKinds) {
    reading[kind] =
        &conversions[kind].emplace(tables_[kind], size_, *out[kind], giving);
  }
  Read(reading);
  // Collected after Read, when every conversion has seen its hexagons.
  PerSegment<std::optional<UndefinedCharacter>> undefined;
  for (const SegmentKind kind : kSegmentKinds) {
    undefined[kind] = conversions[kind]->undefined();
  }
  return undefined;
}

}  // namespace mapper
