// The exporter's reading of the map block from any mission file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/stop.h"
#include "exporter/load_map.h"
#include "files/mission_file.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/inputs.h"
#include "testing/words.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace mapper;
  fuzz::ClearScratch();
  const std::string_view mission(reinterpret_cast<const char*>(data), size);
  const std::string mission_name =
      fuzz::WriteScratchFile("MISS037.DAT", mission);
  fuzz::QuietConsole quiet;
  // Fail() aborts instead of throwing, so the handlers below cannot swallow a mismatch.
  try {
    MissionReader reader(mission_name, MissionReader::Access::kRead);
    const MapSize size = exporter::LoadMap(quiet.console, reader);
    // The expected numbers come straight from the input's bytes, not through the reader under
    // test.
    if (size.width != testing::WordAt(mission, kMapBlockOffset) ||
        size.height != testing::WordAt(mission, kMapBlockOffset + 2)) {
      fuzz::Fail("the map size differs from the file's", quiet);
    }
    const std::size_t hexagons = size.Hexagons();
    for (SegmentKind kind : kSegmentKinds) {
      SegmentCursor values = reader.Segment(kind, size);
      for (std::size_t i = 0; i < hexagons; ++i) {
        // The segments lie one after the other, two bytes a hexagon. In a 4 x 3 map, i = 5 of the
        // segment with index 1 is 2 * (12 + 5) = 34 bytes past kSegmentsOffset.
        const std::size_t offset =
            kSegmentsOffset + 2 * (Index(kind) * hexagons + i);
        if (values.Next() != testing::WordAt(mission, offset)) {
          fuzz::Fail("a value differs from the file's", quiet);
        }
      }
    }
  } catch (const Refusal&) {
    // A negative map size.
  } catch (const FileFailure& failure) {
    // An error number means that a file operation itself failed, which no content of the input
    // should cause.
    if (failure.error_number != 0) {
      fuzz::Fail("reading failed: " + failure.operation, quiet);
    }
    // Otherwise the file ends inside the map block.
  }
  return 0;
}
