#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/console.h"
#include "common/translation_table.h"

namespace mapper::importer {

// The tags that select the terrain, object and vehicle sections: a section
// line opens a section when it begins with "! START OF " and the tag.
inline constexpr std::array<std::string_view, 3> kSectionTags = {"TER", "OBJ",
                                                                 "VEH"};

// Sets the value of every character code.
void FillTable(TableValues& table, std::int16_t value);

// The value of an entry's value columns: leading blanks, an optional sign,
// then decimal digits or "$" and hexadecimal digits up to the last column;
// anything else, a blank after the number included, gives 0.
std::int16_t ValueOfField(std::string_view field);

// Stores the values of the first section that the tag selects; codes without
// an entry line there keep their values. The file is read anew on every call,
// so the sections may stand in any order.
void LoadTableSection(Console& console, std::string_view section_tag,
                      const std::string& table_name, TableValues& table);

}  // namespace mapper::importer
