#include "exporter/export_run.h"

#include "exporter/command_line.h"
#include "exporter/load_map.h"
#include "exporter/table_loader.h"

namespace mapper {

void RunExport(Console& console, std::span<const std::string_view> arguments,
               ExportState& state) {
  state.names = ProcessCommandLine(console, arguments);
  state.map = LoadMap(console, state.names.mission);
  state.tables = LoadTable(console, state.names.table);
}

}  // namespace mapper
