/*
 * Resolves the source against the map's folder and decides by the kind of file found there.
 */
#include "files/tileset_file.h"

#include "files/file_access.h"
#include "format/tiled_json_walk.h"

namespace mapper {

std::optional<std::string> TilesetFileName(const std::string& map_name,
                                           const std::string& source) {
  const std::string name = NameIn(FolderOf(map_name), source);
  const FileKind kind = KindOf(name);
  // Tested first, since the check below would refuse a missing file as not regular.
  if (kind == FileKind::kAbsent) return std::nullopt;
  if (kind != FileKind::kRegular) {
    RefuseTiled("Tiled map " + map_name,
                ": its tileset file " + source + " is not a regular file.");
  }
  return name;
}

}  // namespace mapper
