#pragma once

#include <string>

#include "format/translation_table.h"

namespace mapper {

// Each section of the table file, read once, as the import reads it: codes
// without an entry are kUnassignedCode. Every program that converts maps
// reads its table so, and only so.
PerSegment<TableValues> LoadTables(const std::string& table_name);
// The same, with the entries' comments (blank without an entry), for a
// legend.
SegmentTables LoadTablesWithComments(const std::string& table_name);

}  // namespace mapper
