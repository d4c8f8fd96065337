#pragma once

#include <string>

#include "format/segment.h"

namespace mapper {

// Stop a run before it reads the maps in one form where the designer's newer
// work stands beside them in another, which the run would pass over without
// a word.

// Tiled's XML map (base.tmx) newer than the Tiled map read (base.tmj), or in
// its place.
void RefuseNewerXmlForm(const std::string& tiled_name);

// A Tiled map of the ASCII maps' base, either form, newer than each of them.
// Without one, or without the maps, the maps are read as always.
void RefuseNewerTiledMap(const PerSegment<std::string>& ascii);

}  // namespace mapper
