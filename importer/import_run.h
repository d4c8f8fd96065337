#pragma once

#include <span>
#include <string_view>

#include "format/map_block.h"
#include "format/translation_table.h"
#include "maps/map_kinds.h"
#include "run/file_names.h"
#include "screen/console.h"

namespace mapper::importer {

// A real import, or a dry run that reports what it would change and writes
// nothing.
enum class ImportMode { kWrite, kDryRun };

// The importer's steps, in their fixed order: every file is read and every
// character converted before the mission file is replaced. The arguments
// are the names of the command line; the options given choose the kind of
// the maps.
void RunImport(Console& console, std::span<const std::string_view> arguments,
               ImportMode mode, const OptionGiven& given);

}  // namespace mapper::importer
