#pragma once

#include <string>

#include "testing/program_runner.h"

namespace mapper::testing {

// The programs under test, as ProgramPath finds them.
inline const std::string kExport = ProgramPath("mapexport");
inline const std::string kImport = ProgramPath("mapimport");
inline const std::string kView = ProgramPath("mapview");

}  // namespace mapper::testing
