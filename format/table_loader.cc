/*
 * Turns the text of a table file into one translation table per segment and counts the entries
 * that stand for a value. ReadTable goes through the lines once and carries the current section
 * along, so an entry before any section line lands in the TERRAIN table.
 */
#include "format/table_loader.h"

#include "format/table_value.h"

namespace mapper {

SegmentKind SectionOfLine(std::string_view line, SegmentKind current) {
  for (SegmentKind kind : kSegmentKinds) {
    // No early exit: a later kind overrides an earlier match, wherever the two keywords stand in
    // the line.
    if (line.find(Traits(kind).keyword) != std::string_view::npos) {
      current = kind;
    }
  }
  return current;
}

SegmentTables ReadTable(std::string_view contents,
                        std::string_view table_name) {
  SegmentTables tables;
  const std::vector<std::string_view> lines = TableFileLines(contents);
  SegmentKind section = SegmentKind::kTerrain;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string_view line = lines[index];
    switch (ClassifyLine(line)) {
      case LineClass::kComment:
        break;
      case LineClass::kSection:
        section = SectionOfLine(line, section);
        break;
      case LineClass::kEntry:
        // A line that SplitEntryLine gives nothing for is skipped, not refused.
        if (const auto entry = SplitEntryLine(line)) {
          TranslationTable& table = tables[section];
          table.values[entry->character] = TableValueOrRefusal(
              entry->value_text, {table_name, index + 1, section});
          table.comments[entry->character] = entry->comment;
        }
        break;
    }
  }
  return tables;
}

PerSegment<int> EntryCounts(const SegmentTables& tables) {
  PerSegment<int> counts;
  for (SegmentKind kind : kSegmentKinds) {
    for (std::int16_t value : tables[kind].values) {
      if (StandsForValue(value)) ++counts[kind];
    }
  }
  return counts;
}

}  // namespace mapper
