#pragma once

#include <string>
#include <string_view>

#include "files/mission_file.h"
#include "files/output_batch.h"
#include "format/translation_table.h"
#include "screen/console.h"

namespace mapper::exporter {

// Writes a segment as an ASCII map, one character per hexagon and one line
// per map row, and shows it under the title with rulers and row numbers.
// Every code from 1 to 255 that stands for a hexagon's value is written for
// it, in ascending order.
void WriteAsciiMap(Console& console, const TableValues& values,
                   SegmentCursor segment, MapSize size,
                   const std::string& file_name, std::string_view title,
                   OutputBatch& outputs);

}  // namespace mapper::exporter
