#include "importer/import_run.h"

#include <memory>
#include <optional>
#include <vector>

#include "base/stop.h"
#include "files/file_access.h"
#include "files/mission_file.h"
#include "files/run_lock.h"
#include "files/staged_file.h"
#include "format/map_conversion.h"
#include "format/section_loader.h"
#include "importer/command_line.h"
#include "importer/mission_patcher.h"

namespace mapper::importer {
namespace {

// Each section of the table file, which is read once.
PerSegment<TableValues> LoadTables(const std::string& table_name) {
  PerSegment<TableValues> tables;
  const std::string contents = ReadFileContents(OpenPresentFile(table_name));
  const std::vector<std::string_view> lines = TableFileLines(contents);
  for (SegmentKind kind : kSegmentKinds) {
    FillTable(tables[kind], kUnassignedCode);
    ReadTableSection(lines, kind, table_name, tables[kind]);
  }
  return tables;
}

// Reads the map file once, a block at a time, and converts it into the copy
// of the mission file; a file with fewer hexagons than the map needs is
// refused. Gives the first character without a value, if any.
std::optional<UndefinedCharacter> ConvertMap(const std::string& map_name,
                                             const TableValues& table,
                                             MapSize size, ByteSink& copy) {
  constexpr std::size_t kBlockSize = 1 << 16;
  SystemFile file = OpenPresentFile(map_name);
  MapConversion conversion(table, size, copy);
  // Not cleared first: every byte used is read into it.
  const auto block = std::make_unique_for_overwrite<char[]>(kBlockSize);
  // Reading stops at the hexagons the map needs, however many lines follow.
  for (std::uint64_t offset = 0; !conversion.complete();) {
    const std::size_t got = file.ReadAt(offset, block.get(), kBlockSize);
    if (got == 0) break;
    conversion.Feed(std::string_view(block.get(), got));
    offset += got;
  }
  conversion.Finish();
  if (!conversion.complete()) {
    throw Refusal(ShortMapMessage(map_name, conversion.hexagons(), size));
  }
  return conversion.undefined();
}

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

}  // namespace

void RunImport(Console& console, std::span<const std::string_view> arguments) {
  const FileNames names = ProcessCommandLine(console, arguments);
  const RunLock lock({names.mission, names.table});
  const MapSize size =
      ReadMapSize(names.mission, MissionReader::Access::kReadWrite);
  const PerSegment<TableValues> tables = LoadTables(names.table);
  // Every map is read before a character without a value is reported, and
  // converted straight into the copy of the mission file.
  // One open file gives the copy its place, its head and its tail.
  SystemFile mission(names.mission, SystemFile::Access::kRead);
  StagedFile copy(names.mission, MissionCopyPlace(names.mission, mission));
  StartMissionCopy(mission, size, copy);
  PerSegment<std::optional<UndefinedCharacter>> undefined;
  for (SegmentKind kind : kSegmentKinds) {
    undefined[kind] = ConvertMap(names.maps[kind], tables[kind], size, copy);
  }
  for (const auto& character : undefined) {
    if (character) {
      ShowUndefinedCharacter(console, *character, names.table);
    }
  }
  PatchMissionFile(console, mission, size, copy);
  console.LineEnd();
  console.Write("Translation succeeded.");
  console.LineEnd();
}

}  // namespace mapper::importer
