#include "importer/import_run.h"

#include "common/run_lock.h"
#include "importer/command_line.h"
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
  for (std::size_t segment = 0; segment < kSegmentKinds.size(); ++segment) {
    state.char_maps[segment] =
        ReadAsciiMap(console, state.names.maps[segment], state.size);
  }
  for (std::size_t segment = 0; segment < kSegmentKinds.size(); ++segment) {
    state.segments[segment] =
        ConvertSegment(console, state.tables[segment], state.char_maps[segment],
                       state.names.table);
  }
  PatchMissionFile(console, state.names.mission, state.size, state.segments);
  console.LineEnd();
  console.Write("Translation succeeded.");
  console.LineEnd();
}

}  // namespace mapper::importer
