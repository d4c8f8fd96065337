/*
 * Turns the importer's positional arguments into the file names of the run and shows the user
 * which ones were chosen. Arguments left out are replaced by defaults first, since the note and
 * the diagram both print the resolved names.
 */
#include "importer/command_line.h"

#include <string>

#include "screen/banner.h"

namespace mapper::importer {
namespace {

constexpr int kBlue = 1;
// Code page 437 box drawing.
constexpr char kHorizontal = '\xC4';
// Margin and label must be equally long, so that the three map names start in the same column.
constexpr std::string_view kDiagramMargin = "                  ";
constexpr std::string_view kDiagramLabel = "Using filenames:  ";

// The note depends on the number of arguments only.
void WriteNote(Console& console, std::span<const std::string_view> arguments,
               const FileNames& names) {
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
    // With no argument, or with three or more, nothing is written, not even the blank line that
    // follows a note.
    default:
      return;
  }
  console.LineEnd();
  console.LineEnd();
}

// The map names all have the same length, so the corners beside them line
// up and the box around the table name closes.
void DrawDiagram(Console& console, const FileNames& names) {
  // The two extra columns are the blanks on either side of the table name in the middle row: a
  // name 9 columns wide gets an edge of 11.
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
  console.WriteName(names.mission);
  console.LineEnd();
  console.Write(kDiagramMargin);
  console.WriteName(names.maps[SegmentKind::kVehicle]);
  console.Write(" \xD9   \xC0" + edge + "\xD9");
  console.LineEnd();
  console.LineEnd();
}

}  // namespace

FileNames ProcessCommandLine(Console& console,
                             std::span<const std::string_view> arguments) {
  ShowBanner(console, kBlue);
  FileNames names;
  names.maps = MapFileNames(ArgumentOr(arguments, 0, kDefaultMapBase));
  names.table = ArgumentOr(arguments, 1, kDefaultTableName);
  names.mission = ArgumentOr(arguments, 2, kDefaultMissionName);
  // Must follow the three assignments: with two arguments the note shows the default already
  // stored in names.mission.
  WriteNote(console, arguments, names);
  DrawDiagram(console, names);
  console.NormalAttribute();
  return names;
}

}  // namespace mapper::importer
