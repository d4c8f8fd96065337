#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "common/map_block.h"

namespace mapper {

inline constexpr std::string_view kDefaultMissionName = "MISS037.DAT";
inline constexpr std::string_view kDefaultTableName = "TRANSLAT.TBL";
inline constexpr std::string_view kDefaultMapBase = "37";

// The five files of a run; names are used exactly as typed.
struct FileNames {
  std::string mission;
  std::string table;
  std::array<std::string, 3> maps;  // base name + ".TER", ".OBJ", ".VEH"

  const std::string& Map(SegmentKind kind) const {
    return maps[static_cast<std::size_t>(kind)];
  }
};

// A command-line argument; an empty or absent one takes the fallback.
inline std::string_view ArgumentOr(std::span<const std::string_view> arguments,
                                   std::size_t index,
                                   std::string_view fallback) {
  return index < arguments.size() && !arguments[index].empty()
             ? arguments[index]
             : fallback;
}

inline std::array<std::string, 3> MapFileNames(std::string_view base) {
  std::array<std::string, 3> names;
  for (SegmentKind kind : kSegmentKinds) {
    names[static_cast<std::size_t>(kind)] =
        std::string(base) + std::string(Extension(kind));
  }
  return names;
}

}  // namespace mapper
