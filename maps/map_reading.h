#pragma once

#include <optional>
#include <string>

#include "format/byte_sink.h"
#include "format/map_block.h"
#include "format/map_conversion.h"
#include "format/segment.h"
#include "format/translation_table.h"

namespace mapper {

// Each section of the table file, read once, as the import reads it: codes
// without an entry are kUnassignedCode.
PerSegment<TableValues> LoadTables(const std::string& table_name);

// Reads the map file once, a block at a time, and converts it into the
// sink; a file with fewer hexagons than the map needs is refused. Gives the
// first character without a value, if any.
std::optional<UndefinedCharacter> ConvertMap(const std::string& map_name,
                                             const TableValues& table,
                                             MapSize size, ByteSink& values);

}  // namespace mapper
