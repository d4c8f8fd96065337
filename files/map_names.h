#pragma once

#include <string>
#include <string_view>

#include "files/file_access.h"
#include "format/segment.h"

namespace mapper {

// The ASCII maps of a map base: base + ".TER", ".OBJ", ".VEH".
inline PerSegment<std::string> MapFileNames(std::string_view base) {
  PerSegment<std::string> names;
  for (SegmentKind kind : kSegmentKinds) {
    names[kind] = std::string(base) + std::string(Traits(kind).extension);
  }
  return names;
}

// The Tiled map of a map base, and the folder of its tile images beside it.
struct TiledFileNames {
  std::string map;    // base + ".tmj"
  std::string tiles;  // base + ".tiles"
  // The folder as the map names it, relative to the map's own folder.
  std::string tiles_in_map;
};

inline TiledFileNames TiledNames(std::string_view base) {
  const std::size_t folder_end = base.find_last_of(kNameSeparators);
  const std::string_view own =
      folder_end == std::string_view::npos ? base : base.substr(folder_end + 1);
  return {std::string(base) + ".tmj", std::string(base) + ".tiles",
          std::string(own) + ".tiles"};
}

}  // namespace mapper
