#pragma once

#include <string>

#include "format/segment.h"

namespace mapper {

// Stops a run before it reads the maps in one form where the designer's
// newer work stands beside them in another, which the run would pass over
// without a word: Tiled's XML map (base.tmx) newer than the Tiled map read
// (base.tmj) or in its place; a Tiled map, either form, newer than the
// ASCII maps read without --tiled. Without a Tiled map the ASCII maps are
// read as always.
void RefuseNewerForm(const PerSegment<std::string>& ascii,
                     const std::string& tiled_name, bool tiled);

}  // namespace mapper
