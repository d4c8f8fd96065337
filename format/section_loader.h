#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "format/segment.h"
#include "format/translation_table.h"

namespace mapper {

// Stores the values of the first section of the table file's lines (from
// TableFileLines, split once for all sections) that the segment's tag
// selects (a section line that begins with "! START OF " and the tag); codes
// without an entry line there keep their values, and the sections may stand
// in any order. An entry of that section whose value columns hold no value
// is refused, naming the table as given. Where comments are asked for, each
// entry's comment goes there too.
void ReadTableSection(std::span<const std::string_view> lines,
                      SegmentKind segment, std::string_view table_name,
                      TableValues& table,
                      std::vector<EntryComment>* comments = nullptr);

}  // namespace mapper
