/*
 * Loads a translation table file into one table per segment kind and tells the console how many
 * values it gave. LoadTable starts from fresh tables, so a code without an entry keeps its
 * unassigned or reserved mark. Lines are then taken in file order: a section line picks the table
 * that the entry lines after it write to, so moving a line can change its meaning.
 */
#include "exporter/table_loader.h"

#include "common/file_access.h"
#include "common/table_value.h"

namespace mapper::exporter {

TranslationTable FreshTable() {
  TranslationTable table;
  table.values.fill(kUnassignedCode);
  table.comments.fill(std::string(kCommentLength, ' '));
  // Comes after the fill, which would otherwise wipe out the reserved marks.
  for (unsigned char code : kReservedCodes) table.values[code] = kReservedCode;
  return table;
}

SegmentKind SectionOfLine(std::string_view line, SegmentKind current) {
  for (SegmentKind kind : kSegmentKinds) {
    // No break on a match: a later kind must be able to override an earlier one.
    if (line.find(Keyword(kind)) != std::string_view::npos) current = kind;
  }
  return current;
}

namespace {

void FillFromFile(Console& console, const std::string& table_name,
                  SegmentTables& tables) {
  const std::string contents = ReadFileContents(table_name);
  const std::vector<std::string_view> lines = TableFileLines(contents);
  // Entries ahead of the first section line go to the terrain table.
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
        if (const auto entry = SplitEntryLine(line)) {
          TranslationTable& table = tables[static_cast<std::size_t>(section)];
          // The place counts lines from 1, and comment and section lines count too.
          table.values[entry->character] = TableValueOrStop(
              console, entry->value_text, {table_name, index + 1, section});
          table.comments[entry->character] = std::string(entry->comment);
        }
        break;
    }
  }
}

void ReportCounts(Console& console, const SegmentTables& tables) {
  int counts[3] = {0, 0, 0};
  for (std::size_t segment = 0; segment < tables.size(); ++segment) {
    for (std::int16_t value : tables[segment].values) {
      // Counts table slots, not file lines: a code entered twice counts once, and one set back to
      // unassigned not at all.
      if (value != kUnassignedCode && value != kReservedCode) {
        ++counts[segment];
      }
    }
  }
  console.MoveToColumn(1);
  console.Write("Translation table contains " + std::to_string(counts[0]) +
                " terrain, " + std::to_string(counts[1]) + " object and " +
                std::to_string(counts[2]) + " vehicle types.");
}

}  // namespace

SegmentTables LoadTable(Console& console, const std::string& table_name) {
  SegmentTables tables;
  tables.fill(FreshTable());
  // Anything but a regular file is replaced by a new table, or refused when
  // the table is written.
  if (KindOf(table_name) == FileKind::kRegular) {
    FillFromFile(console, table_name, tables);
    ReportCounts(console, tables);
  } else {
    console.MoveToColumn(1);
    console.Write("Translation table file ");
    console.WriteName(table_name);
    console.Write(" not found. Creating a new one.");
  }
  console.LineEnd();
  return tables;
}

}  // namespace mapper::exporter
