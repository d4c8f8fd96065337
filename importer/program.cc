#include "run/program.h"

#include "importer/import_run.h"

namespace mapper {

const Program kThisProgram = {"mapimport", importer::RunImport};

}  // namespace mapper
