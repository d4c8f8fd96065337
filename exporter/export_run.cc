#include "exporter/export_run.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/stop.h"
#include "exporter/discovery.h"
#include "exporter/load_map.h"
#include "exporter/map_writer.h"
#include "exporter/opening.h"
#include "exporter/table_writer.h"
#include "files/file_access.h"
#include "files/output_batch.h"
#include "files/run_lock.h"
#include "format/table_loader.h"

namespace mapper::exporter {
namespace {

// Above the view of each map; the blank lines up the rulers.
constexpr std::array<std::string_view, 3> kMapTitles = {"TERRAIN", "OBJECT ",
                                                        "VEHICLE"};

// The table file's entries, or fresh tables where there is no table file;
// either is reported on the open row, which it ends.
SegmentTables LoadTable(Console& console, const std::string& table_name) {
  console.MoveToColumn(1);
  // Anything but a regular file is replaced by a new table, or refused when
  // the table is written.
  if (KindOf(table_name) != FileKind::kRegular) {
    console.Write("Translation table file ");
    console.WriteName(table_name);
    console.Write(" not found. Creating a new one.");
    console.LineEnd();
    return SegmentTables();
  }
  SegmentTables tables = ReadTable(
      ReadFileContents(SystemFile(table_name, SystemFile::Access::kRead)),
      table_name);
  const PerSegment<int> counts = EntryCounts(tables);
  console.Write("Translation table contains " +
                std::to_string(counts[SegmentKind::kTerrain]) + " terrain, " +
                std::to_string(counts[SegmentKind::kObject]) + " object and " +
                std::to_string(counts[SegmentKind::kVehicle]) +
                " vehicle types.");
  console.LineEnd();
  return tables;
}

// The table and the maps, the files the run writes.
std::vector<std::string> Outputs(const FileNames& names) {
  std::vector<std::string> files = names.Files();
  files.erase(files.begin());
  return files;
}

// Refuses a table or map that would replace the mission file itself, before
// the mission is read as a table or anything is written.
void RefuseOutputsOverMission(const FileNames& names) {
  std::optional<SystemFile> mission;  // opened once, where there is a file
  for (const std::string& output : Outputs(names)) {
    if (KindOf(output) != FileKind::kRegular) continue;
    if (!mission) mission.emplace(names.mission, SystemFile::Access::kRead);
    if (mission->IsNamedBy(output)) {
      throw Refusal{output + " would replace the mission file " +
                    names.mission + " itself; nothing is written."};
    }
  }
}

}  // namespace

void RunExport(Console& console, std::span<const std::string_view> arguments) {
  const FileNames names = ProcessCommandLine(console, arguments);
  RunLock lock(names.Files());
  RefuseOutputsOverMission(names);
  // Open for the whole run: discovery and each map read the segments again.
  MissionReader mission(names.mission, MissionReader::Access::kRead);
  const MapSize size = LoadMap(console, mission);
  SegmentTables tables = LoadTable(console, names.table);
  // After the table is read, whose own failures come first.
  for (const std::string& output : Outputs(names)) {
    CheckReplaceable(output);
  }
  DiscoverNewTypes(console, mission, size, tables);

  OutputBatch outputs;
  for (SegmentKind kind : kSegmentKinds) {
    WriteAsciiMap(console, tables[kind].values, mission.Segment(kind, size),
                  size, names.maps[kind], kMapTitles[Index(kind)], outputs);
  }
  mission.Close();
  for (SegmentKind kind : kSegmentKinds) {
    WriteTableSection(console, kind, tables[kind], names.table, names.mission,
                      names.maps[kind], outputs);
  }
  outputs.CommitAll();
  lock.Release();
}

}  // namespace mapper::exporter
