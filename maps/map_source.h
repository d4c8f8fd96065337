#pragma once

#include <optional>
#include <string>
#include <vector>

#include "files/run_lock.h"
#include "format/byte_sink.h"
#include "format/layout.h"
#include "format/map_block.h"
#include "format/map_conversion.h"
#include "format/segment.h"
#include "format/translation_table.h"
#include "screen/console.h"

namespace mapper {

// Where an import, its dry run and the picture get the maps' characters,
// whatever kind of file holds them: each segment's characters converted
// through the table, as a map's characters are (MapConversion), or values
// the map gives without a character. The kinds are in map_kinds.cc; callers
// never name one.
class MapSource {
 public:
  // What a conversion gives each hexagon: its value, stopping at the first
  // character without one (the import); its value and its character's code,
  // stopping where the import would (the dry run); or the value and code of
  // every hexagon (the picture, which marks the characters without a value).
  using Giving = MapConversion::Giving;

  virtual ~MapSource() = default;

  // The files it reads, in the order the screen names them.
  virtual std::vector<std::string> Files() const = 0;
  // Whether any of them exists.
  virtual bool Present() const = 0;
  // Stops the run where the designer's newer work stands beside the files in
  // another form, which reading them would pass over without a word.
  virtual void RefuseNewerForm() const = 0;
  // Before the segments: the mission's size and the tables the import
  // converts through, which every segment is then read against; reads and
  // checks what the segments need. With the run's lock, a further file the
  // source names (a Tiled map's tileset file) that the run writes is
  // refused.
  void Open(MapSize size, const PerSegment<TableValues>& tables,
            const RunLock* run_lock = nullptr);
  // After Open: a row on what the files hold that the reading leaves alone,
  // if they hold any such thing.
  virtual void TellLeftAlone(Console& /*console*/) const {}
  // After Open: the layout the files state, if they state one.
  virtual std::optional<Layout> StatedLayout() const { return std::nullopt; }
  // Reads the segment once and converts its hexagons into the sink; a
  // segment of fewer hexagons than the map needs is refused. Gives the
  // first character without a value, if any.
  std::optional<UndefinedCharacter> Convert(SegmentKind kind, Giving giving,
                                            ByteSink& out) const;
  // The same for every segment, each into its sink, in the segments' order:
  // one segment's hexagons all come before the next one's, so that the
  // sinks may be one. The files are read as few times as their form lets.
  PerSegment<std::optional<UndefinedCharacter>> ConvertEach(
      Giving giving, const PerSegment<ByteSink*>& out) const;

 protected:
  // One reading of the hexagons of the segments given a conversion into
  // it, each segment to its end before the next one's begins.
  virtual void Read(const PerSegment<MapConversion*>& conversions) const = 0;
  // What Open reads of the files; the ASCII maps need nothing.
  virtual void Opened() {}

  MapSize size() const { return size_; }
  const TableValues& table(SegmentKind kind) const { return tables_[kind]; }
  const RunLock* run_lock() const { return run_lock_; }

 private:
  MapSize size_;
  PerSegment<TableValues> tables_;
  const RunLock* run_lock_ = nullptr;
};

}  // namespace mapper
