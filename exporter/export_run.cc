#include "exporter/export_run.h"

#include "common/output_batch.h"
#include "common/run_lock.h"
#include "exporter/command_line.h"
#include "exporter/discovery.h"
#include "exporter/load_map.h"
#include "exporter/map_writer.h"
#include "exporter/table_loader.h"
#include "exporter/table_writer.h"

namespace mapper::exporter {

void RunExport(Console& console, std::span<const std::string_view> arguments,
               ExportState& state) {
  state.names = ProcessCommandLine(console, arguments);
  const RunLock lock({state.names.mission, state.names.table});
  // Open for the whole run: discovery and each map read the segments again.
  MissionReader mission(state.names.mission, MissionReader::Access::kRead);
  state.size = LoadMap(console, mission);
  state.tables = LoadTable(console, state.names.table);
  DiscoverNewTypes(console, mission, state.size, state.tables);

  OutputBatch outputs;
  constexpr std::string_view kTitles[] = {"TERRAIN", "OBJECT ", "VEHICLE"};
  for (SegmentKind kind : kSegmentKinds) {
    const auto segment = static_cast<std::size_t>(kind);
    WriteAsciiMap(console, state.tables[segment].values,
                  mission.Segment(kind, state.size), state.size,
                  state.names.Map(kind), kTitles[segment], outputs);
  }
  mission.Close();
  for (SegmentKind kind : kSegmentKinds) {
    WriteTableSection(
        console, kind, state.tables[static_cast<std::size_t>(kind)],
        state.names.table, state.names.mission, state.names.Map(kind), outputs);
  }
  outputs.CommitAll();
}

}  // namespace mapper::exporter
