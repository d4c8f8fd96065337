#pragma once

#include <optional>
#include <string>
#include <vector>

#include "drawing/hex_geometry.h"
#include "files/mission_file.h"
#include "files/output_batch.h"
#include "files/run_lock.h"
#include "format/tiled_map_writer.h"
#include "format/translation_table.h"
#include "run/file_names.h"

namespace mapper::exporter {

// The Tiled map of an export and its tile images, one for each character
// of the table (as discovery left it): the images' folder made where there
// is none, and removed again unless the run goes through.
class TiledExport {
 public:
  // Takes the designer's parts of the map it replaces, unless painting
  // not yet imported is there and is not to be discarded, and the images'
  // names: the folder made, the images locked for the run and every one of
  // them checked as the other outputs are, before anything is written.
  TiledExport(const TiledFileNames& names, const std::string& mission,
              const SegmentTables& tables, MissionReader& mission_file,
              MapSize size, Layout layout, bool discard_painting);

  // The map and the images into the run's set of outputs; the mission
  // still open.
  void Write(MissionReader& mission_file, const SegmentTables& tables,
             OutputBatch& outputs) const;
  // Once the set is in place: the images of characters the table no longer
  // has removed, the images' locks released, the folder kept.
  void Finish();

 private:
  // A folder the run made, removed again unless it is kept; after the
  // images' lock files, which are destroyed first.
  struct MadeFolder {
    MadeFolder() = default;
    MadeFolder(const MadeFolder&) = delete;
    MadeFolder& operator=(const MadeFolder&) = delete;
    ~MadeFolder();
    std::string name;  // empty unless the run made it
  };

  TiledFileNames names_;
  HexGeometry geometry_;
  TiledMapLayout layout_;
  std::vector<std::string> images_;     // in the order of the tiles
  std::vector<std::string> leftovers_;  // images no tile names any more
  MadeFolder made_folder_;
  std::optional<RunLock> lock_;
};

}  // namespace mapper::exporter
