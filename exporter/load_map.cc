#include "exporter/load_map.h"

#include <string>

namespace mapper::exporter {

MapSize LoadMap(Console& console, MissionReader& mission) {
  const MapSize size = mission.ReadSize();
  console.Write("Map size: " + std::to_string(size.width) + " x " +
                std::to_string(size.height) + " hexagons.");
  console.LineEnd();
  CheckMapSize(size, mission.Name());
  for (SegmentKind kind : kSegmentKinds) {
    console.Write(Traits(kind).reading_note);
    mission.RequireSegment(kind, size);
  }
  return size;
}

}  // namespace mapper::exporter
