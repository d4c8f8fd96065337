/*
 * Prints the mission's map size, checks it, and then requires each segment in turn with a progress
 * note.
 */
#include "exporter/load_map.h"

#include <array>
#include <string>
#include <string_view>

#include "format/map_block.h"

namespace mapper::exporter {
namespace {

// The progress while each segment is checked, on one row.
constexpr std::array<std::string_view, 3> kReadingNotes = {
    "Reading Terrain data, ", "Object data, ", "Vehicle data OK. "};

}  // namespace

MapSize LoadMap(Console& console, MissionReader& mission) {
  const MapSize size = mission.ReadSize();
  console.Write("Map size: " + SizeText(size) + " hexagons.");
  console.LineEnd();
  // Checked only after it is shown, so a size that is refused can still be read on the screen.
  CheckMapSize(size, mission.Name());
  for (SegmentKind kind : kSegmentKinds) {
    console.Write(kReadingNotes[Index(kind)]);
    mission.RequireSegment(kind, size);
  }
  return size;
}

}  // namespace mapper::exporter
