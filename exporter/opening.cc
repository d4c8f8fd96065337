/*
 * Settles the names of an export's files from up to three arguments and shows them to the user
 * before the export starts. ProcessCommandLine fills ExportNames first, since the note, the
 * diagram and the UTF-8 check all read their names from it. The mission file's presence is checked
 * between note and diagram, so the user already sees which defaults were taken when the file is
 * missing.
 */
#include "exporter/opening.h"

#include <string>
#include <vector>

#include "files/file_access.h"
#include "format/tiled_json_walk.h"
#include "format/utf8.h"
#include "screen/banner.h"

namespace mapper::exporter {
namespace {

constexpr int kCyan = 3;
// Code page 437 box drawing.
constexpr char kHorizontal = '\xC4';

// The number of arguments alone picks the text: each missing argument means a default to report,
// and with three or more there is nothing to say. An argument that happens to equal a default
// still counts as given.
void WriteNote(Console& console, std::span<const std::string_view> arguments,
               const ExportNames& export_names) {
  const FileNames& names = export_names.files;
  auto maps = names.maps[SegmentKind::kTerrain] + ", " +
              names.maps[SegmentKind::kObject] + ", " +
              names.maps[SegmentKind::kVehicle];
  // Appended to the same list, so the Tiled map is named wherever the note names the ASCII maps.
  if (export_names.tiled) maps += ", " + export_names.tiled->map;
  switch (arguments.size()) {
    case 0:
      console.Write("Note: No filenames were specified. Using defaults:");
      console.LineEnd();
      console.LineEnd();
      break;
    case 1:
      console.Write("Note: Only the input filename was specified (");
      console.WriteName(arguments[0]);
      console.Write(").");
      console.LineEnd();
      console.LineEnd();
      console.Write("      Using defaults for translation table (");
      console.WriteName(names.table);
      console.Write(")");
      console.LineEnd();
      console.Write("      and ASCII-maps (");
      console.WriteName(maps);
      console.Write(").");
      console.LineEnd();
      console.LineEnd();
      break;
    case 2:
      console.Write("Note: Output filenames were not specified. ");
      console.LineEnd();
      console.Write("      Using defaults: ");
      console.WriteName(maps);
      console.LineEnd();
      console.LineEnd();
      break;
    default:
      break;
  }
}

// Draws a box around the table's name, with the mission file entering on the left and the three
// maps leaving on the right, one per row. Widths come from NameWidth, so the three rows line up
// for names of different lengths.
void DrawDiagram(Console& console, const ExportNames& export_names) {
  const FileNames& names = export_names.files;
  // The middle row puts a blank and four dashes between the mission's name and the box, hence 5.
  // An 11-column mission name gives a margin of 16.
  const std::string margin(NameWidth(names.mission) + 5, ' ');
  // The table's name has a blank on each side inside the box, hence 2; a name 12 columns wide
  // gives an edge of 14.
  const std::string edge(NameWidth(names.table) + 2, kHorizontal);
  console.Write(margin + "\xDA" + edge + "\xBF      ");
  console.WriteName(names.maps[SegmentKind::kTerrain]);
  console.LineEnd();
  console.WriteName(names.mission);
  // After the box's right side come three dashes, an arrowhead and two blanks, six columns like
  // the blanks after the corners in the other rows, so the map names start in one column.
  console.Write(" \xC4\xC4\xC4\xC4\xB4 ");
  console.WriteName(names.table);
  console.Write(" \xC3\xC4\xC4\xC4>  ");
  console.WriteName(names.maps[SegmentKind::kObject]);
  console.LineEnd();
  console.Write(margin + "\xC0" + edge + "\xD9      ");
  console.WriteName(names.maps[SegmentKind::kVehicle]);
  console.LineEnd();
  if (export_names.tiled) {
    // Under the maps: the Tiled map and its palette.
    const std::string indent(margin.size() + edge.size() + 8, ' ');
    // The 8 in the indent is the box's two corners and the six columns after it: with a margin of
    // 16 and an edge of 14, these names start after 38 columns, right under the maps.
    std::vector<std::string> files = {export_names.tiled->map};
    files.insert(files.end(), export_names.palette->tilesets.begin(),
                 export_names.palette->tilesets.end());
    files.push_back(export_names.palette->images + "/");
    for (const std::string& file : files) {
      console.Write(indent);
      console.WriteName(file);
      console.LineEnd();
    }
  }
  console.LineEnd();
}

// The Tiled map names its tileset files, in JSON, which must be UTF-8:
// Tiled refuses a map that is not.
void RefuseTilesetsTiledCannotRead(const ExportNames& names) {
  // Reads both optional members without a test, so it may be called only when a Tiled map was
  // asked for. The first name that is not UTF-8 ends the run.
  for (const std::string& source : names.palette->in_map) {
    if (IsUtf8(source)) continue;
    RefuseTiled("The Tiled map " + names.tiled->map,
                " would name its tileset file " + source +
                    ", which is not UTF-8 as a Tiled map must be; choose "
                    "UTF-8 names for the translation table and its folder "
                    "for --tiled; nothing is written.");
  }
}

}  // namespace

ExportNames ProcessCommandLine(Console& console,
                               std::span<const std::string_view> arguments,
                               bool tiled) {
  ShowBanner(console, kCyan);
  ExportNames names;
  names.files.mission = ArgumentOr(arguments, 0, kDefaultMissionName);
  names.files.table = ArgumentOr(arguments, 1, kDefaultTableName);
  const std::string_view base = ArgumentOr(arguments, 2, kDefaultMapBase);
  names.files.maps = MapFileNames(base);
  if (tiled) {
    // The Tiled map shares its base name with the ASCII maps, while its palette is named from the
    // table file. The palette's names need the map's name too, so names.tiled is set first.
    names.tiled = TiledNames(base);
    names.palette = PaletteNamesOf(names.files.table, names.tiled->map);
  }
  WriteNote(console, arguments, names);
  CheckFilePresent(names.files.mission);
  DrawDiagram(console, names);
  console.NormalAttribute();
  // Comes after the diagram, so the names it may refuse are already on the screen.
  if (tiled) RefuseTilesetsTiledCannotRead(names);
  return names;
}

}  // namespace mapper::exporter
