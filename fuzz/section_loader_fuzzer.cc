// The importer's section loader on any table file, for each section.
#include <cstddef>
#include <cstdint>

#include "common/stop.h"
#include "fuzz/fuzz_support.h"
#include "importer/section_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace mapper;
  fuzz::ClearScratch();
  const std::string table_name = fuzz::WriteScratchFile(
      "TRANSLAT.TBL", {reinterpret_cast<const char*>(data), size});
  fuzz::QuietConsole quiet;
  for (SegmentKind kind : kSegmentKinds) {
    TableValues table;
    importer::FillTable(table, kUnassignedCode);
    try {
      importer::LoadTableSection(quiet.console, kind, table_name, table);
    } catch (const RunStopped&) {
      // An entry whose value columns hold no value.
    }
  }
  return 0;
}
