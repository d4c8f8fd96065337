#pragma once

#include "files/run_lock.h"
#include "maps/map_source.h"
#include "run/file_names.h"
#include "viewer/map_picture.h"

namespace mapper::viewer {

// The mission's segments as the file holds them, read and checked as the
// export reads them, with the characters and comments of the table, read as
// the import reads it, where there is one.
MapPicture ReadMissionPicture(const FileNames& names);

// The maps opened and converted as the import converts them, the table read
// once as the import reads it, and compared with the mission as its dry run
// compares them. A character without a value does not stop the reading: its
// hexagon is marked, and the rest is read on. The run's lock is the maps'.
MapPicture ReadImportPicture(const FileNames& names, MapSource& maps,
                             const RunLock& run_lock);

}  // namespace mapper::viewer
