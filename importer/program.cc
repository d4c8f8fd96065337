#include "importer/import_run.h"
#include "run/program.h"

namespace mapper {

const Program kThisProgram = {"mapimport", importer::RunImport};

}  // namespace mapper
