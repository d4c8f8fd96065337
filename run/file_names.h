#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_access.h"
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

inline PerSegment<std::string> MapFileNames(std::string_view base) {
  PerSegment<std::string> names;
  for (SegmentKind kind : kSegmentKinds) {
    names[kind] = std::string(base) + std::string(Traits(kind).extension);
  }
  return names;
}

// The Tiled map of a map base, and the folder of its tile images beside it.
struct TiledFileNames {
  std::string map;             // base + ".tmj"
  std::string tiles;           // base + ".tiles"
  std::string tiles_from_map;  // the folder as the map names it
};

inline TiledFileNames TiledNames(std::string_view base) {
  const std::size_t folder_end = base.find_last_of(kNameSeparators);
  const std::string_view own =
      folder_end == std::string_view::npos ? base : base.substr(folder_end + 1);
  return {std::string(base) + ".tmj", std::string(base) + ".tiles",
          std::string(own) + ".tiles"};
}

}  // namespace mapper
