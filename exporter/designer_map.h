#pragma once

#include <string>

#include "files/mission_file.h"
#include "format/tiled_kept_parts.h"
#include "format/translation_table.h"

namespace mapper::exporter {

// The Tiled map an export replaces, which is the designer's: what of it the
// export keeps (none where there is no map). Refuses, before anything is
// written, a map holding painting not yet imported: a segment cell that
// differs from the mission and from what the last export wrote there, as
// its layer's record tells; where a layer's record does not match its
// cells, or it has none (a map of an older export), every cell that
// differs from the mission counts, since which of them the designer
// painted cannot be told. Refuses a map that cannot be read as well. With
// `discard_painting` neither is refused: the painting is written over, an
// unreadable map replaced whole.
// The tilesets the export writes anew are the segments' (ReadTiledKeptParts),
// palette_files the palette's tileset files as the map names them.
TiledKeptParts KeepDesignerParts(const std::string& map_name,
                                 MissionReader& mission, MapSize size,
                                 const SegmentTables& tables,
                                 bool discard_painting,
                                 const PerSegment<std::string>& palette_files);

}  // namespace mapper::exporter
