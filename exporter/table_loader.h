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

// The value of an entry's value columns: blanks read as zeros, a minus sign
// anywhere makes the number negative, and a text that is no number gives 0.
std::int16_t EntryValue(std::string_view value_text);

// Fresh tables, filled from the table file when there is one, with a report
// of the entry counts or of the new table to come.
SegmentTables LoadTable(Console& console, const std::string& table_name);

}  // namespace mapper::exporter
