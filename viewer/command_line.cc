/*
 * Turns the positional arguments into the set of file names the viewer works with and shows them
 * as a diagram on the console. The banner comes first, then the names are settled, because the
 * diagram needs both them and the picture's name. The names are returned, while the picture's name
 * goes back through the reference parameter.
 */
#include "viewer/command_line.h"

#include <algorithm>
#include <string>

#include "screen/banner.h"

namespace mapper::viewer {
namespace {

constexpr int kGreen = 2;
// Has to stay as wide as the label below, 18 columns, so that the three map names start in the
// same column.
constexpr std::string_view kDiagramMargin = "                  ";
constexpr std::string_view kDiagramLabel = "Using filenames:  ";

// The maps and the mission flow through the table into the picture:
//                   37.TER ┐   ┌──────────────┐
// Using filenames:  37.OBJ ┼───┤ TRANSLAT.TBL ├──> 37.svg
//                   37.VEH ┤   └──────────────┘
//              MISS037.DAT ┘
void DrawDiagram(Console& console, const FileNames& names,
                 const std::string& picture) {
  // The box's inner width is the table's name plus a space on either side: 12 + 2 = 14 for
  // TRANSLAT.TBL. The line pieces are code page 437 bytes.
  const std::string edge(NameWidth(names.table) + 2, '\xC4');
  const std::string shown_picture =
      picture == kStandardOutputName ? "standard output" : picture;
  console.Write(kDiagramMargin);
  console.WriteName(names.maps[SegmentKind::kTerrain]);
  console.Write(" \xBF   \xDA" + edge + "\xBF");
  console.LineEnd();
  console.Write(kDiagramLabel);
  console.WriteName(names.maps[SegmentKind::kObject]);
  console.Write(" \xC5\xC4\xC4\xC4\xB4 ");
  console.WriteName(names.table);
  console.Write(" \xC3\xC4\xC4> ");
  console.WriteName(shown_picture);
  console.LineEnd();
  console.Write(kDiagramMargin);
  console.WriteName(names.maps[SegmentKind::kVehicle]);
  console.Write(" \xB4   \xC0" + edge + "\xD9");
  console.LineEnd();
  // The mission's name ends where the maps' names end.
  const std::size_t end =
      kDiagramMargin.size() + NameWidth(names.maps[SegmentKind::kVehicle]);
  const std::size_t width = NameWidth(names.mission);
  // With a 6-column map name the end is 18 + 6 = 24, so an 11-column mission name gets 13 spaces.
  // The comparison keeps the unsigned subtraction from wrapping when the name is too long; it then
  // starts at the left edge.
  console.Write(std::string(end > width ? end - width : 0, ' '));
  console.WriteName(names.mission);
  console.Write(" \xD9");
  console.LineEnd();
  console.LineEnd();
}

}  // namespace

FileNames ProcessCommandLine(Console& console,
                             std::span<const std::string_view> arguments,
                             std::string_view output, std::string& picture) {
  ShowBanner(console, kGreen);
  FileNames names;
  names.mission = ArgumentOr(arguments, 0, kDefaultMissionName);
  names.table = ArgumentOr(arguments, 1, kDefaultTableName);
  const std::string_view base = ArgumentOr(arguments, 2, kDefaultMapBase);
  names.maps = MapFileNames(base);
  // Without an explicit output the suffix is added to the map base as given, so base 37 yields
  // 37.svg.
  picture = output.empty() ? std::string(base) + ".svg" : std::string(output);
  DrawDiagram(console, names, picture);
  console.NormalAttribute();
  return names;
}

}  // namespace mapper::viewer
