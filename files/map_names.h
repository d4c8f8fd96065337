#pragma once

#include <string>
#include <string_view>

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

// The Tiled map of a map base, and the folder beside it where exports
// before the campaign palette (palette_names.h) put its tile images.
struct TiledFileNames {
  std::string map;    // base + ".tmj"
  std::string tiles;  // base + ".tiles"
};

inline TiledFileNames TiledNames(std::string_view base) {
  return {std::string(base) + ".tmj", std::string(base) + ".tiles"};
}

}  // namespace mapper
