#include "exporter/table_loader.h"

#include <algorithm>

#include "common/file_access.h"
#include "common/text_lines.h"

namespace mapper::exporter {

TranslationTable FreshTable() {
  TranslationTable table;
  table.values.fill(kUnassignedCode);
  table.comments.fill(std::string(kCommentLength, ' '));
  for (unsigned char code : kReservedCodes) table.values[code] = kReservedCode;
  return table;
}

SegmentKind SectionOfLine(std::string_view line, SegmentKind current) {
  for (SegmentKind kind : kSegmentKinds) {
    if (line.find(Keyword(kind)) != std::string_view::npos) current = kind;
  }
  return current;
}

std::int16_t EntryValue(std::string_view value_text) {
  std::string text(value_text);
  std::replace(text.begin(), text.end(), ' ', '0');
  if (const auto minus = text.find('-'); minus != std::string::npos) {
    text.erase(minus, 1);
    text.insert(0, 1, '-');
  }
  return ParseTableNumber(text).value_or(0);
}

namespace {

void FillFromFile(const std::string& table_name, SegmentTables& tables) {
  const std::string contents = ReadFileContents(table_name);
  SegmentKind section = SegmentKind::kTerrain;
  for (std::string_view line : SplitTextLines(contents)) {
    switch (ClassifyLine(line)) {
      case LineClass::kComment:
        break;
      case LineClass::kSection:
        section = SectionOfLine(line, section);
        break;
      case LineClass::kEntry:
        if (const auto entry = SplitEntryLine(line)) {
          TranslationTable& table = tables[static_cast<std::size_t>(section)];
          table.values[entry->character] = EntryValue(entry->value_text);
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
    FillFromFile(table_name, tables);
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
