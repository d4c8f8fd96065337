#pragma once

#include <string>

#include "common/console.h"
#include "common/map_block.h"
#include "common/translation_table.h"

namespace mapper::importer {

// The characters of one ASCII map in hexagon order; element 0 is hexagon 1.
using CharMap = std::string;

// Reads a map file: each line gives its characters, filled up with blanks to
// the width, and the lines follow one another, so a line longer than the
// width moves every later hexagon on. Characters beyond width x height are
// dropped; a file that yields fewer stops the run, exit status 1.
CharMap ReadAsciiMap(Console& console, const std::string& map_name,
                     MapSize size);

// The value of every character of the map. The first character without one
// stops the run with an explanation, after a key press, exit status 1; the
// table name is only shown there.
SegmentData ConvertSegment(Console& console, const TableValues& table,
                           const CharMap& char_map,
                           const std::string& table_name);

}  // namespace mapper::importer
