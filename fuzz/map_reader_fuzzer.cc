// The importer's map reader and conversion on any map file, for a small map
// and a table taken from the input's first bytes.
#include <cstddef>
#include <cstdint>

#include "common/stop.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/inputs.h"
#include "importer/map_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace mapper;
  fuzz::ClearScratch();
  const fuzz::MapReaderInput input = fuzz::DecodeMapReaderInput({data, size});
  TableValues table;
  table.fill(kUnassignedCode);
  for (std::size_t code = 0; code < table.size(); ++code) {
    if (input.defined[code]) table[code] = static_cast<std::int16_t>(code);
  }
  const std::string map_name = fuzz::WriteScratchFile("37.TER", input.map_file);
  fuzz::QuietConsole quiet;
  try {
    const importer::CharMap char_map =
        importer::ReadAsciiMap(quiet.console, map_name, input.size);
    const SegmentData values = importer::ConvertSegment(
        quiet.console, table, char_map, "TRANSLAT.TBL");
    if (char_map.size() != input.size.Hexagons() ||
        values.size() != char_map.size()) {
      fuzz::Fail("the map does not have one character per hexagon", quiet);
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (values[i] != static_cast<unsigned char>(char_map[i])) {
        fuzz::Fail("a character converted to another value", quiet);
      }
    }
  } catch (const RunStopped&) {
    // A short map or an undefined character.
  }
  return 0;
}
