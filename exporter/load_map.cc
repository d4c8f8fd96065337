#include "exporter/load_map.h"

#include <string>

namespace mapper::exporter {

MapBlock LoadMap(Console& console, const std::string& mission_name) {
  MissionReader reader(mission_name, MissionReader::Access::kRead);
  MapBlock map;
  map.size = reader.ReadSize();
  console.Write("Map size: " + std::to_string(map.size.width) + " x " +
                std::to_string(map.size.height) + " hexagons.");
  console.LineEnd();
  RefuseNegativeSize(console, mission_name, map.size);
  const std::size_t hexagons = map.size.Hexagons();
  constexpr std::string_view kProgress[] = {
      "Reading Terrain data, ", "Object data, ", "Vehicle data OK. "};
  for (std::size_t segment = 0; segment < map.segments.size(); ++segment) {
    console.Write(kProgress[segment]);
    map.segments[segment] = reader.ReadSegment(hexagons);
  }
  reader.Close();
  return map;
}

}  // namespace mapper::exporter
