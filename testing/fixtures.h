#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mapper::testing {

// A map block; the segments may be shorter than width x height to build a
// mission file that ends inside the block.
struct MissionMap {
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::vector<std::int16_t> terrain;
  std::vector<std::int16_t> object;
  std::vector<std::int16_t> vehicle;
};

// Same value in every hexagon of every segment.
MissionMap UniformMap(std::int16_t width, std::int16_t height,
                      std::int16_t value);

// The given number of values counting up from the first.
std::vector<std::int16_t> Counting(int count, int first);

// The bytes of a file outside a scratch directory, such as the sample.
std::string FileBytes(const std::string& path);

// Recognisable filler that no map block holds: mission data before and after
// the block.
std::string Filler(std::size_t size, unsigned char seed);

// A mission file: 614 filler bytes, the block, then tail_size filler bytes.
std::string MissionFile(const MissionMap& map, std::size_t tail_size = 32);

// A translation table entry line as the exporter writes it, with CR LF.
std::string EntryLine(int code, int value, std::string_view comment = "");

// An entry line as typed by hand: EntryLine's, with the value columns 8 to 13
// replaced by the six characters given.
std::string HandEntryLine(int code, std::string_view value_columns);

// A table section: its section line with the keyword ("TERRAIN"), an empty
// line, a legend line, the given entry lines and an empty line.
std::string TableSection(std::string_view keyword,
                         std::string_view entry_lines);

// An ASCII map file: the rows separated by CR LF, none after the last.
std::string AsciiMapFile(const std::vector<std::string>& rows);

}  // namespace mapper::testing
