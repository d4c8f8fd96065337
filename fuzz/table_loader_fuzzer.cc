// The exporter's table reader on any table text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/stop.h"
#include "exporter/table_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace mapper;
  try {
    exporter::ReadTable({reinterpret_cast<const char*>(data), size},
                        "TRANSLAT.TBL");
  } catch (const Refusal&) {
    // An entry whose value columns hold no value.
  }
  return 0;
}
