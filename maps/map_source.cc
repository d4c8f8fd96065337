#include "maps/map_source.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "base/stop.h"
#include "files/file_access.h"

namespace mapper {

std::vector<std::string> AsciiMaps::Files() const {
  return {names_.begin(), names_.end()};
}

bool AsciiMaps::Present() const {
  return std::any_of(names_.begin(), names_.end(), [](const std::string& name) {
    return KindOf(name) != FileKind::kAbsent;
  });
}

std::optional<UndefinedCharacter> AsciiMaps::Convert(SegmentKind kind,
                                                     const TableValues& table,
                                                     MapSize size,
                                                     ByteSink& values) const {
  constexpr std::size_t kBlockSize = 1 << 16;
  const std::string& map_name = names_[kind];
  SystemFile file = OpenPresentFile(map_name);
  MapConversion conversion(table, size, values);
  // Not cleared first: every byte used is read into it.
  const auto block = std::make_unique_for_overwrite<char[]>(kBlockSize);
  // Reading stops at the hexagons the map needs, however many lines follow.
  for (std::uint64_t offset = 0; !conversion.complete();) {
    const std::size_t got = file.ReadAt(offset, block.get(), kBlockSize);
    if (got == 0) break;
    conversion.Feed(std::string_view(block.get(), got));
    offset += got;
  }
  conversion.Finish();
  if (!conversion.complete()) {
    throw Refusal(ShortMapMessage(map_name, conversion.hexagons(), size));
  }
  return conversion.undefined();
}

}  // namespace mapper
