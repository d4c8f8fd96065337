#pragma once

#include <string>

#include "common/console.h"
#include "common/map_block.h"

namespace mapper::exporter {

// Reads the map block of the mission file, with its progress texts; the
// progress row stays open for the table loader to overwrite.
MapBlock LoadMap(Console& console, const std::string& mission_name);

}  // namespace mapper::exporter
