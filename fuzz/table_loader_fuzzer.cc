// The exporter's table reader on any table text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/stop.h"
#include "format/table_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace mapper;
  try {
    ReadTable({reinterpret_cast<const char*>(data), size}, "TRANSLAT.TBL");
  } catch (const Refusal&) {
    // An entry whose value columns hold no value.
  }
  return 0;
}
