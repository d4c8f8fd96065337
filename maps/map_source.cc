#include "maps/map_source.h"

namespace mapper {

void MapSource::Open(MapSize size, const PerSegment<TableValues>& tables,
                     const RunLock* run_lock) {
  size_ = size;
  tables_ = tables;
  run_lock_ = run_lock;
  Opened();
}

std::optional<UndefinedCharacter> MapSource::Convert(SegmentKind kind,
                                                     Giving giving,
                                                     ByteSink& out) const {
  MapConversion conversion(tables_[kind], size_, out, giving);
  Read(kind, conversion);
  return conversion.undefined();
}

}  // namespace mapper
