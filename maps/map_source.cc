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
  if (giving == Giving::kValues) return Through(kind, tables_[kind], out);
  return Through(kind,
                 giving == Giving::kCodes ? CharacterCodes(tables_[kind])
                                          : CharacterCodes(),
                 out);
}

std::optional<UndefinedCharacter> MapSource::Through(SegmentKind kind,
                                                     const TableValues& table,
                                                     ByteSink& out) const {
  MapConversion conversion(table, size_, out);
  Read(kind, conversion);
  return conversion.undefined();
}

}  // namespace mapper
