#pragma once

#include <string>

#include "testing/scratch_directory.h"

namespace mapper::testing {

// Writes the mission as MISS037.DAT into the directory and exports it there
// with the given mapexport under the default names, so that the table and
// the maps are there too. A failed export is thrown as std::runtime_error
// with its screen, which fails the test that asked for it.
void ExportInto(const ScratchDirectory& directory, const std::string& mapexport,
                const std::string& mission);

}  // namespace mapper::testing
