#include "maps/map_source.h"

namespace mapper {

void MapSource::Open(MapSize size, const PerSegment<TableValues>& tables) {
  size_ = size;
  tables_ = tables;
  Opened();
}

std::optional<UndefinedCharacter> MapSource::Convert(SegmentKind kind,
                                                     Giving giving,
                                                     ByteSink& out) const {
  const TableValues through = giving == Giving::kValues ? tables_[kind]
                              : giving == Giving::kCodes
                                  ? CharacterCodes(tables_[kind])
                                  : CharacterCodes();
  MapConversion conversion(through, size_, out);
  Read(kind, conversion);
  return conversion.undefined();
}

}  // namespace mapper
