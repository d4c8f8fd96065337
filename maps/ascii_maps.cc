/*
 * Reads the maps from one ASCII file per segment. The names come from the map base or from the
 * caller, and the conversions passed to Read decide which files are opened. Each file is fed to
 * its conversion block by block until that has enough, and a file that ends too early is refused.
 */
#include "maps/ascii_maps.h"

#include <algorithm>

#include "base/stop.h"
#include "files/file_access.h"
#include "files/file_blocks.h"
#include "files/map_names.h"
#include "maps/newer_form.h"

namespace mapper {

std::unique_ptr<MapSource> AsciiMaps::Of(std::string_view base) {
  return std::make_unique<AsciiMaps>(MapFileNames(base));
}

std::vector<std::string> AsciiMaps::Files() const {
  return {names_.begin(), names_.end()};
}

bool AsciiMaps::Present() const {
  // One file that exists is enough; a missing one among the three shows up only when it is read.
  return std::any_of(names_.begin(), names_.end(), [](const std::string& name) {
    return KindOf(name) != FileKind::kAbsent;
  });
}

void AsciiMaps::RefuseNewerForm() const { RefuseNewerTiledMap(names_); }

void AsciiMaps::Read(const PerSegment<MapConversion*>& conversions) const {
  for (const SegmentKind kind : kSegmentKinds) {
    // A null conversion means that the segment is not wanted, so its file is not even opened.
    if (conversions[kind] != nullptr) ReadMap(names_[kind], *conversions[kind]);
  }
}

void AsciiMaps::ReadMap(const std::string& map_name,
                        MapConversion& conversion) const {
  FileBlocks blocks(map_name);
  // Reading stops at the hexagons the map needs, however many lines follow.
  while (!conversion.complete()) {
    const std::string_view block = blocks.Next();
    // An empty block marks the end of the file.
    if (block.empty()) break;
    conversion.Feed(block);
  }
  conversion.Finish();
  // Checked only after Finish, when the conversion has been told that no more input comes.
  if (!conversion.complete()) {
    throw Refusal(ShortMapMessage(map_name, conversion.hexagons(), size()));
  }
}

}  // namespace mapper
