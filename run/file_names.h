#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/map_names.h"
#include "format/segment.h"

namespace mapper {

inline constexpr std::string_view kDefaultMissionName = "MISS037.DAT";
inline constexpr std::string_view kDefaultTableName = "TRANSLAT.TBL";
inline constexpr std::string_view kDefaultMapBase = "37";

// The five files of a run; names are used exactly as typed.
struct FileNames {
  std::string mission;
  std::string table;
  PerSegment<std::string> maps;  // base name + ".TER", ".OBJ", ".VEH"

  // The run's files in one list, as the screen names them: the mission,
  // the table, the maps.
  std::vector<std::string> Files() const {
    std::vector<std::string> files = {mission, table};
    files.insert(files.end(), maps.begin(), maps.end());
    return files;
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

}  // namespace mapper
