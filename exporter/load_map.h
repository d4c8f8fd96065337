#pragma once

#include "files/mission_file.h"
#include "screen/console.h"

namespace mapper::exporter {

// Reads the map size of the mission file and checks that the file holds the
// whole block, with the progress texts; the progress row stays open for the
// table loader to overwrite. The segments are read later, where they are
// used, from the same open file.
MapSize LoadMap(Console& console, MissionReader& mission);

}  // namespace mapper::exporter
