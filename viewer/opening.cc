/*
 * Settles which files a run works with and shows them to the user as a banner and a diagram. The
 * mission, table and base names come from the arguments by position, with defaults for those left
 * out. The map source must be chosen before the diagram is drawn, as the diagram takes the maps'
 * names from it.
 */
#include "viewer/opening.h"

#include <algorithm>
#include <string>
#include <vector>

#include "run/maps_diagram.h"
#include "screen/banner.h"

namespace mapper::viewer {
namespace {

constexpr int kGreen = 2;

// The maps and the mission flow through the table into the picture:
//                   37.TER ┐   ┌──────────────┐
// Using filenames:  37.OBJ ┼───┤ TRANSLAT.TBL ├──> 37.svg
//                   37.VEH ┤   └──────────────┘
//              MISS037.DAT ┘
void DrawDiagram(Console& console, const FileNames& names,
                 const MapSource& maps, const std::string& picture) {
  const std::vector<std::string> map_files = maps.Files();
  DrawMapsDiagram(console, map_files, names.table,
                  picture == kStandardOutputName ? "standard output" : picture,
                  true);
  // The mission's name ends where the maps' names end.
  const std::size_t end = kMapsDiagramIndent + NameWidth(map_files.back());
  const std::size_t width = NameWidth(names.mission);
  // Both widths are unsigned, so a mission name wider than the space before the corner must get no
  // padding: the bare difference would wrap to a huge count.
  console.Write(std::string(end > width ? end - width : 0, ' '));
  console.WriteName(names.mission);
  console.Write(" \xD9");
  console.LineEnd();
  console.LineEnd();
}

}  // namespace

FileNames ProcessCommandLine(Console& console,
                             std::span<const std::string_view> arguments,
                             std::string_view output, const OptionGiven& given,
                             std::string& picture,
                             std::unique_ptr<MapSource>& maps) {
  ShowBanner(console, kGreen);
  FileNames names;
  names.mission = ArgumentOr(arguments, 0, kDefaultMissionName);
  names.table = ArgumentOr(arguments, 1, kDefaultTableName);
  const std::string_view base = ArgumentOr(arguments, 2, kDefaultMapBase);
  maps = ChosenMapSource(base, given);
  // Base name 37 gives 37.svg. An output of - is kept as it is for the caller; only the diagram
  // spells it out.
  picture = output.empty() ? std::string(base) + ".svg" : std::string(output);
  DrawDiagram(console, names, *maps, picture);
  console.NormalAttribute();
  maps->RefuseNewerForm();
  return names;
}

}  // namespace mapper::viewer
