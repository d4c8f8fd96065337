#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "format/segment.h"
#include "format/translation_table.h"

namespace mapper {

// Where a section's reading starts from: codes its section gives no entry
// keep this value (kUnassignedCode for a run's table).
void FillTable(TableValues& table, std::int16_t value);

// Stores the values of the first section of the table file's lines (from
// TableFileLines, split once for all sections) that the segment's tag
// selects (a section line that begins with "! START OF " and the tag); codes
// without an entry line there keep their values, and the sections may stand
// in any order. An entry of that section whose value columns hold no value
// is refused, naming the table as given.
void ReadTableSection(std::span<const std::string_view> lines,
                      SegmentKind segment, std::string_view table_name,
                      TableValues& table);

}  // namespace mapper
