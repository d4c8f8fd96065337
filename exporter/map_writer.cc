#include "exporter/map_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <span>
#include <vector>

#include "format/codes_by_value.h"
#include "format/text_lines.h"

namespace mapper::exporter {
namespace {

// Map column k shows in screen column k + 14; the 80-column screen has room
// for columns 0 to 66, and the file holds the rest.
constexpr std::size_t kFirstMapColumn = 14;
constexpr std::size_t kShownColumns = 67;

// A map row as the file holds it, and as the screen shows its first columns:
// there a hexagon shows the last of its characters, and one without any a
// blank.
struct SpelledRow {
  std::string file;
  std::string shown;
};

void SpellRow(const CodesByValue& codes, std::span<const std::int16_t> values,
              SpelledRow& row) {
  // Nearly every hexagon has one character: a lookup and a byte each, and
  // the screen shows the row as it is.
  row.file.resize(values.size());
  char* out = row.file.data();
  bool one_each = true;
  for (std::int16_t value : values) {
    const unsigned char code = codes.First(value);
    *out++ = static_cast<char>(code);
    one_each &= codes.IsOnly(code);
  }
  const std::size_t shown_columns = std::min(values.size(), kShownColumns);
  if (one_each) {
    row.shown.assign(row.file, 0, shown_columns);
    return;
  }
  row.file.clear();
  row.shown.assign(shown_columns, ' ');
  std::size_t shown_end = 0;
  for (std::size_t column = 0; column < values.size(); ++column) {
    for (unsigned char code = codes.First(values[column]); code != 0;
         code = codes.Next(code)) {
      if (column < kShownColumns) {
        row.shown[column] = static_cast<char>(code);
        shown_end = column + 1;
      }
      row.file += static_cast<char>(code);
    }
  }
  row.shown.resize(shown_end);
}

// "         12": the number of a map row after the first, on the screen.
void ShowRowNumber(Console& console, std::size_t row) {
  char text[32] = "         ";
  const auto end = std::to_chars(text + 9, text + sizeof text, row).ptr;
  console.Write(std::string_view(text, static_cast<std::size_t>(end - text)));
}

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
  // A map without hexagons (a width or a height of 0) still has its one,
  // empty, row.
  const bool empty = size.Hexagons() == 0;
  const std::size_t width = empty ? 0 : static_cast<std::size_t>(size.width);
  const std::size_t rows = empty ? 1 : static_cast<std::size_t>(size.height);
  // A row goes to the file and to the screen in one piece each.
  std::vector<std::int16_t> row_values(width);
  SpelledRow row;
  for (std::size_t row_number = 0; row_number < rows; ++row_number) {
    if (row_number > 0) {
      console.LineEnd();
      file.Write(kLineEnd);
      ShowRowNumber(console, row_number);
    }
    segment.Next(row_values);
    SpellRow(codes, row_values, row);
    if (!row.shown.empty()) {
      console.MoveToColumn(static_cast<int>(kFirstMapColumn));
      console.Write(row.shown);
    }
    file.Write(row.file);
  }
  // Written out while the other files are made.
  file.StartFlush();
  console.LineEnd();
  console.LineEnd();
}

}  // namespace mapper::exporter
