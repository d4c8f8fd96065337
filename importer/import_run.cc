#include "importer/import_run.h"

#include "common/run_lock.h"
#include "common/staged_file.h"
#include "importer/command_line.h"
#include "importer/map_reader.h"
#include "importer/mission_patcher.h"
#include "importer/section_loader.h"

namespace mapper::importer {

void RunImport(Console& console, std::span<const std::string_view> arguments,
               ImportState& state) {
  state.names = ProcessCommandLine(console, arguments);
  const RunLock lock({state.names.mission, state.names.table});
  state.size = ReadMapSize(console, state.names.mission);
  for (TableValues& table : state.tables) FillTable(table, kUnassignedCode);
  for (SegmentKind kind : kSegmentKinds) {
    LoadTableSection(console, kind, state.names.table,
                     state.tables[static_cast<std::size_t>(kind)]);
  }
  for (const std::string& map_name : state.names.maps) {
    CheckAsciiMap(console, map_name, state.size);
  }
  // The segments are converted straight into the copy of the mission file.
  StagedFile copy(state.names.mission, MissionCopyPlace(state.names.mission));
  StartMissionCopy(state.names.mission, state.size, copy);
  for (std::size_t segment = 0; segment < kSegmentKinds.size(); ++segment) {
    ConvertSegment(console, state.tables[segment], state.names.maps[segment],
                   state.size, state.names.table, copy);
  }
  PatchMissionFile(console, state.names.mission, state.size, copy);
  console.LineEnd();
  console.Write("Translation succeeded.");
  console.LineEnd();
}

}  // namespace mapper::importer
