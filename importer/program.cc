/*
 * Describes the import program as data: its options, its help texts and the function that runs it.
 * That function turns the command line into one call of RunImport, with the names as they stand,
 * the dry run as a mode and the options as a question asked by name.
 */
#include "run/program.h"

#include "importer/import_run.h"

namespace mapper {
namespace {

// The option strings serve as keys too: the run function asks for "--dry-run" and the choice of
// the map kind for "--tiled", so a new spelling has to be made there as well.
constexpr Option kOptions[] = {
    {"--dry-run", 'n', "", "show what an import would change; write nothing"},
    {"--tiled", 0, "", "read the Tiled map MAPBASE.tmj in place of the maps"},
};

}  // namespace

const Program kThisProgram = {
    .name = "mapimport",
    .synopsis = "[MAPBASE [TABLE [MISSION]]]",
    .summary =
        "Writes the three edited ASCII maps back into the mission "
        "file, each character\nturned into its value through the "
        "translation table.\n",
    .names =
        "  MAPBASE  the maps' base name: MAPBASE.TER, .OBJ, .VEH "
        "(default 37)\n"
        "  TABLE    translation table to read (default TRANSLAT.TBL)\n"
        "  MISSION  mission file to write into (default MISS037.DAT)\n",
    .options = kOptions,
    .example = "mapimport --dry-run 12 TRANSLAT.TBL MISS012.DAT | less",
    .run = [](Console& console, const CommandLine& line) {
      // The callback holds a reference to the command line, so it must not be called after that is
      // gone.
      importer::RunImport(
          console, line.names,
          line.Has("--dry-run") ? importer::ImportMode::kDryRun
                                : importer::ImportMode::kWrite,
          [&line](std::string_view option) { return line.Has(option); });
    }};

}  // namespace mapper
