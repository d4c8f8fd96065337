#pragma once

#include <string_view>
#include <vector>

#include "format/tiled_tileset_writer.h"
#include "format/translation_table.h"

namespace mapper::exporter {

// The tiles of the campaign palette's tileset files, rebuilt from the table
// each run, in ascending id: every value of each section, with its lowest
// character and that entry's comment; for the vehicles, besides, every unit
// the game describes that the table does not hold, a value-only tile whose
// comment describes it. Each tile's image is in the palette's folder as the
// tileset files name it (images_in_tilesets).
PerSegment<std::vector<TiledTileEntry>> PaletteTiles(
    const SegmentTables& tables, std::string_view images_in_tilesets);

}  // namespace mapper::exporter
