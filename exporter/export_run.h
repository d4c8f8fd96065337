#pragma once

#include <span>
#include <string_view>

#include "format/map_block.h"
#include "format/translation_table.h"
#include "run/file_names.h"
#include "screen/console.h"

namespace mapper::exporter {

// Everything the exporter knows during a run.
struct ExportState {
  FileNames names;
  MapSize size;
  SegmentTables tables;
};

// The exporter's steps, in their fixed order; gives what the run knew at
// its end.
ExportState RunExport(Console& console,
                      std::span<const std::string_view> arguments);

}  // namespace mapper::exporter
