#include "run/maps_diagram.h"

#include <string>

namespace mapper {
namespace {

// Code page 437 box drawing.
constexpr char kHorizontal = '\xC4';
constexpr std::string_view kDiagramMargin = "                  ";
constexpr std::string_view kDiagramLabel = "Using filenames:  ";
static_assert(kDiagramMargin.size() == kMapsDiagramIndent);

}  // namespace

// The map names all have the same length, so the corners beside them line
// up and the box around the table name closes.
void DrawMapsDiagram(Console& console, const FileNames& names,
                     std::string_view target, bool joined_below) {
  const std::string edge(NameWidth(names.table) + 2, kHorizontal);
  console.Write(kDiagramMargin);
  console.WriteName(names.maps[SegmentKind::kTerrain]);
  console.Write(" \xBF   \xDA" + edge + "\xBF");
  console.LineEnd();
  console.Write(kDiagramLabel);
  console.WriteName(names.maps[SegmentKind::kObject]);
  console.Write(" \xC5\xC4\xC4\xC4\xB4 ");
  console.WriteName(names.table);
  console.Write(" \xC3\xC4\xC4> ");
  console.WriteName(target);
  console.LineEnd();
  console.Write(kDiagramMargin);
  console.WriteName(names.maps[SegmentKind::kVehicle]);
  console.Write(joined_below ? " \xB4   \xC0" : " \xD9   \xC0");
  console.Write(edge + "\xD9");
  console.LineEnd();
}

}  // namespace mapper
