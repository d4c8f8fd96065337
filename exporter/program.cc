#include "run/program.h"

#include "exporter/export_run.h"

namespace mapper {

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
    .options = {},
    .example = "mapexport MISS012.DAT TRANSLAT.TBL 12",
    .run = [](Console& console, const CommandLine& line) {
      exporter::RunExport(console, line.names);
    }};

}  // namespace mapper
