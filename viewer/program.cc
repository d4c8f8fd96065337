/*
 * Describes the map viewer in one constant record: its options, its help texts and the functions
 * that act on a command line. One function hands the names and option values to RunView; the other
 * tells when reports must keep off standard output.
 */
#include "run/program.h"

#include "viewer/opening.h"
#include "viewer/view_run.h"

namespace mapper {
namespace {

constexpr Option kOptions[] = {
    {"--output", 'o', "FILE",
     "picture file (default MAPBASE.svg; -: standard output)"},
    {"--layout", 0, "LAYOUT",
     "odd-r (default; a Tiled map's own), even-r, odd-q or even-q"},
    {"--tiled", 0, "", "read the Tiled map MAPBASE.tmj in place of the maps"},
};

}  // namespace

const Program kThisProgram = {
    .name = "mapview",
    .synopsis = "[MISSION [TABLE [MAPBASE]]]",
    .summary =
        "Draws the map as hexagons in an SVG picture, with a legend from the "
        "table\nand an outline on every hexagon that an import would "
        "change.\n",
    .names =
        "  MISSION  mission file to read (default MISS037.DAT)\n"
        "  TABLE    translation table to read (default TRANSLAT.TBL)\n"
        "  MAPBASE  the maps' base name: MAPBASE.TER, .OBJ, .VEH "
        "(default 37);\n"
        "           without any of them, the mission is drawn as it is\n",
    .options = kOptions,
    .example = "mapview -o 12.svg MISS012.DAT TRANSLAT.TBL 12",
    .run =
        [](Console& console, const CommandLine& line) {
          // An option not given is passed on as an empty string, which ProcessCommandLine takes as
          // a picture named after the maps.
          viewer::RunView(
              console, line.names, line.Value("--output", ""),
              line.Value("--layout", ""),
              [&line](std::string_view option) { return line.Has(option); });
        },
    .report_on_standard_error =
        [](const CommandLine& line) {
          // With -o - the picture itself goes to standard output, and report lines mixed into it
          // would spoil the SVG.
          return line.Value("--output", "") == viewer::kStandardOutputName;
        },
};

}  // namespace mapper
