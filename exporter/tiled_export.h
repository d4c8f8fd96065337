#pragma once

#include <string>
#include <vector>

#include "files/mission_file.h"
#include "files/output_batch.h"
#include "files/palette_names.h"
#include "files/run_lock.h"
#include "format/tiled_map_writer.h"
#include "format/translation_table.h"
#include "run/file_names.h"

namespace mapper::exporter {

// The Tiled map of an export and the campaign palette that every map of
// the table shares: its tileset files and their images, rebuilt from the
// table each run and written only where their bytes change, so that an
// unchanged one is left as it is. The images' folder is made where there
// is none, and removed again unless the run goes through.
class TiledExport {
 public:
  // Takes the designer's parts of the map it replaces, unless painting
  // not yet imported is there and is not to be discarded; then draws the
  // palette's files and compares them with those on disk. Each that
  // changes is checked as the other outputs are, and refused where it is
  // the mission or another output under another name, before anything is
  // written. The tileset files are locked with the run's other outputs
  // (lock), and stand there for the images, which are not locked one by
  // one: that would be hundreds of lock files a run.
  TiledExport(const TiledFileNames& names, const PaletteNames& palette,
              const std::string& mission, const RunLock& lock,
              const SegmentTables& tables, MissionReader& mission_file,
              MapSize size, Layout layout, bool discard_painting);

  // The map and the palette's files that change into the run's set of
  // outputs; the mission still open.
  void Write(MissionReader& mission_file, OutputBatch& outputs) const;
  // Once the set is in place: the images an older export made for the map
  // alone (one per character, in the map's own folder BASE.tiles), found
  // before anything was written, removed, and that folder too where they
  // were all it held; the palette's folder kept.
  void Finish();

 private:
  // A folder the run made, removed again unless it is kept; after the
  // outputs' staged files, which are destroyed first.
  struct MadeFolder {
    MadeFolder() = default;
    MadeFolder(const MadeFolder&) = delete;
    MadeFolder& operator=(const MadeFolder&) = delete;
    ~MadeFolder();
    std::string name;  // empty unless the run made it
  };
  struct PaletteFile {
    std::string name;
    std::string bytes;
  };

  TiledFileNames names_;
  TiledMapLayout layout_;
  // The palette's files whose bytes change: tileset files, then images.
  std::vector<PaletteFile> changed_;
  // The images of an older export in the map's own folder; they stand
  // under the map's lock.
  std::vector<std::string> older_images_;
  MadeFolder made_folder_;
};

}  // namespace mapper::exporter
