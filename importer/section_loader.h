#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/console.h"
#include "common/map_block.h"
#include "common/translation_table.h"

namespace mapper::importer {

// The tags that select the terrain, object and vehicle sections: a section
// line opens a section when it begins with "! START OF " and the tag.
inline constexpr std::array<std::string_view, 3> kSectionTags = {"TER", "OBJ",
                                                                 "VEH"};

// Sets the value of every character code.
void FillTable(TableValues& table, std::int16_t value);

// Stores the values of the first section that the segment's tag selects;
// codes without an entry line there keep their values. The file is read anew
// on every call, so the sections may stand in any order. An entry of that
// section whose value columns hold no value stops the run.
void LoadTableSection(Console& console, SegmentKind segment,
                      const std::string& table_name, TableValues& table);

}  // namespace mapper::importer
