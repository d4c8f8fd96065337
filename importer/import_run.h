#pragma once

#include <span>
#include <string_view>

#include "screen/console.h"
#include "run/file_names.h"
#include "format/map_block.h"
#include "format/translation_table.h"

namespace mapper::importer {

// The importer's steps, in their fixed order: every file is read and every
// character converted before the mission file is replaced.
void RunImport(Console& console, std::span<const std::string_view> arguments);

}  // namespace mapper::importer
