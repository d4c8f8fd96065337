#include "exporter/map_writer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/text_lines.h"

namespace mapper::exporter {
namespace {

// Map column k shows in screen column k + 14; the 80-column screen has room
// for columns 0 to 66, and the file holds the rest.
constexpr std::size_t kFirstMapColumn = 14;
constexpr std::size_t kShownColumns = 67;

// The codes from 1 to 255 that stand for each value, lowest first, so that a
// hexagon costs a lookup rather than a scan of 255 codes.
class CodesByValue {
 public:
  explicit CodesByValue(const TableValues& values)
      : first_(65536, 0), next_(256, 0) {
    for (int code = 255; code >= 1; --code) {
      const auto slot = static_cast<std::uint16_t>(values[code]);
      next_[code] = first_[slot];
      first_[slot] = static_cast<unsigned char>(code);
    }
  }
  unsigned char First(std::int16_t value) const {
    return first_[static_cast<std::uint16_t>(value)];
  }
  // 0 after the last.
  unsigned char Next(unsigned char code) const { return next_[code]; }

 private:
  std::vector<unsigned char> first_;
  std::vector<unsigned char> next_;
};

}  // namespace

void WriteAsciiMap(Console& console, const TableValues& values,
                   SegmentCursor segment, MapSize size,
                   const std::string& file_name, std::string_view title,
                   OutputBatch& outputs) {
  console.LineEnd();
  console.LineEnd();
  console.Write(title);
  console.Write(
      "                1         2         3         4         5         6");
  console.LineEnd();
  console.Write(
      "SEGMENT      "
      "0123456789012345678901234567890123456789012345678901234567890123");
  console.LineEnd();
  console.LineEnd();
  console.Write("         0  ");

  StagedFile& file = outputs.Create(file_name);
  const CodesByValue codes(values);
  const auto width = static_cast<std::size_t>(size.width);
  // A row goes to the screen and the file in one piece. On the screen, a
  // hexagon shows the last of its characters and one without a character
  // leaves its column blank.
  std::string shown(std::min(width, kShownColumns), ' ');
  std::size_t shown_end = 0;
  std::string row;
  const auto end_row = [&] {
    if (shown_end > 0) {
      console.MoveToColumn(static_cast<int>(kFirstMapColumn));
      console.Write(std::string_view(shown).substr(0, shown_end));
    }
    file.Write(row);
    std::fill(shown.begin(), shown.end(), ' ');
    shown_end = 0;
    row.clear();
  };
  std::size_t column = 0;
  std::size_t next_row = 1;
  for (std::size_t i = 0; i < size.Hexagons(); ++i) {
    if (column == width) {
      end_row();
      column = 0;
      console.LineEnd();
      console.Write("         " + std::to_string(next_row++));
      file.Write(kLineEnd);
    }
    for (unsigned char code = codes.First(segment.Next()); code != 0;
         code = codes.Next(code)) {
      if (column < kShownColumns) {
        shown[column] = static_cast<char>(code);
        shown_end = column + 1;
      }
      row += static_cast<char>(code);
    }
    ++column;
  }
  end_row();
  console.LineEnd();
  console.LineEnd();
}

}  // namespace mapper::exporter
