// The exporter's reading of the map block from any mission file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/stop.h"
#include "exporter/load_map.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace mapper;
  fuzz::ClearScratch();
  const std::string_view mission(reinterpret_cast<const char*>(data), size);
  const std::string mission_name =
      fuzz::WriteScratchFile("MISS037.DAT", mission);
  fuzz::QuietConsole quiet;
  try {
    const MapBlock map = exporter::LoadMap(quiet.console, mission_name);
    if (map.size.width != fuzz::WordAt(mission, kMapBlockOffset) ||
        map.size.height != fuzz::WordAt(mission, kMapBlockOffset + 2)) {
      fuzz::Fail("the map size differs from the file's", quiet);
    }
    const std::size_t hexagons = map.size.Hexagons();
    for (std::size_t segment = 0; segment < map.segments.size(); ++segment) {
      if (map.segments[segment].size() != hexagons) {
        fuzz::Fail("a segment does not have one value per hexagon", quiet);
      }
      for (std::size_t i = 0; i < hexagons; ++i) {
        const std::size_t offset =
            kSegmentsOffset + 2 * (segment * hexagons + i);
        if (map.segments[segment][i] != fuzz::WordAt(mission, offset)) {
          fuzz::Fail("a value differs from the file's", quiet);
        }
      }
    }
  } catch (const RunStopped&) {
    // A negative map size.
  } catch (const FileFailure& failure) {
    if (failure.error_number != 0) {
      fuzz::Fail("reading failed: " + failure.operation, quiet);
    }
    // Otherwise the file ends inside the map block.
  }
  return 0;
}
