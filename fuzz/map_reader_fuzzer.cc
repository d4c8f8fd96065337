// The importer's map reader and conversion on any map file, for a small map
// and a table taken from the input's first bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/stop.h"
#include "common/text_lines.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/inputs.h"
#include "importer/map_reader.h"

namespace {

class StringSink final : public mapper::ByteSink {
 public:
  void Write(std::string_view bytes) override { this->bytes += bytes; }
  std::string bytes;
};

// The hexagons as the map file describes them, from the file's lines as a
// whole rather than a block at a time.
std::string ExpectedHexagons(std::string_view map_file, mapper::MapSize size) {
  const auto width = static_cast<std::size_t>(size.width);
  std::string hexagons;
  for (std::string_view line : mapper::SplitTextLines(map_file)) {
    if (hexagons.size() >= size.Hexagons()) break;
    hexagons += line;
    if (line.size() < width) hexagons.append(width - line.size(), ' ');
  }
  if (hexagons.size() > size.Hexagons()) hexagons.resize(size.Hexagons());
  return hexagons;
}

}  // namespace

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
    importer::CheckAsciiMap(quiet.console, map_name, input.size);
    StringSink sink;
    importer::ConvertSegment(quiet.console, table, map_name, input.size,
                             "TRANSLAT.TBL", sink);
    const std::string expected = ExpectedHexagons(input.map_file, input.size);
    if (sink.bytes.size() != 2 * input.size.Hexagons() ||
        expected.size() != input.size.Hexagons()) {
      fuzz::Fail("the map does not have one value per hexagon", quiet);
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (sink.bytes[2 * i] != expected[i] || sink.bytes[2 * i + 1] != 0) {
        fuzz::Fail("a hexagon converted to another value", quiet);
      }
    }
  } catch (const RunStopped&) {
    // A short map or an undefined character.
  }
  return 0;
}
