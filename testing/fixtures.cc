/*
 * Builds mission files, table text and ASCII maps in memory, so that tests can state their bytes
 * exactly. HandEntryLine edits what EntryLine formats and so depends on its column layout.
 */
#include "testing/fixtures.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "testing/words.h"

namespace mapper::testing {

MissionMap UniformMap(std::int16_t width, std::int16_t height,
                      std::int16_t value) {
  const std::vector<std::int16_t> values(
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
      value);
  return MissionMap{width, height, values, values, values};
}

std::vector<std::int16_t> Counting(int count, int first) {
  std::vector<std::int16_t> values;
  for (int i = 0; i < count; ++i) {
    values.push_back(static_cast<std::int16_t>(first + i));
  }
  return values;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  // A file that cannot be opened gives an empty string, not an error.
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Filler(std::size_t size, unsigned char seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    // Values stay within 0 to 250 and repeat only after 251 bytes; seed 3 starts 3, 10, 17.
    bytes[i] = static_cast<char>((i * 7 + seed) % 251);
  }
  return bytes;
}

std::string MissionFile(const MissionMap& map, std::size_t tail_size) {
  std::string bytes = Filler(614, 3);
  AppendWord(bytes, map.width);
  AppendWord(bytes, map.height);
  for (const auto* segment : {&map.terrain, &map.object, &map.vehicle}) {
    // Each segment is written at its own length, whatever width and height say.
    for (std::int16_t value : *segment) AppendWord(bytes, value);
  }
  return bytes + Filler(tail_size, 101);
}

std::string EntryLine(int code, int value, std::string_view comment) {
  char head[32];
  // The code is in columns 2 to 4, the value right-aligned in 7 to 13, the character in 15.
  std::snprintf(head, sizeof head, " %03d  %7d %c ", code, value,
                static_cast<char>(code));
  return head + std::string(comment) + "\r\n";
}

std::string HandEntryLine(int code, std::string_view value_columns) {
  // Offset 7 is column 8. Column 7 stays blank, since the value 0 fills only column 13.
  return EntryLine(code, 0).replace(7, 6, value_columns);
}

std::string TableSection(std::string_view keyword,
                         std::string_view entry_lines) {
  return "! START OF " + std::string(keyword) +
         " TRANSLATION TABLE\r\n\r\n# legend\r\n" + std::string(entry_lines) +
         "\r\n";
}

std::string AsciiMapFile(const std::vector<std::string>& rows) {
  std::string bytes;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (row > 0) bytes += "\r\n";
    bytes += rows[row];
  }
  return bytes;
}

}  // namespace mapper::testing
