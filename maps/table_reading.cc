/*
 * Loads a translation table by reading the file once and passing the same lines to a callback for
 * each segment kind. Both loaders share that pass and differ only in whether comments are kept
 * beside the values.
 */
#include "maps/table_reading.h"

#include <string_view>
#include <vector>

#include "files/file_access.h"
#include "format/section_loader.h"

namespace mapper {

namespace {

// Reads the file once and has each segment's section read from its lines.
template <typename ReadSection>
void ReadSections(const std::string& table_name, ReadSection read_section) {
  // Must stay alive through the loop, as the lines are views and not copies.
  const std::string contents = ReadFileContents(OpenPresentFile(table_name));
  const std::vector<std::string_view> lines = TableFileLines(contents);
  for (SegmentKind kind : kSegmentKinds) read_section(lines, kind);
}

}  // namespace

PerSegment<TableValues> LoadTables(const std::string& table_name) {
  PerSegment<TableValues> tables;
  ReadSections(table_name, [&](const auto& lines, SegmentKind kind) {
    // Filling comes before reading, or it would overwrite the entries just read.
    tables[kind].fill(kUnassignedCode);
    ReadTableSection(lines, kind, table_name, tables[kind]);
  });
  return tables;
}

SegmentTables LoadTablesWithComments(const std::string& table_name) {
  SegmentTables tables;
  ReadSections(table_name, [&](const auto& lines, SegmentKind kind) {
    tables[kind].values.fill(kUnassignedCode);
    ReadTableSection(lines, kind, table_name, tables[kind].values,
                     &tables[kind].comments);
  });
  return tables;
}

}  // namespace mapper
