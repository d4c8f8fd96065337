#include "importer/import_run.h"

#include <memory>
#include <optional>
#include <vector>

#include "base/stop.h"
#include "files/file_access.h"
#include "files/mission_file.h"
#include "files/run_lock.h"
#include "files/staged_file.h"
#include "importer/change_listing.h"
#include "importer/mission_patcher.h"
#include "importer/opening.h"
#include "maps/change_report.h"
#include "maps/map_source.h"
#include "maps/table_reading.h"

namespace mapper::importer {
namespace {

// The explanation of a character without a value, and a key press to read
// it by, before the run ends.
[[noreturn]] void ShowUndefinedCharacter(Console& console,
                                         const UndefinedCharacter& undefined,
                                         const std::string& table_name) {
  console.Write("*** ERROR: \"" +
                std::string(1, static_cast<char>(undefined.code)) +
                "\" = asc(" + std::to_string(undefined.code) + ") ");
  console.Write("does NOT appear on translation table ");
  console.WriteName(table_name);
  console.Write(".");
  console.LineEnd();
  console.LineEnd();
  console.Write(
      "    All characters used on ASCII maps must be present in the "
      "translation table,");
  console.LineEnd();
  console.Write(
      "    otherwise the program cannot know to which value the character "
      "should be");
  console.LineEnd();
  console.Write("    converted. Conversion halted. Hexagon # was " +
                std::to_string(undefined.hexagon) + " (decimal).");
  console.LineEnd();
  console.LineEnd();
  console.WaitForKey();
  throw ExplainedStop();
}

// Ends the run on the first map's character without a value, once every
// map has been read.
void ShowAnyUndefinedCharacter(
    Console& console,
    const PerSegment<std::optional<UndefinedCharacter>>& undefined,
    const std::string& table_name) {
  for (const auto& character : undefined) {
    if (character) ShowUndefinedCharacter(console, *character, table_name);
  }
}

// Converts every map straight into the copy of the mission file, then
// replaces the mission file by it.
void Import(Console& console, const FileNames& names, const MapSource& maps,
            MapSize size) {
  // One open file gives the copy its place, its head and its tail.
  SystemFile mission(names.mission, SystemFile::Access::kRead);
  StagedFile copy(names.mission, MissionCopyPlace(names.mission, mission));
  StartMissionCopy(mission, size, copy);
  // The segments follow one another in the block, as the conversion
  // gives them.
  PerSegment<ByteSink*> into_copy;
  for (SegmentKind kind : kSegmentKinds) into_copy[kind] = &copy;
  ShowAnyUndefinedCharacter(
      console, maps.ConvertEach(MapSource::Giving::kValues, into_copy),
      names.table);
  PatchMissionFile(console, mission, size, copy);
  console.LineEnd();
  console.Write("Translation succeeded.");
  console.LineEnd();
}

// The dry run: every map converted and checked as for an import, then what
// the import would change, and nothing written. The maps are read twice,
// first to count each segment's changes, then to list them under the count,
// so that memory stays the same however many there are.
void ReportChanges(Console& console, const FileNames& names,
                   const MapSource& maps, MapSize size) {
  MissionReader mission(names.mission, MissionReader::Access::kRead);
  PerSegment<std::optional<SegmentChanges>> changes;
  PerSegment<ByteSink*> sinks;
  for (SegmentKind kind : kSegmentKinds) {
    sinks[kind] = &changes[kind].emplace(mission, kind, size, nullptr);
  }
  ShowAnyUndefinedCharacter(
      console, maps.ConvertEach(MapSource::Giving::kCodes, sinks), names.table);

  console.Write("Dry run: nothing is written; ");
  console.WriteName(names.mission);
  console.Write(" is left as it is.");
  console.LineEnd();
  const std::uint64_t file_size = mission.FileSize();
  const std::uint64_t block_end = MapBlockEnd(size);
  if (file_size < block_end) {
    console.Write("An import would make it grow from " +
                  std::to_string(file_size) + " to " +
                  std::to_string(block_end) + " bytes.");
    console.LineEnd();
  }
  for (SegmentKind kind : kSegmentKinds) {
    console.Write(std::string(Traits(kind).keyword) + ": " +
                  std::to_string(changes[kind]->count()) + " of " +
                  std::to_string(size.Hexagons()) + " hexagons change");
    console.LineEnd();
    if (changes[kind]->count() == 0) continue;
    ChangeListing rows(console, size, kind);
    SegmentChanges listing(mission, kind, size, &rows);
    maps.Convert(kind, MapSource::Giving::kCodes, listing);
  }
}

}  // namespace

void RunImport(Console& console, std::span<const std::string_view> arguments,
               ImportMode mode, const OptionGiven& given) {
  std::unique_ptr<MapSource> maps;
  const FileNames names = ProcessCommandLine(console, arguments, given, maps);
  const bool dry_run = mode == ImportMode::kDryRun;
  // Only a dry run leaves the mission file to other runs that read it.
  std::vector<std::string> read = {names.table};
  const std::vector<std::string> map_files = maps->Files();
  read.insert(read.end(), map_files.begin(), map_files.end());
  std::vector<std::string> written;
  (dry_run ? read : written).push_back(names.mission);
  RunLock lock(read, written);
  const MapSize size =
      ReadMapSize(names.mission, dry_run ? MissionReader::Access::kRead
                                         : MissionReader::Access::kReadWrite);
  const PerSegment<TableValues> tables = LoadTables(names.table);
  maps->Open(size, tables, &lock);
  maps->TellLeftAlone(console);
  if (dry_run) {
    ReportChanges(console, names, *maps, size);
  } else {
    Import(console, names, *maps, size);
  }
  lock.Release();
}

}  // namespace mapper::importer
