#pragma once

#include <optional>
#include <string>

namespace mapper {

// The file of a tileset that the Tiled map map_name names as source, which
// is relative to the map's folder: nothing where there is no such file. One
// that is not a regular file is refused before anything opens it, since a
// pipe would hold the run up.
std::optional<std::string> TilesetFileName(const std::string& map_name,
                                           const std::string& source);

}  // namespace mapper
