#pragma once

#include <string>

#include "format/translation_table.h"

namespace mapper {

// Each section of the table file, read once, as the import reads it: codes
// without an entry are kUnassignedCode, with a blank comment. Every program
// that converts maps reads its table so, and only so.
SegmentTables LoadTables(const std::string& table_name);

}  // namespace mapper
