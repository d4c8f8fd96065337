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
#include "exporter/tiled_export.h"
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

// The table, the maps and the Tiled map: the files the run writes.
std::vector<std::string> Outputs(const ExportNames& names) {
  std::vector<std::string> files = names.files.Files();
  files.erase(files.begin());
  if (names.tiled) files.push_back(names.tiled->map);
  return files;
}

// With them, the palette's tileset files, which the run writes where they
// change (TiledExport) and which stand in the lock for the palette's
// images.
std::vector<std::string> OutputsAndPalette(const ExportNames& names) {
  std::vector<std::string> files = Outputs(names);
  if (names.palette) {
    files.insert(files.end(), names.palette->tilesets.begin(),
                 names.palette->tilesets.end());
  }
  return files;
}

// What an output is, for a refusal: "translation table", "terrain map",
// "Tiled map", "terrain tileset file", in the order of OutputsAndPalette.
std::string OutputRole(std::size_t output) {
  constexpr std::size_t kTiledMap = 1 + kSegmentTraits.size();
  if (output == 0) return "translation table";
  if (output < kTiledMap) {
    return std::string(kSegmentTraits[output - 1].word) + " map";
  }
  if (output == kTiledMap) return "Tiled map";
  return std::string(kSegmentTraits[output - kTiledMap - 1].word) +
         " tileset file";
}

// Refuses a file the run would write under two of its names: a table or map
// that is the mission file itself, or two outputs that are one file. Before
// the mission is read as a table or anything is written.
void RefuseOneFileTwice(const RunLock& lock, const ExportNames& names) {
  const std::vector<std::string> outputs = OutputsAndPalette(names);
  const std::string& mission = names.files.mission;
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    if (lock.SameFile(outputs[k], mission)) {
      throw Refusal{outputs[k] + " would replace the mission file " + mission +
                    " itself; nothing is written."};
    }
    for (std::size_t earlier = 0; earlier < k; ++earlier) {
      if (lock.SameFile(outputs[earlier], outputs[k])) {
        throw Refusal{"The " + OutputRole(earlier) + " " + outputs[earlier] +
                      " and the " + OutputRole(k) + " " + outputs[k] +
                      " are one file, which a run cannot write as both; "
                      "nothing is written."};
      }
    }
  }
}

}  // namespace

void RunExport(Console& console, std::span<const std::string_view> arguments,
               std::optional<Layout> tiled_layout, bool discard_painting) {
  const ExportNames export_names =
      ProcessCommandLine(console, arguments, tiled_layout.has_value());
  const FileNames& names = export_names.files;
  RunLock lock({names.mission}, OutputsAndPalette(export_names));
  RefuseOneFileTwice(lock, export_names);
  // Open for the whole run: discovery and each map read the segments again.
  MissionReader mission(names.mission, MissionReader::Access::kRead);
  const MapSize size = LoadMap(console, mission);
  SegmentTables tables = LoadTable(console, names.table);
  // After the table is read, whose own failures come first; the palette's
  // files once it is known which of them change.
  for (const std::string& output : Outputs(export_names)) {
    CheckReplaceable(output);
  }
  DiscoverNewTypes(console, mission, size, tables);
  // Before the outputs, which it outlives: its folder is removed after
  // their files.
  std::optional<TiledExport> tiled_export;
  if (tiled_layout) {
    tiled_export.emplace(*export_names.tiled, *export_names.palette,
                         names.mission, lock, tables, mission, size,
                         *tiled_layout, discard_painting);
  }

  OutputBatch outputs;
  for (SegmentKind kind : kSegmentKinds) {
    WriteAsciiMap(console, tables[kind].values, mission.Segment(kind, size),
                  size, names.maps[kind], kMapTitles[Index(kind)], outputs);
  }
  if (tiled_export) tiled_export->Write(mission, outputs);
  mission.Close();
  for (SegmentKind kind : kSegmentKinds) {
    WriteTableSection(console, kind, tables[kind], names.table, names.mission,
                      names.maps[kind], outputs);
  }
  outputs.CommitAll();
  if (tiled_export) tiled_export->Finish();
  lock.Release();
}

}  // namespace mapper::exporter
