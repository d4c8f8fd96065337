/*
 * Builds each segment's tiles in a map keyed by id and then moves them out in key order. The first
 * tile added for an id stays, so the order of adding decides which one a value gets: table entries
 * by ascending code, then the known units.
 */
#include "exporter/palette.h"

#include <cstdint>
#include <map>
#include <string>

#include "files/palette_names.h"
#include "format/cp437.h"
#include "format/unit_description.h"

namespace mapper::exporter {

PerSegment<std::vector<TiledTileEntry>> PaletteTiles(
    const SegmentTables& tables, std::string_view images_in_tilesets) {
  PerSegment<std::vector<TiledTileEntry>> tiles;
  for (const SegmentKind kind : kSegmentKinds) {
    const TranslationTable& table = tables[kind];
    std::map<std::uint16_t, TiledTileEntry> by_id;
    const auto add = [&](std::int16_t value, unsigned char code,
                         std::string comment) {
      // Ids are unsigned, so value -1 becomes 65535 and sorts last instead of first.
      const auto id = static_cast<std::uint16_t>(value);
      by_id.try_emplace(id,
                        TiledTileEntry{value, code, std::move(comment),
                                       std::string(images_in_tilesets) + "/" +
                                           PaletteImageName(kind, id)});
    };
    // Lowest code first, which a value's tile keeps.
    for (int code = 1; code <= 255; ++code) {
      if (!StandsForValue(table.values[code])) continue;
      add(table.values[code], static_cast<unsigned char>(code),
          TrimmedUtf8(table.comments[code].Text()));
    }
    if (kind == SegmentKind::kVehicle) {
      // Code 0 marks a tile without a character; a unit the table already holds keeps the table's
      // character and comment.
      for (const UnitCode unit : KnownUnits()) add(unit, 0, DescribeUnit(unit));
    }
    for (auto& [id, tile] : by_id) tiles[kind].push_back(std::move(tile));
  }
  return tiles;
}

}  // namespace mapper::exporter
