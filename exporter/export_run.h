#pragma once

#include <span>
#include <string_view>

#include "common/console.h"
#include "common/file_names.h"
#include "common/map_block.h"
#include "common/translation_table.h"

namespace mapper::exporter {

// Everything the exporter knows during a run.
struct ExportState {
  FileNames names;
  MapSize size;
  SegmentTables tables;
};

// The exporter's steps, in their fixed order.
void RunExport(Console& console, std::span<const std::string_view> arguments,
               ExportState& state);

}  // namespace mapper::exporter
