// The importer's map reader and conversion on any map file, for a small map
// and a table taken from the input's first bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "format/map_conversion.h"
#include "format/text_lines.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/inputs.h"

namespace {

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
  const fuzz::MapReaderInput input = fuzz::DecodeMapReaderInput({data, size});
  TableValues table;
  table.fill(kUnassignedCode);
  for (std::size_t code = 0; code < table.size(); ++code) {
    if (input.defined[code]) table[code] = static_cast<std::int16_t>(code);
  }
  // Small blocks, so that lines and CR LF pairs fall across them.
  constexpr std::size_t kBlock = 7;
  mapper::MemorySink sink;
  MapConversion conversion(table, input.size, sink);
  const std::string_view file = input.map_file;
  for (std::size_t start = 0; start < file.size(); start += kBlock) {
    conversion.Feed(file.substr(start, kBlock));
  }
  conversion.Finish();
  const std::string expected = ExpectedHexagons(file, input.size);
  if (conversion.hexagons() != expected.size() ||
      conversion.complete() != (expected.size() == input.size.Hexagons())) {
    fuzz::Fail("the map's hexagons are miscounted");
  }
  // Every hexagon before the first character without a value, and no other.
  std::size_t converted = 0;
  while (converted < expected.size() &&
         input.defined[static_cast<unsigned char>(expected[converted])]) {
    ++converted;
  }
  if (conversion.undefined().has_value() != (converted < expected.size()) ||
      (conversion.undefined() &&
       conversion.undefined()->hexagon != converted + 1) ||
      sink.bytes().size() != 2 * converted) {
    fuzz::Fail("the first character without a value is not where it is");
  }
  for (std::size_t i = 0; i < converted; ++i) {
    if (sink.bytes()[2 * i] != expected[i] || sink.bytes()[2 * i + 1] != 0) {
      fuzz::Fail("a hexagon converted to another value");
    }
  }
  return 0;
}
