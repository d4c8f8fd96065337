#pragma once

#include <string_view>

#include "format/segment.h"
#include "format/translation_table.h"

namespace mapper {

// The section a section line selects: the last of TERRAIN, OBJECT, VEHICLE
// (in this order) that occurs anywhere in it, or the current one if none.
SegmentKind SectionOfLine(std::string_view line, SegmentKind current);

// Fresh tables filled from the text of a table file. Value columns that hold
// no value are refused (a Refusal that names the table as given, the line
// and the section), before any file is written.
SegmentTables ReadTable(std::string_view contents, std::string_view table_name);

// How many characters of each segment's table stand for a value.
PerSegment<int> EntryCounts(const SegmentTables& tables);

}  // namespace mapper
