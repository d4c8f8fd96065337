#pragma once

#include <span>
#include <string_view>

#include "common/console.h"
#include "common/file_names.h"
#include "common/map_block.h"
#include "common/translation_table.h"

namespace mapper::importer {

// Everything the importer knows during a run.
struct ImportState {
  FileNames names;
  MapSize size;
  PerSegment<TableValues> tables;
};

// The importer's steps, in their fixed order: every file is read and every
// character converted before the mission file is replaced.
void RunImport(Console& console, std::span<const std::string_view> arguments,
               ImportState& state);

}  // namespace mapper::importer
