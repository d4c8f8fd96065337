#include "importer/map_reader.h"

#include "common/file_access.h"
#include "common/stop.h"
#include "common/text_lines.h"

namespace mapper::importer {
namespace {

[[noreturn]] void StopOnUndefinedCharacter(Console& console,
                                           unsigned char character,
                                           std::size_t hexagon,
                                           const std::string& table_name) {
  console.Write("*** ERROR: \"" + std::string(1, static_cast<char>(character)) +
                "\" = asc(" + std::to_string(character) + ") ");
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
                std::to_string(hexagon) + " (decimal).");
  console.LineEnd();
  console.LineEnd();
  console.WaitForKey();
  throw RunStopped{1};
}

}  // namespace

CharMap ReadAsciiMap(Console& console, const std::string& map_name,
                     MapSize size) {
  CheckFilePresent(console, map_name);
  const std::string contents = ReadFileContents(map_name);
  const std::size_t width = static_cast<std::size_t>(size.width);
  const std::size_t needed = size.Hexagons();
  CharMap char_map;
  // Stopping at the hexagons the map needs keeps memory to what is used,
  // however many lines the file holds.
  for (std::string_view line : SplitTextLines(contents)) {
    if (char_map.size() >= needed) break;
    char_map.append(line);
    if (line.size() < width) char_map.append(width - line.size(), ' ');
  }
  if (char_map.size() < needed) {
    StopWithError(console, "Map file " + map_name + " holds only " +
                               std::to_string(char_map.size()) +
                               " hexagons; the map needs " +
                               std::to_string(needed) + " (" +
                               std::to_string(size.width) + " x " +
                               std::to_string(size.height) + " hexagons).");
  }
  char_map.resize(needed);
  return char_map;
}

SegmentData ConvertSegment(Console& console, const TableValues& table,
                           const CharMap& char_map,
                           const std::string& table_name) {
  SegmentData values;
  values.reserve(char_map.size());
  for (const char character : char_map) {
    const auto code = static_cast<unsigned char>(character);
    if (table[code] == kUnassignedCode) {
      StopOnUndefinedCharacter(console, code, values.size() + 1, table_name);
    }
    values.push_back(table[code]);
  }
  return values;
}

}  // namespace mapper::importer
