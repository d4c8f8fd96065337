// The importer's section reader on any table text, for each section.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/stop.h"
#include "format/section_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace mapper;
  const std::string_view contents(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> lines = TableFileLines(contents);
  for (SegmentKind kind : kSegmentKinds) {
    TableValues table;
    table.fill(kUnassignedCode);
    try {
      ReadTableSection(lines, kind, "TRANSLAT.TBL", table);
    } catch (const Refusal&) {
      // An entry whose value columns hold no value.
    }
  }
  return 0;
}
