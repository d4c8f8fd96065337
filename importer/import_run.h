#pragma once

#include <span>
#include <string_view>

#include "format/map_block.h"
#include "format/translation_table.h"
#include "run/file_names.h"
#include "screen/console.h"

namespace mapper::importer {

// The importer's steps, in their fixed order: every file is read and every
// character converted before the mission file is replaced.
void RunImport(Console& console, std::span<const std::string_view> arguments);

}  // namespace mapper::importer
