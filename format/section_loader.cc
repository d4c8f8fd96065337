#include "format/section_loader.h"

#include "format/table_value.h"

namespace mapper {
namespace {

// The fixed prefix first: its length is known when compiling, so most lines
// are ruled out without a call to memcmp.
bool StartsSection(std::string_view line, std::string_view tag) {
  return line.starts_with(kSectionLinePrefix) &&
         line.substr(kSectionLinePrefix.size()).starts_with(tag);
}

}  // namespace

void ReadTableSection(std::span<const std::string_view> lines,
                      SegmentKind segment, std::string_view table_name,
                      TableValues& table, std::vector<EntryComment>* comments) {
  const std::string_view tag = Traits(segment).tag;
  auto line = lines.begin();
  while (line != lines.end() && !StartsSection(*line, tag)) ++line;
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
          const auto line_number =
              static_cast<std::size_t>(line - lines.begin()) + 1;
          table[entry->character] = TableValueOrRefusal(
              entry->value_text, {table_name, line_number, segment});
          if (comments != nullptr) {
            (*comments)[entry->character] = entry->comment;
          }
        }
        break;
    }
  }
}

}  // namespace mapper
