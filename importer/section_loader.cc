/*
 * Fills a table of values, indexed by character code, from one section of a translation table
 * file. The file is read whole and split into lines, the first header with the wanted tag is
 * searched for, and the entries after it are stored until another section starts.
 */
#include "importer/section_loader.h"

#include "common/file_access.h"
#include "common/text_lines.h"

namespace mapper::importer {

void FillTable(TableValues& table, std::int16_t value) { table.fill(value); }

std::int16_t ValueOfField(std::string_view field) {
  // Only leading blanks are dropped: "   $1F" is parsed as "$1F" and gives 31, while "1234  "
  // keeps its trailing blanks, does not parse and gives 0.
  const std::size_t start = field.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  return ParseTableNumber(field.substr(start)).value_or(0);
}

void LoadTableSection(Console& console, std::string_view section_tag,
                      const std::string& table_name, TableValues& table) {
  const std::string header =
      std::string(kSectionLinePrefix) + std::string(section_tag);
  CheckFilePresent(console, table_name);
  const std::string contents = ReadFileContents(table_name);
  // The lines are views into contents, which has to outlive them.
  const std::vector<std::string_view> lines = SplitTextLines(contents);
  auto line = lines.begin();
  while (line != lines.end() && !line->starts_with(header)) ++line;
  // Without the section the table keeps what the caller put into it.
  if (line == lines.end()) return;
  // Only the start of another section ends this one; other lines that begin
  // with "!" are skipped.
  for (++line; line != lines.end(); ++line) {
    switch (ClassifyLine(*line)) {
      case LineClass::kComment:
        break;
      case LineClass::kSection:
        if (line->starts_with(kSectionLinePrefix)) return;
        break;
      case LineClass::kEntry:
        if (const auto entry = SplitEntryLine(*line)) {
          table[entry->character] = ValueOfField(entry->value_text);
        }
        break;
    }
  }
}

}  // namespace mapper::importer
