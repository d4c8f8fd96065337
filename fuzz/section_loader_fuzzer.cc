// The importer's section loader on any table file, for each section.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "importer/section_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace mapper;
  fuzz::ClearScratch();
  const std::string table_name = fuzz::WriteScratchFile(
      "TRANSLAT.TBL", {reinterpret_cast<const char*>(data), size});
  fuzz::QuietConsole quiet;
  for (std::string_view tag : importer::kSectionTags) {
    TableValues table;
    importer::FillTable(table, kUnassignedCode);
    importer::LoadTableSection(quiet.console, tag, table_name, table);
  }
  return 0;
}
