/*
 * Prepares a test's directory by running the export program on a mission; the file must be in
 * place before the run starts.
 */
#include "testing/exported_mission.h"

#include <stdexcept>

#include "testing/program_runner.h"

namespace mapper::testing {

void ExportInto(const ScratchDirectory& directory, const std::string& mapexport,
                const std::string& mission) {
  directory.Write("MISS037.DAT", mission);
  // The empty list leaves the file names to the program.
  const ProgramRun run = RunIn(directory, mapexport, {});
  if (run.status != 0) {
    throw std::runtime_error("the export ended with status " +
                             std::to_string(run.status) + ":\n" + run.screen);
  }
}

}  // namespace mapper::testing
