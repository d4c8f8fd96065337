#pragma once

#include <optional>
#include <string>
#include <vector>

#include "format/byte_sink.h"
#include "format/map_block.h"
#include "format/map_conversion.h"
#include "format/segment.h"
#include "format/translation_table.h"
#include "screen/console.h"

namespace mapper {

// Where an import, its dry run and the picture get the maps' characters,
// whatever kind of file holds them: each segment's characters converted
// through a table, as a map's characters are (MapConversion).
class MapSource {
 public:
  virtual ~MapSource() = default;

  // The files it reads, in the order the screen names them.
  virtual std::vector<std::string> Files() const = 0;
  // Whether any of them exists.
  virtual bool Present() const = 0;
  // Before the segments: reads what they need, checked against the
  // mission's size and the tables the import converts through. The ASCII
  // maps need nothing.
  virtual void Open(MapSize /*size*/,
                    const PerSegment<TableValues>& /*tables*/) {}
  // After Open: a row on what the files hold that the reading leaves alone,
  // if they hold any such thing.
  virtual void TellLeftAlone(Console& /*console*/) const {}
  // Reads the segment once and converts its characters through the table
  // into the sink; a segment of fewer hexagons than the map needs is
  // refused. Gives the first character without a value, if any.
  virtual std::optional<UndefinedCharacter> Convert(SegmentKind kind,
                                                    const TableValues& table,
                                                    MapSize size,
                                                    ByteSink& values) const = 0;
};

// The ASCII maps: a file of characters for each segment, read a block at a
// time.
class AsciiMaps final : public MapSource {
 public:
  explicit AsciiMaps(const PerSegment<std::string>& names) : names_(names) {}

  std::vector<std::string> Files() const override;
  bool Present() const override;
  std::optional<UndefinedCharacter> Convert(SegmentKind kind,
                                            const TableValues& table,
                                            MapSize size,
                                            ByteSink& values) const override;

 private:
  PerSegment<std::string> names_;
};

}  // namespace mapper
