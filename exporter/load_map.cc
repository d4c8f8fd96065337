#include "exporter/load_map.h"

#include <string>

namespace mapper::exporter {

MapSize LoadMap(Console& console, MissionReader& mission) {
  const MapSize size = mission.ReadSize();
  console.Write("Map size: " + std::to_string(size.width) + " x " +
                std::to_string(size.height) + " hexagons.");
  console.LineEnd();
  RefuseNegativeSize(console, mission.Name(), size);
  constexpr std::string_view kProgress[] = {
      "Reading Terrain data, ", "Object data, ", "Vehicle data OK. "};
  for (SegmentKind kind : kSegmentKinds) {
    console.Write(kProgress[static_cast<std::size_t>(kind)]);
    mission.RequireSegment(kind, size);
  }
  return size;
}

}  // namespace mapper::exporter
