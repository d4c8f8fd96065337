#pragma once

#include <array>
#include <string>

#include "common/console.h"
#include "common/map_block.h"

namespace mapper::importer {

// The map size of the mission file. The file is opened for reading and
// writing, so that one the patch could not replace is refused before
// anything else is read; a negative size is refused too.
MapSize ReadMapSize(Console& console, const std::string& mission_name);

// Replaces the mission file by a copy that differs only in the map block:
// the size words and the three segments of width x height values each, with
// one progress row per segment. A
// file that ended inside the block ends right after it. Until the copy is
// complete the original stays as it was.
void PatchMissionFile(Console& console, const std::string& mission_name,
                      MapSize size, const std::array<SegmentData, 3>& segments);

}  // namespace mapper::importer
