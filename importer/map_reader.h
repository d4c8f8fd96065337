#pragma once

#include <string>

#include "common/byte_sink.h"
#include "common/console.h"
#include "common/map_block.h"
#include "common/translation_table.h"

namespace mapper::importer {

// A map file gives the hexagons in order: each line its characters, filled up
// with blanks to the width, and the lines follow one another, so a line
// longer than the width moves every later hexagon on. Characters beyond
// width x height are dropped; a file that yields fewer stops the run, exit
// status 1. Map files are read a block at a time, never held whole.

// Checks that the map file is there and yields the hexagons the map needs.
void CheckAsciiMap(Console& console, const std::string& map_name, MapSize size);

// Reads the map file again and writes the value of every hexagon's character
// to the sink, as a 16-bit little-endian word. The first character without
// one stops the run with an explanation, after a key press, exit status 1;
// the table name is only shown there.
void ConvertSegment(Console& console, const TableValues& table,
                    const std::string& map_name, MapSize size,
                    const std::string& table_name, ByteSink& sink);

}  // namespace mapper::importer
