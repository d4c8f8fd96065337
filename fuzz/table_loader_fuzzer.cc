// The exporter's table loader on any table file.
#include <cstddef>
#include <cstdint>

#include "common/stop.h"
#include "exporter/table_loader.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace mapper;
  fuzz::ClearScratch();
  const std::string table_name = fuzz::WriteScratchFile(
      "TRANSLAT.TBL", {reinterpret_cast<const char*>(data), size});
  fuzz::QuietConsole quiet;
  try {
    exporter::LoadTable(quiet.console, table_name);
  } catch (const RunStopped&) {
    // An entry whose value columns hold no value.
  }
  return 0;
}
