/*
 * Loads the translation tables of all segments and converts a single map file into a sink. The
 * table file is read once and its lines are searched for each segment, while a map is read in
 * blocks only as far as the conversion needs.
 */
#include "maps/map_reading.h"

#include <memory>
#include <string_view>
#include <vector>

#include "base/stop.h"
#include "files/file_access.h"
#include "format/section_loader.h"

namespace mapper {

PerSegment<TableValues> LoadTables(const std::string& table_name) {
  PerSegment<TableValues> tables;
  const std::string contents = ReadFileContents(OpenPresentFile(table_name));
  // The lines are views into contents, so both stay alive until the last section is read.
  const std::vector<std::string_view> lines = TableFileLines(contents);
  for (SegmentKind kind : kSegmentKinds) {
    // Must come before the section is read, which sets only the codes that have an entry.
    FillTable(tables[kind], kUnassignedCode);
    ReadTableSection(lines, kind, table_name, tables[kind]);
  }
  return tables;
}

std::optional<UndefinedCharacter> ConvertMap(const std::string& map_name,
                                             const TableValues& table,
                                             MapSize size, ByteSink& values) {
  constexpr std::size_t kBlockSize = 1 << 16;
  // Opened before the conversion is set up, so that a missing map is found before anything reaches
  // the sink.
  SystemFile file = OpenPresentFile(map_name);
  MapConversion conversion(table, size, values);
  // Not cleared first: every byte used is read into it.
  const auto block = std::make_unique_for_overwrite<char[]>(kBlockSize);
  // Reading stops at the hexagons the map needs, however many lines follow.
  for (std::uint64_t offset = 0; !conversion.complete();) {
    const std::size_t got = file.ReadAt(offset, block.get(), kBlockSize);
    // Nothing read means the end of the file; without this test a short map would loop forever.
    if (got == 0) break;
    conversion.Feed(std::string_view(block.get(), got));
    offset += got;
  }
  conversion.Finish();
  // A short map is an error, while a character without a value is reported through the result.
  if (!conversion.complete()) {
    throw Refusal(ShortMapMessage(map_name, conversion.hexagons(), size));
  }
  return conversion.undefined();
}

}  // namespace mapper
