#include "maps/table_reading.h"

#include <string_view>
#include <vector>

#include "files/file_access.h"
#include "format/section_loader.h"

namespace mapper {

SegmentTables LoadTables(const std::string& table_name) {
  SegmentTables tables;
  const std::string contents = ReadFileContents(OpenPresentFile(table_name));
  const std::vector<std::string_view> lines = TableFileLines(contents);
  for (SegmentKind kind : kSegmentKinds) {
    tables[kind].values.fill(kUnassignedCode);
    ReadTableSection(lines, kind, table_name, tables[kind].values,
                     &tables[kind].comments);
  }
  return tables;
}

}  // namespace mapper
