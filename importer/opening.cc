/*
 * Opens an import run: shows the banner, settles the file names and the map source, then prints
 * the note and the diagram. Arguments left out take default names, and the note and the diagram
 * both show the names after that substitution, so the names must be settled first. The map source
 * goes back to the caller through a reference, the names as the result.
 */
#include "importer/opening.h"

#include <string>

#include "run/maps_diagram.h"
#include "screen/banner.h"

namespace mapper::importer {
namespace {

constexpr int kBlue = 1;

// The note depends on the number of arguments only.
void WriteNote(Console& console, std::span<const std::string_view> arguments,
               const FileNames& names) {
  // With no argument, or with three or more, nothing is written, not even the two line ends.
  switch (arguments.size()) {
    case 1:
      console.Write("Note: Only the input filename was specified: ");
      console.WriteName(arguments[0]);
      break;
    case 2:
      console.Write("Note: Output filename was not specified. ");
      console.Write("Using default name ");
      console.WriteName(names.mission);
      break;
    default:
      return;
  }
  console.LineEnd();
  console.LineEnd();
}

void DrawDiagram(Console& console, const FileNames& names,
                 const MapSource& maps) {
  DrawMapsDiagram(console, maps.Files(), names.table, names.mission, false);
  console.LineEnd();
}

}  // namespace

FileNames ProcessCommandLine(Console& console,
                             std::span<const std::string_view> arguments,
                             const OptionGiven& given,
                             std::unique_ptr<MapSource>& maps) {
  ShowBanner(console, kBlue);
  FileNames names;
  const std::string_view base = ArgumentOr(arguments, 0, kDefaultMapBase);
  maps = ChosenMapSource(base, given);
  names.table = ArgumentOr(arguments, 1, kDefaultTableName);
  names.mission = ArgumentOr(arguments, 2, kDefaultMissionName);
  WriteNote(console, arguments, names);
  DrawDiagram(console, names, *maps);
  console.NormalAttribute();
  // This comes last, so that a run stopped here has already shown its diagram and gone back to the
  // normal attribute.
  maps->RefuseNewerForm();
  return names;
}

}  // namespace mapper::importer
