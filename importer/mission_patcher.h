#pragma once

#include <string>

#include "files/staged_file.h"
#include "format/map_block.h"
#include "screen/console.h"

namespace mapper::importer {

// The mission file is replaced by a copy that differs only in the map
// block. Until the copy is complete the original stays as it was.

// Where the copy is made: elsewhere where replacing the mission file would
// change its identity, as it has other names, or cannot be done, as its
// folder takes no new file or lets only the file's owner replace it; then
// the new block is written into the file itself, once complete.
// The mission file is given open for reading.
StagedFile::Place MissionCopyPlace(const std::string& mission_name,
                                   const SystemFile& mission);

// Starts the copy with every byte before the segments, and the size words;
// the three segments' values go into it next, in their order.
void StartMissionCopy(SystemFile& mission, MapSize size, StagedFile& copy);

// Completes the copy once it holds the segments, with one progress row per
// segment, and replaces the mission file by it or writes its block into it.
// A file that ended inside the block ends right after it. The mission file
// is read to its end and closed before it is written.
void PatchMissionFile(Console& console, SystemFile& mission, MapSize size,
                      StagedFile& copy);

}  // namespace mapper::importer
