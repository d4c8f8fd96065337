/*
 * Describes the exporter as a command-line program: its help texts, its options, and two functions
 * that work on the parsed command line. One refuses options that make no sense together, the other
 * turns the options into the arguments of RunExport.
 */
#include "run/program.h"

#include "exporter/export_run.h"
#include "format/layout.h"

namespace mapper {
namespace {

constexpr Option kOptions[] = {
    {"--tiled", 0, "",
     "a Tiled map MAPBASE.tmj too, its tile images in MAPBASE.tiles/"},
    {"--layout", 0, "LAYOUT",
     "the Tiled map's: odd-r (default), even-r, odd-q or even-q"},
    {"--discard-painting", 0, "",
     "write the Tiled map over its painting not yet imported"},
};

}  // namespace

const Program kThisProgram = {
    .name = "mapexport",
    .synopsis = "[MISSION [TABLE [MAPBASE]]]",
    .summary =
        "Writes the terrain, object and vehicle layers of the mission "
        "file's map as\nthree ASCII maps, and the translation table "
        "of their characters.\n",
    .names =
        "  MISSION  mission file to read (default MISS037.DAT)\n"
        "  TABLE    translation table, read and written "
        "(default TRANSLAT.TBL)\n"
        "  MAPBASE  the maps' base name: MAPBASE.TER, .OBJ, .VEH "
        "(default 37)\n",
    .options = kOptions,
    .example = "mapexport MISS012.DAT TRANSLAT.TBL 12",
    .run =
        [](Console& console, const CommandLine& line) {
          // Left empty, this tells RunExport to write no Tiled map, so the layout also serves as
          // the switch for it.
          std::optional<Layout> tiled_layout;
          if (line.Has("--tiled")) {
            tiled_layout = LayoutOf(line.Value("--layout", ""));
          }
          exporter::RunExport(console, line.names, tiled_layout,
                              line.Has("--discard-painting"));
        },
    .check_usage =
        [](const CommandLine& line) {
          // Without --tiled the run function never looks at the layout, so the option would be
          // ignored without a word.
          if (line.Has("--layout") && !line.Has("--tiled")) {
            throw UsageError{"option '--layout' needs --tiled"};
          }
          // RunExport uses this flag only when it writes a Tiled map, so alone it would have no
          // effect either.
          if (line.Has("--discard-painting") && !line.Has("--tiled")) {
            throw UsageError{"option '--discard-painting' needs --tiled"};
          }
        },
};

}  // namespace mapper
