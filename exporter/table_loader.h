#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/console.h"
#include "common/map_block.h"
#include "common/translation_table.h"

namespace mapper::exporter {

// Every value unassigned, every comment 40 blanks, the reserved codes marked.
TranslationTable FreshTable();

// The section a section line selects: the last of TERRAIN, OBJECT, VEHICLE
// (in this order) that occurs anywhere in it, or the current one if none.
SegmentKind SectionOfLine(std::string_view line, SegmentKind current);

// Fresh tables, filled from the table file when there is one, with a report
// of the entry counts or of the new table to come. An entry whose value
// columns hold no value stops the run before any file is written.
SegmentTables LoadTable(Console& console, const std::string& table_name);

}  // namespace mapper::exporter
